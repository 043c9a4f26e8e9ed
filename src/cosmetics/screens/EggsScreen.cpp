/*
 * Sells eggs and stages their flight. A purchase passes the checks, pays, lets the box draw the
 * accessory and then starts EggAnimation, which hands the landed egg to Egg::PrepairForOpening.
 * The shared eggOut flag blocks further purchases from the start of a flight until ResetEggs,
 * which also rebuilds prices and pools. Initialize must run first, as it records the resting
 * places and wires the callbacks.
 */
#include "cosmetics/screens/EggsScreen.h"

#include <string>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/Egg.h"
#include "cosmetics/screens/EggBox.h"
#include "cosmetics/screens/VideoEggBox.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

namespace {
// The shelf's boxes in their order, and those bought with currency.
constexpr AccessoireRarity SHELF[] = {AccessoireRarity::Common, AccessoireRarity::Rare, AccessoireRarity::Legendary,
                                      AccessoireRarity::Video};
// The video box is left out, so it gets no price text and does not count as affordable.
constexpr AccessoireRarity PRICED[] = {AccessoireRarity::Common, AccessoireRarity::Rare, AccessoireRarity::Legendary};

int OwnedCommonAccessoires() {
  const PlayerStuff* player = PlayerStuff::Instance();
  return player ? player->AmountOfAvailableAccessoiresOfRarity(AccessoireRarity::Common) : 0;
}

// Any currency other than gems is compared with the leaves; a balance equal to the price is
// enough.
bool Affordable(const PlayerStuff& player, EggBoxPrice price) {
  return (price.currency == Currency::Gems ? player.Gems() : player.Leaves()) >= price.amount;
}
}  // namespace

void EggsScreen::InitScreen() { Initialize(); }

void EggsScreen::Initialize() {
  if (initialized) return;
  initialized = true;
  for (AccessoireRarity rarity : SHELF) {
    EggBox* box = BoxOf(rarity);
    if (!box) continue;
    box->TakeDefaults();
    if (Egg* egg = box->egg.Get())
      egg->actionForAccessoireFromEgg = [this] {
        // The screen's action is looked up when the accessory has flown away, so it may be
        // assigned after Initialize.
        if (actionForAccessoireFromEgg) actionForAccessoireFromEgg();
      };
  }
  // A full video counter buys the egg directly, with no currency involved.
  if (VideoEggBox* video = videoEggBox.Get()) video->onFullCounter = [this] { BuyVideoEgg(); };
  ResetEggs();
}

// Gives null for a rarity without a shelf place as well as for an unset box, so callers test the
// result.
EggBox* EggsScreen::BoxOf(AccessoireRarity rarity) const {
  switch (rarity) {
    case AccessoireRarity::Common: return commonEggBox.Get();
    case AccessoireRarity::Rare: return rareEggBox.Get();
    case AccessoireRarity::Legendary: return legendaryEggBox.Get();
    case AccessoireRarity::Video: return videoEggBox.Get();
    default: return nullptr;
  }
}

const char* EggsScreen::RarityName(AccessoireRarity rarity) {
  switch (rarity) {
    case AccessoireRarity::Common: return "Common";
    case AccessoireRarity::Rare: return "Rare";
    case AccessoireRarity::Legendary: return "Legendary";
    case AccessoireRarity::Skin: return "Skin";
    case AccessoireRarity::Video: return "Video";
  }
  return "";
}

// The price is worked out anew on each call from the number of common accessories owned, so it can
// change right after a common egg is bought.
EggBoxPrice EggsScreen::GetEggBoxPrice(AccessoireRarity rarity) const {
  return eggBoxesConfig.GetEggBoxPrice(rarity, OwnedCommonAccessoires());
}

// ---- Purchases ----

void EggsScreen::TryToPurchaseEgg(AccessoireRarity rarity) {
  if (rarity != AccessoireRarity::Common && rarity != AccessoireRarity::Rare && rarity != AccessoireRarity::Legendary)
    return;
  EggBox* box = BoxOf(rarity);
  PlayerStuff* player = PlayerStuff::Instance();
  // One egg out at a time; a box with nothing left to give takes no money.
  if (!box || !player || eggOut || box->SoldOut() || box->accessoiresToRoll.empty()) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  // Taken before OpenEgg, which adds an accessory and may thereby change the price; lastPaidPrice
  // must keep what was really charged.
  const EggBoxPrice price = GetEggBoxPrice(rarity);
  if (!player->TryToMakePurchase(price.amount, price.currency)) return;  // the shop is open now
  lastPaidPrice = price;
  if (!box->OpenEgg()) return;
  // The marker goes away for the flight; ResetEggs decides through UpdateButtonTexts whether the
  // next price deserves it.
  if (rarity == AccessoireRarity::Common) box->ShowDiscount(false);
  if (Egg* egg = box->egg.Get()) EggAnimation(*egg);
  // Raised after the flight has begun, when the accessory already belongs to the player.
  eggPurchased.Invoke(rarity);
}

