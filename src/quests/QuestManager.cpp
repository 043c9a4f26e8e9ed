/*
 * Turns game and worm events into quest progress, with activeQuests as the shared state. Handlers
 * go through AddValueForQuestsOfType, which counts and announces but completes nothing;
 * CheckQuestsCompletition later removes the reached entries, pays for them and refills the list
 * through AddNewActiveQuests. An entry carries its own copy of the type and one-run flag, while
 * the goal is looked up in the catalogue by id each time. Start has to load before it fills the
 * free places, or saved quests would be unknown to the selection.
 */
#include "quests/QuestManager.h"

#include <algorithm>

#include "game_flow/GameManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "progress/PlayerStuff.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
engine::Handle<QuestManager> instanceCache;
constexpr int DEFAULT_SKIN_ID = 1;
constexpr int NO_ACCESSOIRE = -1;
}  // namespace

QuestManager* QuestManager::Instance() { return engine::FindInstance(instanceCache); }

void QuestManager::Start() {
  Load();
  SubscribeToGame();
  // Saved entries first, in their order; an entry the catalogue no longer has cannot count.
  std::vector<ActiveQuestData> saved = std::move(activeQuests);
  // A moved-from vector has unspecified contents, so it is emptied explicitly before the valid
  // entries are put back.
  activeQuests.clear();
  for (const ActiveQuestData& entry : saved) {
    if (!questsLibrary.Find(entry.id)) {
      engine::Log::Warning(std::string(FILE_NAME) + ": the active quest " + std::to_string(entry.id) +
                           " is not in the catalogue; dropped");
      continue;
    }
    // The entry must be in the list before ActivateQuest, which reads its progress from there; the
    // other way round, listeners would be told 0 for a half-finished quest.
    activeQuests.push_back(entry);
    ActivateQuest(entry);
  }
  AddNewActiveQuests(false);
}

// ---- Save file ----

std::filesystem::path QuestManager::SavePath() const {
  return savePath.empty() ? engine::DataFolder::Path() / FILE_NAME : savePath;
}

void QuestManager::Load() {
  // No file or an unreadable one (moved aside and logged by the loader): the empty state.
  LoadedRecord<QuestsData> loaded = LoadQuestsData(SavePath());
  const QuestsData& data = loaded.record;
  // Loading replaces the state, and a record without the completed list leaves it empty.
  completedQuestsIds.clear();
  if (data.completedQuestsData && data.completedQuestsData->completedQuestsIds)
    completedQuestsIds.assign(data.completedQuestsData->completedQuestsIds->begin(),
                              data.completedQuestsData->completedQuestsIds->end());
  activeQuests = data.activeQuestsData.value_or(std::vector<ActiveQuestData>{});
}

void QuestManager::Save() const {
  // The next line dereferences both nested levels unchecked, relying on NewQuestsData to have
  // created them.
  QuestsData data = NewQuestsData();
  data.completedQuestsData->completedQuestsIds->assign(completedQuestsIds.begin(), completedQuestsIds.end());
  data.activeQuestsData = activeQuests;
  SaveQuestsData(SavePath(), data);  // a failure is logged; the state stays in memory
}

// ---- Following the run ----

void QuestManager::SubscribeToGame() {
  GameManager* manager = GameManager::Instance();
  // Without a game manager nothing is followed and no later attempt is made, though Start still
  // hands out quests.
  if (!manager) return;
  manager->GameRestartedAddListener(this, &QuestManager::OnGameRestarted);
  manager->RunStartedAddListener(this, &QuestManager::OnRunStarted);
  manager->LevelCompleteAddListener(this, &QuestManager::OnLevelComplete);
  // Builds a handler that adds 1 to one type. The type is captured by value because the handler
  // outlives this call.
  auto count = [this](QuestType type) { return [this, type] { AddValueForQuestsOfType(type, 1); }; };
  manager->OnIdealLevelAddListener(count(QuestType::PerfectLevels), this);
  manager->GameScoreChangedOnSlimeAddListener(count(QuestType::PassSlimeMeters), this);
  manager->OnRubyLevelPassedAddListener(count(QuestType::PassRubyLevel), this);
  manager->OnSpecialLevelPassedAddListener(count(QuestType::PassSpecialLevel), this);
  manager->OnCommonSpecialLevelPassedAddListener(count(QuestType::PassCommonSpecialLevel), this);
  manager->OnRareSpecialLevelPassedAddListener(count(QuestType::PassRareSpecialLevel), this);
  manager->OnLegendarySpecialLevelPassedAddListener(count(QuestType::PassLegendarySpecialLevel), this);
  manager->OnClearLevelAddListener(count(QuestType::PassLevelWithNoLeaves), this);
  // A new worm comes with every run: follow each.
  manager->NewWormSpawnedAddListener(this, &QuestManager::SubscribeToWorm);
  // A worm that already exists raised its spawn event before this subscription, so it is followed
  // directly.
  SubscribeToWorm();
}

