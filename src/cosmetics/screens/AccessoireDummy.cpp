/*
 * Shows a won accessory on a small worm and flies it off the top of the screen.
 * BuildAccessoireDummy makes the objects and fills the handles, SetupAccessoireImage then puts in
 * the picture and the player's skin, and StartMoving runs the Move coroutine, which ends by
 * destroying the object. Meanwhile LateUpdate keeps the worm's scale in step with the dummy's
 * size.
 */
#include "cosmetics/screens/AccessoireDummy.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/WardrobeLook.h"
#include "cosmetics/screens/WardrobeVisuals.h"
#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

// A null picture gives the image zero size and hides it, while the worm is still dressed in the
// active skin.
void AccessoireDummy::SetupAccessoireImage(engine::SpritePtr picture, glm::vec2 position) {
  if (engine::ui::Image* image = accessoireImage.Get()) {
    image->SetSprite(picture);
    auto* rect = engine::ui::RectTransform::Of(image->gameObject());
    rect->SetSizeDelta(picture ? glm::vec2(picture->rect().w, picture->rect().h) : glm::vec2(0.0f));
    rect->SetAnchoredPosition(position);
    image->gameObject().SetActive(picture != nullptr);
  }
  if (PlayerStuff* player = PlayerStuff::Instance())
    wardrobe_visuals::ShowSkinLayers(player->GetActiveSkin(), skinTextureBase.Get(), skinTexture.Get(), leftEye.Get(),
                                     rightEye.Get(), shadow.Get());
}

// `moving` is never cleared, so further calls do nothing and the flight can't be started twice.
void AccessoireDummy::StartMoving() {
  if (moving) return;
  moving = true;
  StartCoroutine(Move());
}

engine::Routine AccessoireDummy::Move() {
  co_await engine::Seconds{START_DELAY};
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::SkinFlow);
  // Screen space: the canvas's world units are the screen's pixels.
  const glm::vec3 start = transform().position();
  const float top = TARGET_HEIGHT * static_cast<float>(engine::Screen::height());
  const glm::vec3 target{start.x, top, 0.0f};
  // About FLIGHT_FRAMES frames whichever way it has to go.
  const float step = std::max(std::abs(top - start.y) / FLIGHT_FRAMES, ARRIVAL_DISTANCE);
  while (true) {
    const glm::vec3 at = transform().position();
    const glm::vec3 to = target - at;
    const float distance = glm::length(to);
    if (distance * distance <= ARRIVAL_DISTANCE * ARRIVAL_DISTANCE) break;
    // The last step lands exactly on the target, so the next check ends the loop. The division is
    // reached only with a distance above `step`, so it is never by zero.
    transform().SetPosition(distance <= step ? target : at + to / distance * step);
    co_await engine::NextFrame{};
  }
  // Listeners are told before the object is destroyed, as the event is a member of this component.
  movementFinished.Invoke();
  engine::Destroy(&gameObject());
}

void AccessoireDummy::LateUpdate() {
  // The egg screens grow the dummy by its size: the worm grows with it.
  engine::ui::RectTransform* own = engine::ui::RectTransform::Of(gameObject());
  engine::ui::RectTransform* look = skinRect.Get();
  if (!own || !look) return;
  const glm::vec2 scale = own->sizeDelta() / wardrobe_look::ITEM_SIZE;
  look->transform().SetLocalScale({scale.x, scale.y, 1.0f});
}

AccessoireDummy* BuildAccessoireDummy(engine::Scene& scene, engine::GameObject& parent) {
  using namespace screen_building;
  GameObject* object = Box(scene, &parent, "AccessoireDummy", {0.0f, 0.0f}, wardrobe_look::ITEM_SIZE);
  auto* dummy = object->AddComponent<AccessoireDummy>();
  GameObject* look = Box(scene, object, "Look", {0.0f, 0.0f}, wardrobe_look::ITEM_SIZE);
  const wardrobe_visuals::WormLook worm = wardrobe_visuals::BuildWormLook(scene, *look, 1.0f);
  dummy->skinRect = engine::ui::RectTransform::Of(*look);
  dummy->skinTextureBase = worm.base;
  dummy->skinTexture = worm.pattern;
  dummy->leftEye = worm.leftEye;
  dummy->rightEye = worm.rightEye;
  dummy->shadow = worm.shadow;
  // A child of the look, not of the dummy itself, so that LateUpdate's scale reaches the accessory
  // as well as the worm.
  GameObject* picture = Box(scene, look, "Accessoire", {0.0f, 0.0f}, {0.0f, 0.0f});
  dummy->accessoireImage = AddImage(*picture, "");
  picture->SetActive(false);
  return dummy;
}

}  // namespace quimbly
