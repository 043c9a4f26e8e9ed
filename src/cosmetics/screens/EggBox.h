#pragma once
// One place on the eggs shelf: an egg of one rarity on its rock, its buy button and the sign
// shown once every accessory of that rarity is owned. The next purchase draws one accessory the
// player does not own yet, each equally likely.
#include <vector>

#include <glm/vec2.hpp>

#include "cosmetics/AccessoireRarity.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace quimbly {

class Egg;

class EggBox : public engine::Component {
 public:
  // Scene data.
  AccessoireRarity eggRarity = AccessoireRarity::Common;
  engine::Handle<Egg> egg;
  engine::Handle<engine::GameObject> soldOutTable;
  engine::Handle<engine::ui::Button> buyButton;
  engine::Handle<engine::ui::Image> rockImage;
  engine::SpritePtr soldOutRockSprite;
  engine::Handle<engine::GameObject> discountMarker, secondDiscountMarker;

  // What the next purchase can yield, in catalogue order.
  std::vector<int> accessoiresToRoll;

  void Awake() override { TakeDefaults(); }
  // Where the egg rests, taken once (also before the screen's first showing).
  virtual void TakeDefaults();

  // The pool of accessories of this rarity the player does not own; an empty one sells the box
  // out for good.
  void SetAccessoiresToRoll();
  // Draws the egg's accessory and gives it to the player (saved). False when nothing is left.
  bool OpenEgg();
  void ShowDiscount(bool show);
  // The egg back on this box, at its place.
  void ResetEggDefaults();

  bool SoldOut() const { return soldOut; }

 private:
  void SellOut();

  bool soldOut = false;
  bool defaultsTaken = false;
  engine::Handle<engine::GameObject> eggDefaultParent;
  glm::vec2 eggDefaultLocalPosition{0.0f};
};

}  // namespace quimbly
