/*
 * Gathers the figures of a play session and turns them into a JSON report. The RunRecorder
 * constructor subscribes to the game's events, which add to one shared RunSummary, while AddFrame
 * collects frame times beside it. Summary works on a copy, so it can be asked for in mid-session:
 * it fills in what is read at that moment, such as experience and skill counts, and has
 * FrameTimes::Of condense the times. WriteReport then takes a summary through ToJson to disk.
 */
#include "bot/RunRecorder.h"

#include "platform/device/AnalyticsServices.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "game_flow/GameManager.h"
#include "level/ObjectToCarry.h"
#include "platform/core/Files.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestManager.h"
#include "rewards/BonusChestScreen.h"
#include "rewards/TailScaleScreen.h"
#include "screens/DailyGiftScreen.h"
#include "skills/Skill.h"
#include "skills/SkillsManager.h"
#include "worm/WormController.h"

namespace quimbly::bot {

namespace {
// How often each skill of the scene has fired since the game started.
std::map<std::string, int> SkillsFired() {
  // Skills that share a type name add up under one key, and empty slots are skipped. Without a
  // manager the map stays empty.
  std::map<std::string, int> fired;
  if (SkillsManager* skills = SkillsManager::Instance())
    for (const auto& skill : skills->skills)
      if (skill) fired[SkillTypeName(skill->skillType)] += skill->TimesFired();
  return fired;
}
}  // namespace

FrameTimes FrameTimes::Of(std::vector<double> ms) {
  FrameTimes t;
  // The indexing below needs at least one time; an empty list leaves all the figures at zero.
  if (ms.empty()) return t;
  std::sort(ms.begin(), ms.end());
  const std::size_t n = ms.size();
  t.median = n % 2 == 1 ? ms[n / 2] : 0.5 * (ms[n / 2 - 1] + ms[n / 2]);
  // Nearest rank counts from 1: 150 times give ceil(148.5) = 149, so index 148. With 10 times the
  // rank is 10 and p99 equals the maximum.
  const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(n)));
  t.p99 = ms[std::clamp<std::size_t>(rank, 1, n) - 1];
  t.max = ms.back();
  for (double v : ms) t.total += v;
  return t;
}

// 60 game seconds over 12000 ms of frames give 60000 / 12000 = 5 times real time.
double RunSummary::SpeedUp() const { return frameMs.total > 0.0 ? gameSeconds * 1000.0 / frameMs.total : 0.0; }

// WithoutWallClock removes "frameMs" and "speedUp" by name, so renaming either here would leave
// machine-dependent times in its result.
nlohmann::json RunSummary::ToJson() const {
  // Milliseconds to the microsecond: finer figures are noise.
  auto ms = [](double v) { return std::round(v * 1000.0) / 1000.0; };
  return {
      {"frames", frames},
      {"gameSeconds", std::round(gameSeconds * 1000.0) / 1000.0},
      {"score", score},
      {"levelsCompleted", levelsCompleted},
      {"bestRun", bestRun},
      {"leaves", leaves},
      {"gems", gems},
      {"deaths", deaths},
      {"revives", revives},
      {"restarts", restarts},
      {"giftsCollected", giftsCollected},
      {"chests", chests},
      {"scaleGems", scaleGems},
      {"statesVisited", statesVisited},
      {"questsCompleted", questsCompleted},
      {"experience", experience},
      {"skillsFired", skillsFired},
      {"specialLevels", specialLevels},
      {"prizesCarried", prizesCarried},
      {"analyticsEvents", analyticsEvents},
      {"frameMs",
       {{"median", ms(frameMs.median)}, {"p99", ms(frameMs.p99)}, {"max", ms(frameMs.max)}, {"total", ms(frameMs.total)}}},
      {"speedUp", std::round(SpeedUp() * 10.0) / 10.0},
      {"balance", balance.ToJson()},
  };
}

// With no default case a compiler can point out a state added to the enum but not here; a value
// outside the enum gives "Unknown".
const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::PreGame: return "PreGame";
    case GameState::Game: return "Game";
    case GameState::Paused: return "Paused";
    case GameState::SafeSpot: return "SafeSpot";
    case GameState::PostGame: return "PostGame";
    case GameState::Shop: return "Shop";
    case GameState::TailScale: return "TailScale";
    case GameState::PostLevelReward: return "PostLevelReward";
    case GameState::RateUs: return "RateUs";
    case GameState::BonusChest: return "BonusChest";
    case GameState::None: return "None";
    case GameState::PostPostGame: return "PostPostGame";
  }
  return "Unknown";
}

// The observer captures `this` and is not registered with an owner as the listeners are, so it
// must be taken away here or a later event would reach a destroyed recorder.
RunRecorder::~RunRecorder() { engine::SetAnalyticsObserver({}); }

