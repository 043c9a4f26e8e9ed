// The eggs screen: prices (the first common eggs cheaper), purchases through the inventory (short
// of currency the shop opens and nothing is charged or drawn), the draw of an accessory not owned
// yet, the sold-out sign, the video egg's counter, and an egg's way from the shelf to the wardrobe.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cosmetics/MenuSceneFixture.h"
#include "cosmetics/screens/Egg.h"
#include "cosmetics/screens/EggBox.h"
#include "cosmetics/screens/EggsScreen.h"
#include "cosmetics/screens/VideoEggBox.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace quimbly::test {
namespace {

// The inherited constructor lets a derived fixture choose the screen size. The helpers that go
// through the boxes need `eggs`, which is set by OpenEggs or by the test itself after Build.
class EggsScreenTest : public MenuSceneFixture {
 protected:
  using MenuSceneFixture::MenuSceneFixture;

  // The scene with this wallet and these accessories, at the eggs screen.
  void OpenEggs(int leaves, int gems, std::vector<int> owned = {}) {
    // The wallet and the accessories are set after the scene is built but before its first frame,
    // so no frame runs with other values.
    Build([&] {
      PlayerStuff* player = PlayerStuff::Instance();
      player->SetLeaves(leaves);
      player->SetGems(gems);
      player->SetAvailableAccessoires(std::move(owned));
    });
    // The search includes inactive objects, because the screen is only required to be active once
    // the dive below has ended.
    eggs = scene.FindObjectOfType<EggsScreen>(true);
    ASSERT_NE(eggs, nullptr);
    diving->DiveToTheEggs();
    ASSERT_TRUE(GlideEnded());
    ASSERT_TRUE(eggs->gameObject().activeInHierarchy());
  }
  PlayerStuff& Player() const { return *PlayerStuff::Instance(); }
  std::vector<int> OfRarity(AccessoireRarity rarity) const {
    return Player().accessoiresLibrary.GetAccessoiresOfRarity(rarity);
  }
  int Owned() const { return static_cast<int>(Player().AvailableAccessoires().size()); }
  bool Owns(int id) const {
    const std::vector<int>& owned = Player().AvailableAccessoires();
    return std::find(owned.begin(), owned.end(), id) != owned.end();
  }
  EggBox& BoxOf(AccessoireRarity rarity) const { return *eggs->BoxOf(rarity); }
  Egg& EggOf(AccessoireRarity rarity) const { return *BoxOf(rarity).egg; }
  void Buy(AccessoireRarity rarity) { Tap(BoxOf(rarity).buyButton->gameObject()); }
  // Waits for a bought egg to arrive in the middle, ready to be tapped open.
  bool Arrived(AccessoireRarity rarity) {
    // The limit is 60 frames, one second of scene time. An egg that is already waiting returns at
    // once without a step.
    return StepUntil([&] { return EggOf(rarity).ReadyForOpening(); }, 60);
  }

