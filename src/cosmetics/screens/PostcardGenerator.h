#pragma once
// The look postcard: a small off-screen scene (a background chosen by the skin, the worm's skin
// layers, its eyes and accessories) drawn by its own camera into a picture. A share request
// reads the next drawn frame back and hands it, with an invitation, to the share sheet.
#include "platform/core/Component.h"

namespace quimbly {

class PostcardGenerator : public engine::Component {
 public:
  void SharePostcard();
  bool SharePending() const { return grab; }

 private:
  bool grab = false;
};

}  // namespace quimbly
