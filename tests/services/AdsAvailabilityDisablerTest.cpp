// Video buttons follow the availability of a video: interactable and striped accordingly.
#include <cmath>
#include <vector>

#include <gmock/gmock.h>

#include "ServicesTestScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "services/AdsAvailabilityDisabler.h"
#include "services/AdsController.h"

namespace quimbly::test {
namespace {

using ::testing::ElementsAre;
using Placement = AdsController::Placement;

// Checks how a video button reacts when videos come and go. An ads controller is started on a fake
// SDK, and buttons are added afterwards. Raised SDK notices travel through the controller to the
// button, which switches its interactability and its stripe and announces its placement when it
// becomes enabled while active.
class AdsAvailabilityDisablerTest : public ServicesTestScene {
 protected:
  AdsAvailabilityDisablerTest() {
    ads = AddAdsController();
    Step();
    devices.ads->RaiseInitialized();
    AdsAvailabilityDisabler::OnEnableAddListener([this](Placement p) { enabled.push_back(p); }, &watcher);
  }

  // A 300 x 100 video button with a stripe, built inactive like a screen's button.
  AdsAvailabilityDisabler* AddButton(Placement placement, bool active = true) {
    button = scene.CreateGameObject("VideoButton");
    // The placement and the stripe must be set before the component is first enabled, so the
    // button stays inactive until both are in place.
    button->SetActive(false);
    button->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({300.0f, 100.0f});
    button->AddComponent<engine::ui::Button>();
    stripe = scene.CreateGameObject("Stripe", &button->transform());
    stripe->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({12.0f, 40.0f});
    auto* disabler = button->AddComponent<AdsAvailabilityDisabler>();
    disabler->currentPlacement = placement;
    disabler->disablingStripe = stripe;
    button->SetActive(active);
    Step();
    return disabler;
  }
  bool Interactable() const { return button->GetComponent<engine::ui::Button>()->interactable; }
  void CloseAVideo() {
    // Without a ready video the request would fail at once and nothing would be shown that could
    // be closed.
    devices.ads->ready = true;
    ads->ShowRewardedVideo("Revive", {}, {});
    devices.ads->RaiseClosed(AD_UNIT);
  }

  engine::Object watcher;
  std::vector<Placement> enabled;
  AdsController* ads = nullptr;
  // Both pointers follow the latest AddButton() call, so Interactable() reads the newest button.
  engine::GameObject* button = nullptr;
  engine::GameObject* stripe = nullptr;
};

TEST_F(AdsAvailabilityDisablerTest, TheStripeLiesAlongTheButtonsDiagonal) {
  AddButton(Placement::Rubies);
  auto* rect = engine::ui::RectTransform::Of(*stripe);
  // The 300 x 100 button has a diagonal of sqrt(90000 + 10000) = 316.2, and the stripe is 20
  // shorter. Its height of 40 is kept, while the width of 12 from AddButton() is replaced. The
  // tilt is atan(100 / 300) = 18.43 degrees, less 10.
  EXPECT_NEAR(rect->size().x, std::sqrt(100000.0f) - 20.0f, 1e-3f);  // 296.2
  EXPECT_NEAR(rect->size().y, 40.0f, 1e-4f);
  EXPECT_NEAR(stripe->transform().localEulerAngles().z, 18.4349f - 10.0f, 1e-3f);  // 8.43
}

TEST_F(AdsAvailabilityDisablerTest, TheButtonFollowsTheVideosAvailability) {
  AddButton(Placement::DoubleChest);
  EXPECT_FALSE(Interactable());
  EXPECT_TRUE(stripe->activeSelf());
  EXPECT_TRUE(enabled.empty());

  devices.ads->RaiseLoaded(AD_UNIT);
  EXPECT_TRUE(Interactable());
  EXPECT_FALSE(stripe->activeSelf());
  EXPECT_THAT(enabled, ElementsAre(Placement::DoubleChest));

  CloseAVideo();  // nothing ready after the video
  EXPECT_FALSE(Interactable());
  EXPECT_TRUE(stripe->activeSelf());
  // Becoming disabled is not announced, so the list still holds the single entry from the load.
  EXPECT_EQ(enabled.size(), 1u);
}

TEST_F(AdsAvailabilityDisablerTest, OnlyActiveButtonsAnnounceThemselves) {
  AddButton(Placement::VideoEgg, false);
  devices.ads->RaiseLoaded(AD_UNIT);  // while the button is hidden: nothing
  EXPECT_TRUE(enabled.empty());

  button->SetActive(true);  // shown while a video is ready
  EXPECT_THAT(enabled, ElementsAre(Placement::VideoEgg));
  EXPECT_TRUE(Interactable());
  EXPECT_FALSE(stripe->activeSelf());

  button->SetActive(false);
  // The flag changes without any notice, so the button can only learn of it by asking when it is
  // shown again.
  devices.ads->ready = false;
  button->SetActive(true);  // shown with nothing ready: disabled, no announcement
  EXPECT_EQ(enabled.size(), 1u);
  EXPECT_FALSE(Interactable());
}

TEST_F(AdsAvailabilityDisablerTest, AButtonWithoutAStripeOnlyChangesItsInteractability) {
  AdsAvailabilityDisabler* disabler = AddButton(Placement::TailIncrease);
  // With the reference emptied, both directions of Enable() have to work without a stripe to
  // switch.
  disabler->disablingStripe.Reset();
  disabler->Enable(true);
  EXPECT_TRUE(Interactable());
  disabler->Enable(false);
  EXPECT_FALSE(Interactable());
}

}  // namespace
}  // namespace quimbly::test
