#pragma once
// A place for one quest icon (a row of the quests screen, a slot of the pause panel).
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace quimbly {

class QuestIcon;

class QuestIconSlot : public engine::Component {
 public:
  engine::Handle<QuestIcon> questIcon;
};

}  // namespace quimbly
