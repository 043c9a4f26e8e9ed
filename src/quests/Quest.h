#pragma once
// One quest of the catalogue (assets/config/quests.json).
#include <string>

#include "quests/QuestType.h"

namespace quimbly {

struct Quest {
  std::string description;  // shown to the player and reported to analytics
  std::string icon;         // the picture of its icon (an asset path)
  int id = 0;               // unique; stored in "quests.dat"
  QuestType type = QuestType::PassLevel;
  bool oneRunCondition = false;  // the goal must be reached within one run
  int valueToComplete = 1;
  int rewardCount = 0;  // experience (stars) on completion
};

}  // namespace quimbly