void EggsScreen::BuyVideoEgg() {
  VideoEggBox* box = videoEggBox.Get();
  // eggOut is tested before OpenEgg, because OpenEgg already gives the accessory away and cannot
  // be tried without effect.
  if (!box || eggOut || !box->OpenEgg()) return;
  lastPaidPrice = {};
  if (Egg* egg = box->egg.Get()) EggAnimation(*egg);
  eggPurchased.Invoke(AccessoireRarity::Video);
}

void EggsScreen::EggAnimation(Egg& egg) {
  eggOut = true;
  engine::ui::Image* dark = darkBackground.Get();
  if (dark) {
    // Reparented before the move starts, so that the flight's target of local zero is the dark
    // image's origin and not a point on the shelf.
    egg.transform().SetParent(&dark->transform(), true);
    dark->raycastTarget = true;  // the shelf behind takes no taps now
    engine::ui::TweenFade(*dark, DARK_BACKGROUND_ALPHA, EGG_FLIGHT_TIME);
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::EggAppear);
  engine::TweenScale(egg.transform(), EGG_FLIGHT_SCALE, EGG_FLIGHT_TIME);
  const engine::Handle<Egg> handle(&egg);
  // The move and the scaling take the same time, so the egg has its full size when it becomes
  // ready to open.
  engine::TweenLocalMove(egg.transform(), glm::vec3(0.0f), EGG_FLIGHT_TIME).OnComplete([handle] {
    if (Egg* e = handle.Get()) e->PrepairForOpening();
  });
}

// ---- Shelf ----

void EggsScreen::UpdateButtonTexts(AccessoireRarity rarity) {
  engine::ui::TextLabel* label = nullptr;
  switch (rarity) {
    case AccessoireRarity::Common: label = commonEggButtonText.Get(); break;
    case AccessoireRarity::Rare: label = rareEggButtonText.Get(); break;
    case AccessoireRarity::Legendary: label = legendaryEggButtonText.Get(); break;
    default: return;
  }
  const EggBoxPrice price = GetEggBoxPrice(rarity);
  // The tag picks the currency's icon: 50 gems read "<sprite=1> 50", 50 leaves "<sprite=2> 50".
  if (label)
    label->SetText(std::string(price.currency == Currency::Gems ? "<sprite=1> " : "<sprite=2> ") +
                   std::to_string(price.amount));
  // The discount shows only below the configured base price: with a base of 100, a price of 60
  // shows it and 100 hides it.
  if (rarity == AccessoireRarity::Common)
    if (EggBox* box = commonEggBox.Get(); box && !box->SoldOut())
      box->ShowDiscount(price.amount < eggBoxesConfig.commonEggBoxPrice.amount);
}

void EggsScreen::HandleEggsAvailableSkins() {
  for (AccessoireRarity rarity : SHELF)
    if (EggBox* box = BoxOf(rarity)) box->SetAccessoiresToRoll();
}

void EggsScreen::ResetEggs() {
  // Texts come before the pools: a common box whose last accessory was just taken may get its
  // discount marker here, and selling out in HandleEggsAvailableSkins then hides it.
  for (AccessoireRarity rarity : PRICED) UpdateButtonTexts(rarity);
  for (AccessoireRarity rarity : SHELF) {
    EggBox* box = BoxOf(rarity);
    if (!box) continue;
    Egg* egg = box->egg.Get();
    if (egg) {
      // The flight is stopped first, then the box takes the egg back, and only then does the egg
      // restore its own scale, position and prompt under the right parent.
      engine::KillTweens(&egg->transform());
      box->ResetEggDefaults();
      egg->ResetEgg();
    }
  }
  HandleEggsAvailableSkins();
  if (engine::ui::Image* dark = darkBackground.Get()) {
    // A fade still running would darken the screen again after the colour is cleared.
    engine::KillTweens(dark);
    dark->color = glm::vec4(0.0f);
    dark->raycastTarget = false;
  }
  eggOut = false;
}

// Either function may be empty. Each call adds listeners to those already there, so binding twice
// makes them run twice per egg.
void EggsScreen::BindActionsWithEggsEvents(std::function<void()> onPreparation, std::function<void()> onFinished) {
  for (AccessoireRarity rarity : SHELF) {
    EggBox* box = BoxOf(rarity);
    Egg* egg = box ? box->egg.Get() : nullptr;
    if (!egg) continue;
    if (onPreparation) egg->EggPrepairedForOpeningAddListener(onPreparation, this);
    if (onFinished) egg->EggOpenedAddListener(onFinished, this);
  }
}

bool EggsScreen::PlayerHasEnoughCurrencyForEgg() const {
  const PlayerStuff* player = PlayerStuff::Instance();
  if (!player) return false;
  for (AccessoireRarity rarity : PRICED) {
    const EggBox* box = BoxOf(rarity);
    // One affordable box is enough, and a sold-out one is passed over however low its price.
    if (box && !box->SoldOut() && Affordable(*player, GetEggBoxPrice(rarity))) return true;
  }
  return false;
}

}  // namespace quimbly
