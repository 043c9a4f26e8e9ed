/*
 * Assembles the shop panel's object tree and wires it so that a tap travels from button to
 * component to screen. The ShopScreen is created first, because the offer and the close button
 * both need it as a target. A tap on the green button calls AdsShopItem::BuyThisProduct, while the
 * offer's onGotRuby callback hands a gem count and a label to ShopScreen::FlyRuby. No flying gem
 * is built here: the screen only receives the recipe for one in flyingGem.
 */
#include "screens/ShopScreenBuilder.h"

#include "game_flow/GameState.h"
#include "layout/CycledScaleAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "screens/AdsShopItem.h"
#include "screens/ScreenKit.h"
#include "screens/ShopScreen.h"

namespace quimbly {

using namespace screen_building;
using engine::ui::RectTransform;

namespace {
// The label's text and the reward itself both come from this number, so the two change together.
constexpr int OFFER_GEMS = 30;
// The glow's pulse: from 0.8 to 1.1 in a second at 60 frames per second, then again.
constexpr float GLOW_MIN_SCALE = 0.8f, GLOW_MAX_SCALE = 1.1f, GLOW_STEP = 0.005f;
}

ShopScreen* BuildShopScreen(engine::Scene& scene, GameObject* canvas, ScreensSet& set) {
  GameObject* root = Stretch(scene, canvas, "ShopScreen");
  // Switched off before anything is added, so the whole tree is put together on an inactive
  // object.
  root->SetActive(false);
  kit::AddStateSwitch(*root, {GameState::Shop}, set);
  root->AddComponent<engine::ui::CanvasGroup>();
  auto* screen = root->AddComponent<ShopScreen>();

  RectTransform* frame = nullptr;
  GameObject* panel = kit::PanelBelowWalletBar(scene, root, ShopScreen::PANEL_HEIGHT, &frame, "SHOP", 540.0f);
  screen->panelFrame = frame;

  // The offer: a heap of gems for one video.
  GameObject* card = Box(scene, panel, "Offer", {0.0f, 20.0f}, {820.0f, 760.0f});
  AddImage(*card, "card.svg");
  // A soft light keeps swelling out from behind the gems, over and over.
  GameObject* glow = Box(scene, card, "Glow", {0.0f, 170.0f}, {440.0f, 440.0f});
  AddImage(*glow, "light_glow.svg");
  // Only x and y swell: z is 1 at both ends and its step is 0. The light is 352 units wide at its
  // smallest (440 * 0.8), still wider than the 300-unit gems in front of it.
  auto* pulse = glow->AddComponent<CycledScaleAnimation>();
  pulse->minimumScale = {GLOW_MIN_SCALE, GLOW_MIN_SCALE, 1.0f};
  pulse->maximumScale = {GLOW_MAX_SCALE, GLOW_MAX_SCALE, 1.0f};
  pulse->scaleStep = {GLOW_STEP, GLOW_STEP, 0.0f};
  GameObject* gemsPicture = Box(scene, card, "Gems", {0.0f, 170.0f}, {300.0f, 300.0f});
  AddImage(*gemsPicture, "icon_gem.svg");
  GameObject* labelObject = Box(scene, card, "RewardLabel", {0.0f, -50.0f}, {600.0f, 120.0f});
  TextLabel* rewardLabel = AddLabel(*labelObject, "<sprite=0> " + std::to_string(OFFER_GEMS), 90.0f, INK);
  rewardLabel->SetSprites({Art("icon_gem.svg")});
  GameObject* buy = Box(scene, card, "BuyButton", {0.0f, -250.0f}, {560.0f, 190.0f});
  auto* buyButton = AddButton(*buy, "button_green.svg");
  // The icon covers x from -210 to -90 and the text from -90 to 210, so they meet without
  // overlapping; widening one means moving the other.
  GameObject* videoIcon = Box(scene, buy, "Icon", {-150.0f, 10.0f}, {120.0f, 120.0f});
  AddImage(*videoIcon, "icon_video.svg");
  GameObject* buyText = Box(scene, buy, "Label", {60.0f, 10.0f}, {300.0f, 120.0f});
  AddLabel(*buyText, "FREE", 78.0f, WHITE);
  auto* offer = card->AddComponent<AdsShopItem>();
  offer->reward.gemsCount = OFFER_GEMS;
  offer->rewardLabel = rewardLabel;
  offer->shopScreen = screen;
  // The callback keeps a handle rather than the plain pointer, and does nothing once the screen is
  // gone.
  offer->onGotRuby = [screen = engine::Handle<ShopScreen>(screen)](int gems, engine::ui::TextLabel* label) {
    if (ShopScreen* s = screen.Get()) s->FlyRuby(gems, label);
  };
  buyButton->onClick.AddListener(offer, &AdsShopItem::BuyThisProduct);

  GameObject* close = Box(scene, panel, "CloseButton", {0.0f, -500.0f}, {220.0f, 220.0f});
  AddButton(*close, "button_round_violet.svg")->onClick.AddListener(screen, &ShopScreen::CloseShopScreen);
  GameObject* closeIcon = Box(scene, close, "Icon", {0.0f, 8.0f}, {120.0f, 120.0f});
  AddImage(*closeIcon, "icon_home.svg");

  screen->flyingGem = {"FlyingGem", [](engine::GameObject& gem) {
                         auto* rect = gem.AddComponent<RectTransform>();
                         rect->SetSizeDelta({92.0f, 92.0f});
                         AddImage(gem, "icon_gem.svg");
                       }};
  AddAnimator(*root, "config/anim/shop_screen.json");
  return screen;
}

}  // namespace quimbly
