/*
 * Runs the in-run HUD by listening to the game manager, the player's record, the quests and the
 * current worm, and rewriting labels when they report a change. InitScreen records where the
 * counters rest, Start subscribes and then calls Init, and Init runs again on every restart. At a
 * level end the gem and chest counters slide in while the pause button and special-level bar go
 * away; resuming play or restarting reverses that. Pausing needs two separate flags, visible and
 * interactable, and the second is held back for a short time after each Init. Captions go through
 * a message queue, with flags deciding whether a request is shown.
 */
#include "screens/GameScreen.h"

#include <cstdio>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "game_flow/TutorialManager.h"
#include "level/LevelSpawner.h"
#include "level/Obstacle_Alert.h"
#include "level/SpecialLevelProgressBar.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestManager.h"
#include "screens/Messages.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly {

namespace {
engine::Handle<GameScreen> instanceCache;

// Looked up afresh on every call instead of being stored, so the counters follow a newly spawned
// worm. It returns null without a manager, and callers treat that as zero or as nothing to do.
WormController* CurrentWorm() {
  GameManager* manager = GameManager::Instance();
  return manager ? WormOf(*manager) : nullptr;
}

void SetText(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.Get()) l->SetText(text);
}

glm::vec2 AnchoredOf(const engine::Handle<engine::ui::RectTransform>& rect) {
  engine::ui::RectTransform* r = rect.Get();
  return r ? r->anchoredPosition() : glm::vec2(0.0f);
}
}  // namespace

// Zero-padded to five digits but never cut: 42 gives "M 00042" and 123456 gives "M 123456". The
// buffer has room for any 32-bit int, which needs at most 11 characters after the "M ".
std::string GameScreen::MetersText(int meters) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "M %05d", meters);
  return buffer;
}

// Has to run while the counters are still at their built positions. The slides and resets below
// use these values as targets, so recording them in the middle of a slide would make that place
// the new resting position. An unset panel records (0, 0).
void GameScreen::InitScreen() {
  defaultLeavesPosition = AnchoredOf(leavesRectTransform);
  startGemsPosition = AnchoredOf(gemsRectTransform);
  startChestPosition = AnchoredOf(chestsRectTransform);
}

void GameScreen::Start() {
  animator = gameObject().GetComponent<engine::Animator>();
  if (GameManager* manager = GameManager::Instance()) {
    // Restart work is split over several listeners: Init refreshes texts and flags, the two resets
    // put the counters back, and ShowElementsAtOnce restores the bar and pause button. Dropping
    // one leaves its part in the level-end state.
    manager->GameRestartedAddListener(this, &GameScreen::Init);
    manager->GameRestartedAddListener(this, &GameScreen::ResetRubyCounterPosition);
    manager->GameRestartedAddListener(this, &GameScreen::ResetChestCounterPosition);
    manager->GameRestartAnimationEndAddListener(this, &GameScreen::Reappear);
    manager->NewWormSpawnedAddListener(this, &GameScreen::SubscribeLeavesAndGemsToWorm);
    manager->GameScoreChangedAddListener(this, &GameScreen::UpdateScore);
    // The level end hides the pause button and parks the counters; whichever screen hands the run
    // back (the tail scale, the bonus chest) or a restart must bring them back, or pause is lost.
    manager->GameRestartedAddListener(this, &GameScreen::ShowElementsAtOnce);
    manager->GameStateChangedAddListener(this, &GameScreen::UnhideElementsWhenPlayResumes, false);
  }
  if (PlayerStuff* player = PlayerStuff::Instance()) {
    player->NewBestRunAddListenerer(this, &GameScreen::UpdateBestScore);
    player->NewBestRunAddListenerer(this, &GameScreen::ActivateBESTRUN);
  }
  // Covers a worm that already exists when Start runs; worms spawned later come in through the
  // spawn listener above.
  SubscribeLeavesAndGemsToWorm();
  Init();
  if (QuestManager* quests = QuestManager::Instance())
    quests->QuestCompleteAddListener(this, &GameScreen::ActivateQUESTCOMPLETE);
}

void GameScreen::Init() {
  UpdateBestScore();
  // Re-arms the best-run caption, which ActivateBESTRUN shows at most once between two calls of
  // Init.
  bestRunWasActivated = false;
  PlayerStuff* player = PlayerStuff::Instance();
  GameManager* manager = GameManager::Instance();
  TutorialManager* tutorial = manager ? manager->GetTutorialManager() : nullptr;
  // Decided once per Init, not when the record falls. With a stored best of 0 the flag stays false
  // for the whole run, so a first run that sets a record shows no caption; the basic tutorial
  // blocks it in the same way.
  bestRunCanBeActivated = player && player->BestRunHighScore() != 0 && !(tutorial && tutorial->BasicTutorialStarted());
  UpdateLeaves();
  UpdateGems();
  UpdateChests();
  // The button is locked first and the countdown is then started; Update unlocks it after
  // PAUSE_INTERACTABLE_DELAY, 2 seconds of updates. A restart during the countdown starts it over.
  SetPauseButtonInteractable(false);
  pauseInteractableIn = PAUSE_INTERACTABLE_DELAY;
}