  EggsScreen* eggs = nullptr;
};

// The loop runs up to and including the count, so its last round checks the switch back to the
// full price. With a count of 2 it would own 0, 1 and then 2 commons.
TEST_F(EggsScreenTest, TheFirstCommonEggsAreCheaperAndMarkedSo) {
  OpenEggs(0, 0);
  const std::vector<int> commons = OfRarity(AccessoireRarity::Common);
  const EggBoxesConfig& config = eggs->eggBoxesConfig;
  // More commons than the count keep the slice below in range and leave the box something to sell
  // in the last round.
  ASSERT_GT(static_cast<int>(commons.size()), config.amountOfCommonEggsWithDiscount);
  for (int owned = 0; owned <= config.amountOfCommonEggsWithDiscount; ++owned) {
    SCOPED_TRACE(std::to_string(owned) + " common accessories owned");
    Player().SetAvailableAccessoires(std::vector<int>(commons.begin(), commons.begin() + owned));
    // The inventory was replaced directly and not by a purchase, so the shelf is reset before its
    // label and marker are read.
    eggs->ResetEggs();
    const bool discounted = owned < config.amountOfCommonEggsWithDiscount;
    const int amount = discounted ? config.discountedPrice : config.commonEggBoxPrice.amount;
    EXPECT_EQ(eggs->GetEggBoxPrice(AccessoireRarity::Common).amount, amount);
    // The same sprite tag is expected with and without the discount, which holds only while the
    // full common price is in leaves too.
    EXPECT_EQ(eggs->commonEggButtonText->text(), "<sprite=2> " + std::to_string(amount));
    EXPECT_EQ(BoxOf(AccessoireRarity::Common).discountMarker->activeSelf(), discounted);
  }
  EXPECT_EQ(eggs->rareEggButtonText->text(), "<sprite=1> " + std::to_string(config.rareEggBoxPrice.amount));
  EXPECT_EQ(eggs->legendaryEggButtonText->text(),
            "<sprite=1> " + std::to_string(config.legendaryEggBoxPrice.amount));
}

// Exactly the price pays; a leaf or a gem short opens the shop and charges nothing.
struct PurchaseCase {
  const char* name;
  AccessoireRarity rarity;
  // How far the wallet falls short, counted in the price's own currency; 0 means the wallet holds
  // exactly the price.
  int shortBy;
};

class EggPurchaseTest : public EggsScreenTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(EggPurchaseTest, AnEggIsBoughtWithExactlyItsPriceAndNotForLess) {
  const PurchaseCase& c = GetParam();
  // The wallet has to be known before the scene exists, so the price comes from the built-in
  // defaults; the check after OpenEggs makes sure that the loaded prices agree. With 0 commons
  // owned, the common price is the discounted one.
  const EggBoxPrice price = EggBoxesConfig{}.GetEggBoxPrice(c.rarity, 0);
  const bool gems = price.currency == Currency::Gems;
  // The other currency stays at 0, so a purchase charged to the wrong one can't go through. A gem
  // price of 60 that is short by 1 gives 0 leaves and 59 gems.
  OpenEggs(gems ? 0 : price.amount - c.shortBy, gems ? price.amount - c.shortBy : 0);
  ASSERT_EQ(eggs->GetEggBoxPrice(c.rarity).amount, price.amount) << "the shipped prices";
  int purchased = 0;
  // Adding the comparison counts only purchases of the case's own rarity, so an event that carries
  // another rarity leaves the count at 0.
  eggs->EggPurchasedAddListener([&](AccessoireRarity r) { purchased += r == c.rarity; });
  Buy(c.rarity);
  if (c.shortBy == 0) {
    EXPECT_EQ(gems ? Player().Gems() : Player().Leaves(), 0);
    ASSERT_EQ(Owned(), 1);
    // Which accessory comes out is a matter of the draw, so the test asks for its ownership and
    // rarity and not for a fixed ID.
    const int id = EggOf(c.rarity).AccessoireID;
    EXPECT_TRUE(Owns(id));
    EXPECT_EQ(Player().accessoiresLibrary.GetAccessoireWithID(id)->accessoireRarity, c.rarity);
    EXPECT_EQ(purchased, 1);
    EXPECT_TRUE(std::filesystem::exists(engine::DataFolder::Path() / "player.dat")) << "saved";
    EXPECT_TRUE(Arrived(c.rarity));
    EXPECT_EQ(State(), GameState::PreGame);
  } else {
    // The 1 relies on the failing rows being short by exactly one; a row with a larger gap would
    // need its own shortBy here.
    EXPECT_EQ(gems ? Player().Gems() : Player().Leaves(), price.amount - 1) << "nothing charged";
    EXPECT_EQ(Owned(), 0) << "nothing drawn";
    EXPECT_EQ(purchased, 0);
    EXPECT_EQ(State(), GameState::Shop) << "the shop opens";
    // Half a second gives a wrongly started flight time to show itself as a dimmed background or
    // an egg on its way.
    Step(30);
    EXPECT_FALSE(EggOf(c.rarity).ReadyForOpening());
    EXPECT_EQ(eggs->darkBackground->color.a, 0.0f);
  }
}

// The names become part of the test names, where GoogleTest wants them unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Wallets, EggPurchaseTest,
    ::testing::Values(PurchaseCase{"CommonExact", AccessoireRarity::Common, 0},
                      PurchaseCase{"CommonALeafShort", AccessoireRarity::Common, 1},
                      PurchaseCase{"RareExact", AccessoireRarity::Rare, 0},
                      PurchaseCase{"RareAGemShort", AccessoireRarity::Rare, 1},
                      PurchaseCase{"LegendaryExact", AccessoireRarity::Legendary, 0},
                      PurchaseCase{"LegendaryAGemShort", AccessoireRarity::Legendary, 1}),
    [](const ::testing::TestParamInfo<PurchaseCase>& info) { return std::string(info.param.name); });

