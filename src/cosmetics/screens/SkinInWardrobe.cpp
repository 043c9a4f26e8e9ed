/*
 * Draws one skin as a stack of images and turns a tap on it into a change of the worn skin. The
 * look builder fills the image handles first, Initialize then paints them from the player's
 * libraries, and SetActive settles both the fade and whether taps count.
 */
#include "cosmetics/screens/SkinInWardrobe.h"

#include "cosmetics/screens/WardrobeLook.h"
#include "cosmetics/screens/WardrobeScreen.h"
#include "cosmetics/screens/WardrobeVisuals.h"
#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

// The ID and the wardrobe are kept even without a PlayerStuff; only the drawing is skipped then.
void SkinInWardrobe::Initialize(int id, WardrobeScreen* owner) {
  skinID = id;
  wardrobe = owner;
  PlayerStuff* player = PlayerStuff::Instance();
  if (!player) return;
  const Skin skin = player->skinsLibrary.GetSkinWithID(id);
  wardrobe_visuals::ShowSkinLayers(skin, skinBaseTexture.Get(), skinAdditionalTexture.Get(), leftEye.Get(),
                                   rightEye.Get(), shadow.Get());
  // An ID of -1 means the skin has no accessory of its own, and null is passed on.
  const Accessoire* own =
      skin.accessoireID == -1 ? nullptr : player->accessoiresLibrary.GetSkinRelatedAccessoireWithID(skin.accessoireID);
  wardrobe_visuals::ShowSkinAccessoire(own, accessoire.Get(), accessoireOffset, 1.0f);
  if (skin.eyesOverAccessoire) wardrobe_visuals::PutEyesOver(accessoire.Get(), leftEye.Get(), rightEye.Get());
}

// Concerns ownership, not the object's own active state: a skin not owned stays in place at alpha
// 0.3.
void SkinInWardrobe::SetActive(bool owned) {
  active = owned;
  if (engine::ui::CanvasGroup* group = skinCanvasGroup.Get()) group->alpha = owned ? 1.0f : NOT_OWNED_ALPHA;
}

void SkinInWardrobe::OnPointerClick(const engine::ui::PointerEvent&) {
  WardrobeScreen* owner = wardrobe.Get();
  // In the egg reveal the wardrobe is null, so a tap ends here although the skin counts as owned.
  if (!active || !owner || !owner->AcceptsTap()) return;
  owner->ChangeActiveSkin(skinID);
}

void BuildSkinInWardrobeLook(engine::Scene& scene, engine::GameObject& object, SkinInWardrobe& item) {
  using namespace screen_building;
  item.skinCanvasGroup = object.AddComponent<engine::ui::CanvasGroup>();
  // Catches the taps on the whole item, drawn as nothing.
  AddImage(object, "", glm::vec4(0.0f), true);
  const wardrobe_visuals::WormLook look = wardrobe_visuals::BuildWormLook(scene, object, 1.0f);
  item.shadow = look.shadow;
  item.skinBaseTexture = look.base;
  item.skinAdditionalTexture = look.pattern;
  item.leftEye = look.leftEye;
  item.rightEye = look.rightEye;
  item.accessoire = look.skinAccessoire;
}

}  // namespace quimbly
