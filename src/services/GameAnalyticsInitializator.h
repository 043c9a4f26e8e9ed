#pragma once
// Starts the game-analytics SDK with its default settings when the scene starts.
#include "platform/core/Component.h"

namespace quimbly {

class GameAnalyticsInitializator : public engine::Component {
 public:
  void Start() override;
};

}  // namespace quimbly
