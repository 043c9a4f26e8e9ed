/*
 * Creates the service objects in a scene and fills them from two settings files. BuildServices
 * loads the settings first, then adds the analytics components, the ads controller, the
 * connectivity checker, the popup and the notification objects, and returns pointers to them. A
 * settings file that fails to load does not stop the build: its error is logged and collected, and
 * the components are still created with whatever the result's value holds. BuildNoInternetPopup
 * can also be called by itself, and ties the button and the animator to the popup component.
 */
#include "services/ServicesBuilder.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceSettings.h"
#include "platform/device/DeviceSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISystem.h"
#include "services/AdsController.h"
#include "services/AppAnalyticsInitializator.h"
#include "services/AttributionInitializator.h"
#include "services/GameAnalyticsInitializator.h"
#include "services/SocialSdkInitializator.h"
#include "services/InternetReachabilityAdsInitializator.h"
#include "services/EnableNotificationsScreenBuilder.h"
#include "services/NoInternetPopup.h"
#include "services/PopupBuilding.h"
#include "services/PushNotificationsController.h"

namespace quimbly {

namespace ui = engine::ui;

namespace {
constexpr const char* POPUP_ANIMATION = "config/anim/no_internet_popup.json";

}  // namespace

NoInternetPopup* BuildNoInternetPopup(engine::Scene& scene) {
  engine::AnimationSystem::For(scene);
  engine::GameObject* root = PopupRoot(scene, "NoInternetPopup");

  // Centred 40 units up and 820 high, the panel spans -370 to 450 around the root's centre. Its
  // children are placed from the panel's own centre, where the edges are at -410 and 410: the
  // button at -262, 150 high, ends at -337 and stays inside.
  ui::RectTransform* panel = PopupElement(scene, *root, "Panel", {0.0f, 40.0f}, {860.0f, 820.0f});
  PopupPicture(*panel, "art/services/popup_panel.svg")->raycastTarget = true;
  PopupPicture(*PopupElement(scene, panel->gameObject(), "Icon", {0.0f, 215.0f}, {260.0f, 260.0f}), "art/services/no_internet.svg")
      ->raycastTarget = false;
  PopupLabel(*PopupElement(scene, panel->gameObject(), "Title", {0.0f, 22.0f}, {760.0f, 110.0f}), NoInternetPopup::TITLE, 84.0f,
        POPUP_TEXT_COLOR);
  // The one label here with word wrap set, so a long message breaks within its 700 units instead
  // of running past the 860-unit panel.
  PopupLabel(*PopupElement(scene, panel->gameObject(), "Message", {0.0f, -100.0f}, {700.0f, 150.0f}), NoInternetPopup::MESSAGE,
        46.0f, POPUP_MESSAGE_COLOR)
      ->SetWordWrap(true);

  ui::RectTransform* ok = PopupElement(scene, panel->gameObject(), "OkButton", {0.0f, -262.0f}, {420.0f, 150.0f});
  PopupPicture(*ok, "art/services/popup_button.svg");
  auto* button = ok->gameObject().AddComponent<ui::Button>();
  button->pressedScale = 0.95f;
  PopupLabel(*PopupElement(scene, ok->gameObject(), "Label", {0.0f, 0.0f}, {420.0f, 150.0f}), NoInternetPopup::BUTTON, 72.0f,
        POPUP_TEXT_COLOR);

  auto* popup = root->AddComponent<NoInternetPopup>();
  // The listener needs both the button and the popup, so it is tied up only once both components
  // exist.
  button->onClick.AddListener(popup, &NoInternetPopup::StartClosing);
  engine::ControllerLoadResult animation = engine::AnimatorController::Load(POPUP_ANIMATION);
  if (animation) {
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(animation.value);
    // Assigned only when the controller loads, so code that uses the popup's animator has to cope
    // with it being unset.
    popup->animator = animator;
  } else {
    engine::Log::Error(animation.error);  // the popup still opens and closes, only without motion
  }
  return popup;
}

ServicesObjects BuildServices(engine::Scene& scene) {
  ServicesObjects out;
  // Web answers and the SDK's notifications arrive through the device poll.
  engine::DeviceSystem::For(scene);

  engine::Result<engine::RewardedVideoSettings> ads = engine::RewardedVideoSettings::Load();
  engine::Result<engine::ServicesSettings> services = engine::ServicesSettings::Load();
  // Both files are loaded before either error is looked at, so two broken files give two messages
  // joined by a line break. The error stays empty when both load.
  for (const std::string* error : {&ads.error, &services.error}) {
    if (error->empty()) continue;
    engine::Log::Error(*error);
    out.error += (out.error.empty() ? "" : "\n") + *error;
  }

  // The analytics SDKs start before anything reports to them.
  out.appAnalytics = scene.CreateGameObject("AppAnalytics")->AddComponent<AppAnalyticsInitializator>();
  out.socialSdk = scene.CreateGameObject("SocialSdk")->AddComponent<SocialSdkInitializator>();
  out.gameAnalytics = scene.CreateGameObject("GameAnalytics")->AddComponent<GameAnalyticsInitializator>();
  out.attribution = scene.CreateGameObject("AttributionCallbacks")->AddComponent<AttributionInitializator>();
  // These values arrive after AddComponent has returned, so code that runs inside that call would
  // not see them yet. The same holds for the ads controller and the connectivity checker below.
  out.attribution->devKey = services.value.attributionDevKey;
  out.attribution->appId = services.value.packageIdentifier;

  out.adsController = scene.CreateGameObject("AdsController")->AddComponent<AdsController>();
  out.adsController->sdkKey = ads.value.sdkKey;
  out.adsController->rewardedAdUnitId = ads.value.rewardedAdUnitId;

  out.internetReachabilityChecker =
      scene.CreateGameObject("InternetReachability")->AddComponent<InternetReachabilityAdsInitializator>();
  out.internetReachabilityChecker->checkUrl = services.value.connectivityCheckUrl;
  out.internetReachabilityChecker->timeoutSeconds = services.value.timeoutSeconds;

  out.rateUsLink = services.value.rateUsLink;
  out.storeLink = services.value.storeLink;
  out.noInternetPopup = BuildNoInternetPopup(scene);
  out.pushNotificationsController =
      scene.CreateGameObject("PushNotificationsController")->AddComponent<PushNotificationsController>();
  out.enableNotificationsScreen = BuildEnableNotificationsScreen(scene);
  return out;
}

}  // namespace quimbly
