#pragma once
// Hands out quests from the catalogue (up to three active, kinds that differ from the active
// ones preferred), counts the run's events toward them, completes the reached ones when the
// quests screen asks (granting their experience and handing out replacements), and keeps the
// state in "quests.dat" of the data folder, written only by CheckQuestsCompletition.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/EventAccessors.h"
#include "persistence/QuestsData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "quests/QuestsLibrary.h"

namespace quimbly {

class WormController;

class QuestManager : public engine::Component {
 public:
  static constexpr int MAX_QUESTS_COUNT = 3;
  static constexpr const char* FILE_NAME = "quests.dat";

  QuestsLibrary questsLibrary;
  // Where the state is kept; empty: "quests.dat" of the data folder.
  std::filesystem::path savePath;

  static QuestManager* Instance();

  // Loads the state, activates the saved quests, fills up and follows the run's events.
  void Start() override;

  // Queries.
  const std::vector<ActiveQuestData>& ActiveQuestsData() const { return activeQuests; }
  const std::vector<int>& CompletedQuestsIds() const { return completedQuestsIds; }
  std::vector<int> UsedIds() const;
  std::vector<QuestType> ActiveQuestTypes() const;
  std::vector<bool> ActiveQuestsOneRunConditions() const;
  float GetActiveQuestProgress(int id) const;  // 0..1; 0 for an id that is not active
  int GetQuestValueToComplete(int id) const;   // 0 for an id the catalogue lacks
  const std::string& GetActiveQuestIcon(int id) const;  // the icon's picture
  bool ActiveQuestsContain(QuestType type) const;
  bool ActiveQuestsContainOneRunQuest() const;
  bool AnyQuestCompletedThisRun() const { return anyQuestCompletedThisRun; }

  // Completes every active quest whose goal is reached, hands out replacements, and saves.
  void CheckQuestsCompletition();

  // The selection rule: the first unused quest matching no active entry (in type and one-run
  // flag), or, once one matching an entry has been passed over (the fallback), the next unused
  // one that differs from the last entry; the fallback when the catalogue runs out.
  static const Quest* GetNextIncompleteQuest(const QuestsLibrary& library, const std::vector<int>& usedIds,
                                             const std::vector<QuestType>& activeTypes,
                                             const std::vector<bool>& activeOneRunFlags);

  // Events. questComplete: an active quest has just reached its goal (the HUD's caption).
  QUIMBLY_EVENT_ACCESSORS(QuestComplete, questComplete)
  QUIMBLY_EVENT_ACCESSORS(QuestsSetChanged, questsSetChanged)
  QUIMBLY_EVENT_ACCESSORS(NewActiveQuest, newActiveQuestEvent)
  // The description and the number of quests completed so far (analytics).
  using QuestNameComplete = engine::Event<const std::string&, int>;
  static QuestNameComplete& questCompleteName() { return questCompleteNameEvent; }

 private:
  std::filesystem::path SavePath() const;
  void Load();
  void Save() const;
  void SubscribeToGame();
  void SubscribeToWorm();
  void AddNewActiveQuests(bool passLevelFirst);
  void ActivateQuest(const ActiveQuestData& entry);
  void CompleteQuest(std::size_t index);
  // Adds `amount` to the active entries of `type`, or sets them to `value` when `set`.
  void AddValueForQuestsOfType(QuestType type, int amount, bool set = false);

  // Handlers of the run's events.
  void OnRunStarted();
  void OnGameRestarted() { anyQuestCompletedThisRun = false; }
  void OnLevelComplete();
  void OnFoodEaten() { AddValueForQuestsOfType(QuestType::CollectLeaves, 1); }
  void OnGemsReached() { AddValueForQuestsOfType(QuestType::CollectGems, 1); }
  void OnWormRevived() { AddValueForQuestsOfType(QuestType::Revive, 1); }
  void OnWormDied() { AddValueForQuestsOfType(QuestType::Die, 1); }

  std::vector<int> completedQuestsIds;
  std::vector<ActiveQuestData> activeQuests;
  bool anyQuestCompletedThisRun = false;

  engine::Event<> questComplete;
  engine::Event<> questsSetChanged;
  engine::Event<const Quest&, float> newActiveQuestEvent;
  static inline QuestNameComplete questCompleteNameEvent;
};

}  // namespace quimbly
