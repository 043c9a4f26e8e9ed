/*
 * Ties a wardrobe slot to one accessory ID and passes its taps to the wardrobe screen. Until
 * Initialize has set the owner, taps do nothing.
 */
#include "cosmetics/screens/AccessoireInWardrobe.h"

#include "cosmetics/screens/WardrobeScreen.h"
#include "cosmetics/screens/WardrobeVisuals.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

void AccessoireInWardrobe::Initialize(int id, WardrobeScreen* owner) {
  accessoireID = id;
  wardrobe = owner;
  PlayerStuff* player = PlayerStuff::Instance();
  wardrobe_visuals::ShowItemAccessoire(player ? player->accessoiresLibrary.GetAccessoireWithID(id) : nullptr,
                                       accessoireImage.Get());
}

void AccessoireInWardrobe::OnPointerClick(const engine::ui::PointerEvent&) {
  WardrobeScreen* owner = wardrobe.Get();
  // The wardrobe may refuse taps; the handle is also checked for an empty owner.
  if (!owner || !owner->AcceptsTap()) return;
  owner->ChangeActiveAccessoire(accessoireID);
}

}  // namespace quimbly
