/*
 * Assembles the eggs screen's object tree under the canvas and wires its parts together.
 * BuildEggsScreen makes the root, background, safe area and title, then calls BuildBox for each of
 * the four shelf places; BuildBox calls BuildEgg and links box and egg to each other. The caller
 * then connects the buy buttons, stores boxes and labels on the screen, and gives each egg the two
 * functions with which it makes and launches the accessory it releases. Creation order matters,
 * because later children are drawn over earlier ones.
 */
#include "cosmetics/screens/EggsScreenBuilder.h"

#include <string>

#include "cosmetics/Accessoire.h"
#include "cosmetics/EggArt.h"
#include "cosmetics/screens/AccessoireDummy.h"
#include "cosmetics/screens/Egg.h"
#include "cosmetics/screens/EggBox.h"
#include "cosmetics/screens/EggsScreen.h"
#include "cosmetics/screens/VideoEggBox.h"
#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/GameState.h"
#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

using namespace screen_building;

namespace {

// The offsets are box centres on the shelf: columns 510 apart with boxes 480 wide leave a gap of
// 30, and rows 660 apart with boxes 620 tall leave 40. All four together cover 990 x 1280, which
// fits the shelf's 1040 x 1320.
constexpr float BOX_X = 255.0f;
constexpr float UPPER_ROW_Y = 330.0f;
constexpr float LOWER_ROW_Y = -330.0f;
const glm::vec2 BOX_SIZE{480.0f, 620.0f};
// Both sides are the art's size times 1.1, so the picture keeps its proportions: 200 becomes 220
// and 255 becomes 280.5.
const glm::vec2 EGG_SIZE{220.0f, 280.5f};  // the art's 200 x 255
const glm::vec2 EGG_POSITION{0.0f, 115.0f};
// Relative to the egg, not the box: with the egg at 115 the prompt's centre lies at 115 - 300 =
// -185 in the box, close to the buy button at -215.
const glm::vec2 PROMPT_POSITION{0.0f, -300.0f};

engine::ui::Image* AddEggArt(GameObject& object, const std::string& path) {
  auto* image = object.AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprite::FromAsset(path));
  // Pictures made here must not catch taps, or the shell lying over the egg's tap area would keep
  // them from the button.
  image->raycastTarget = false;
  return image;
}

// The egg and its two halves, tappable, with the "open" prompt under it.
Egg* BuildEgg(engine::Scene& scene, GameObject* box, AccessoireRarity rarity) {
  GameObject* object = Box(scene, box, "Egg", EGG_POSITION, EGG_SIZE);
  // The egg's own picture takes the taps; the shell, drawn over it, is what the clip moves.
  auto* hit = object->AddComponent<engine::ui::Image>();
  // Zero alpha hides this picture without removing it, so it still gives the button an area to be
  // tapped.
  hit->color = glm::vec4(0.0f);
  hit->raycastTarget = true;
  auto* button = object->AddComponent<engine::ui::Button>();
  button->transition = engine::ui::Selectable::Transition::None;  // the picture is invisible
  button->pressedScale = 0.95f;
  AddEggArt(*Stretch(scene, object, "Shell"), egg_art::Egg(rarity));
  // Both halves are stretched over the same area as the whole shell, so they line up with it when
  // swapped in. They start switched off, and only the whole shell shows.
  GameObject* top = Stretch(scene, object, "Top");
  AddEggArt(*top, egg_art::Egg(rarity, egg_art::Shell::Top));
  top->SetActive(false);
  GameObject* bottom = Stretch(scene, object, "Bottom");
  AddEggArt(*bottom, egg_art::Egg(rarity, egg_art::Shell::Bottom));
  bottom->SetActive(false);
  auto* egg = object->AddComponent<Egg>();
  button->onClick.AddListener(egg, &Egg::OnEggClick);
  // A child of the egg, so the prompt follows wherever the egg is moved.
  GameObject* prompt = Box(scene, object, "OpenPrompt", PROMPT_POSITION, {170.0f, 195.0f});
  AddEggArt(*prompt, egg_art::OPEN_PROMPT);
  prompt->SetActive(false);
  egg->openButton = prompt;
  egg->animator = AddAnimator(*object, "config/anim/egg.json");
  return egg;
}

// What BuildBox's caller still needs: the click handler and the field that receives the label
// differ from box to box, so they are connected outside the shared code.
struct BoxParts {
  GameObject* object = nullptr;
  engine::ui::Button* buy = nullptr;
  TextLabel* buyText = nullptr;
};

