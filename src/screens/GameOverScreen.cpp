/*
 * Runs the panel shown after the worm's death, from filling in its texts to leaving it. OnEnable
 * hides all choices; messages sent by name through HandleMessage then lay out the right buttons
 * and report the end of the fade. The buttons lead to a revive, to the quests screen or to a
 * restart, the last two by way of the collect flight except after a tutorial death. Two flags
 * steer the layout: tutorialGameOver and reviveButtonWasShown.
 */
#include "screens/GameOverScreen.h"

#include <cstdio>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "layout/GenericTweenAnimations.h"
#include "layout/Timer.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/PlayerStuff.h"
#include "screens/TopPanelScreen.h"
#include "services/AdsController.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
engine::Handle<GameOverScreen> instanceCache;

// Pads with zeros to five digits, so 42 gives "M 00042"; a longer number is written in full. The
// longest prefix has 25 characters, which leaves ample room in the buffer for any int.
std::string Padded(const char* prefix, int meters) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s%05d", prefix, meters);
  return buffer;
}

void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
}

void SetText(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.Get()) l->SetText(text);
}

void Show(engine::ui::Button* button, bool visible) {
  if (button) button->gameObject().SetActive(visible);
}

WormController* CurrentWorm() {
  GameManager* manager = GameManager::Instance();
  return manager ? WormOf(*manager) : nullptr;
}
}  // namespace

GameOverScreen* GameOverScreen::Instance() { return engine::FindInstance(instanceCache); }

void GameOverScreen::SubscribeTo(GameManager& manager) {
  manager.TutorialGameOverStartedAddListener(this, &GameOverScreen::MarkAsTutorial);
}

std::string GameOverScreen::ScoresText(int meters) { return Padded("YOUR RUN<br><size=225%>M ", meters); }
std::string GameOverScreen::BestRunText(int meters) { return Padded("BEST RUN<br><size=225%>M ", meters); }
std::string GameOverScreen::LeavesText(int leafCount) { return "<sprite=1> " + std::to_string(leafCount); }
std::string GameOverScreen::GemsText(int gemCount) { return "<sprite=0> " + std::to_string(gemCount); }
std::string GameOverScreen::ReviveGemsText(int price) { return "Revive <sprite=1> " + std::to_string(price); }

void GameOverScreen::InitScreen() {
  animator = gameObject().GetComponent<engine::Animator>();
  TopPanel();
  // A new run may offer the video again. Within one run the flag stays set, so a later death goes
  // straight to the gems revive.
  if (GameManager* manager = GameManager::Instance())
    manager->GameRestartedAddListener([this] { reviveButtonWasShown = false; }, this);
}

TopPanelScreen* GameOverScreen::TopPanel() {
  if (!topPanelScreen) topPanelScreen = scene().FindObjectOfType<TopPanelScreen>(true);
  return topPanelScreen.Get();
}

void GameOverScreen::OnEnable() {
  // Nothing to choose until the appear animation has laid the buttons out.
  HideEverythingChoosable();
  flight.Forget();
  Init();
  FitPanel();
}

// Each missing source, be it manager, player or worm, counts as 0, so the panel can be filled in
// any scene. The buttons are enabled again here because the click that ended the last visit left
// them disabled.
void GameOverScreen::Init() {
  GameManager* manager = GameManager::Instance();
  PlayerStuff* player = PlayerStuff::Instance();
  WormController* worm = CurrentWorm();
  SetText(scores, ScoresText(manager ? manager->Score() : 0));
  SetText(bestRun, BestRunText(player ? player->BestRunHighScore() : 0));
  SetText(leaves, LeavesText(worm ? worm->Food() : 0));
  SetText(gems, GemsText(worm ? worm->Gems() : 0));
  SetText(reviveGemsButtonText, ReviveGemsText(manager ? manager->CurrentReviveCost() : 0));
  SetButtonsInteractable(true);
}

void GameOverScreen::HideEverythingChoosable() {
  for (auto* button : {restartButton.Get(), reviveAdsButton.Get(), reviveGemsButton.Get(), nextButton.Get()})
    Show(button, false);
  if (Timer* timer = reviveAdsTimer.Get()) {
    // Hiding is not enough: when the countdown ends it calls SetLayoutWithoutReviveAdsButton,
    // which would bring buttons back onto a panel that should have none.
    timer->StopTimer();
    timer->gameObject().SetActive(false);
  }
}

void GameOverScreen::SetButtonsInteractable(bool interactable) {
  for (auto* button : {restartButton.Get(), reviveAdsButton.Get(), reviveGemsButton.Get(), nextButton.Get()})
    if (button) button->interactable = interactable;
}

