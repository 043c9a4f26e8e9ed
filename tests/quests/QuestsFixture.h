#pragma once
// The game-flow scene with a QuestManager on a small catalogue; the state file is the test's own
// data folder's "quests.dat".
#include <functional>
#include <string>
#include <vector>

#include "game_flow/GameFlowFixture.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "quests/QuestManager.h"

namespace quimbly::test {

inline Quest MakeQuest(int id, QuestType type, int goal, int reward = 1, bool oneRun = false) {
  Quest q;
  q.id = id;
  q.type = type;
  q.valueToComplete = goal;
  q.rewardCount = reward;
  q.oneRunCondition = oneRun;
  q.description = "quest " + std::to_string(id);
  return q;
}

class QuestsTest : public GameFlowTest {
 protected:
  QuestsTest() { engine::Log::Capture(&log); }
  ~QuestsTest() override { engine::Log::Capture(nullptr); }

  // A manager on `catalogue`; it starts (loads, hands out) at the next frame, with the game.
  QuestManager* AddManager(std::vector<Quest> catalogue) {
    questsObject = scene.CreateGameObject("QuestManager");
    quests = questsObject->AddComponent<QuestManager>();
    quests->questsLibrary.quests = std::move(catalogue);
    quests->QuestCompleteAddListener([this] { ++completeEvents; }, quests);
    return quests;
  }
  void Start(std::vector<Quest> catalogue) {
    AddManager(std::move(catalogue));
    if (!managerObject->activeSelf()) Launch();
    else Step();
  }
  // A second manager reading what the first one saved, as at the next launch.
  void Relaunch(std::vector<Quest> catalogue) {
    scene.Destroy(questsObject);
    Step();
    Start(std::move(catalogue));
  }

  std::vector<int> ActiveIds() const {
    std::vector<int> ids;
    for (const ActiveQuestData& e : quests->ActiveQuestsData()) ids.push_back(e.id);
    return ids;
  }
  int ValueOf(int id) const {
    for (const ActiveQuestData& e : quests->ActiveQuestsData())
      if (e.id == id) return e.value;
    return -1;
  }
  std::filesystem::path SaveFile() const { return engine::DataFolder::Path() / QuestManager::FILE_NAME; }
  bool Logged(const std::string& part) const {
    for (const auto& line : log)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }
  void NewRun() {
    manager->ResetGame(false);
    manager->RestartGame();
  }

  engine::GameObject* questsObject = nullptr;
  QuestManager* quests = nullptr;
  int completeEvents = 0;
  std::vector<std::string> log;
};

}  // namespace quimbly::test
