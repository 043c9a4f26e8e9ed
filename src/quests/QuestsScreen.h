#pragma once
// Minimal stand-in until the quests screen is built: after a run it does what the screen's
// counting does without showing it (completes the reached quests, applies the reached skill
// milestones one by one, saves the player) and goes on to the start screen.
#include "platform/core/Component.h"

namespace quimbly {

class QuestsScreen : public engine::Component {
 public:
  void Open(bool afterRun);
};

}  // namespace quimbly