void GameOverScreen::ShowWithAppear(engine::ui::Button* button) {
  if (!button) return;
  button->gameObject().SetActive(true);
  GenericTweenAnimations::ScaleAppearAnimation(button->transform(), 0.0f);
}

// ---- Layouts ----

void GameOverScreen::SetRightLayout() {
  // A tutorial death comes first and offers only the restart. Otherwise the first death of a run
  // gets the video offer, and any death after a revive or an earlier offer gets the gems revive
  // and "next".
  GameManager* manager = GameManager::Instance();
  if (tutorialGameOver) {
    HideEverythingChoosable();
    ShowWithAppear(restartButton.Get());
  } else if ((manager && manager->RevivesThisRun() > 0) || reviveButtonWasShown) {
    SetLayoutWithoutReviveAdsButton();
  } else {
    SetLayoutWithReviveAdsButton();
  }
}

void GameOverScreen::SetLayoutWithReviveAdsButton() {
  ShowWithAppear(reviveAdsButton.Get());
  AdsController* ads = AdsController::Instance();
  const bool videoReady = ads && ads->IsRewardedVideoAvaliable();
  if (Timer* timer = reviveAdsTimer.Get()) {
    timer->gameObject().SetActive(true);
    // With a video ready the player has 5 seconds to take it. With none, the disabled button shows
    // for 1 second without its badge. Either way the end of the countdown moves on to the other
    // layout.
    timer->SetUpTimer(videoReady ? SECONDS_ADS_TIMER : SECONDS_NO_ADS_TIMER,
                      [this] { SetLayoutWithoutReviveAdsButton(); }, videoReady);
  }
  if (engine::GameObject* badge = reviveAdsTimerBadge.Get()) badge->SetActive(videoReady);
  if (engine::ui::Button* button = reviveAdsButton.Get()) button->interactable = videoReady;
  Show(reviveGemsButton.Get(), false);
  Show(nextButton.Get(), false);
  Show(restartButton.Get(), false);
  // Set even when no video was ready: the offer counts as used once it has been shown.
  reviveButtonWasShown = true;
}

void GameOverScreen::SetLayoutWithoutReviveAdsButton() {
  // The video layout may have left its button disabled, and this can be reached from there by the
  // timer, so all buttons are made usable before the new ones appear.
  SetButtonsInteractable(true);
  Show(reviveAdsButton.Get(), false);
  if (Timer* timer = reviveAdsTimer.Get()) {
    timer->StopTimer();
    timer->gameObject().SetActive(false);
  }
  ShowWithAppear(reviveGemsButton.Get());
  ShowWithAppear(nextButton.Get());
  Show(restartButton.Get(), false);
}

// ---- Buttons ----

void GameOverScreen::OnClickReviveAds() {
  SetButtonsInteractable(false);
  // Stopped so that the layout does not change while the video is playing.
  if (Timer* timer = reviveAdsTimer.Get()) timer->StopTimer();
  PlayClick();
  // The manager is looked up when the video has been watched, not when the button is clicked.
  auto onSuccess = [] {
    if (GameManager* manager = GameManager::Instance()) manager->ReviveAdsAction();
  };
  auto onFail = [this] { SetButtonsInteractable(true); };
  if (AdsController* ads = AdsController::Instance()) ads->ShowRewardedVideo(REVIVE_PLACEMENT, onSuccess, onFail, this);
  else onFail();  // no advertising in this scene: nothing is ready
}

void GameOverScreen::OnClickReviveGems() {
  PlayClick();
  GameManager* manager = GameManager::Instance();
  // A purchase that cannot be paid opens the shop; the buttons stay usable.
  if (manager && manager->ReviveWormUsingGems()) SetButtonsInteractable(false);
}

void GameOverScreen::OnClickNext() {
  // Disabled first, so that a second click or key press cannot start another flight. The exit
  // event goes out before the flight, when the run's leaves and gems are still on their way.
  SetButtonsInteractable(false);
  PlayClick();
  exitPressed.Invoke();
  StartFly([this] { OpenQuestsScreen(); });
}

void GameOverScreen::OnClickRestart() {
  SetButtonsInteractable(false);
  PlayClick();
  exitPressed.Invoke();
  if (tutorialGameOver) {
    // Cleared before the restart, so the next death counts as an ordinary one unless the tutorial
    // marks it again. This way out skips both the flight and the fade.
    tutorialGameOver = false;
    if (GameManager* manager = GameManager::Instance()) manager->TutorialRestart();
    return;
  }
  StartFly([this] { Restart(); });
}

