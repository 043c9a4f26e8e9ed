#pragma once
// The hub of the main scene: the game state, the run's values and events, worm spawning,
// revive and restart. Everything else calls its operations and listens to its events; the hub
// itself knows only the game-flow layer (the worm and the wallet through RunWorm and RunWallet).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game_flow/GameState.h"
#include "game_flow/RevivePricesConfig.h"
#include "game_flow/SpecialLevelRarity.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/EventAccessors.h"
#include "platform/core/Scene.h"

namespace quimbly {

class RunWallet;
class RunWorm;
class TutorialManager;

class GameManager : public engine::Component {
 public:
  using GameState = quimbly::GameState;

  static GameManager* Instance();

  // Scene references.
  engine::Template wormTemplate;
  engine::Handle<engine::GameObject> spawnPoint;
  engine::Handle<engine::GameObject> wormWholeTitle;
  engine::Handle<engine::GameObject> startBottomRock;
  RevivePricesConfig revivePricesConfig;
  // The view's half-height the start screen is laid out for (0: none). Where the view is shorter
  // (a tablet), the worm waiting on the start screen is spawned higher by the difference, so as
  // much of it shows above the bottom edge as there; its crawl-in ends where it always does.
  float startScreenViewHalfHeight = 0.0f;

  // The creation of the hub: set the scene references before the object is activated.
  void Awake() override;

  // Read access.
  // The worm of the run (nullptr until the first spawn); `WormOf` in the worm layer gives its
  // controller.
  RunWorm* Worm() const { return worm_.Get(); }
  engine::GameObject* WormObject() const { return wormObject.Get(); }
  TutorialManager* GetTutorialManager();
  GameState CurrentGameState() const { return currentGameState; }
  int Score() const { return score; }
  void SetScore(int value);
  int CurrentLevel() const { return currentLevel; }
  void SetCurrentLevel(int level);
  int RevivesThisRun() const { return revivesThisRun; }
  int CurrentReviveCost() const;
  bool FirstLaunch() const { return firstLaunch; }
  bool IdealLevel() const { return idealLevel; }
  bool WasNotCommonSpecialLevel() const { return wasNotCommonSpecialLevel; }
  bool ObjectToCarrySpawned() const { return objectToCarrySpawned; }
  int CurrentLevelFoodCount() const { return currentLevelFoodCount; }
  int CurrentSpecialLevelID() const { return currentSpecialLevelID; }
  SpecialLevelRarity CurrentSpecialLevelMessageRarity() const { return currentSpecialLevelMessageRarity; }
  bool HideNextRunSound() const { return hideNextRunSound; }

  // State.
  void SetGameState(GameState nextGameState);
  template <class C>
  engine::ListenerToken GameStateChangedAddListener(C* listener, void (C::*method)(), bool invokeImmediately) {
    engine::ListenerToken token = gameStateChanged.AddListener(listener, method);
    if (invokeImmediately) (listener->*method)();
    return token;
  }
  engine::ListenerToken GameStateChangedAddListener(std::function<void()> listener, bool invokeImmediately,
                                                    const engine::Object* owner = nullptr);
  template <class... A>
  void GameStateChangedRemoveListener(A&&... a) {
    gameStateChanged.RemoveListener(std::forward<A>(a)...);
  }
  void PauseGame();
  void UnpauseGame();

  // Run flow.
  void StartGame();
  void StartGameWormhole();
  void GameOver();
  void TutorialGameOver();
  void TutorialRestart();
  void ResetGame(bool exit);
  void RestartGame();
  void ExitGame();
  void HandleTutorialPreparations();

  // Score.
  void AddScorePoint();
  void AddWormholeMeters();
  // What a wormhole start gives: the level it begins at and the metres it adds. The Wormhole
  // skill keeps these current (it sits above the game flow).
  void SetWormholeStart(int levelToStart, int bonusMeters) {
    wormholeLevelToStart = levelToStart;
    wormholeBonusMeters = bonusMeters;
  }
  int WormholeLevelToStart() const { return wormholeLevelToStart; }
  int WormholeBonusMeters() const { return wormholeBonusMeters; }
  // Always calls the new listener once at once.
  template <class C>
  engine::ListenerToken GameScoreChangedAddListener(C* listener, void (C::*method)()) {
    engine::ListenerToken token = gameScoreChanged.AddListener(listener, method);
    (listener->*method)();
    return token;
  }
  engine::ListenerToken GameScoreChangedAddListener(std::function<void()> listener,
                                                    const engine::Object* owner = nullptr);
  template <class... A>
  void GameScoreChangedRemoveListener(A&&... a) {
    gameScoreChanged.RemoveListener(std::forward<A>(a)...);
  }

  // Levels.
  void SetCurrentSpecialLevel(int specialLevelID) { currentSpecialLevelID = specialLevelID; }
  void SetCurrentSpecialLevelMessageRarity(SpecialLevelRarity rarity) { currentSpecialLevelMessageRarity = rarity; }
  void MarkNotCommonSpecialLevel(bool value) { wasNotCommonSpecialLevel = value; }
  void TriggerLevelStartedEvent() { onLevelStarted.Invoke(); }
  void RubyLevelPassed() { onRubyLevelPassed.Invoke(); }
  void SpecialLevelPassed(SpecialLevelRarity levelRarity);
  void AddCurrentLevelFood(int foodCount) { currentLevelFoodCount += foodCount; }
  void ClearCurrentLevelFoodCount() { currentLevelFoodCount = 0; }
  void CheckClearLevel();
  void CheckIdealLevel();
  void TailIncreased() { tailIncreased.Invoke(); }
  void MarkThatObjectToCarryWasSpawned();
  void ResetMarkThatObjectToCarryWasSpawned();
  void LevelsSkipped();
  // The "run!" caption after `delay` seconds (the HUD listens).
  void RequestRunActivation(float delay) { runActivationRequested.Invoke(delay); }