// A shelf place: the rarity's name, the egg sitting in its rock, the sold-out sign, the button.
template <class BoxType>
BoxParts BuildBox(engine::Scene& scene, GameObject* shelf, const char* name, glm::vec2 position,
                  const char* title, AccessoireRarity rarity, const char* buttonArt,
                  BoxType** out) {
  BoxParts parts;
  parts.object = Box(scene, shelf, name, position, BOX_SIZE);
  // BoxType is deduced from `out`: passing &common creates an EggBox, passing &video a
  // VideoEggBox. Any type used here needs the EggBox fields filled below.
  auto* box = parts.object->AddComponent<BoxType>();
  box->eggRarity = rarity;
  Egg* egg = BuildEgg(scene, parts.object, rarity);
  // Box and egg refer to each other, so both links have to be set before either is used.
  egg->eggBox = box;
  box->egg = egg;
  GameObject* rock = Box(scene, parts.object, "Rock", {0.0f, -40.0f}, {400.0f, 165.0f});
  box->rockImage = AddEggArt(*rock, egg_art::ROCK);
  // Loaded now and kept on the box beside the rock's image, which starts with the normal art.
  box->soldOutRockSprite = engine::Sprite::FromAsset(egg_art::SOLD_OUT_ROCK);
  ShadowedLabel(scene, parts.object, "Name", {0.0f, 285.0f}, {460.0f, 70.0f}, title, 50.0f, CREAM, {3.0f, -4.0f});
  GameObject* sign = Box(scene, parts.object, "SoldOut", {0.0f, 90.0f}, {330.0f, 154.0f});
  AddEggArt(*sign, egg_art::SOLD_OUT_SIGN);
  sign->SetActive(false);
  box->soldOutTable = sign;
  GameObject* buy = Box(scene, parts.object, "BuyButton", {0.0f, -215.0f}, {380.0f, 140.0f});
  parts.buy = AddButton(*buy, buttonArt);
  parts.buyText = ShadowedLabel(scene, buy, "Text", {0.0f, 8.0f}, {340.0f, 110.0f}, "", 62.0f, WHITE, {3.0f, -5.0f});
  parts.buyText->SetSprites({Art("icon_video.svg"), Art("icon_gem.svg"), Art("icon_leaf.svg")});
  box->buyButton = parts.buy;
  *out = box;
  return parts;
}

// The common eggs' discount: a badge on the button and a glow around the egg.
void BuildDiscountMarkers(engine::Scene& scene, EggBox& box) {
  // The button spans x from -190 to 190 and y from -285 to -145, so the badge sits on its upper
  // right corner and the star on its upper left. Both are made after BuildBox has finished and are
  // therefore drawn over the button.
  GameObject* badge = Box(scene, &box.gameObject(), "SaleBadge", {170.0f, -150.0f}, {130.0f, 130.0f});
  AddImage(*badge, "timer_badge.svg");
  AddLabel(*Box(scene, badge, "Text", {0.0f, 0.0f}, {120.0f, 60.0f}), "SALE", 34.0f, INK);
  box.discountMarker = badge;
  GameObject* star = Box(scene, &box.gameObject(), "SaleStar", {-165.0f, -150.0f}, {90.0f, 90.0f});
  AddImage(*star, "icon_star.svg");
  box.secondDiscountMarker = star;
  // Hidden until the box, which now holds both pointers, switches them on.
  badge->SetActive(false);
  star->SetActive(false);
}

// The accessory won, over a small worm in the player's skin, flying up and away.
GameObject* BuildDummy(GameObject& parent, int accessoireID) {
  AccessoireDummy* dummy = BuildAccessoireDummy(parent.scene(), parent);
  // Without a player, or when the library has no such accessory, the dummy is still returned, just
  // without its picture set, so the egg has an object to launch either way.
  const PlayerStuff* player = PlayerStuff::Instance();
  if (const Accessoire* accessoire = player ? player->accessoiresLibrary.GetAccessoireWithID(accessoireID) : nullptr)
    dummy->SetupAccessoireImage(accessoire->accessoireSprite, accessoire->anchoredPosition);
  return &dummy->gameObject();
}

// The caller's continuation hangs on `flownAway`, so it runs at once when the object has no dummy
// to fly; otherwise the caller would wait for a flight that never starts.
void LaunchDummy(GameObject& object, std::function<void()> flownAway) {
  AccessoireDummy* dummy = object.GetComponent<AccessoireDummy>();
  if (!dummy) {
    if (flownAway) flownAway();
    return;
  }
  // The listener goes on before the movement starts, so that even a movement ending at once is
  // reported.
  dummy->MovementFinishedAddListener(std::move(flownAway));
  dummy->StartMoving();
}

}  // namespace

