#pragma once
// The player's inventory and lifetime progress: the wallet, quest experience, the best run, what
// the worm wears and what the player owns. Every grant, spend and cosmetic change passes through
// here and raises the change events the HUD, the worm, the wardrobe and the egg screens follow.
// Loaded once from "player.dat" when created; saved at the discrete actions marked below.
#include <functional>
#include <utility>
#include <vector>

#include "cosmetics/Accessoire.h"
#include "cosmetics/AccessoireRarity.h"
#include "cosmetics/AccessoiresLibrary.h"
#include "cosmetics/CosmeticEvents.h"
#include "cosmetics/Currency.h"
#include "cosmetics/Skin.h"
#include "cosmetics/SkinsLibrary.h"
#include "game_flow/RunWallet.h"
#include "platform/core/EventAccessors.h"
#include "game_flow/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "progress/PlayerStuffSaveLoad.h"

namespace quimbly {

class PlayerStuff : public RunWallet {
 public:
  static PlayerStuff* Instance();

  // Scene data: the catalogues every lookup reads.
  SkinsLibrary skinsLibrary;
  AccessoiresLibrary accessoiresLibrary;
  // Tells the shop screen which state to return to when it closes (wired by the scene).
  std::function<void(GameState)> setShopBackGameState;

  // The wallet. Writing these fields raises nothing; the setters and operations below do.
  int leaves = 0;
  int gems = 0;

  void Awake() override;  // loads the record

  // Opens the shop (state Shop), which returns to the current state when it closes; nothing
  // while the shop is already open.
  void OpenShop();
  void Start() override;  // follows the game's score
  // A phone may end an app in the background without a word: what is in memory is written then.
  void OnApplicationPause(bool paused) override;

  // Properties. The setters of Leaves, Gems, Experience, ActiveSkinID and ActiveAccessoireID
  // raise their change events; the others raise nothing.
  int Leaves() const { return leaves; }
  void SetLeaves(int value);
  int Gems() const { return gems; }
  void SetGems(int value);
  bool GotBonusLeaves() const { return gotBonusLeaves; }
  void SetGotBonusLeaves(bool value) { gotBonusLeaves = value; }
  int Experience() const { return experience; }
  void SetExperience(int value);
  int BestRunHighScore() const { return bestRunHighScore; }
  void SetBestRunHighScore(int value) { bestRunHighScore = value; }
  int ActiveSkinID() const { return activeSkinID; }
  void SetActiveSkinID(int id);
  int ActiveAccessoireID() const { return activeAccessoireID; }
  void SetActiveAccessoireID(int id);
  const std::vector<int>& AvailableSkins() const { return availableSkins; }
  void SetAvailableSkins(std::vector<int> ids) { availableSkins = std::move(ids); }
  const std::vector<int>& AvailableAccessoires() const { return availableAccessoires; }
  bool HasAccessoire(int id) const;
  void SetAvailableAccessoires(std::vector<int> ids) { availableAccessoires = std::move(ids); }
  // Added since the application started; -1 when none.
  int LastAddedSkinID() const { return lastAddedSkinID; }
  int LastAddedAccessoireID() const { return lastAddedAccessoireID; }
  // Every ID of the catalogue, in catalogue order.
  std::vector<int> AllSkins() const;
  std::vector<int> AllAccessoires() const;

  // Currency and progress; none of these saves.
  // The wallet saturates at the ends of int: a record near the limit stays there instead of
  // wrapping to a negative balance.
  void AddLeaves(int amount);
  void SpendLeaves(int amount);
  void AddGems(int amount);
  void SpendGems(int amount);
  void AddExperience(int amount);
  // Pays `amount` when the wallet holds it; otherwise leaves the wallet alone, opens the shop
  // (unless the game is in it already) and returns false.
  bool TryToMakePurchase(int amount, Currency currency);
  bool TryToPayGems(int amount) override { return TryToMakePurchase(amount, Currency::Gems); }
  void BankRunTakings(int leaves, int gems) override;
  // Keeps the game's current score when it beats the best run.
  void CheckBestRunScore();

