/*
 * Drives a run by changing the stored state and values and invoking events that tell the
 * listeners. Awake spawns the first worm and either enters PreGame or prepares a tutorial run;
 * StartGame sends the worm in and makes sure the state is Game. ResetGame puts the level, score
 * and revive count back and fires gameRestarted, on which SpawnNewWorm replaces the worm. The
 * spawn reads firstLaunch, so that flag has to be right before a worm is made.
 */
#include "game_flow/GameManager.h"

#include <algorithm>

#include "game_flow/RunWallet.h"
#include "game_flow/RunWorm.h"
#include "game_flow/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace quimbly {

namespace {
constexpr int TWEEN_CAPACITY = 750;
constexpr int SEQUENCE_CAPACITY = 50;
const glm::vec3 SPAWN_POSITION{0.0f, -12.0f, 0.0f};

engine::Handle<GameManager> instanceCache;
engine::Handle<RunWallet> walletCache;
}  // namespace

GameManager* GameManager::Instance() { return engine::FindInstance(instanceCache); }

TutorialManager* GameManager::GetTutorialManager() {
  // Looked up on first use, and again as long as the handle is empty; the result is null when this
  // object has no TutorialManager.
  if (!tutorialManager) tutorialManager = gameObject().GetComponent<TutorialManager>();
  return tutorialManager.Get();
}

void GameManager::Awake() {
  engine::SetTweenCapacity(TWEEN_CAPACITY, SEQUENCE_CAPACITY);
  firstLaunch = true;  // before the first worm: it waits on the start screen (or starts the tutorial)
  SpawnNewWorm();

  // The first worm was spawned directly above; from here on each restart brings the next one.
  gameRestarted.AddListener(this, &GameManager::SpawnNewWorm);
  gameRestarted.AddListener(this, &GameManager::ClearCurrentLevelFoodCount);

  TutorialManager* tutorial = GetTutorialManager();
  if (!tutorial || tutorial->BasicTutorialComplete()) SetGameState(GameState::PreGame);
  else HandleTutorialPreparations();
}

// ---- State ----

void GameManager::SetGameState(GameState nextGameState) {
  // No comparison with the old state: setting it again repeats the follow-ups.
  currentGameState = nextGameState;
  // Runs after the new state is stored, so a listener that asks for CurrentGameState gets the new
  // one.
  gameStateChanged.Invoke();

  // Listeners may have changed the state meanwhile; the follow-ups go by the state now.
  if (currentGameState == GameState::PreGame) {
    if (wormWholeTitle) wormWholeTitle->SetActive(true);
    if (startBottomRock) startBottomRock->SetActive(true);
  } else if (currentGameState == GameState::Game) {
    if (currentSpecialLevelMessageRarity != SpecialLevelRarity::None) {
      // Announced once: the rarity goes back to None, so entering Game again, as after a pause,
      // does not repeat the caption.
      specialLevelAnnounced.Invoke(currentSpecialLevelMessageRarity);
      currentSpecialLevelMessageRarity = SpecialLevelRarity::None;
    }
    runActivationRequested.Invoke(0.5f);
  }
}

engine::ListenerToken GameManager::GameStateChangedAddListener(std::function<void()> listener,
                                                               bool invokeImmediately,
                                                               const engine::Object* owner) {
  engine::ListenerToken token = gameStateChanged.AddListener(listener, owner);
  // Lets a new listener fit itself to the present state instead of waiting for the next change.
  if (invokeImmediately) listener();
  return token;
}

void GameManager::PauseGame() {
  gameStateBeforePause = currentGameState;
  SetGameState(GameState::Paused);
}

// Goes through SetGameState, so returning to Game also asks for the "run!" caption again.
void GameManager::UnpauseGame() { SetGameState(gameStateBeforePause); }

// ---- Run flow ----

void GameManager::StartGame() {
  gameStarted.Invoke();
  if (RunWorm* worm = Worm()) worm->StartEntryMovement(false);
  runStarted.Invoke();
  // A tutorial run is already in Game when the delayed StartGame arrives; setting the state again
  // would repeat its follow-ups.
  if (currentGameState != GameState::Game) SetGameState(GameState::Game);
  // Cleared last, so listeners of the events above still see whether this start came from the
  // start screen.
  firstLaunch = false;
}