void QuestManager::SubscribeToWorm() {
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  if (!worm) return;
  worm->FoodEatenAddListener(this, &QuestManager::OnFoodEaten);
  worm->GemsReachedAddListener(this, &QuestManager::OnGemsReached);
  worm->WormRevivedAddListener(this, &QuestManager::OnWormRevived);
  worm->WormDiedAddListener(this, &QuestManager::OnWormDied);
}

void QuestManager::OnRunStarted() {
  // The reset comes before this run's own count, so a one-run "start a run in a new skin"
  // quest keeps the run it counts. A one-run goal already reached waits for the quests screen
  // instead of being wiped by the next run (after an exit from the pause screen, say).
  for (ActiveQuestData& entry : activeQuests) {
    // Other quests keep their value from run to run. With a one-run goal of 5, a value of 3 drops
    // to 0 here, while 5 stays.
    if (!entry.oneRun) continue;
    const Quest* quest = questsLibrary.Find(entry.id);
    if (!quest || entry.value < quest->valueToComplete) entry.value = 0;
  }
  if (PlayerStuff* player = PlayerStuff::Instance()) {
    if (player->ActiveSkinID() != DEFAULT_SKIN_ID) AddValueForQuestsOfType(QuestType::NewSkinRun, 1);
    if (player->ActiveAccessoireID() != NO_ACCESSOIRE) AddValueForQuestsOfType(QuestType::NewAccessoireRun, 1);
  }
}

void QuestManager::OnLevelComplete() {
  GameManager* manager = GameManager::Instance();
  // The level replaces the value instead of being added: finishing level 4 after level 3 gives 4,
  // not 7.
  if (manager) AddValueForQuestsOfType(QuestType::PassLevel, manager->CurrentLevel(), true);
}

void QuestManager::AddValueForQuestsOfType(QuestType type, int amount, bool set) {
  for (ActiveQuestData& entry : activeQuests) {
    if (entry.type != static_cast<std::uint8_t>(type)) continue;
    const Quest* quest = questsLibrary.Find(entry.id);
    if (!quest) continue;
    entry.value = set ? amount : entry.value + amount;
    // Only landing on the goal announces it; passing it (a level counter that jumped) does not,
    // though the quest still completes on the quests screen.
    if (entry.value == quest->valueToComplete) {
      // Listeners run inside the loop over activeQuests, so they must not call
      // CheckQuestsCompletition: its erasing and adding would invalidate the iteration.
      questComplete.Invoke();
      // The count excludes this quest, which joins the completed list only in CompleteQuest: with
      // four completed before, it reports 4.
      questCompleteNameEvent.Invoke(quest->description, static_cast<int>(completedQuestsIds.size()));
      anyQuestCompletedThisRun = true;
    }
  }
}

// ---- Handing out and completing ----

void QuestManager::AddNewActiveQuests(bool passLevelFirst) {
  // Each pass recomputes the used ids, types and flags, because the entry just added must
  // influence the next choice.
  while (static_cast<int>(activeQuests.size()) < MAX_QUESTS_COUNT) {
    const Quest* next = nullptr;
    // The first unused level quest in catalogue order wins, even if its kind is already active;
    // with none left, the general rule below decides.
    if (passLevelFirst) {
      const std::vector<int> used = UsedIds();
      for (const Quest& quest : questsLibrary.quests)
        if (quest.type == QuestType::PassLevel && std::find(used.begin(), used.end(), quest.id) == used.end()) {
          next = &quest;
          break;
        }
    }
    if (!next) next = GetNextIncompleteQuest(questsLibrary, UsedIds(), ActiveQuestTypes(), ActiveQuestsOneRunConditions());
    if (!next) return;  // the catalogue is used up
    ActiveQuestData entry{next->id, static_cast<std::uint8_t>(next->type), next->oneRunCondition, 0};
    activeQuests.push_back(entry);
    ActivateQuest(entry);
  }
}

void QuestManager::ActivateQuest(const ActiveQuestData& entry) {
  const Quest* quest = questsLibrary.Find(entry.id);
  if (!quest) return;
  // An entry of an unsupported type keeps its place among the active quests, but no listener hears
  // of it.
  if (!IsQuestType(entry.type)) {
    engine::Log::Error(QuestTypeName(static_cast<QuestType>(entry.type)) +
                       " quests not supported! Take your ass down here and write logic for it!");
    return;
  }
  newActiveQuestEvent.Invoke(*quest, GetActiveQuestProgress(entry.id));
  // Raised once per activated entry, so filling three places raises it three times.
  questsSetChanged.Invoke();
}

