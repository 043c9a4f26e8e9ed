/*
 * Assembles UI objects in small steps: Node creates an object with its rect, Box and Stretch
 * choose the anchors for it, and most of the Add functions put components on an object that
 * already exists. The composite builders chain these steps, parent before child, and hand back the
 * parts a caller still has to wire, by return value or through out pointers. No state is kept
 * between calls.
 */
#include "layout/ScreenBuilding.h"

#include "layout/CaptionShadow.h"
#include "layout/Timer.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace quimbly::screen_building {

using engine::ui::RectTransform;

namespace {
constexpr const char* UI_ART = "art/ui/";
}

// Takes a name relative to the art folder: "timer_badge.svg" loads "art/ui/timer_badge.svg".
engine::SpritePtr Art(const std::string& file) { return engine::Sprite::FromAsset(UI_ART + file); }


GameObject* Node(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
  // A null parent is allowed and creates the object without a parent transform.
  GameObject* object = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetPivot(pivot);
  // With both anchors at one point this is the rect's own size; with the anchors apart it is added
  // to the span between them, which is why Stretch passes zero and still covers its parent.
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return object;
}

// The position runs from the parent's centre to the box's centre, so {0, 8} puts an icon 8 units
// above the middle.
GameObject* Box(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size) {
  return Node(scene, parent, name, glm::vec2(0.5f), glm::vec2(0.5f), glm::vec2(0.5f), position, size);
}

GameObject* Stretch(engine::Scene& scene, GameObject* parent, const char* name) {
  return Node(scene, parent, name, {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec2(0.5f), {0.0f, 0.0f}, {0.0f, 0.0f});
}

engine::ui::Image* AddImage(GameObject& object, const std::string& art, glm::vec4 color,
                            bool raycastTarget) {
  auto* image = object.AddComponent<engine::ui::Image>();
  // An empty name skips the load, so the image keeps no sprite from here and only its colour is
  // set.
  if (!art.empty()) image->SetSprite(Art(art));
  image->color = color;
  // Off by default so that pictures laid over a button, such as icons and badges, do not take its
  // touches; AddButton turns it on.
  image->raycastTarget = raycastTarget;
  return image;
}

TextLabel* AddLabel(GameObject& object, const std::string& text, float size, glm::vec4 color,
                    HorizontalAlignment horizontal, VerticalAlignment vertical) {
  auto* label = object.AddComponent<TextLabel>();
  label->SetFontSize(size);
  label->color = color;
  label->SetAlignment(horizontal, vertical);
  label->SetWordWrap(false);
  // Keeps a caption from taking the touch meant for the button image under it.
  label->raycastTarget = false;
  label->SetText(text);
  return label;
}

TextLabel* ShadowedLabel(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size,
                         const std::string& text, float fontSize, glm::vec4 color, glm::vec2 shadowOffset) {
  GameObject* shadowObject = Box(scene, parent, "Shadow", position, size);
  // The copy starts with zero alpha at the label's own position; the offset is not applied here
  // but handed to CaptionShadow.
  AddLabel(*shadowObject, text, fontSize, glm::vec4(0.0f));
  GameObject* labelObject = Box(scene, parent, name, position, size);
  TextLabel* label = AddLabel(*labelObject, text, fontSize, color);
  // Added last because it needs the finished label as its source, while the shadow's object had to
  // be created before the label's to stay beneath it.
  auto* shadow = shadowObject->AddComponent<CaptionShadow>();
  shadow->source = label;
  shadow->offset = shadowOffset;
  return label;
}

engine::ui::Button* AddButton(GameObject& object, const std::string& art) {
  engine::ui::Image* image = AddImage(object, art, WHITE, true);
  auto* button = object.AddComponent<engine::ui::Button>();
  // The image has to exist first, since the button takes it as its target graphic.
  button->SetTargetGraphic(image);
  button->pressedScale = 0.94f;
  return button;
}

engine::Animator* AddAnimator(GameObject& object, const std::string& controllerAsset) {
  engine::ControllerLoadResult loaded = engine::AnimatorController::Load(controllerAsset);
  if (!loaded) {
    // The screen still works without its animation: the code finishes what the clip would call.
    engine::Log::Error("Screens: " + loaded.error);
    // Returns before the component is added, so the object has no Animator and the caller must
    // handle null.
    return nullptr;
  }
  auto* animator = object.AddComponent<engine::Animator>();
  animator->SetController(loaded.value);
  return animator;
}


Timer* AddTimerBadge(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                     GameObject** badge) {
  GameObject* timerObject = Box(scene, parent, name, position, {170.0f, 170.0f});
  // The picture is a child rather than the timer's own object, so hiding it leaves the Timer
  // active and counting.
  GameObject* picture = Box(scene, timerObject, "Badge", {0.0f, 0.0f}, {170.0f, 170.0f});
  AddImage(*picture, "timer_badge.svg");
  GameObject* timerText = Box(scene, picture, "Text", {0.0f, 0.0f}, {150.0f, 80.0f});
  auto* timer = timerObject->AddComponent<Timer>();
  // Set by hand because the label is two levels down, where the Timer's lookup on its own object
  // would not find it.
  timer->text = AddLabel(*timerText, "", 38.0f, INK);
  // The only optional out pointer among these builders; RoundButton and WideButton write through
  // theirs unchecked, so those must not be null.
  if (badge) *badge = picture;
  return timer;
}

GameObject* RoundButton(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                        const std::string& art, const std::string& iconArt, engine::ui::Button** button) {
  GameObject* object = Box(scene, parent, name, position, {220.0f, 220.0f});
  *button = AddButton(*object, art);
  GameObject* icon = Box(scene, object, "Icon", {0.0f, 8.0f}, {120.0f, 120.0f});
  AddImage(*icon, iconArt);
  return object;
}

GameObject* WideButton(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                       const std::string& art, const std::string& text, std::vector<engine::SpritePtr> sprites,
                       engine::ui::Button** button, TextLabel** label) {
  GameObject* object = Box(scene, parent, name, position, {640.0f, 200.0f});
  *button = AddButton(*object, art);
  *label = ShadowedLabel(scene, object, "Text", {0.0f, 14.0f}, {600.0f, 150.0f}, text, 76.0f, WHITE, {4.0f, -6.0f});
  (*label)->SetSprites(std::move(sprites));
  return object;
}

}  // namespace quimbly::screen_building
