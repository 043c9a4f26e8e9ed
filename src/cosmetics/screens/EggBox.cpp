/*
 * Holds the pool of accessory ids of one rarity that the player lacks and gives out a random one
 * per purchase. SetAccessoiresToRoll fills the pool and OpenEgg drains it; finding it empty on a
 * refill sells the box out, which nothing here undoes. TakeDefaults has to run before the egg
 * leaves the box, because ResetEggDefaults returns it to the parent and position recorded there.
 */
#include "cosmetics/screens/EggBox.h"

#include "cosmetics/screens/Egg.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

void EggBox::TakeDefaults() {
  Egg* e = egg.Get();
  // Without an egg the flag stays unset, so a later call can still record the place.
  if (defaultsTaken || !e) return;
  defaultsTaken = true;
  e->TakeDefaults();
  engine::Transform* parent = e->transform().parent();
  eggDefaultParent = parent ? &parent->gameObject() : nullptr;
  if (engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(e->gameObject()))
    eggDefaultLocalPosition = rect->anchoredPosition();
}

void EggBox::SetAccessoiresToRoll() {
  if (soldOut) return;
  accessoiresToRoll.clear();
  const PlayerStuff* player = PlayerStuff::Instance();
  // A missing inventory leaves the pool empty but does not sell the box out; only a real count of
  // nothing left does.
  if (!player) return;
  // If the rarity has ids 4, 7 and 9 and the player owns 7, the pool becomes 4 and 9.
  for (int id : player->accessoiresLibrary.GetAccessoiresOfRarity(eggRarity))
    if (!player->HasAccessoire(id)) accessoiresToRoll.push_back(id);
  if (accessoiresToRoll.empty()) SellOut();
}

void EggBox::SellOut() {
  soldOut = true;
  if (engine::GameObject* sign = soldOutTable.Get()) sign->SetActive(true);
  if (Egg* e = egg.Get()) e->gameObject().SetActive(false);
  if (engine::ui::Button* button = buyButton.Get()) button->gameObject().SetActive(false);
  if (engine::ui::Image* rock = rockImage.Get(); rock && soldOutRockSprite) rock->SetSprite(soldOutRockSprite);
  ShowDiscount(false);
}

bool EggBox::OpenEgg() {
  PlayerStuff* player = PlayerStuff::Instance();
  Egg* e = egg.Get();
  // An empty pool has nothing to give: no draw from it, nothing charged for it.
  if (!player || !e || soldOut || accessoiresToRoll.empty()) return false;
  // Relies on Range leaving out its upper bound: with 3 ids left the index is 0, 1 or 2.
  const int index = engine::Random::Range(0, static_cast<int>(accessoiresToRoll.size()));
  const int id = accessoiresToRoll[static_cast<std::size_t>(index)];
  // Drawn once: the next purchase before the shelf's reset cannot draw it again.
  accessoiresToRoll.erase(accessoiresToRoll.begin() + index);
  e->AccessoireID = id;
  player->AddNewAccessoire(id);
  return true;
}

void EggBox::ShowDiscount(bool show) {
  if (engine::GameObject* marker = discountMarker.Get()) marker->SetActive(show);
  if (engine::GameObject* marker = secondDiscountMarker.Get()) marker->SetActive(show);
}

void EggBox::ResetEggDefaults() {
  TakeDefaults();
  Egg* e = egg.Get();
  engine::GameObject* parent = eggDefaultParent.Get();
  if (!e || !parent) return;
  // The parent is restored before the position, since an anchored position is relative to the
  // parent.
  e->transform().SetParent(&parent->transform(), false);
  e->transform().SetAsFirstSibling();  // behind the box's sign and button
  if (engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(e->gameObject()))
    rect->SetAnchoredPosition(eggDefaultLocalPosition);
}

}  // namespace quimbly
