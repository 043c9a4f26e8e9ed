#pragma once
// The preference store of this test's own data folder, as a player who has finished the tutorial
// left it: the game starts at the start screen, not in the tutorial run. The store is loaded
// again first, so nothing an earlier test of the same program stored is seen.
#include "game_flow/TutorialManager.h"
#include "platform/core/Preferences.h"

namespace quimbly::test {

inline void MarkTutorialDone() {
  engine::Preferences::Load();
  engine::Preferences::SetInt(TutorialManager::PREFERENCE_KEY, 1);
}

// A fresh install: no "tutorial" preference at all.
inline void StartAsFreshInstall() {
  engine::Preferences::Load();
  engine::Preferences::DeleteKey(TutorialManager::PREFERENCE_KEY);
}

}  // namespace quimbly::test