void QuestManager::CheckQuestsCompletition() {
  // Walking backwards keeps the unchecked indices valid: erasing slot i shifts only later entries,
  // and replacements are appended at the end, so they are not examined in this pass. The test
  // comes before the decrement, so the unsigned index stops at 0 without wrapping.
  for (std::size_t i = activeQuests.size(); i-- > 0;) {
    if (i >= activeQuests.size()) continue;
    const Quest* quest = questsLibrary.Find(activeQuests[i].id);
    if (quest && activeQuests[i].value >= quest->valueToComplete) CompleteQuest(i);
  }
  // Saves even when nothing was completed, which is how partial progress reaches the file.
  Save();
}

void QuestManager::CompleteQuest(std::size_t index) {
  // Copied because the erase below would invalidate a reference to it.
  const ActiveQuestData entry = activeQuests[index];
  activeQuests.erase(activeQuests.begin() + static_cast<long>(index));
  const Quest* quest = questsLibrary.Find(entry.id);
  if (PlayerStuff* player = PlayerStuff::Instance(); player && quest) player->AddExperience(quest->rewardCount);
  // The id must be recorded before replacements are chosen. It has already left the active list,
  // so UsedIds would otherwise miss it and the same quest could be handed out again.
  completedQuestsIds.push_back(entry.id);
  AddNewActiveQuests(quest && quest->type == QuestType::PassLevel);
}

// Example with active CollectLeaves and Die quests, none one-run: an unused Revive quest coming
// first is returned at once. If two CollectLeaves quests come first instead, the first becomes the
// fallback and the second is returned, since it differs from Die, the last entry compared.
const Quest* QuestManager::GetNextIncompleteQuest(const QuestsLibrary& library, const std::vector<int>& usedIds,
                                                  const std::vector<QuestType>& activeTypes,
                                                  const std::vector<bool>& activeOneRunFlags) {
  // Limits the comparison to complete pairs if the two lists differ in length.
  const std::size_t n = std::min(activeTypes.size(), activeOneRunFlags.size());
  const Quest* fallback = nullptr;
  for (const Quest& q : library.quests) {
    if (std::find(usedIds.begin(), usedIds.end(), q.id) != usedIds.end()) continue;
    if (n == 0) return &q;
    for (std::size_t j = 0; j < n; ++j) {
      const bool same = activeTypes[j] == q.type && activeOneRunFlags[j] == q.oneRunCondition;
      if (same && !fallback) {
        fallback = &q;
        break;
      }
      if (!same && j == n - 1) return &q;
    }
  }
  // Null when every quest is used, which ends the loop in AddNewActiveQuests.
  return fallback;
}

// ---- Queries ----

std::vector<int> QuestManager::UsedIds() const {
  // Completed ids count as used too, so a finished quest is not offered again.
  std::vector<int> ids;
  ids.reserve(activeQuests.size() + completedQuestsIds.size());
  for (const ActiveQuestData& entry : activeQuests) ids.push_back(entry.id);
  ids.insert(ids.end(), completedQuestsIds.begin(), completedQuestsIds.end());
  return ids;
}

std::vector<QuestType> QuestManager::ActiveQuestTypes() const {
  std::vector<QuestType> types;
  for (const ActiveQuestData& entry : activeQuests) types.push_back(static_cast<QuestType>(entry.type));
  return types;
}

// Follows the same order as ActiveQuestTypes, because GetNextIncompleteQuest pairs the two lists
// by index.
std::vector<bool> QuestManager::ActiveQuestsOneRunConditions() const {
  std::vector<bool> flags;
  for (const ActiveQuestData& entry : activeQuests) flags.push_back(entry.oneRun);
  return flags;
}

float QuestManager::GetActiveQuestProgress(int id) const {
  const Quest* quest = questsLibrary.Find(id);
  // The casts avoid integer division, so 2 of 4 gives 0.5 rather than 0; the clamp holds 12 of 10
  // at 1.
  for (const ActiveQuestData& entry : activeQuests)
    if (entry.id == id && quest)
      return std::clamp(static_cast<float>(entry.value) / static_cast<float>(quest->valueToComplete), 0.0f, 1.0f);
  return 0.0f;
}

int QuestManager::GetQuestValueToComplete(int id) const {
  const Quest* quest = questsLibrary.Find(id);
  return quest ? quest->valueToComplete : 0;
}

const std::string& QuestManager::GetActiveQuestIcon(int id) const {
  // Static so that the returned reference stays valid after the call. The lookup uses the
  // catalogue alone, so inactive quests have an icon too.
  static const std::string none;
  const Quest* quest = questsLibrary.Find(id);
  return quest ? quest->icon : none;
}

bool QuestManager::ActiveQuestsContain(QuestType type) const {
  return std::any_of(activeQuests.begin(), activeQuests.end(),
                     [type](const ActiveQuestData& e) { return e.type == static_cast<std::uint8_t>(type); });
}

// Reads the flags stored in the entries, not the catalogue; false when nothing is active.
bool QuestManager::ActiveQuestsContainOneRunQuest() const {
  return std::any_of(activeQuests.begin(), activeQuests.end(), [](const ActiveQuestData& e) { return e.oneRun; });
}

}  // namespace quimbly
