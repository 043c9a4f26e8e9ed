#pragma once
// A small label with the best run ("M " and five digits), refreshed at every restart.
#include "platform/core/Component.h"

namespace engine::ui {
class TextLabel;
}

namespace quimbly {

class BestScore : public engine::Component {
 public:
  void Start() override;
  void UpdateBestScore();

 private:
  engine::Handle<engine::ui::TextLabel> text;
};

}  // namespace quimbly
