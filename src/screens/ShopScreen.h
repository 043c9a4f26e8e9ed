#pragma once
// The shop (state Shop): where the player gets more gems by watching a video. It returns to the
// state it was opened from; the close button and the back key play its closing animation first.
// The gems of an offer fly from the offer's label to the wallet bar's gem icon, and each pays its
// share into the wallet when it arrives.
#include <string_view>

#include "game_flow/GameState.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIScreen.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class InternetReachabilityAdsInitializator;
class NoInternetPopup;
class TopPanelScreen;

class ShopScreen : public engine::ui::UIScreen {
 public:
  static constexpr const char* FADE_ANIMATION_TRIGGER = "Dissapear";
  static constexpr const char* FADE_ANIMATION_END = "FadeAnimationEndedEvet";
  static constexpr float GEM_FLY_DELAY = 0.1f;  // between two gems
  static constexpr float GEM_FLY_DURATION = 0.3f;
  static constexpr float GEM_FLY_SCALE = 1.8f;
  static constexpr int MAX_FLYING_GEMS = 99999;
  static constexpr float PANEL_HEIGHT = 1300.0f;  // the panel's reference height, canvas units

  // Raised when the shop opens (not by its first enabling at start-up), and when an offer's video
  // was watched.
  static engine::Event<> shopOpened;
  static engine::Event<> onRewardedAdsGems;

  // Scene data.
  engine::Handle<TopPanelScreen> topPanelScreen;  // found in the scene when not set
  engine::Template flyingGem;
  engine::Handle<engine::Animator> animator;       // on the screen object
  engine::Handle<quimbly::NoInternetPopup> noInternetPopup;  // found in the scene when not set
  engine::Handle<InternetReachabilityAdsInitializator> internetReachability;  // found when not set
  // Scaled and placed so the panel fits below the wallet bar inside the safe area.
  engine::Handle<engine::ui::RectTransform> panelFrame;

  void InitScreen() override;
  void OnEnable() override;
  void Update() override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  void SetBackGameState(GameState state) { backGameState = state; }
  GameState BackGameState() const { return backGameState; }
  void CloseShopScreen();
  void FadeAnimationEndedEvet();
  void NoInternetPopup();
  void FlyRuby(int rewardCount, engine::ui::TextLabel* label);
  bool InternetConnection();
  int GemsInFlight() const { return gemsInFlight; }

  // How an offer's gems are split into flying gems: n gems, each carrying Share, the last one
  // the remainder as well, so that they add up to `rewardCount`.
  static int FlyingGemsCount(int rewardCount);
  static int GemShare(int rewardCount, int index);

 private:
  void GemArrived(engine::GameObject* gem, int share, bool last);

  GameState backGameState = GameState::PreGame;
  bool startupOpeningComplete = false;
  bool closing = false;
  long long enabledFrame = -1;
  int gemsInFlight = 0;
  float fittedHeight = -1.0f;
};

}  // namespace quimbly