  // Wallet.
  void AddLeavesAndGems();

  // Revive.
  bool ReviveWormUsingGems();
  void ReviveAdsAction();

  // Run sound flag.
  void DisableRunSound() { hideNextRunSound = true; }
  void EnableRunSound() { hideNextRunSound = false; }

  // Worm.
  void SpawnNewWorm();

  // Events.
  QUIMBLY_EVENT_ACCESSORS(GameStarted, gameStarted)
  QUIMBLY_EVENT_ACCESSORS(RunStarted, runStarted)
  QUIMBLY_EVENT_ACCESSORS(GameRestarted, gameRestarted)
  QUIMBLY_EVENT_ACCESSORS(GameRestartAnimationEnd, gameRestartAnimationEnd)
  QUIMBLY_EVENT_ACCESSORS(NewWormSpawned, newWormSpawned)
  QUIMBLY_EVENT_ACCESSORS(GameScoreChangedOnSlime, gameScoreChangedOnSlime)
  QUIMBLY_EVENT_ACCESSORS(LevelComplete, levelComplete)
  QUIMBLY_EVENT_ACCESSORS(TailIncreased, tailIncreased)
  QUIMBLY_EVENT_ACCESSORS(OnLevelStarted, onLevelStarted)
  QUIMBLY_EVENT_ACCESSORS(OnIdealLevel, onIdealLevel)
  QUIMBLY_EVENT_ACCESSORS(OnClearLevel, onClearLevel)
  QUIMBLY_EVENT_ACCESSORS(OnRubyLevelPassed, onRubyLevelPassed)
  QUIMBLY_EVENT_ACCESSORS(OnSpecialLevelPassed, onSpecialLevelPassed)
  QUIMBLY_EVENT_ACCESSORS(OnCommonSpecialLevelPassed, onCommonSpecialLevelPassed)
  QUIMBLY_EVENT_ACCESSORS(OnRareSpecialLevelPassed, onRareSpecialLevelPassed)
  QUIMBLY_EVENT_ACCESSORS(OnLegendarySpecialLevelPassed, onLegendarySpecialLevelPassed)
  QUIMBLY_EVENT_ACCESSORS(OnRewardedAdsRevive, onRewardedAdsRevive)
  // The calls of the run flow into the camera, the screens and the level, as events: the start of
  // a reset (before anything else is reset), a "run!" caption due after a delay, the tutorial
  // run's preparations and its game over, the caption of a special level the run enters, a
  // wormhole start (after its run has started) and its level skip.
  QUIMBLY_EVENT_ACCESSORS(GameReset, gameReset)
  QUIMBLY_EVENT_ACCESSORS(RunActivationRequested, runActivationRequested)
  QUIMBLY_EVENT_ACCESSORS(TutorialRunPrepared, tutorialRunPrepared)
  QUIMBLY_EVENT_ACCESSORS(TutorialGameOverStarted, tutorialGameOverStarted)
  QUIMBLY_EVENT_ACCESSORS(SpecialLevelAnnounced, specialLevelAnnounced)
  QUIMBLY_EVENT_ACCESSORS(WormholeRunStarted, wormholeRunStarted)
  QUIMBLY_EVENT_ACCESSORS(WormholeSkipStarted, wormholeSkipStarted)

 private:
  // How much higher than the spawn point a worm for the start screen goes (see
  // startScreenViewHalfHeight).
  float StartScreenRaise();
  engine::Routine ReviveAfterAds();
  RunWallet* Wallet() const;

  GameState currentGameState = GameState::None;
  GameState gameStateBeforePause = GameState::None;
  int score = 0;
  int currentLevel = 1;
  int revivesThisRun = 0;
  int wormholeLevelToStart = 1;
  int wormholeBonusMeters = 0;
  int currentSpecialLevelID = 0;
  SpecialLevelRarity currentSpecialLevelMessageRarity = SpecialLevelRarity::None;
  bool hideNextRunSound = false;
  bool idealLevel = false;
  bool wasNotCommonSpecialLevel = false;
  bool objectToCarrySpawned = false;
  int currentLevelFoodCount = 0;
  bool firstLaunch = false;
  engine::Handle<RunWorm> worm_;
  engine::Handle<engine::GameObject> wormObject;
  engine::Handle<TutorialManager> tutorialManager;


  engine::Event<> gameStateChanged;
  engine::Event<> gameStarted;
  engine::Event<> runStarted;
  engine::Event<> gameRestarted;
  engine::Event<> gameRestartAnimationEnd;
  engine::Event<> newWormSpawned;
  engine::Event<> gameScoreChanged;
  engine::Event<> gameScoreChangedOnSlime;
  engine::Event<> levelComplete;
  engine::Event<> tailIncreased;
  engine::Event<> onLevelStarted;
  engine::Event<> onIdealLevel;
  engine::Event<> onClearLevel;
  engine::Event<> onRubyLevelPassed;
  engine::Event<> onSpecialLevelPassed;
  engine::Event<> onCommonSpecialLevelPassed;
  engine::Event<> onRareSpecialLevelPassed;
  engine::Event<> onLegendarySpecialLevelPassed;
  engine::Event<> onRewardedAdsRevive;
  engine::Event<> gameReset;
  engine::Event<float> runActivationRequested;
  engine::Event<> tutorialRunPrepared;
  engine::Event<> tutorialGameOverStarted;
  engine::Event<SpecialLevelRarity> specialLevelAnnounced;
  engine::Event<> wormholeRunStarted;
  engine::Event<> wormholeSkipStarted;
};

}  // namespace quimbly