void GameScreen::Update() {
  // Zero means no countdown is running. The inner check is reached just on frames that subtract
  // time, so the unlock happens once and not on every later frame.
  if (pauseInteractableIn > 0.0f) {
    pauseInteractableIn -= engine::Time::deltaTime();
    if (pauseInteractableIn <= 0.0f) MakePauseButtonInteractable();
  }
  GameManager* manager = GameManager::Instance();
  // The device's back key (and the desktop's P) is the pause button, with the button's own conditions.
  const bool pauseKey = engine::Input::BackPressed() || engine::Input::GetKeyDown(engine::KeyCode::P);
  if (manager && manager->CurrentGameState() == GameState::Game && pauseKey && PauseButtonInteractable())
    OnClickPause();
}

// With no worm yet this does nothing, and the spawn event calls it again later. The handlers
// reread the worm's totals instead of adding to the shown number, so an extra call cannot make a
// counter drift.
void GameScreen::SubscribeLeavesAndGemsToWorm() {
  WormController* worm = CurrentWorm();
  if (!worm) return;
  worm->FoodEatenAddListener(this, &GameScreen::UpdateLeaves);
  worm->GemsReachedAddListener(this, &GameScreen::UpdateGems);
  worm->ChangedChestsAddListener(this, &GameScreen::UpdateChests);
}

void GameScreen::UpdateLeaves() {
  WormController* worm = CurrentWorm();
  SetText(gameLeaves, std::to_string(worm ? worm->Food() : 0));
}

void GameScreen::UpdateGems() {
  WormController* worm = CurrentWorm();
  SetText(gameGems, std::to_string(worm ? worm->Gems() : 0));
}

void GameScreen::UpdateChests() {
  WormController* worm = CurrentWorm();
  SetText(gameChests, std::to_string(worm ? worm->Chests().size() : 0));
}

void GameScreen::UpdateScore() {
  GameManager* manager = GameManager::Instance();
  SetText(gameScore, MetersText(manager ? manager->Score() : 0));
}

void GameScreen::UpdateBestScore() {
  PlayerStuff* player = PlayerStuff::Instance();
  SetText(bestRunScore, MetersText(player ? player->BestRunHighScore() : 0));
}

// Does not check the game state or the button's flags itself. Update tests them before calling it
// for a key press, and any other direct caller has to do the same.
void GameScreen::OnClickPause() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  if (GameManager* manager = GameManager::Instance()) manager->PauseGame();
}

// The first launch skips the animation; later restarts trigger it once the restart animation has
// ended.
void GameScreen::Reappear() {
  GameManager* manager = GameManager::Instance();
  if (manager && manager->FirstLaunch()) return;
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Reappear");
}

// ---- Counters at the level end ----

void GameScreen::SlideCounter(engine::ui::RectTransform* panel, float toX) {
  if (!panel) return;
  // An older slide still running or waiting on this panel would compete for the same x, so it is
  // removed before the new one is set up.
  engine::KillTweens(panel);
  // The panel starts moving after 1 second and arrives 0.5 seconds later, 1.5 seconds in all. Its
  // height stays as it was.
  engine::ui::TweenAnchorPosX(*panel, toX, COUNTER_SLIDE_DURATION).SetDelay(COUNTER_SLIDE_DELAY);
}

// Borrows just the x of the leaves counter, so the gem counter keeps its own row and lines up
// beneath it.
void GameScreen::ShowRubyCounter() { SlideCounter(gemsRectTransform.Get(), defaultLeavesPosition.x); }

void GameScreen::ShowChestsCounter() { SlideCounter(chestsRectTransform.Get(), defaultLeavesPosition.x); }

// Despite the name, the gem and chest counters come into view here; the bar and the pause button
// are what disappears. The flag tells the two restoring methods that there is something to undo.
void GameScreen::HideElements() {
  elementsHidden = true;
  ShowRubyCounter();
  ShowChestsCounter();
  if (SpecialLevelProgressBar* bar = specialLevelProgressBar.Get()) bar->Hide();
  SetPauseButtonVisible(false);
}

