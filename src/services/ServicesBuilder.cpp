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
#include "services/InternetReachabilityAdsInitializator.h"
#include "services/NoInternetPopup.h"

namespace quimbly {

namespace ui = engine::ui;

namespace {
constexpr const char* POPUP_ANIMATION = "config/anim/no_internet_popup.json";
constexpr int POPUP_SORTING_ORDER = 500;  // above every screen
const glm::vec4 DIM_COLOR{0.05f, 0.03f, 0.02f, 0.72f};
const glm::vec4 TEXT_COLOR{1.0f, 0.914f, 0.702f, 1.0f};
const glm::vec4 MESSAGE_COLOR{0.96f, 0.89f, 0.80f, 1.0f};

// A centred element `size` big at `at` (canvas units from the parent's centre).
ui::RectTransform* Element(engine::Scene& scene, engine::GameObject& parent, const char* name, glm::vec2 at,
                           glm::vec2 size) {
  engine::GameObject* o = scene.CreateGameObject(name, &parent.transform());
  auto* rect = o->AddComponent<ui::RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

ui::Image* Picture(ui::RectTransform& rect, const char* asset) {
  auto* image = rect.gameObject().AddComponent<ui::Image>();
  image->SetSprite(engine::Sprite::FromAsset(asset));
  return image;
}

ui::TextLabel* Label(ui::RectTransform& rect, const char* text, float fontSize, glm::vec4 color) {
  auto* label = rect.gameObject().AddComponent<ui::TextLabel>();
  label->SetFontSize(fontSize);
  label->SetAlignment(ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle);
  label->SetText(text);
  label->color = color;
  label->raycastTarget = false;
  return label;
}
}  // namespace

NoInternetPopup* BuildNoInternetPopup(engine::Scene& scene) {
  if (!scene.GetSystem<ui::UISystem>()) scene.AddSystem<ui::UISystem>();
  engine::AnimationSystem::For(scene);

  engine::GameObject* root = scene.CreateGameObject("NoInternetPopup");
  root->SetActive(false);
  root->AddComponent<ui::RectTransform>();
  root->AddComponent<ui::CanvasScaler>()->matchWidthOrHeight = 0.5f;
  root->AddComponent<ui::Canvas>()->sortingOrder = POPUP_SORTING_ORDER;
  root->AddComponent<ui::CanvasGroup>();

  // The dimmed game behind takes every touch while the popup is up.
  engine::GameObject* dim = scene.CreateGameObject("Dim", &root->transform());
  auto* dimRect = dim->AddComponent<ui::RectTransform>();
  dimRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  dimRect->SetSizeDelta({0.0f, 0.0f});
  dim->AddComponent<ui::Image>()->color = DIM_COLOR;

  ui::RectTransform* panel = Element(scene, *root, "Panel", {0.0f, 40.0f}, {860.0f, 820.0f});
  Picture(*panel, "art/services/popup_panel.svg")->raycastTarget = true;
  Picture(*Element(scene, panel->gameObject(), "Icon", {0.0f, 215.0f}, {260.0f, 260.0f}), "art/services/no_internet.svg")
      ->raycastTarget = false;
  Label(*Element(scene, panel->gameObject(), "Title", {0.0f, 22.0f}, {760.0f, 110.0f}), NoInternetPopup::TITLE, 84.0f,
        TEXT_COLOR);
  Label(*Element(scene, panel->gameObject(), "Message", {0.0f, -100.0f}, {700.0f, 150.0f}), NoInternetPopup::MESSAGE,
        46.0f, MESSAGE_COLOR)
      ->SetWordWrap(true);

  ui::RectTransform* ok = Element(scene, panel->gameObject(), "OkButton", {0.0f, -262.0f}, {420.0f, 150.0f});
  Picture(*ok, "art/services/popup_button.svg");
  auto* button = ok->gameObject().AddComponent<ui::Button>();
  button->pressedScale = 0.95f;
  Label(*Element(scene, ok->gameObject(), "Label", {0.0f, 0.0f}, {420.0f, 150.0f}), NoInternetPopup::BUTTON, 72.0f,
        TEXT_COLOR);

  auto* popup = root->AddComponent<NoInternetPopup>();
  button->onClick.AddListener(popup, &NoInternetPopup::StartClosing);
  engine::ControllerLoadResult animation = engine::AnimatorController::Load(POPUP_ANIMATION);
  if (animation) {
    auto* animator = root->AddComponent<engine::Animator>();
    animator->SetController(animation.controller);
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

  engine::SettingsResult<engine::RewardedVideoSettings> ads = engine::RewardedVideoSettings::Load();
  engine::SettingsResult<engine::ServicesSettings> services = engine::ServicesSettings::Load();
  for (const std::string* error : {&ads.error, &services.error}) {
    if (error->empty()) continue;
    engine::Log::Error(*error);
    out.error += (out.error.empty() ? "" : "\n") + *error;
  }

  out.adsController = scene.CreateGameObject("AdsController")->AddComponent<AdsController>();
  out.adsController->sdkKey = ads.value.sdkKey;
  out.adsController->rewardedAdUnitId = ads.value.rewardedAdUnitId;

  out.internetReachabilityChecker =
      scene.CreateGameObject("InternetReachability")->AddComponent<InternetReachabilityAdsInitializator>();
  out.internetReachabilityChecker->checkUrl = services.value.connectivityCheckUrl;
  out.internetReachabilityChecker->timeoutSeconds = services.value.timeoutSeconds;

  out.noInternetPopup = BuildNoInternetPopup(scene);
  return out;
}

}  // namespace quimbly
