/*
 * Runs a shop visit from opening to return and pays out rewards as a flight of gems. OnEnable
 * starts the visit; CloseShopScreen starts the fade, whose end message comes in through
 * HandleMessage and leads to the change of game state. FlyRuby splits a reward and launches the
 * gems one after another, and GemArrived books each share. Links that were not set beforehand are
 * looked up in the scene when needed.
 */
#include "screens/ShopScreen.h"

#include <algorithm>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/PlayerStuff.h"
#include "screens/TopPanelScreen.h"
#include "services/InternetReachabilityAdsInitializator.h"
#include "services/NoInternetPopup.h"

namespace quimbly {

engine::Event<> ShopScreen::shopOpened;
engine::Event<> ShopScreen::onRewardedAdsGems;

void ShopScreen::InitScreen() {
  startupOpeningComplete = true;  // initialised while hidden: its next enabling is a real visit
  if (!animator) animator = gameObject().GetComponent<engine::Animator>();
  if (!topPanelScreen) topPanelScreen = scene().FindObjectOfType<TopPanelScreen>(true);
}

void ShopScreen::OnEnable() {
  closing = false;
  enabledFrame = engine::Time::frameCount();
  if (!animator) animator = gameObject().GetComponent<engine::Animator>();
  // Enabled at start-up before the screens' initialisation: no visit.
  if (!startupOpeningComplete) {
    // Whichever comes first, InitScreen or an enabling, sets the flag. If it is this enabling,
    // shopOpened is not raised; the next one counts as a visit.
    startupOpeningComplete = true;
    return;
  }
  shopOpened.Invoke();
}

void ShopScreen::Update() {
  // Done ahead of the early returns, so the panel keeps its fit during the closing fade too.
  if (engine::ui::RectTransform* frame = panelFrame.Get()) FitBelowWalletBar(*frame, topPanelScreen.Get(), PANEL_HEIGHT, fittedHeight);
  // The back key that opened a screen in this frame must not close it again.
  if (closing || engine::Time::frameCount() == enabledFrame) return;
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::Shop) return;
  if (engine::Input::BackPressed()) CloseShopScreen();
}

bool ShopScreen::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  (void)arg;
  // Matched by text, so the sender has to use exactly this spelling; other messages are reported
  // as not handled.
  if (name != FADE_ANIMATION_END) return false;
  FadeAnimationEndedEvet();
  return true;
}

// `closing` stays set until the next OnEnable, so a visit can be closed once. With an animator
// controller the state changes when the fade's end message arrives, otherwise at once.
void ShopScreen::CloseShopScreen() {
  if (closing) return;  // a second tap during the fade
  closing = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  engine::Animator* a = animator.Get();
  if (a && a->controller()) {
    a->SetTrigger(FADE_ANIMATION_TRIGGER);
    return;
  }
  FadeAnimationEndedEvet();  // no animation to wait for
}

void ShopScreen::FadeAnimationEndedEvet() {
  GameManager* manager = GameManager::Instance();
  // If something else changed the state during the fade, that newer state is kept.
  if (manager && manager->CurrentGameState() == GameState::Shop) manager->SetGameState(backGameState);
}

void ShopScreen::NoInternetPopup() {
  // The method hides the class of the same name in this scope, hence the qualified
  // quimbly::NoInternetPopup.
  if (!noInternetPopup) noInternetPopup = scene().FindObjectOfType<quimbly::NoInternetPopup>(true);
  if (quimbly::NoInternetPopup* popup = noInternetPopup.Get()) popup->Show();
}

bool ShopScreen::InternetConnection() {
  if (!internetReachability) internetReachability = scene().FindObjectOfType<InternetReachabilityAdsInitializator>(true);
  const InternetReachabilityAdsInitializator* checker = internetReachability.Get();
  // Without a checker in the scene the answer is false, the same as being offline.
  return checker && checker->InternetConnection();
}

// One gem per full ten, but at least one: 125 gives 12 gems and 7 gives 1.
int ShopScreen::FlyingGemsCount(int rewardCount) { return std::clamp(rewardCount / 10, 1, MAX_FLYING_GEMS); }

int ShopScreen::GemShare(int rewardCount, int index) {
  const int count = FlyingGemsCount(rewardCount);
  const int share = rewardCount / count;
  // For 125 the first 11 gems carry 125 / 12 = 10 each and the last 10 + 5 = 15, together 125.
  return index == count - 1 ? share + rewardCount % count : share;
}

void ShopScreen::FlyRuby(int rewardCount, engine::ui::TextLabel* label) {
  if (rewardCount <= 0) return;
  TopPanelScreen* top = topPanelScreen ? topPanelScreen.Get() : scene().FindObjectOfType<TopPanelScreen>(true);
  topPanelScreen = top;
  engine::ui::RectTransform* target = top ? top->gemsIcon.Get() : nullptr;
  if (!top || !target || !label || !flyingGem.build) {
    // Nothing to fly with: the gems are paid all the same.
    if (PlayerStuff* player = PlayerStuff::Instance()) {
      player->AddGems(rewardCount);
      player->SavePlayerStuff();
    }
    return;
  }
  const glm::vec3 start = label->CharacterCenterWorld(0);
  const int count = FlyingGemsCount(rewardCount);
  for (int i = 0; i < count; ++i) {
    // Made a child of the wallet bar, which is built after the shop, so the gems are drawn over
    // the shop's panel.
    engine::GameObject* gem = scene().Instantiate(flyingGem, start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &top->transform());
    gem->transform().SetPosition(start);
    gem->transform().SetLocalScale(glm::vec3(1.0f));
    gem->SetActive(true);
    ++gemsInFlight;
    const float delay = static_cast<float>(i) * GEM_FLY_DELAY;
    const int share = GemShare(rewardCount, i);
    // All flights take equally long and start 0.1 s apart, so the gem with the highest index also
    // lands last: of 12 gems, after 1.1 + 0.3 = 1.4 s.
    const bool last = i == count - 1;
    engine::TweenScale(gem->transform(), GEM_FLY_SCALE, GEM_FLY_DURATION).SetDelay(delay);
    engine::TweenMove(gem->transform(), target->transform().position(), GEM_FLY_DURATION)
        .SetDelay(delay)
        .OnComplete([this, gem, share, last] { GemArrived(gem, share, last); });
  }
}

void ShopScreen::GemArrived(engine::GameObject* gem, int share, bool last) {
  --gemsInFlight;
  if (PlayerStuff* player = PlayerStuff::Instance()) {
    player->AddGems(share);
    // Saving waits for the last gem, so a reward is written once and not once per gem.
    if (last) player->SavePlayerStuff();
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::Crystal);
  scene().Destroy(gem);
}

}  // namespace quimbly