void GameManager::StartGameWormhole() {
  gameStarted.Invoke();
  if (RunWorm* worm = Worm()) worm->StartEntryMovement(true);
  runStarted.Invoke();
  wormholeRunStarted.Invoke();
  if (currentGameState != GameState::Game) {
    // The level skip is announced only when this call is what enters Game, and after the state has
    // changed.
    SetGameState(GameState::Game);
    wormholeSkipStarted.Invoke();
  }
  firstLaunch = false;
}

void GameManager::GameOver() { SetGameState(GameState::PostGame); }

void GameManager::TutorialGameOver() {
  tutorialGameOverStarted.Invoke();
  SetGameState(GameState::PostGame);
}

void GameManager::TutorialRestart() {
  ResetGame(false);
  HandleTutorialPreparations();
}

void GameManager::ResetGame(bool exit) {
  // Set before gameRestarted, whose listeners read it: the worm's spawn height and the objects
  // shown or hidden by a restart depend on it.
  firstLaunch = exit;
  gameReset.Invoke();
  gameRestartAnimationEnd.Invoke();
  currentLevel = 1;  // directly: a reset is no completed level
  // The score listeners run here while the old worm is still the current one, since its
  // replacement comes with gameRestarted.
  SetScore(0);
  revivesThisRun = 0;
  gameRestarted.Invoke();
}

void GameManager::RestartGame() {
  SetGameState(GameState::Game);
  runStarted.Invoke();
}

void GameManager::ExitGame() {
  // The reset comes first, so the worm for the start screen is in place when PreGame is announced.
  ResetGame(true);
  SetGameState(GameState::PreGame);
}

void GameManager::HandleTutorialPreparations() {
  if (wormWholeTitle) wormWholeTitle->SetActive(false);
  tutorialRunPrepared.Invoke();
  SetGameState(GameState::Game);
  // StartGame follows 0.1 seconds later and finds the state already set to Game.
  Invoke("StartGame", 0.1f, [this] { StartGame(); });
  if (TutorialManager* tutorial = GetTutorialManager())
    tutorial->TutorialCompleteAddListener(
        [this] {
          if (wormWholeTitle) wormWholeTitle->SetActive(true);
        },
        this);
}

// ---- Score ----

void GameManager::SetScore(int value) {
  // An unchanged value still notifies the listeners.
  score = value;
  gameScoreChanged.Invoke();
  if (RunWorm* worm = Worm(); worm && worm->IsOnSlime()) gameScoreChangedOnSlime.Invoke();
}

void GameManager::AddScorePoint() { SetScore(score + 1); }

void GameManager::AddWormholeMeters() { SetScore(score + wormholeBonusMeters); }

engine::ListenerToken GameManager::GameScoreChangedAddListener(std::function<void()> listener,
                                                               const engine::Object* owner) {
  engine::ListenerToken token = gameScoreChanged.AddListener(listener, owner);
  listener();
  return token;
}

// ---- Levels ----

void GameManager::SetCurrentLevel(int level) {
  const int old = currentLevel;
  currentLevel = level;
  // Only a rise counts as a completed level: 3 to 4 fires, 4 to 4 or 4 to 2 does not, and 3 to 6
  // fires once.
  if (level != 0 && level > old) levelComplete.Invoke();
}

void GameManager::SpecialLevelPassed(SpecialLevelRarity levelRarity) {
  // The general event fires for every rarity, None included, and ahead of the specific one.
  onSpecialLevelPassed.Invoke();
  switch (levelRarity) {
    case SpecialLevelRarity::Common: onCommonSpecialLevelPassed.Invoke(); break;
    case SpecialLevelRarity::Rare: onRareSpecialLevelPassed.Invoke(); break;
    case SpecialLevelRarity::Legendary: onLegendarySpecialLevelPassed.Invoke(); break;
    case SpecialLevelRarity::None: break;
  }
}

void GameManager::CheckClearLevel() {
  RunWorm* worm = Worm();
  // Must be asked before CheckIdealLevel, which clears the worm's counts for the level.
  if (worm && worm->FoodEatenThisLevel() == 0) onClearLevel.Invoke();
}