void GameScreen::UnhideElements() {
  elementsHidden = false;
  for (auto [panel, x] : {std::pair{gemsRectTransform.Get(), startGemsPosition.x},
                          std::pair{chestsRectTransform.Get(), startChestPosition.x}}) {
    if (!panel) continue;
    // The level-end slide waits a second before it moves. If play resumes 0.4 seconds after
    // HideElements, that pending slide would otherwise pull the counter back into view later.
    engine::KillTweens(panel);
    engine::ui::TweenAnchorPosX(*panel, x, COUNTER_SLIDE_DURATION);
  }
  if (SpecialLevelProgressBar* bar = specialLevelProgressBar.Get()) bar->Unhide();
  SetPauseButtonVisible(true);
}

// Called on game state changes, so both checks matter: without the flag every return to Game would
// restart the slides, and without the state check the counters would leave while the level-end
// screens are still up.
void GameScreen::UnhideElementsWhenPlayResumes() {
  GameManager* manager = GameManager::Instance();
  if (elementsHidden && manager && manager->CurrentGameState() == GameState::Game) UnhideElements();
}

void GameScreen::ShowElementsAtOnce() {
  // The early return also leaves a pause button hidden by DeactivatePauseButtonForTutorial alone,
  // since that method does not set the flag.
  if (!elementsHidden) return;
  elementsHidden = false;
  if (SpecialLevelProgressBar* bar = specialLevelProgressBar.Get()) bar->Unhide();
  SetPauseButtonVisible(true);  // the counters are put back by the reset listeners
}

void GameScreen::ResetRubyCounterPosition() {
  if (engine::ui::RectTransform* panel = gemsRectTransform.Get()) {
    // A slide left running would write its own x over the restored position on a later frame.
    engine::KillTweens(panel);
    panel->SetAnchoredPosition(startGemsPosition);
  }
}

void GameScreen::ResetChestCounterPosition() {
  if (engine::ui::RectTransform* panel = chestsRectTransform.Get()) {
    engine::KillTweens(panel);
    panel->SetAnchoredPosition(startChestPosition);
  }
}

GameScreen* GameScreen::Instance() { return engine::FindInstance(instanceCache); }

void GameScreen::SubscribeTo(GameManager& manager) {
  manager.RunActivationRequestedAddListener(this, &GameScreen::ActivateRUNWithDelay);
  // A tutorial run hides the pause button and swallows the next "run" request, so no caption
  // appears for it.
  manager.TutorialRunPreparedAddListener(
      [this] {
        DeactivatePauseButtonForTutorial();
        ForbidRunActivation();
      },
      this);
  manager.WormholeRunStartedAddListener(
      [this, &manager] {
        // The worm is fetched when the wormhole run starts, not when this subscription is made.
        // The lambda keeps a reference to the manager, which therefore has to outlive the
        // subscription.
        WormController* worm = WormOf(manager);
        if (WormMovement* movement = worm ? worm->GetWormMovement() : nullptr)
          movement->WormAppearedAddListener(this, &GameScreen::ActivateRunOnWormAppeared);
      },
      this);
  Obstacle_Alert::AlertAppearedAddListener(
      [this](Obstacle_Alert& alert) { alert.SetAlertSign(InstantiateAlertSign(alert.transform().position())); },
      this);
}

void GameScreen::SubscribeTo(LevelSpawner& spawner) {
  // The same handle serves hiding and showing, so the bar follows the spawner passed here; without
  // this call the bar is whatever was set on the screen before.
  spawner.SafeModuleReachedAddListener(SafeModuleStage::Screens, this, &GameScreen::HideElements);
  specialLevelProgressBar = spawner.specialLevelProgressBar;
}

// ---- Captions ----

Messages* GameScreen::MessageQueue() const {
  // A queue set on this screen wins over the shared one. The result can be null, so the callers
  // check it.
  if (Messages* own = messages.Get()) return own;
  return Messages::Instance();
}

// After ForbidRunActivation the first call merely lifts the ban and the second can show the
// caption. The ban is tested before the game state, so a request made outside Game uses it up too.
// The state is checked when the request arrives, not again when the delay ends.
void GameScreen::ActivateRUNWithDelay(float delay) {
  if (!runCanBeActivated) {
    runCanBeActivated = true;  // one request is swallowed
    return;
  }
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::Game) return;
  if (delay <= 0.0f) ActivateRUN();
  else Invoke("ActivateRUN", delay, [this] { ActivateRUN(); });
}

void GameScreen::ActivateRUN() {
  if (Messages* queue = MessageQueue()) queue->ShowRunMessage();
}

// Goes through the delayed version with 0 so that the ban and the state check still apply, then
// unsubscribes: the listener is added anew for each wormhole run and would otherwise fire again on
// later appearances.
void GameScreen::ActivateRunOnWormAppeared() {
  ActivateRUNWithDelay(0.0f);
  WormController* worm = CurrentWorm();
  if (worm && worm->GetWormMovement())
    worm->GetWormMovement()->WormAppearedRemoveListener(this, &GameScreen::ActivateRunOnWormAppeared);
}