RunRecorder::RunRecorder(GameManager* gameManager) : manager(gameManager) {
  // Every happening goes to the engine's analytics once, under its own name.
  engine::SetAnalyticsObserver([this](const engine::AnalyticsEvent& event) {
    if (event.sink == engine::EngineAnalytics::SINK) ++figures.analyticsEvents[event.name];
  });
  if (!gameManager) return;
  gameManager->GameStateChangedAddListener([this] { EnterState(manager->CurrentGameState()); }, true, this);
  gameManager->LevelCompleteAddListener([this] { ++figures.levelsCompleted; }, this);
  gameManager->GameRestartedAddListener([this] { ++figures.restarts; }, this);
  // Starting at zero makes the report list a rarity even when none of its levels was passed.
  for (const char* rarity : {"Common", "Rare", "Legendary"}) figures.specialLevels[rarity] = 0;
  gameManager->OnCommonSpecialLevelPassedAddListener([this] { ++figures.specialLevels["Common"]; }, this);
  gameManager->OnRareSpecialLevelPassedAddListener([this] { ++figures.specialLevels["Rare"]; }, this);
  gameManager->OnLegendarySpecialLevelPassedAddListener([this] { ++figures.specialLevels["Legendary"]; }, this);
  ObjectToCarry::PrizeCollected().AddListener([this] { ++figures.prizesCarried; }, this);
  gameManager->NewWormSpawnedAddListener([this] { FollowWorm(WormOf(*manager)); }, this);
  gameManager->GameScoreChangedAddListener(
      [this] {
        figures.score = manager->Score();
        figures.bestRun = std::max(figures.bestRun, figures.score);
      },
      this);
  // A worm already in play was spawned before the subscription above, so it is followed directly.
  FollowWorm(WormOf(*gameManager));
  if (QuestManager* quests = QuestManager::Instance())
    quests->QuestCompleteAddListener([this] { ++figures.questsCompleted; }, this);
  skillsFiredBefore = SkillsFired();
  DailyGiftScreen::onRewardCollected.AddListener([this](int) { ++figures.giftsCollected; }, this);
  engine::Scene& scene = gameManager->scene();
  if (TailScaleScreen* scale = scene.FindObjectOfType<TailScaleScreen>(true))
    scale->ScaleGemPaidAddListener([this] { ++figures.scaleGems; }, this);
  if (BonusChestScreen* chests = scene.FindObjectOfType<BonusChestScreen>(true))
    chests->ChestOpenedAddListener([this] { ++figures.chests; }, this);
}

// Calling again for the worm already followed does nothing, since a second subscription would
// count its deaths twice. The baselines are the worm's present totals: taken up at 5 leaves, it
// adds 3 when it reaches 8.
void RunRecorder::FollowWorm(WormController* next) {
  if (!next || next == worm.Get()) return;
  worm = next;
  lastFood = next->Food();
  lastGems = next->Gems();
  next->WormDiedAddListener([this] { ++figures.deaths; }, this);
  next->WormRevivedAddListener([this] { ++figures.revives; }, this);
  // Counted as they come, so the leaves and gems of every worm of the session add up.
  next->FoodEatenAddListener(
      [this] {
        if (WormController* w = worm.Get()) {
          figures.leaves += w->Food() - lastFood;
          lastFood = w->Food();
        }
      },
      this);
  next->GemsReachedAddListener(
      [this] {
        if (WormController* w = worm.Get()) {
          figures.gems += w->Gems() - lastGems;
          lastGems = w->Gems();
        }
      },
      this);
}

void RunRecorder::EnterState(GameState state) {
  const int index = static_cast<int>(state);
  // The range test comes before `seen` is indexed; a state entered again is dropped, which keeps
  // the list in order of first entry.
  if (index < 0 || index >= GAME_STATE_COUNT || seen[index]) return;
  seen[index] = true;
  figures.statesVisited.emplace_back(GameStateName(state));
}

RunSummary RunRecorder::Summary(double gameSeconds, double frameInProgressMs) const {
  RunSummary s = figures;
  std::vector<double> times = frameMilliseconds;
  if (frameInProgressMs >= 0.0) times.push_back(frameInProgressMs);
  s.frames = static_cast<long>(times.size());
  s.gameSeconds = gameSeconds;
  // If the manager is gone, the score from the last score event stands.
  if (GameManager* m = manager.Get()) s.score = m->Score();
  if (PlayerStuff* player = PlayerStuff::Instance()) s.experience = player->Experience();
  s.skillsFired = SkillsFired();
  // A skill that had fired 4 times when the recorder began and stands at 7 now counts 3; one that
  // was not there at the start keeps its full count.
  for (auto& [type, count] : s.skillsFired)
    if (auto before = skillsFiredBefore.find(type); before != skillsFiredBefore.end()) count -= before->second;
  s.frameMs = FrameTimes::Of(std::move(times));
  return s;
}

bool WriteReport(const RunSummary& summary, const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = "Cannot write the report \"" + file.string() + "\": " + why;
    return false;
  };
  const std::string text = summary.ToJson().dump(2) + "\n";
  std::string why;
  if (!engine::WriteFileAtomic(file, text.data(), text.size(), &why)) return fail(why);
  return true;
}

}  // namespace quimbly::bot
