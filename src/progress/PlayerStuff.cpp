/*
 * Keeps the player's wallet, experience, best score, skins and accessories in memory, and moves
 * them to and from the saved record. Awake loads the record, and no save goes through before that.
 * Setters store a value and then raise its event, so listeners already read the new one. Adding or
 * spending currency changes memory only and reaches the file with a later save, while gaining or
 * wearing an item saves at once.
 */
#include "progress/PlayerStuff.h"

#include <algorithm>
#include <limits>

#include "game_flow/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace quimbly {

namespace {
engine::Handle<PlayerStuff> instanceCache;

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

PlayerStuff* PlayerStuff::Instance() { return engine::FindInstance(instanceCache); }

// ---- Start-up ----

void PlayerStuff::Awake() { LoadPlayerStuff(); }

void PlayerStuff::Start() {
  // Here rather than in Awake: the game-flow object may be created after this one. The
  // subscription compares the current score at once.
  if (GameManager* manager = GameManager::Instance())
    manager->GameScoreChangedAddListener(this, &PlayerStuff::CheckBestRunScore);
}

// Currencies and worn items go through their setters, so listeners hear of the loaded values as
// they would of any change. The best score is assigned directly, because loading an old record is
// not a new best.
void PlayerStuff::LoadPlayerStuff() {
  saveLoad = PlayerStuffSaveLoad();
  PlayerStuffData data = saveLoad.LoadPlayerStuff().record;
  loaded = true;
  SetLeaves(data.leaves);
  SetGems(data.gems);
  SetExperience(data.experience);
  bestRunHighScore = data.bestRunScore;
  SetActiveSkinID(data.activeSkinID);
  // A record without a skin list still owns the standard skin that every player has.
  availableSkins = data.availableSkins ? std::move(*data.availableSkins) : std::vector<int>{1};
  gotBonusLeaves = data.gotBonusLeaves;
  // Old records stored 0 for "no accessory".
  SetActiveAccessoireID(data.activeAccessoireID == 0 ? -1 : data.activeAccessoireID);
  availableAccessoires = data.availableAccessoires ? std::move(*data.availableAccessoires) : std::vector<int>{};
}

// ---- Properties ----

void PlayerStuff::SetLeaves(int value) {
  leaves = value;
  leavesChanged.Invoke();
}

void PlayerStuff::SetGems(int value) {
  gems = value;
  gemsChanged.Invoke();
}

void PlayerStuff::SetExperience(int value) {
  experience = value;
  experienceChanged.Invoke();
}

void PlayerStuff::SetActiveSkinID(int id) {
  activeSkinID = id;
  activeSkinChanged.Invoke();
}

void PlayerStuff::SetActiveAccessoireID(int id) {
  activeAccessoireID = id;
  activeAccessoireChanged.Invoke();
}

// Lists the ids of the whole library in library order, owned or not; the owned ones are in
// availableSkins.
std::vector<int> PlayerStuff::AllSkins() const {
  std::vector<int> ids;
  ids.reserve(skinsLibrary.skins.size());
  for (const Skin& skin : skinsLibrary.skins) ids.push_back(skin.skinID);
  return ids;
}

std::vector<int> PlayerStuff::AllAccessoires() const {
  std::vector<int> ids;
  ids.reserve(accessoiresLibrary.allAccessoires.size());
  for (const Accessoire& a : accessoiresLibrary.allAccessoires) ids.push_back(a.accessoireID);
  return ids;
}

// ---- Currency and progress ----

namespace {
// Adds in 64 bits and clamps, since int overflow is undefined behaviour. A balance of 2147483600
// plus 100 stops at 2147483647 and does not wrap to a negative number.
int SaturatingAdd(int value, long long amount) {
  const long long sum = static_cast<long long>(value) + amount;
  return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void PlayerStuff::AddLeaves(int amount) { SetLeaves(SaturatingAdd(leaves, amount)); }
// The amount is widened before it is negated, because the lowest int has no positive counterpart
// in int. The balance is not checked here and can go below zero; TryToMakePurchase makes that
// check.
void PlayerStuff::SpendLeaves(int amount) { SetLeaves(SaturatingAdd(leaves, -static_cast<long long>(amount))); }
void PlayerStuff::AddGems(int amount) { SetGems(SaturatingAdd(gems, amount)); }
void PlayerStuff::SpendGems(int amount) { SetGems(SaturatingAdd(gems, -static_cast<long long>(amount))); }
void PlayerStuff::AddExperience(int amount) { SetExperience(SaturatingAdd(experience, amount)); }

// A price equal to the balance is accepted: 50 gems buy an item at 50 and leave 0. When the
// balance is short nothing is spent, the shop opens and the result is false. Any currency other
// than Gems is paid in leaves.
bool PlayerStuff::TryToMakePurchase(int amount, Currency currency) {
  if (currency == Currency::Gems) {
    if (gems >= amount) {
      SpendGems(amount);
      return true;
    }
  } else if (leaves >= amount) {
    SpendLeaves(amount);
    return true;
  }
  OpenShop();
  return false;
}

// Both amounts are added before the single save, so the record never holds the leaves of a run
// without its gems.
void PlayerStuff::BankRunTakings(int runLeaves, int runGems) {
  AddLeaves(runLeaves);
  AddGems(runGems);
  SavePlayerStuff();
}

void PlayerStuff::OpenShop() {
  GameManager* manager = GameManager::Instance();
  // Leaving early when the shop is already open keeps shopReturnState from becoming Shop, which
  // would make the way back lead to the shop itself.
  if (!manager || manager->CurrentGameState() == GameState::Shop) return;
  shopReturnState = manager->CurrentGameState();
  // The return state is handed over before the state changes, so it is in place by the time
  // anything reacts to the shop opening.
  if (setShopBackGameState) setShopBackGameState(shopReturnState);
  manager->SetGameState(GameState::Shop);
}

void PlayerStuff::CheckBestRunScore() {
  GameManager* manager = GameManager::Instance();
  // Only a strictly higher score counts: with a best of 120, a score of 120 does nothing and 121
  // is stored and announced. Each further rise in the same run announces again.
  if (!manager || manager->Score() <= bestRunHighScore) return;
  bestRunHighScore = manager->Score();
  newBestRunScore.Invoke();
}

// ---- Owned items and what is worn ----

void PlayerStuff::AddNewSkin(int id) {
  // The id is in the list before the event, so listeners find the skin owned. lastAddedSkinID
  // follows after it, so PutOnLastAddedSkin picks up the new id only once the event is over.
  availableSkins.push_back(id);
  newSkinAdded.Invoke(id);
  lastAddedSkinID = id;
  SavePlayerStuff();
}

bool PlayerStuff::HasAccessoire(int id) const {
  return std::find(availableAccessoires.begin(), availableAccessoires.end(), id) != availableAccessoires.end();
}

// Appends without looking for a duplicate, so callers that may repeat a gift ask HasAccessoire
// first, as SettlePendingGift does. The result of the save is not passed on; GiftPaid saves again
// to learn it.
void PlayerStuff::AddNewAccessoire(int id) {
  availableAccessoires.push_back(id);
  newAccessoireAdded.Invoke(id);
  onNewAccessoire.Invoke();
  lastAddedAccessoireID = id;
  SavePlayerStuff();
}

// Raises two events: activeSkinChanged from the setter, which loading raises as well, then
// skinPutOn for a deliberate change. Ownership is not checked here.
void PlayerStuff::ChangeActiveSkin(int id) {
  SetActiveSkinID(id);
  skinPutOn.Invoke(id);
  SavePlayerStuff();
}

void PlayerStuff::ChangeActiveAccessoire(int id) {
  SetActiveAccessoireID(id);
  accessoirePutOn.Invoke(id);
  SavePlayerStuff();
}

void PlayerStuff::PutOnLastAddedSkin() {
  // An id of -1 means there is nothing to put on, and the worn skin stays. skinPutOn is not raised
  // on this path.
  if (lastAddedSkinID != -1) SetActiveSkinID(lastAddedSkinID);
  SavePlayerStuff();
}

void PlayerStuff::PutOnLastAddedAccessoire() {
  if (lastAddedAccessoireID != -1) SetActiveAccessoireID(lastAddedAccessoireID);
  SavePlayerStuff();
}

void PlayerStuff::AddedBonusLeaves() {
  gotBonusLeaves = true;
  SavePlayerStuff();
}

void PlayerStuff::OnApplicationPause(bool paused) {
  // Stores currency that has so far changed in memory only, in case the app does not come back
  // from the pause.
  if (paused) SavePlayerStuff();
}

// Returns whether the record was written. The daily gift relies on this: it stays pending until a
// save succeeds.
bool PlayerStuff::SavePlayerStuff() {
  // Before the record is read, a save would overwrite the player's file with an empty wallet.
  if (!loaded) {
    engine::Log::Warning("PlayerStuff: not saved, the player's record has not been loaded yet");
    return false;
  }
  // The record is built anew each time, so a field added to it must be copied here and read in
  // LoadPlayerStuff, or its value is lost on the next save.
  PlayerStuffData data;
  data.leaves = leaves;
  data.gotBonusLeaves = gotBonusLeaves;
  data.gems = gems;
  data.experience = experience;
  data.bestRunScore = bestRunHighScore;
  data.activeSkinID = activeSkinID;
  data.availableSkins = availableSkins;
  data.activeAccessoireID = activeAccessoireID;
  data.availableAccessoires = availableAccessoires;
  return saveLoad.SavePlayerStuff(data);
}

// ---- Queries ----

int PlayerStuff::CountAccessoiresOfRarity(AccessoireRarity rarity, bool owned) const {
  // Walks the library and not the player's list, so an accessory owned twice counts once. With
  // three of a rarity in the library and one owned, owned gives 1 and not owned gives 2.
  int count = 0;
  for (const Accessoire& a : accessoiresLibrary.allAccessoires)
    if (a.accessoireRarity == rarity && Contains(availableAccessoires, a.accessoireID) == owned) ++count;
  return count;
}

int PlayerStuff::AmountOfAvailableAccessoiresOfRarity(AccessoireRarity rarity) const {
  return CountAccessoiresOfRarity(rarity, true);
}

int PlayerStuff::AmountOfNotOpenedAccessoiresOfRarity(AccessoireRarity rarity) const {
  return CountAccessoiresOfRarity(rarity, false);
}

}  // namespace quimbly