void GameOverScreen::Restart() {
  if (TopPanelScreen* top = TopPanel()) top->FadeAnimation();
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // The game is reset while the panel still covers it, and the new run starts only at the fade's
  // end. The listener must be added before the fade is triggered, since without an active animator
  // TriggerFadeAnimation raises the event at once.
  manager->ResetGame(false);
  fadeAnimationEnded.AddListener(manager, &GameManager::RestartGame);
  TriggerFadeAnimation();
}

void GameOverScreen::TriggerFadeAnimation() {
  if (engine::Animator* skeletonAnimator = skeleton.Get()) skeletonAnimator->Rebind();
  engine::Animator* panel = animator.Get();
  if (!panel || !panel->isActiveAndEnabled()) {
    AnimationEndEvent();  // nothing to wait for
    return;
  }
  panel->SetTrigger("Fade");
}

void GameOverScreen::AnimationEndEvent() {
  // Cleared first: a listener may start the next fade.
  engine::Event<> ended = fadeAnimationEnded;
  // Listeners serve for one fade only. Restart adds RestartGame each time, so without this the
  // second restart would call it twice. The copy keeps them callable after the clearing.
  fadeAnimationEnded.RemoveAllListeners();
  ended.Invoke();
}

void GameOverScreen::OpenQuestsScreen() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // Leaving PostGame also turns off this panel's keys, as Update reads them in that state only.
  manager->SetGameState(GameState::PostPostGame);
  if (openQuestsScreen) openQuestsScreen(true);
  else manager->ExitGame();
}

void GameOverScreen::PlaySkeletonAnimation() {
  if (engine::Animator* skeletonAnimator = skeleton.Get()) skeletonAnimator->SetTrigger("Play");
}

bool GameOverScreen::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  (void)arg;
  // The names are matched exactly and must stay the same as the sender's. If "SetRightLayout" did
  // not arrive, the buttons hidden in OnEnable would stay hidden; if "AnimationEndEvent" did not,
  // a restart would wait at the fade.
  if (name == "SetRightLayout") SetRightLayout();
  else if (name == "PlaySkeletonAnimation") PlaySkeletonAnimation();
  else if (name == "AnimationEndEvent") AnimationEndEvent();
  else return false;
  return true;
}

// ---- Collect animation ----

void GameOverScreen::StartFly(std::function<void()> action) {
  flight.Start(*this, TopPanel(), leaves.Get(), gems.Get(), CollectFlight::WithoutLeaves::FinishAtOnce,
               std::move(action));
}

// ---- Desktop keys ----

void GameOverScreen::FitPanel() {
  // Both limits are distances from the frame's centre: the top is -30 + 765 = 735 above it, the
  // bottom 850 + 30 = 880 below it, as a positive number.
  if (engine::ui::RectTransform* frame = panelFrame.Get())
    KeepBelowWalletBar(*frame, TopPanel(), 0.0f, PANEL_TOP, PANEL_BOTTOM, GAP_BELOW_WALLET_BAR);
}

void GameOverScreen::Update() {
  // Fitting comes before the state check, so the panel keeps its place in every state, also during
  // the fade.
  FitPanel();
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::PostGame) return;
  PressFromKeyboard();
}

bool GameOverScreen::OffersChoices() const {
  // Asks for the whole hierarchy, so a button switched on under a hidden panel does not count as a
  // choice.
  for (auto* button : {restartButton.Get(), reviveAdsButton.Get(), reviveGemsButton.Get(), nextButton.Get()})
    if (button && button->gameObject().activeInHierarchy()) return true;
  return false;
}

void GameOverScreen::PressFromKeyboard() {
  using engine::Input;
  using engine::KeyCode;
  if (!OffersChoices()) return;
  // A key is a click on a button the player can see and use: never on one the layout hides (the
  // video offer hides "next" and the gems revive), nor on one a click in progress has disabled.
  auto press = [](const engine::Handle<engine::ui::Button>& button) {
    engine::ui::Button* b = button.Get();
    if (!b || !b->IsInteractable()) return false;
    b->Press();
    return true;
  };
  if (Input::GetKeyDown(KeyCode::R)) {
    press(reviveGemsButton);
  } else if (Input::GetKeyDown(KeyCode::V)) {
    press(reviveAdsButton);
  } else if (Input::GetKeyDown(KeyCode::Return)) {
    // Both ordinary layouts hide the restart button, so Return restarts after a tutorial death and
    // otherwise presses "next".
    if (!press(restartButton)) press(nextButton);  // whichever leads on
  } else if (Input::BackPressed()) {
    // Does nothing during the video offer or after a tutorial death, where "next" is hidden.
    press(nextButton);
  }
}

}  // namespace quimbly