EggsScreenObjects BuildEggsScreen(engine::Scene& scene, engine::GameObject& canvas,
                                  const std::function<void(engine::GameObject&)>& addSafeArea) {
  EggsScreenObjects objects;
  GameObject* root = Stretch(scene, &canvas, "EggsScreen");
  root->transform().SetSiblingIndex(1);  // with the start screen, under every panel and popup
  root->SetActive(false);
  root->AddComponent<engine::ui::CanvasGroup>();  // the stack's drag switches its taps off
  auto* screen = root->AddComponent<EggsScreen>();
  objects.screen = screen;
  // Shown under the shop too: a purchase short of currency opens it over the eggs.
  objects.stateSwitch = root->AddComponent<ActiveOnlyDuringSomeGameState>();
  // The states are bits in one mask, so further states are added with another `|`.
  objects.stateSwitch->activeGameState = StateBit(GameState::PreGame) | StateBit(GameState::Shop);
  EggBoxesConfigResult prices = EggBoxesConfigResult::Load(engine::AssetsFolder::Path());
  if (!prices) engine::Log::Error("The egg prices are broken, the built-in ones apply:\n" + prices.Message());
  // Assigned whether or not loading succeeded: after a failure the result carries the built-in
  // prices, so the screen has a configuration in both cases.
  screen->eggBoxesConfig = prices.config;

  // Placed directly under the root so that it fills the whole canvas, while the title and shelf
  // stay within the safe area.
  AddEggArt(*Stretch(scene, root, "Background"), egg_art::BACKGROUND);
  GameObject* safeArea = Stretch(scene, root, "SafeArea");
  // An empty function is allowed and leaves the node simply stretched; calling it unchecked would
  // throw.
  if (addSafeArea) addSafeArea(*safeArea);
  // Anchored by its top middle, so the ribbon hangs 250 units below the safe area's top edge
  // whatever the screen's height.
  GameObject* title = Node(scene, safeArea, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -250.0f},
                           {720.0f, 180.0f});
  AddImage(*title, "ribbon_blue.svg");
  ShadowedLabel(scene, title, "Text", {0.0f, 18.0f}, {600.0f, 120.0f}, "EGGS", 84.0f, WHITE);

  GameObject* shelf = Box(scene, safeArea, "Shelf", {0.0f, -90.0f}, {1040.0f, 1320.0f});
  EggBox* common = nullptr;
  EggBox* rare = nullptr;
  EggBox* legendary = nullptr;
  VideoEggBox* video = nullptr;
  BoxParts c = BuildBox(scene, shelf, "CommonEggBox", {-BOX_X, UPPER_ROW_Y}, "COMMON",
                        AccessoireRarity::Common, "button_green.svg", &common);
  c.buy->onClick.AddListener(screen, &EggsScreen::BuyCommonEgg);
  BuildDiscountMarkers(scene, *common);
  BoxParts r = BuildBox(scene, shelf, "RareEggBox", {BOX_X, UPPER_ROW_Y}, "RARE", AccessoireRarity::Rare,
                        "button_green.svg", &rare);
  r.buy->onClick.AddListener(screen, &EggsScreen::BuyRareEgg);
  BoxParts l = BuildBox(scene, shelf, "LegendaryEggBox", {-BOX_X, LOWER_ROW_Y}, "LEGENDARY",
                        AccessoireRarity::Legendary, "button_green.svg", &legendary);
  l.buy->onClick.AddListener(screen, &EggsScreen::BuyLegendaryEgg);
  BoxParts v = BuildBox(scene, shelf, "VideoEggBox", {BOX_X, LOWER_ROW_Y}, "VIDEO EGG",
                        AccessoireRarity::Video, "button_violet.svg", &video);
  // The video box handles its own click, unlike the other three, whose purchases go through the
  // screen. Its button label likewise goes to the box, as the ads counter.
  v.buy->onClick.AddListener(video, &VideoEggBox::WatchAd);
  video->adsCounter = v.buyText;
  screen->commonEggBox = common;
  screen->rareEggBox = rare;
  screen->legendaryEggBox = legendary;
  screen->videoEggBox = video;
  screen->commonEggButtonText = c.buyText;
  screen->rareEggButtonText = r.buyText;
  screen->legendaryEggButtonText = l.buyText;
  // The cast gives every element of the braced list the same type, without which the loop's list
  // type could not be deduced.
  for (EggBox* box : {common, rare, legendary, static_cast<EggBox*>(video)}) {
    Egg* egg = box->egg.Get();
    egg->accessoireDummyTemplate = BuildDummy;
    egg->launchDummy = LaunchDummy;
  }

  // Over everything: an egg flies onto it to be opened.
  GameObject* dark = Stretch(scene, root, "DarkBackground");
  // Starts fully transparent, so the shelf is not dimmed when the screen opens.
  screen->darkBackground = AddImage(*dark, "", glm::vec4(0.0f));
  return objects;
}

}  // namespace quimbly
