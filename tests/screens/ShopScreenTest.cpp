// The shop as the screens' builder makes it: opening and closing it back to where it was opened,
// the gems-for-a-video offer (no internet, failed and watched videos) and the gems' flight that
// pays exactly the offer into the wallet.
#include <vector>

#include "persistence/PlayerStuffData.h"
#include "platform/core/Event.h"
#include "platform/device/DeviceSystem.h"
#include "screens/AdsShopItem.h"
#include "screens/ScreensFixture.h"
#include "screens/ShopScreen.h"
#include "services/InternetReachabilityAdsInitializator.h"
#include "services/NoInternetPopup.h"
#include "services/ServicesBuilder.h"

namespace quimbly::test {
namespace {

using GS = GameManager::GameState;

// Drives the shop inside a launched game through fake ads and web services. A test launches, sets
// the connectivity answer and a ready video where it needs them, opens the shop, presses the offer
// and raises the video's notices by hand. Opening, closing and gem flights take frames, so state
// is checked both before and after stepping. The gem split is checked apart, without a scene.
class ShopScreenTest : public ScreensTest {
 protected:
  ShopScreenTest() {
    engine::DeviceSystem::For(scene);  // the connectivity check's answers
    shop = screens.shopScreen;
    offer = scene.FindObjectOfType<AdsShopItem>(true);
    checker = scene.CreateGameObject("InternetReachability")->AddComponent<InternetReachabilityAdsInitializator>();
    checker->checkUrl = "https://connectivity.example/ping";
    noInternet = BuildNoInternetPopup(scene);
    // Subscribed before Launch(), so an event raised by the start-up enabling would be counted and
    // the first test would see it.
    ShopScreen::shopOpened.AddListener([this] { ++opened; }, shop);
  }
  void Online(bool online) {
    // The answer is set before any check goes out. If checking already runs, a full period has to
    // pass so that a new check picks up the changed answer; the two extra frames let it be
    // handled.
    fakes.web->answer = online ? engine::FakeWebRequest::Ok()
                               : engine::FakeWebRequest::Error(engine::WebResponse::Outcome::ConnectionError, "offline");
    if (!checker->IsChecking()) checker->StartChecking();
    else StepSeconds(InternetReachabilityAdsInitializator::CHECK_PERIOD_SECONDS);
    Step(2);
  }
  void OpenShop() {
    player->OpenShop();
    Step(2);
  }
  void WaitForTheFade() { StepSeconds(0.5f); }

