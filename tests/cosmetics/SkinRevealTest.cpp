// The skin-egg reveal after a special level: the egg of the skin's rarity, the skin put on or
// not, and the way on: the rate-us popup once (after the first rare or legendary special level),
// the tail scale otherwise.
#include <string>
#include <vector>

#include "cosmetics/MenuSceneFixture.h"
#include "cosmetics/screens/SkinEggBox.h"
#include "cosmetics/screens/SkinEggOpenScreen.h"
#include "cosmetics/screens/SkinFromEgg.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Button.h"

namespace quimbly::test {
namespace {

// Runs a won skin through its reveal in a built menu scene and checks which game state follows. A
// test calls SetUpScene first, because that fills `reveal`; NewSkinOf then picks an id, WinSkin
// carries it to the point where the next button works, and a tap followed by Closed() ends the
// reveal. The picture test stops before the tap and takes a shot instead.
class SkinRevealTest : public MenuSceneFixture {
 protected:
  using MenuSceneFixture::MenuSceneFixture;

  void SetUpScene() {
    Build();
    reveal = scene.FindObjectOfType<SkinEggOpenScreen>(true);
    ASSERT_NE(reveal, nullptr);
  }
  // A skin of `rarity` the player does not own yet.
  int NewSkinOf(Rarity rarity) const {
    // Takes the first library id missing from the player's available skins; when all of that
    // rarity are owned the result is 0.
    const PlayerStuff& player = *PlayerStuff::Instance();
    for (int id : player.skinsLibrary.GetSkinsOfRarity(rarity)) {
      bool owned = false;
      for (int have : player.AvailableSkins()) owned |= have == id;
      if (!owned) return id;
    }
    return 0;
  }
  // The level end that carried the skin out, up to the reveal's buttons.
  void WinSkin(int skinID, bool notCommonSpecialLevel) {
    GameManager::Instance()->MarkNotCommonSpecialLevel(notCommonSpecialLevel);
    GameManager::Instance()->SetGameState(GameState::SafeSpot);
    // No frame is stepped between the state change and the new skin, so both are in place when the
    // 0.2 seconds run.
    PlayerStuff::Instance()->AddNewSkin(skinID);
    StepSeconds(0.2f);
    EXPECT_EQ(State(), GameState::PostLevelReward) << "the rewards wait";
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(StepUntil([&] { return reveal->nextButton->IsInteractable(); }, 400)) << "the egg broke";
  }
  bool Closed() {
    return StepUntil([&] { return !reveal->Revealing(); }, 120);
  }

  SkinEggOpenScreen* reveal = nullptr;
};

TEST_F(SkinRevealTest, TheEggOfTheSkinsRarityAndPutOnWearsTheSkin) {
  SetUpScene();
  struct Case {
    Rarity rarity;
    bool putOn;
  };
  // The cases share one scene, so what is worn carries over: Legendary is put on, Common must
  // leave that Legendary id active, and Rare then replaces it.
  for (const Case& c : {Case{Rarity::Legendary, true}, Case{Rarity::Common, false}, Case{Rarity::Rare, true}}) {
    SCOPED_TRACE(static_cast<int>(c.rarity));
    const int id = NewSkinOf(c.rarity);
    ASSERT_NE(id, 0);
    const int worn = PlayerStuff::Instance()->ActiveSkinID();
    int hearts = 0, heartsEnd = 0;
    reveal->onSpawnedEggBroken.AddListener([&hearts] { ++hearts; });
    reveal->onScreenClosed.AddListener([&heartsEnd] { ++heartsEnd; });
    // With false even the Legendary and Rare cases must end at the tail scale: the flag decides,
    // not the skin's rarity.
    WinSkin(id, false);
    ASSERT_NE(reveal->CurrentSkinEggBox(), nullptr);
    EXPECT_EQ(reveal->CurrentSkinEggBox()->rarity, c.rarity) << "that rarity's egg";
    ASSERT_NE(reveal->CurrentSkinEggBox()->SpawnedDummy(), nullptr);
    EXPECT_EQ(reveal->CurrentSkinEggBox()->SpawnedDummy()->SkinID(), id);
    EXPECT_EQ(hearts, 1);
    Tap((c.putOn ? reveal->putOnButton : reveal->nextButton)->gameObject());
    ASSERT_TRUE(Closed());
    EXPECT_EQ(heartsEnd, 1);
    EXPECT_EQ(PlayerStuff::Instance()->ActiveSkinID(), c.putOn ? id : worn);
    EXPECT_EQ(State(), GameState::TailScale) << "after a common special level: the tail scale";
    // The listeners hold references to this pass's counters, so they must go before the counters
    // leave scope.
    reveal->onSpawnedEggBroken.RemoveAllListeners();
    reveal->onScreenClosed.RemoveAllListeners();
    GameManager::Instance()->SetGameState(GameState::Game);
    Step(2);
  }
}

TEST_F(SkinRevealTest, TheFirstRareOrLegendarySkinAsksForARatingOnce) {
  SetUpScene();
  ASSERT_FALSE(engine::Preferences::HasKey("RateUs"));
  WinSkin(NewSkinOf(Rarity::Rare), true);
  Tap(reveal->nextButton->gameObject());
  ASSERT_TRUE(Closed());
  EXPECT_EQ(State(), GameState::RateUs);
  EXPECT_EQ(engine::Preferences::GetInt("RateUs"), 1);

  GameManager::Instance()->SetGameState(GameState::Game);
  Step(2);
  // The flag is true again, but "RateUs" is now stored, so this round must skip the popup.
  WinSkin(NewSkinOf(Rarity::Legendary), true);
  Tap(reveal->nextButton->gameObject());
  ASSERT_TRUE(Closed());
  EXPECT_EQ(State(), GameState::TailScale) << "asked once only";
}

class SkinRevealPictureTest : public SkinRevealTest {
 protected:
  SkinRevealPictureTest() : SkinRevealTest(540, 960) {}
};

TEST_F(SkinRevealPictureTest, TheRevealedSkin) {
  SetUpScene();
  WinSkin(NewSkinOf(Rarity::Legendary), false);
  Step(10);
  Shot("skin_reveal.png");
}

}  // namespace
}  // namespace quimbly::test