void GameScreen::ActivateBESTRUN() {
  if (bestRunWasActivated || !bestRunCanBeActivated) return;
  if (Messages* queue = MessageQueue()) queue->ShowBestRunMessage();
  bestRunWasActivated = true;
}

void GameScreen::ActivateQUESTCOMPLETE() {
  if (Messages* queue = MessageQueue()) queue->ShowQuestCompleteMessage();
}

// The metres are added before the label check, so a missing label costs the animation but not the
// bonus.
void GameScreen::AddBonusMeters() {
  if (GameManager* manager = GameManager::Instance()) manager->AddWormholeMeters();
  engine::ui::TextLabel* score = gameScore.Get();
  if (!engine::Wired(score != nullptr, "GameScreen.gameScore")) return;
  engine::Transform& t = score->transform();
  engine::KillTweens(&t);
  // The score swells to 1.1, dips to 0.9 and settles at 1, 0.3 seconds in all. Setting the
  // transform as target lets the KillTweens above find this sequence when bonuses come close
  // together.
  engine::TweenSequence()
      .Append(engine::TweenScale(t, 1.1f, 0.1f))
      .Append(engine::TweenScale(t, 0.9f, 0.1f))
      .Append(engine::TweenScale(t, 1.0f, 0.1f))
      .SetTarget(&t, t.gameObject());
  if (engine::Animator* a = currentScoreAnimator.Get()) a->SetTrigger("Fly");
}

// ---- Pause button ----

engine::ui::Button* GameScreen::PauseButton() const {
  engine::GameObject* object = pause.Get();
  return object ? object->GetComponent<engine::ui::Button>() : nullptr;
}

// Visibility and interactability are stored apart, so hiding the button at a level end and showing
// it again does not cut short or repeat the unlock delay.
void GameScreen::SetPauseButtonVisible(bool visible) {
  pauseButtonVisible = visible;
  if (engine::GameObject* object = pause.Get()) object->SetActive(visible);
}

void GameScreen::SetPauseButtonInteractable(bool interactable) {
  pauseInteractable = interactable;
  if (engine::ui::Button* button = PauseButton()) button->interactable = interactable;
}

bool GameScreen::PauseButtonInteractable() const {
  engine::ui::Button* button = PauseButton();
  // Without a button object the two flags alone decide, so the pause key can still work on a HUD
  // that has none.
  return pauseButtonVisible && pauseInteractable && (!button || button->IsInteractable());
}

void GameScreen::MakePauseButtonInteractable() {
  // Clearing the countdown keeps Update from unlocking a second time when this is called early
  // from elsewhere.
  pauseInteractableIn = 0.0f;
  SetPauseButtonInteractable(true);
}

void GameScreen::DeactivatePauseButtonForTutorial() {
  SetPauseButtonVisible(false);
  GameManager* manager = GameManager::Instance();
  if (TutorialManager* tutorial = manager ? manager->GetTutorialManager() : nullptr) {
    // Every tutorial restart asks again: one listener is enough.
    tutorial->TutorialCompleteRemoveListener(tutorialCompleteToken);
    tutorialCompleteToken = tutorial->TutorialCompleteAddListener([this] { SetPauseButtonVisible(true); }, this);
  }
}

// ---- Alert signs ----

engine::GameObject* GameScreen::InstantiateAlertSign(glm::vec3 worldPosition) {
  engine::GameObject* sign = alertSign.build ? scene().Instantiate(alertSign, glm::vec3(0.0f),
                                                                  glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform())
                                             : scene().CreateGameObject("AlertSign", &transform());
  engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(*sign);
  engine::Camera* camera = engine::Camera::main();
  // Without a rect or a camera the screen position cannot be worked out, so the sign is left at
  // the blade's world position.
  if (!rect || !camera) {
    sign->transform().SetPosition(worldPosition);
    return sign;
  }
  const float halfHeight = rect->rect().height * 0.5f;
  const float screenX = camera->WorldToScreenPoint(worldPosition).x;
  // Puts the sign's x over the blade in screen pixels. The y leaves room for half the scaled
  // height: at height 1920, half height 60 and scale 0.5 it is 1890.
  sign->transform().SetPosition(
      {screenX, static_cast<float>(engine::Screen::height()) - halfHeight * sign->transform().lossyScale().y, 0.0f});
  sign->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Has to follow SetPosition, because it reads back the x which that call produced in the
  // parent's units. The y is replaced by half the sign's height below its anchor, 60 units for a
  // sign 120 high.
  rect->SetAnchoredPosition({rect->anchoredPosition().x, -halfHeight});
  sign->transform().SetAsFirstSibling();
  return sign;
}

}  // namespace quimbly
