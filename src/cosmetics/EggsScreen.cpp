// Minimal stand-in until the eggs screen is built.
#include "cosmetics/EggsScreen.h"