// The whole way of an egg: bought, flown in (the stack holds still), tapped open, its accessory
// out and up, the wardrobe dived into, the shelf reset.
TEST_F(EggsScreenTest, AnOpenedEggLeadsToTheWardrobeAndTheShelfResets) {
  OpenEggs(0, 60);
  Buy(AccessoireRarity::Rare);
  Egg& egg = EggOf(AccessoireRarity::Rare);
  // Buy steps only two frames, so the egg is still in flight here. The scroll is blocked at its
  // arrival and not at the purchase.
  EXPECT_FALSE(diving->ScreensScrollBlocked()) << "free while it flies";
  ASSERT_TRUE(Arrived(AccessoireRarity::Rare));
  EXPECT_TRUE(diving->ScreensScrollBlocked()) << "held from its arrival";
  EXPECT_TRUE(egg.openButton->activeInHierarchy()) << "the open prompt";
  EXPECT_NEAR(eggs->darkBackground->color.a, EggsScreen::DARK_BACKGROUND_ALPHA, 1e-3f);
  EXPECT_NEAR(egg.transform().localScale().x, EggsScreen::EGG_FLIGHT_SCALE, 1e-3f);
  // A fifth of the 480 pixel height is 96 pixels, moved in six steps of 16.
  Drag(0.2f);
  EXPECT_EQ(diving->CurrentActiveScreen(), Active::EggBoxes) << "no drag while an egg waits";

  Tap(egg.gameObject());
  EXPECT_TRUE(egg.Breaking());
  EXPECT_FALSE(egg.openButton->activeInHierarchy());
  // The limit is four seconds. The active screen may change while the camera still glides, so the
  // end of the glide is awaited separately before the reset is checked.
  ASSERT_TRUE(StepUntil([&] { return diving->CurrentActiveScreen() == Active::Wardrobe; }, 240))
      << "the accessory flies away, then the dive";
  ASSERT_TRUE(GlideEnded());
  EXPECT_FALSE(diving->ScreensScrollBlocked());
  // Reset at the end of the dive: back on its box, undimmed.
  EXPECT_FALSE(egg.Breaking());
  EXPECT_FALSE(egg.ReadyForOpening());
  EXPECT_EQ(egg.transform().parent(), &BoxOf(AccessoireRarity::Rare).transform());
  EXPECT_EQ(eggs->darkBackground->color.a, 0.0f);
  // A background that is fully transparent but still a raycast target could catch the taps meant
  // for the shelf.
  EXPECT_FALSE(eggs->darkBackground->raycastTarget);
}

// Tapping an idle egg buys it like its button; a second tap before the shelf resets does nothing.
TEST_F(EggsScreenTest, TappingAnIdleEggBuysItOnce) {
  // The empty wallet lets the first tap count as a click without buying anything, so the click can
  // be tested apart from a purchase.
  OpenEggs(0, 0);
  Egg& egg = EggOf(AccessoireRarity::Common);
  Tap(egg.gameObject());
  EXPECT_EQ(State(), GameState::Shop) << "its button was pressed: no leaves, the shop";
  EXPECT_TRUE(egg.Clicked());
  GameManager::Instance()->SetGameState(GameState::PreGame);
  Step(2);
  // With plenty of leaves, only the earlier click can be what stops the second tap.
  Player().SetLeaves(1000);
  Tap(egg.gameObject());
  EXPECT_EQ(Player().Leaves(), 1000) << "the second tap does nothing";
  EXPECT_EQ(Owned(), 0);
  eggs->ResetEggs();
  Tap(egg.gameObject());
  EXPECT_EQ(Owned(), 1) << "after the reset it buys again";
  EXPECT_LT(Player().Leaves(), 1000);
}