  ShopScreen* shop = nullptr;
  AdsShopItem* offer = nullptr;
  InternetReachabilityAdsInitializator* checker = nullptr;
  NoInternetPopup* noInternet = nullptr;
  int opened = 0;
};

TEST(ShopGemsSplit, GemsAddUpToTheOffer) {
  struct Case {
    int reward;
    std::vector<int> shares;
  };
  // The expected values fit one gem per full ten, at least one, with the remainder on the last
  // gem: 25 gives 2 gems, 25 / 2 = 12, and the odd 1 makes the last 13. For 101 there are ten
  // gems, nine of 10 and one of 11.
  const Case cases[] = {{25, {12, 13}}, {5, {5}}, {10, {10}}, {1, {1}}, {39, {13, 13, 13}}, {101, std::vector<int>(9, 10)}};
  for (const Case& c : cases) {
    std::vector<int> shares = c.shares;
    if (c.reward == 101) shares.push_back(11);
    ASSERT_EQ(ShopScreen::FlyingGemsCount(c.reward), static_cast<int>(shares.size())) << c.reward;
    for (int i = 0; i < static_cast<int>(shares.size()); ++i)
      EXPECT_EQ(ShopScreen::GemShare(c.reward, i), shares[i]) << c.reward << " gem " << i;
  }
  EXPECT_EQ(ShopScreen::FlyingGemsCount(5'000'000), ShopScreen::MAX_FLYING_GEMS);
}

TEST_F(ShopScreenTest, OpensFromTheStartScreenAndCountsOnlyRealVisits) {
  Launch();
  ASSERT_NE(shop, nullptr);
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(opened, 0) << "the enabling at start-up is no visit";
  EXPECT_FALSE(shop->gameObject().activeInHierarchy());
  OpenShop();
  EXPECT_EQ(state(), GS::Shop);
  EXPECT_TRUE(shop->gameObject().activeInHierarchy());
  EXPECT_EQ(opened, 1);
  player->OpenShop();  // already open: nothing
  EXPECT_EQ(opened, 1);
}

TEST_F(ShopScreenTest, CloseButtonAndBackKeyReturnAfterTheFade) {
  Launch();
  for (bool backKey : {false, true}) {
    OpenShop();
    if (backKey) {
      // The injected key is only seen when a frame runs, unlike the direct call below; two frames
      // are still well inside the fade.
      input->InjectBack();
      Step(2);
    } else {
      shop->CloseShopScreen();
    }
    EXPECT_EQ(state(), GS::Shop) << "the closing animation plays first";
    WaitForTheFade();
    EXPECT_EQ(state(), GS::PreGame) << backKey;
    EXPECT_FALSE(shop->gameObject().activeInHierarchy());
  }
}

TEST_F(ShopScreenTest, AFailedPurchaseReturnsToTheGameOverPanel) {
  // An empty wallet makes the revive unaffordable, which is what sends the player from the
  // game-over panel to the shop.
  player->SetGems(0);
  Launch();
  StartRun();
  DieAndWaitForLayout();
  StepSeconds(1.1f);
  gameOver->reviveGemsButton->Press();
  ASSERT_EQ(state(), GS::Shop);
  shop->CloseShopScreen();
  WaitForTheFade();
  EXPECT_EQ(state(), GS::PostGame);
}

TEST_F(ShopScreenTest, WithoutInternetThePopupShowsAndNoVideoIsAsked) {
  Launch();
  Online(false);
  OpenShop();
  offer->BuyThisProduct();
  EXPECT_TRUE(noInternet->gameObject().activeSelf());
  EXPECT_TRUE(fakes.ads->shows.empty());
  EXPECT_EQ(state(), GS::Shop);
}

TEST_F(ShopScreenTest, AFailedVideoGivesNothingAndTheOfferStaysUsable) {
  player->SetGems(4);
  Launch();
  Online(true);
  VideoReady();
  OpenShop();
  offer->BuyThisProduct();
  ASSERT_EQ(fakes.ads->shows.size(), 1u);
  EXPECT_EQ(fakes.ads->shows[0].placement, "Rubies");
  offer->BuyThisProduct();  // while the video plays
  EXPECT_EQ(fakes.ads->shows.size(), 1u);
  fakes.ads->RaiseClosed(AD_UNIT);
  // Closed without a reward notice means not watched. One second is longer than the whole flight
  // of two gems in the next test, so wrongly paid gems would have landed by now.
  StepSeconds(1.0f);
  EXPECT_EQ(player->Gems(), 4);
  EXPECT_EQ(shop->GemsInFlight(), 0);
  EXPECT_FALSE(offer->WaitingForVideo());
}

TEST_F(ShopScreenTest, AWatchedVideoFliesTheGemsAndPaysEachOnArrival) {
  player->SetGems(4);
  Launch();
  Online(true);
  VideoReady();
  OpenShop();
  // 25 splits into unequal shares, 12 and 13, so the wallet shows which gem has landed: 4 + 12 =
  // 16, then 16 + 13 = 29.
  offer->reward.gemsCount = 25;
  int rewardedInShop = 0;
  ShopScreen::onRewardedAdsGems.AddListener([&] { ++rewardedInShop; }, shop);
  offer->BuyThisProduct();
  fakes.ads->RaiseReward(AD_UNIT);
  fakes.ads->RaiseClosed(AD_UNIT);
  Step();
  // Raised once for the video, not once for each of the two gems.
  EXPECT_EQ(rewardedInShop, 1);
  EXPECT_EQ(shop->GemsInFlight(), 2);
  EXPECT_EQ(player->Gems(), 4) << "paid on arrival, not at the start";
  StepSeconds(0.34f);
  EXPECT_EQ(player->Gems(), 16) << "the first gem carries 12";
  StepSeconds(0.2f);
  EXPECT_EQ(player->Gems(), 29);
  EXPECT_EQ(shop->GemsInFlight(), 0);

  // The last gem saved the wallet.
  EXPECT_EQ(LoadPlayerStuffData(folder / "player.dat").record.gems, 29);
}

}  // namespace
}  // namespace quimbly::test
