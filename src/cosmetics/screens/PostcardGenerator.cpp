#include "cosmetics/screens/PostcardGenerator.h"

namespace quimbly {

void PostcardGenerator::SharePostcard() { grab = true; }

}  // namespace quimbly