// The last accessory of a rarity is drawn with certainty; then the box is sold out for good.
TEST_F(EggsScreenTest, TheLastAccessoryOfARarityThenSoldOut) {
  std::vector<int> legendaries;
  // OpenEggs wants the owned list up front, but this list comes from the catalogue, which is read
  // from the built scene. The steps of OpenEggs are therefore done by hand.
  Build();  // to read the catalogue
  legendaries = PlayerStuff::Instance()->accessoiresLibrary.GetAccessoiresOfRarity(AccessoireRarity::Legendary);
  ASSERT_GE(legendaries.size(), 2u);
  const int last = legendaries.back();
  legendaries.pop_back();
  Player().SetAvailableAccessoires(legendaries);
  Player().SetGems(1000);
  eggs = scene.FindObjectOfType<EggsScreen>(true);
  diving->DiveToTheEggs();
  ASSERT_TRUE(GlideEnded());
  EggBox& box = BoxOf(AccessoireRarity::Legendary);
  ASSERT_FALSE(box.SoldOut());
  // The box rolls only among accessories not owned yet. With all but one owned the list has a
  // single entry, which makes the result certain.
  ASSERT_EQ(box.accessoiresToRoll, std::vector<int>{last});
  Buy(AccessoireRarity::Legendary);
  EXPECT_EQ(box.egg->AccessoireID, last);
  EXPECT_TRUE(Owns(last));
  const int gems = Player().Gems();
  eggs->ResetEggs();
  EXPECT_TRUE(box.SoldOut());
  EXPECT_TRUE(box.soldOutTable->activeSelf());
  EXPECT_FALSE(box.buyButton->gameObject().activeSelf());
  EXPECT_FALSE(box.egg->gameObject().activeSelf());
  EXPECT_EQ(box.rockImage->sprite(), box.soldOutRockSprite);
  // The buy button is hidden by now and a tap couldn't reach it, so the purchase is called
  // directly to test the box's own refusal.
  eggs->BuyLegendaryEgg();
  EXPECT_EQ(Player().Gems(), gems) << "a sold-out box takes nothing";
  eggs->ResetEggs();
  EXPECT_TRUE(box.SoldOut()) << "and stays so";
  EXPECT_FALSE(BoxOf(AccessoireRarity::Rare).SoldOut());
}

TEST_F(EggsScreenTest, TheThirdVideoOpensTheVideoEgg) {
  OpenEggs(0, 0);
  VideoEggBox& video = *eggs->videoEggBox;
  EXPECT_EQ(video.adsCounter->text(), "<sprite=0> 0/3");
  int opened = 0;
  eggs->EggPurchasedAddListener([&](AccessoireRarity r) { opened += r == AccessoireRarity::Video; });
  // The counter is advanced directly, as if a video had been watched, so the test needs no video.
  // The labels go from 0/3 to 2/3, and the third call raises the event and starts over at 0/3.
  video.AddAdToCounter();
  video.AddAdToCounter();
  EXPECT_EQ(video.adsCounter->text(), "<sprite=0> 2/3");
  EXPECT_EQ(engine::Preferences::GetInt(VideoEggBox::PREFERENCE_KEY), 2) << "kept across launches";
  EXPECT_EQ(opened, 0);
  video.AddAdToCounter();
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(video.adsCounter->text(), "<sprite=0> 0/3");
  // The stored count has to go back together with the label, or the next launch would start from
  // the old number.
  EXPECT_EQ(engine::Preferences::GetInt(VideoEggBox::PREFERENCE_KEY), 0);
  ASSERT_EQ(Owned(), 1);
  EXPECT_EQ(Player().accessoiresLibrary.GetAccessoireWithID(video.egg->AccessoireID)->accessoireRarity,
            AccessoireRarity::Video);
  EXPECT_TRUE(Arrived(AccessoireRarity::Video));
}

