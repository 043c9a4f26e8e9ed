/*
 * Lays out the reveal once and hands the screen handles to its parts, but builds no egg and no
 * skin. Those come later through two stored functions: the screen holds the one that makes an egg
 * box for a rarity, and each egg box carries the one that makes its skin. Inside the panel the
 * order of creation is the order of drawing: the dim first, then the rays, the caption and the
 * buttons.
 */
#include "cosmetics/screens/SkinEggOpenScreenBuilder.h"

#include <string>

#include "cosmetics/EggArt.h"
#include "cosmetics/screens/SkinEggBox.h"
#include "cosmetics/screens/SkinEggOpenScreen.h"
#include "cosmetics/screens/SkinFromEgg.h"
#include "cosmetics/screens/WardrobeLook.h"
#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace quimbly {

using namespace screen_building;

namespace {

// The egg and the rays share this centre, and the skin is placed 150 above it, at (0, 190).
const glm::vec2 EGG_POSITION{0.0f, 40.0f};
const glm::vec2 EGG_SIZE{400.0f, 510.0f};  // the art's 200 x 255
constexpr float SKIN_SCALE = 2.2f;

engine::ui::Image* AddEggArt(GameObject& object, const std::string& path) {
  auto* image = object.AddComponent<engine::ui::Image>();
  image->SetSprite(engine::Sprite::FromAsset(path));
  return image;
}

// Makes the item without a picture; SkinFromEgg::Show later fills it for one skin ID.
SkinFromEgg* BuildSkinFromEgg(GameObject& parent) {
  GameObject* object = Box(parent.scene(), &parent, "SkinFromEgg", EGG_POSITION + glm::vec2(0.0f, 150.0f),
                           wardrobe_look::ITEM_SIZE);
  // The scale is on the object and not in its rect, so the layers built under it grow together.
  object->transform().SetLocalScale(glm::vec3(SKIN_SCALE, SKIN_SCALE, 1.0f));
  object->AddComponent<engine::ui::CanvasGroup>();
  auto* skin = object->AddComponent<SkinFromEgg>();
  // The component has to exist by now, because the look builder writes the image handles into it.
  BuildSkinInWardrobeLook(parent.scene(), *object, *skin);
  return skin;
}

// The egg of one rarity; its break clip brings the skin out.
SkinEggBox* BuildSkinEggBox(GameObject& parent, Rarity rarity) {
  engine::Scene& scene = parent.scene();
  GameObject* object = Box(scene, &parent, "SkinEggBox", EGG_POSITION, EGG_SIZE);
  object->AddComponent<engine::ui::CanvasGroup>();
  AddEggArt(*Stretch(scene, object, "Shell"), egg_art::SkinEgg(rarity));
  // The two halves cover the same rect as the whole shell and start switched off, so a new egg
  // looks unbroken.
  GameObject* top = Stretch(scene, object, "Top");
  AddEggArt(*top, egg_art::SkinEgg(rarity, egg_art::Shell::Top));
  top->SetActive(false);
  GameObject* bottom = Stretch(scene, object, "Bottom");
  AddEggArt(*bottom, egg_art::SkinEgg(rarity, egg_art::Shell::Bottom));
  bottom->SetActive(false);
  auto* box = object->AddComponent<SkinEggBox>();
  box->rarity = rarity;
  // Only the function is stored; the skin is made when it is called with a parent.
  box->skinFromEggTemplate = BuildSkinFromEgg;
  box->skinEggBoxAnimator = AddAnimator(*object, "config/anim/skin_egg.json");
  return box;
}

// Hands the new CanvasGroup back through `group`, which is written without a check and so must not
// be null. The label is dropped, since this builder sets no other text on it.
engine::ui::Button* ScreenButton(engine::Scene& scene, GameObject* panel, const char* name, glm::vec2 position,
                                 const char* art, const char* text, engine::ui::CanvasGroup** group) {
  engine::ui::Button* button = nullptr;
  TextLabel* label = nullptr;
  GameObject* object = WideButton(scene, panel, name, position, art, text, {}, &button, &label);
  *group = object->AddComponent<engine::ui::CanvasGroup>();
  return button;
}

}  // namespace

SkinEggOpenScreen* BuildSkinEggOpenScreen(engine::Scene& scene, engine::GameObject& canvas) {
  // Always active: its delayed start runs while nothing of it shows.
  GameObject* root = Stretch(scene, &canvas, "SkinEggOpenScreen");
  auto* screen = root->AddComponent<SkinEggOpenScreen>();
  GameObject* panel = Stretch(scene, root, "Panel");
  AddImage(*panel, "", POPUP_DIM, true);  // takes every touch while the reveal runs
  screen->panel = panel;
  screen->skinEggBoxTemplate = BuildSkinEggBox;
  GameObject* rays = Box(scene, panel, "Rays", EGG_POSITION, {1000.0f, 1000.0f});
  AddImage(*rays, "light_rays.svg", glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
  screen->skinText = ShadowedLabel(scene, panel, "Caption", {0.0f, 520.0f}, {900.0f, 160.0f}, "NEW SKIN!", 110.0f,
                                   glm::vec4(1.0f));
  // One variable serves both buttons. The second ScreenButton call overwrites it, so the put-on
  // group must be stored in the screen before the next button is built.
  engine::ui::CanvasGroup* group = nullptr;
  screen->putOnButton = ScreenButton(scene, panel, "PutOnButton", {0.0f, -430.0f}, "button_green.svg", "PUT ON", &group);
  screen->putOnButton->onClick.AddListener(screen, &SkinEggOpenScreen::OnClickPutOn);
  screen->putOnButtonGroup = group;
  // A child of the put-on button, so it moves with that button and fades with its CanvasGroup.
  GameObject* check = Box(scene, &screen->putOnButton->gameObject(), "Done", {250.0f, 40.0f}, {110.0f, 110.0f});
  AddImage(*check, "daily_checkmark.svg");
  screen->putOnButtonRectangles = check;
  screen->nextButton = ScreenButton(scene, panel, "NextButton", {0.0f, -650.0f}, "button_violet.svg", "NEXT", &group);
  screen->nextButton->onClick.AddListener(screen, &SkinEggOpenScreen::OnClickNext);
  screen->nextButtonGroup = group;
  panel->SetActive(false);
  return screen;
}

}  // namespace quimbly
