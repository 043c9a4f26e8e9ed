/*
 * Builds the layered pictures of a worm and fills them from a skin or an accessory. BuildWormLook
 * runs first and returns pointers to the pictures; the Show functions then set sprites, colours,
 * places and visibility on them, and the PutEyes pair moves the eyes between their own node and
 * the accessory's parent. Nothing is remembered between calls except in the pictures themselves,
 * and absent pictures are skipped, so a look without a worn accessory can go through the same
 * calls.
 */
#include "cosmetics/screens/WardrobeVisuals.h"

#include "cosmetics/Accessoire.h"
#include "cosmetics/Skin.h"
#include "cosmetics/screens/WardrobeLook.h"
#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace quimbly::wardrobe_visuals {

namespace {

using namespace screen_building;
using engine::ui::Image;
using engine::ui::RectTransform;

glm::vec2 PixelSize(const engine::SpritePtr& sprite) {
  return sprite ? glm::vec2(sprite->rect().w, sprite->rect().h) : glm::vec2(0.0f);
}

// Needs a non-null image, which the callers check. It also switches the object on, undoing an
// earlier Hide.
void Place(Image* image, const engine::SpritePtr& sprite, glm::vec2 position, glm::vec2 size) {
  image->SetSprite(sprite);
  RectTransform* rect = RectTransform::Of(image->gameObject());
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  image->gameObject().SetActive(true);
}

void Hide(Image* image) {
  if (image) image->gameObject().SetActive(false);
}

// `art`: an asset path, or null for a picture set later.
Image* Picture(engine::Scene& scene, GameObject* parent, const char* name, const char* art, glm::vec2 at,
               glm::vec2 size) {
  Image* image = AddImage(*Box(scene, parent, name, at, size), "");
  if (art) image->SetSprite(engine::Sprite::FromAsset(art));
  return image;
}

// An eye that already has this parent is left alone, so its place among its siblings does not
// change. The true keeps it where it is on the screen.
void Reparent(Image* image, engine::Transform* parent) {
  if (image && parent && image->transform().parent() != parent) image->transform().SetParent(parent, true);
}

}  // namespace

WormLook BuildWormLook(engine::Scene& scene, GameObject& root, float scale, bool withWornAccessoire,
                       float skinAccessoireHolderY) {
  using namespace wardrobe_look;
  // The order of creation is the drawing order: shadow, base, pattern, eyes, then the skin's own
  // accessory and the worn one on top. Moving a line changes what covers what.
  WormLook look;
  look.shadow = Picture(scene, &root, "Shadow", "art/worm/tail_shadow.svg", SHADOW_CENTRE * scale, SHADOW_SIZE * scale);
  look.base = Picture(scene, &root, "SkinBase", nullptr, BODY_CENTRE * scale, BODY_SIZE * scale);
  look.pattern = Picture(scene, &root, "SkinPattern", nullptr, BODY_CENTRE * scale, BODY_SIZE * scale);
  // Stretched over the root, so the eye positions count from the same centre as the body's.
  look.eyes = Stretch(scene, &root, "Eyes");
  look.leftEye = Picture(scene, look.eyes, "LeftEye", "art/worm/eye.svg", glm::vec2(-EYE_X, EYE_Y) * scale,
                         EYE_SIZE * scale);
  look.rightEye = Picture(scene, look.eyes, "RightEye", "art/worm/eye.svg", glm::vec2(EYE_X, EYE_Y) * scale,
                          EYE_SIZE * scale);
  GameObject* holder = Box(scene, &root, "SkinAccessoireHolder", {0.0f, skinAccessoireHolderY}, ITEM_SIZE * scale);
  look.skinAccessoire = Picture(scene, holder, "SkinAccessoire", nullptr, {0.0f, 0.0f}, {0.0f, 0.0f});
  look.skinAccessoire->gameObject().SetActive(false);
  if (withWornAccessoire) {
    look.wornAccessoire = Picture(scene, &root, "Accessoire", nullptr, {0.0f, 0.0f}, {0.0f, 0.0f});
    look.wornAccessoire->gameObject().SetActive(false);
  }
  return look;
}

// Each picture may be null and is then left out. Only the pattern and the shadow are switched on
// or off; the base and the eyes keep the visibility they had.
void ShowSkinLayers(const Skin& skin, Image* base, Image* pattern, Image* leftEye, Image* rightEye, Image* shadow) {
  if (base) base->SetSprite(skin.skinBaseTexture);
  if (pattern) {
    pattern->SetSprite(skin.skinAdditionalTexture);
    // A skin without a pattern picture would otherwise draw a white block over its base.
    pattern->gameObject().SetActive(skin.skinAdditionalTexture != nullptr);
  }
  for (Image* eye : {leftEye, rightEye})
    if (eye) eye->color = skin.eyesColor;
  if (shadow) shadow->gameObject().SetActive(!skin.disableBottomShadow);
}

// The offset is added before scaling: anchoredPosition (10, 20) with offset (0, -30) at scale 2
// lands at (20, -20).
void ShowSkinAccessoire(const Accessoire* accessoire, Image* image, glm::vec2 offset, float scale) {
  if (!image) return;
  if (!accessoire || !accessoire->accessoireSprite) return Hide(image);
  Place(image, accessoire->accessoireSprite, (accessoire->anchoredPosition + offset) * scale,
        PixelSize(accessoire->accessoireSprite) * wardrobe_look::SKIN_ACCESSOIRE_SCALE * scale);
}

// Takes no scale, because position and size are used exactly as the accessory stores them for
// previews.
void ShowWornAccessoire(const Accessoire* accessoire, Image* image) {
  if (!image) return;
  if (!accessoire || !accessoire->accessoireSprite) return Hide(image);
  Place(image, accessoire->accessoireSprite, accessoire->previewPosition, accessoire->previewSize);
}

// Nothing is scaled here, so a smaller or larger picture has to come from the scale of a parent
// node.
void ShowItemAccessoire(const Accessoire* accessoire, Image* image) {
  if (!image) return;
  if (!accessoire || !accessoire->accessoireSprite) return Hide(image);
  Place(image, accessoire->accessoireSprite, accessoire->anchoredPosition, PixelSize(accessoire->accessoireSprite));
}

void PutEyesOver(Image* accessoire, Image* leftEye, Image* rightEye) {
  if (!accessoire) return;
  engine::Transform* parent = accessoire->transform().parent();
  Reparent(leftEye, parent);
  Reparent(rightEye, parent);
  // Drawn after the accessory picture.
  if (leftEye) leftEye->transform().SetAsLastSibling();
  if (rightEye) rightEye->transform().SetAsLastSibling();
}

// The eyes' own node comes before the accessories in drawing order, so once back under it the eyes
// are covered by an accessory again.
void PutEyesBack(GameObject* eyes, Image* leftEye, Image* rightEye) {
  if (!eyes) return;
  Reparent(leftEye, &eyes->transform());
  Reparent(rightEye, &eyes->transform());
}

}  // namespace quimbly::wardrobe_visuals
