#pragma once
// Minimal stand-in until the player inventory is built: an unsaved wallet and the default skin.
#include "cosmetics/Accessoire.h"
#include "cosmetics/Currency.h"
#include "cosmetics/Skin.h"
#include "game_flow/EventAccessors.h"
#include "game_flow/GameState.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace quimbly {

class PlayerStuff : public engine::Component {
 public:
  static PlayerStuff* Instance();

  int leaves = 0;
  int gems = 100;

  int Leaves() const { return leaves; }
  int Gems() const { return gems; }
  void AddLeaves(int amount) { leaves += amount; }
  void AddGems(int amount) { gems += amount; }
  void SavePlayerStuff() {}
  // Pays `amount` when the wallet holds it; otherwise opens the shop and returns false.
  bool TryToMakePurchase(int amount, Currency currency);
  const Skin& GetActiveSkin() const { return activeSkin; }
  // None when no accessory is worn.
  const Accessoire* GetActiveAccessoire() const { return accessoiresLibrary.GetAccessoireWithID(activeAccessoireID); }
  int ActiveAccessoireID() const { return activeAccessoireID; }
  AccessoiresLibrary accessoiresLibrary;
  // Stand-in for the wardrobe: puts the skin or accessory on and tells the worm.
  void ChangeActiveSkin(const Skin& skin) {
    activeSkin = skin;
    activeSkinChanged.Invoke();
  }
  void ChangeActiveAccessoire(int id) {
    activeAccessoireID = id;
    activeAccessoireChanged.Invoke();
  }
  QUIMBLY_EVENT_ACCESSORS(ActiveSkinChanged, activeSkinChanged)
  QUIMBLY_EVENT_ACCESSORS(ActiveAccessoireChanged, activeAccessoireChanged)
  // The state the shop goes back to when it closes.
  GameState ShopReturnState() const { return shopReturnState; }

 private:
  Skin activeSkin;
  int activeAccessoireID = -1;
  engine::Event<> activeSkinChanged;
  engine::Event<> activeAccessoireChanged;
  GameState shopReturnState = GameState::PreGame;
};

}  // namespace quimbly