void GameManager::CheckIdealLevel() {
  RunWorm* worm = Worm();
  if (!worm) return;
  // With 5 food counted for the level, 5 eaten and no tail cut is ideal; 4 eaten, or one cut, is
  // not. A level with no food is ideal if the tail was not cut.
  if (worm->FoodEatenThisLevel() == currentLevelFoodCount) {
    idealLevel = worm->TailCutsThisLevel() == 0;
    if (idealLevel) onIdealLevel.Invoke();
  } else {
    idealLevel = false;
  }
  // Both sides of the comparison start the next level from zero together.
  currentLevelFoodCount = 0;
  worm->ClearCurrentLevelStats();
}

void GameManager::MarkThatObjectToCarryWasSpawned() {
  objectToCarrySpawned = true;
  // The mark lasts until a special level is passed or the run restarts, whichever is first; the
  // reset handler then removes both subscriptions.
  onSpecialLevelPassed.AddListener(this, &GameManager::ResetMarkThatObjectToCarryWasSpawned);
  gameRestarted.AddListener(this, &GameManager::ResetMarkThatObjectToCarryWasSpawned);
}

void GameManager::ResetMarkThatObjectToCarryWasSpawned() {
  objectToCarrySpawned = false;
  onSpecialLevelPassed.RemoveListener(this, &GameManager::ResetMarkThatObjectToCarryWasSpawned);
  gameRestarted.RemoveListener(this, &GameManager::ResetMarkThatObjectToCarryWasSpawned);
}

void GameManager::LevelsSkipped() {
  if (wormWholeTitle) wormWholeTitle->SetActive(false);
  if (startBottomRock) startBottomRock->SetActive(false);
}

// ---- Wallet ----

RunWallet* GameManager::Wallet() const { return engine::FindInstance(walletCache); }

void GameManager::AddLeavesAndGems() {
  RunWallet* wallet = Wallet();
  RunWorm* worm = Worm();
  if (!wallet || !worm) return;
  wallet->BankRunTakings(worm->Food(), worm->Gems());
}

// ---- Revive ----

int GameManager::CurrentReviveCost() const { return revivePricesConfig.GetRevivePrice(revivesThisRun); }

bool GameManager::ReviveWormUsingGems() {
  RunWallet* wallet = Wallet();
  // The price goes by the revives already made, so the count rises only after payment. With prices
  // 10, 20, 40, 80 the first revive costs 10 and the second 20.
  if (!wallet || !wallet->TryToPayGems(CurrentReviveCost())) return false;
  if (RunWorm* worm = Worm()) worm->Revive();
  ++revivesThisRun;
  return true;
}

void GameManager::ReviveAdsAction() { StartCoroutine(ReviveAfterAds()); }

engine::Routine GameManager::ReviveAfterAds() {
  co_await engine::NextFrame{};
  if (RunWorm* worm = Worm()) worm->Revive();
  onRewardedAdsRevive.Invoke();
  // A revive by ad also raises the price of the next gem revive. Listeners of the event above
  // still see the old count.
  ++revivesThisRun;
}

// ---- Worm ----

float GameManager::StartScreenRaise() {
  // A worm spawned for the start screen (the first one, or after an exit) past the tutorial.
  const TutorialManager* tutorial = GetTutorialManager();
  if (startScreenViewHalfHeight <= 0.0f || !firstLaunch || (tutorial && !tutorial->BasicTutorialComplete()))
    return 0.0f;
  const engine::Camera* camera = engine::Camera::main();
  // A layout half-height of 12 and a camera size of 10 raise the worm by 2; a camera size of 14
  // gives 0, never a drop.
  return camera ? std::max(0.0f, startScreenViewHalfHeight - camera->orthographicSize) : 0.0f;
}

void GameManager::SpawnNewWorm() {
  // The old worm goes at the end of the frame, so later listeners of this restart can still read it.
  if (engine::GameObject* old = wormObject.Get()) scene().Destroy(old);
  glm::vec3 position = SPAWN_POSITION;
  if (spawnPoint) {
    spawnPoint->transform().SetPosition(SPAWN_POSITION);
    position = spawnPoint->transform().position();
  }
  position.y += StartScreenRaise();
  engine::GameObject* worm = scene().Instantiate(wormTemplate, position);
  wormObject = worm;
  worm_ = worm->GetComponent<RunWorm>();
  // Fired once the handles point at the new worm, so listeners get it from Worm().
  newWormSpawned.Invoke();
}

}  // namespace quimbly
