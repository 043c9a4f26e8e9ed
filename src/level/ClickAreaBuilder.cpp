/*
 * Builds the touch hint as a small tree under the camera: a root object with two child sprites,
 * one for the area and one for the hand. Both sprites start fully transparent, and the ClickArea
 * on the root receives pointers to them and to the two reliefs passed in.
 */
#include "level/ClickAreaBuilder.h"

#include "level/ClickArea.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly {

namespace {
const char* AREA_ART = "art/ui/click_area.svg";
const char* HAND_ART = "art/ui/click_hand.svg";
constexpr float HAND_HEIGHT = 2.4f;
// Over the level and the worm, under the screens.
constexpr int AREA_ORDER = 60;
constexpr float PLANE_DEPTH = 10.0f;  // in front of the camera, on the play plane
}  // namespace

// Names the same constants the builder loads from, so a picture added to the hint must be added
// here too.
std::vector<std::string> ClickAreaArtFiles() { return {AREA_ART, HAND_ART}; }

ClickArea* BuildClickArea(engine::Scene& scene, engine::Transform& camera, engine::GameObject* leftRelief,
                          engine::GameObject* rightRelief) {
  engine::GameObject* object = scene.CreateGameObject("ClickArea", &camera);
  object->transform().SetLocalPosition({0.0f, 0.0f, PLANE_DEPTH});
  auto* sprite = scene.CreateGameObject("Area", &object->transform())->AddComponent<engine::SpriteRenderer>();
  sprite->sprite = engine::Sprite::FromAssetHeight(AREA_ART, 1.0f);
  sprite->sortingOrder = AREA_ORDER;
  sprite->color.a = 0.0f;
  auto* hand = scene.CreateGameObject("Hand", &object->transform())->AddComponent<engine::SpriteRenderer>();
  hand->sprite = engine::Sprite::FromAssetHeight(HAND_ART, HAND_HEIGHT);
  hand->sortingOrder = AREA_ORDER + 1;
  hand->color.a = 0.0f;
  // The pointers below are filled in after AddComponent returns, so nothing ClickArea does while
  // it is being added may use them.
  auto* area = object->AddComponent<ClickArea>();  // subscribes, then hides itself
  area->sprite = sprite;
  area->hand = hand;
  area->leftRelief = leftRelief;
  area->rightRelief = rightRelief;
  return area;
}

}  // namespace quimbly