// A video asked for while an egg waits to be opened, and failing (none ready), changes nothing.
TEST_F(EggsScreenTest, AVideoThatFailsDuringAnEggOpeningChangesNothing) {
  OpenEggs(1000, 0);
  Buy(AccessoireRarity::Common);
  ASSERT_TRUE(Arrived(AccessoireRarity::Common));
  VideoEggBox& video = *eggs->videoEggBox;
  // Read after the purchase, so the egg's price is already gone and any further change would come
  // from the video.
  const int leaves = Player().Leaves();
  video.WatchAd();
  // The failure is given a few frames to arrive before the button is checked.
  Step(5);
  EXPECT_FALSE(video.WaitingForVideo()) << "the failure frees the button";
  EXPECT_EQ(video.WatchedAdsCount(), 0);
  EXPECT_EQ(video.adsCounter->text(), "<sprite=0> 0/3");
  EXPECT_EQ(Player().Leaves(), leaves);
  EXPECT_EQ(Owned(), 1);
  // The failed video must leave the waiting egg and its hold on the scroll alone, or the egg could
  // be dragged out of view unopened.
  EXPECT_TRUE(EggOf(AccessoireRarity::Common).ReadyForOpening());
  EXPECT_TRUE(diving->ScreensScrollBlocked());
  EXPECT_EQ(State(), GameState::PreGame);
}

// The quests panel offers the eggs when the wallet pays for a box that is not sold out.
TEST_F(EggsScreenTest, AffordabilityCountsOnlyBoxesNotSoldOut) {
  // The scene stays at the start screen without a dive, so the answer has to be right while the
  // eggs screen is not the one in view.
  Build();
  eggs = scene.FindObjectOfType<EggsScreen>(true);
  const std::vector<int> commons = OfRarity(AccessoireRarity::Common);
  const std::vector<int> rares = OfRarity(AccessoireRarity::Rare);
  const std::vector<int> legendaries = OfRarity(AccessoireRarity::Legendary);
  const EggBoxesConfig& config = eggs->eggBoxesConfig;
  const int common = config.commonEggBoxPrice.amount, rare = config.rareEggBoxPrice.amount;
  struct Case {
    int leaves, gems;
    bool commonsOwned, raresOwned, affordable;
  };
  // The rows pair a wallet with what is left to buy. For example, exactly the common price is
  // enough while commons remain, but the same leaves buy nothing once they are all owned.
  for (Case c : {Case{common, 0, false, false, true}, Case{common - 1, rare - 1, false, false, false},
                 Case{common, 0, true, false, false}, Case{0, rare, false, false, true},
                 Case{0, rare, false, true, false}, Case{common, rare, true, true, false}}) {
    SCOPED_TRACE(std::to_string(c.leaves) + " leaves, " + std::to_string(c.gems) + " gems");
    std::vector<int> owned;
    // Past the discount: the commons cost the full price.
    owned.insert(owned.end(), commons.begin(), c.commonsOwned ? commons.end() : commons.begin() + 3);
    if (c.raresOwned) owned.insert(owned.end(), rares.begin(), rares.end());
    // The legendaries are owned in every row, so only the common and rare boxes can decide the
    // answer.
    owned.insert(owned.end(), legendaries.begin(), legendaries.end());
    Player().SetAvailableAccessoires(owned);
    Player().SetLeaves(c.leaves);
    Player().SetGems(c.gems);
    eggs->ResetEggs();
    EXPECT_EQ(eggs->PlayerHasEnoughCurrencyForEgg(), c.affordable);
  }
}

class EggsScreenPictureTest : public EggsScreenTest {
 protected:
  // Twice the width and height of the default 270 by 480, for pictures with more detail.
  EggsScreenPictureTest() : EggsScreenTest(540, 960) {}
};

// The pictures are saved and not compared; the test itself fails only if the scene can't be opened
// or the egg doesn't arrive.
TEST_F(EggsScreenPictureTest, TheShelfAnEggWaitingAndAnEggOpening) {
  OpenEggs(1000, 200);
  Step(20);
  Shot("eggs_screen.png");
  Buy(AccessoireRarity::Legendary);
  ASSERT_TRUE(Arrived(AccessoireRarity::Legendary));
  Step(20);
  Shot("egg_waiting.png");
  Tap(EggOf(AccessoireRarity::Legendary).gameObject());
  // 0.75 seconds are 45 frames, meant to catch the egg in the middle of its opening, before the
  // dive to the wardrobe.
  StepSeconds(0.75f);
  Shot("egg_opening.png");
}

}  // namespace
}  // namespace quimbly::test