  // Owned items and what is worn; each of these saves.
  void AddNewSkin(int id);
  void AddNewAccessoire(int id);
  void ChangeActiveSkin(int id);
  void ChangeActiveAccessoire(int id);
  // Wears the item added last (raising only the change event); saves even when there is none.
  void PutOnLastAddedSkin();
  void PutOnLastAddedAccessoire();
  void AddedBonusLeaves();
  bool SavePlayerStuff();  // false (logged) when nothing was written

  // Queries.
  Skin GetActiveSkin() const { return skinsLibrary.GetSkinWithID(activeSkinID); }
  const Accessoire* GetActiveAccessoire() const { return accessoiresLibrary.GetAccessoireWithID(activeAccessoireID); }
  // Accessories of that rarity in the catalogue that are owned / not owned.
  int AmountOfAvailableAccessoiresOfRarity(AccessoireRarity rarity) const;
  int AmountOfNotOpenedAccessoiresOfRarity(AccessoireRarity rarity) const;

  // The state the shop returns to, as set by the last purchase that opened it.
  GameState ShopReturnState() const { return shopReturnState; }
  const PlayerStuffSaveLoad& SaveLoad() const { return saveLoad; }

  // Subscribed to directly.
  SkinEvent newSkinAdded;
  SkinEvent skinPutOn;
  AccessoireEvent newAccessoireAdded;
  AccessoireEvent accessoirePutOn;
  engine::Event<> onNewAccessoire;  // right after newAccessoireAdded

  // These two raise the event at once after adding, so every listener sees the current value.
  template <class... A>
  engine::ListenerToken LeavesChangedAddListener(A&&... a) {
    engine::ListenerToken token = leavesChanged.AddListener(std::forward<A>(a)...);
    leavesChanged.Invoke();
    return token;
  }
  template <class... A>
  engine::ListenerToken GemsChangedAddListener(A&&... a) {
    engine::ListenerToken token = gemsChanged.AddListener(std::forward<A>(a)...);
    gemsChanged.Invoke();
    return token;
  }
  template <class... A>
  void LeavesChangedRemoveListener(A&&... a) {
    leavesChanged.RemoveListener(std::forward<A>(a)...);
  }
  template <class... A>
  void GemsChangedRemoveListener(A&&... a) {
    gemsChanged.RemoveListener(std::forward<A>(a)...);
  }
  template <class... A>
  engine::ListenerToken NewBestRunAddListenerer(A&&... a) {
    return newBestRunScore.AddListener(std::forward<A>(a)...);
  }
  template <class... A>
  void NewBestRunRemoveListener(A&&... a) {
    newBestRunScore.RemoveListener(std::forward<A>(a)...);
  }
  QUIMBLY_EVENT_ACCESSORS(ActiveSkinChanged, activeSkinChanged)
  QUIMBLY_EVENT_ACCESSORS(ExperienceChanged, experienceChanged)
  QUIMBLY_EVENT_ACCESSORS(ActiveAccessoireChanged, activeAccessoireChanged)

 private:
  void LoadPlayerStuff();
  int CountAccessoiresOfRarity(AccessoireRarity rarity, bool owned) const;

  PlayerStuffSaveLoad saveLoad{std::filesystem::path()};  // set when loading
  bool loaded = false;
  bool gotBonusLeaves = false;
  int experience = 0;
  int bestRunHighScore = 0;
  int activeSkinID = 1;
  int lastAddedSkinID = -1;
  int activeAccessoireID = -1;
  int lastAddedAccessoireID = -1;
  std::vector<int> availableSkins;
  std::vector<int> availableAccessoires;
  GameState shopReturnState = GameState::PreGame;

  engine::Event<> leavesChanged;
  engine::Event<> gemsChanged;
  engine::Event<> experienceChanged;
  engine::Event<> newBestRunScore;
  engine::Event<> activeSkinChanged;
  engine::Event<> activeAccessoireChanged;
};

}  // namespace quimbly
