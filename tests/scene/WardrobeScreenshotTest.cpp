// The wardrobe in the real main scene and catalogue, drawn headless after the dive into it:
// on the reference screen and on a tall phone with a notch, wearing an accessory. The pictures go
// to build/screenshots/wardrobe/ for a person to look at; the checks catch a preview or a grid
// that failed to draw.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "common/DailyGiftCollected.h"
#include "common/TutorialDone.h"
#include "common/PixelCount.h"
#include "common/Screenshots.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "cosmetics/screens/WardrobeScreen.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/PlayerStuff.h"
#include "scene/MainScene.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;

struct Shape {
  const char* name;
  int width, height;
  engine::RectF safeArea;  // origin bottom-left; w = 0: the whole screen
};

class WardrobeScreenshotTest : public ::testing::TestWithParam<Shape> {
 protected:
  static constexpr float FRAME = 1.0f / 15.0f;

  WardrobeScreenshotTest() {
    const Shape& shape = GetParam();
    engine::Random::InitState(77);
    engine::RegisterRenderAnimationBindings();
    const fs::path data = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "wardrobe-shots" / shape.name;
    fs::remove_all(data);
    engine::DataFolder::SetOverride(data);
    MarkTodaysDailyGiftCollected();
    MarkTutorialDone();  // a player past the tutorial: the start screen first
    engine::Screen::SetSafeAreaOverride(shape.safeArea);
    fakes = engine::InstallFakeDevices();
    device = engine::RenderDevice::CreateOffscreen(shape.width, shape.height);
    device->SetContentAspect(0.0f);  // the whole picture is the screen, as --window-size has it
    device->UpdateLayout();
    scene = std::make_unique<engine::Scene>();
    scene->AddSystem<engine::RenderSystem>(device);
    auto* input = scene->AddSystem<engine::InputSystem>();
    input->SetWindowSize(shape.width, shape.height);
    input->SetViewport(0, 0, shape.width, shape.height);
    scene->AddSystem<engine::TweenSystem>();
    scene->AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(*scene);
    built = BuildMainScene(*scene);
    Step(3);
  }
  ~WardrobeScreenshotTest() override {
    scene.reset();
    engine::Screen::SetSafeAreaOverride({});
    engine::Devices::Reset();
    engine::DataFolder::ClearOverride();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene->Tick(FRAME);
  }

  engine::FakeDevices fakes;
  std::shared_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Scene> scene;
  engine::Result<void> built;
};

TEST_P(WardrobeScreenshotTest, TheWardrobeWearingAnAccessory) {
  ASSERT_TRUE(built) << built.error;
  auto* wardrobe = scene->FindObjectOfType<WardrobeScreen>(true);
  ASSERT_NE(wardrobe, nullptr);
  PlayerStuff* player = PlayerStuff::Instance();
  player->AddNewAccessoire(1);
  player->AddNewAccessoire(6);
  player->AddNewAccessoire(9);
  // The dive from the start screen, as a drag would start it.
  auto* diving = CameraDivingTransitionController::Instance();
  ASSERT_NE(diving, nullptr);
  diving->DiveIntoWardrobe(true);
  for (int i = 0; i < 60 && diving->Gliding(); ++i) Step();
  ASSERT_FALSE(diving->Gliding());
  ASSERT_TRUE(wardrobe->IsOpened());
  wardrobe->ChangeActiveAccessoire(6);
  Step(12);
  const engine::Image shot = device->ReadContent();
  SaveScreenshot(shot, "wardrobe", std::string(GetParam().name) + ".png");
  const float pixels = static_cast<float>(GetParam().width * GetParam().height);
  // The preview's top hat (near black) over the worm, and the slots' cream cards below.
  const int hat = CountPixels(shot, 0.2f, 0.05f, 0.7f, 0.35f,
                              [](glm::vec4 c) { return c.r < 0.25f && c.g < 0.2f && c.b < 0.25f; });
  const int cards = CountPixels(shot, 0.0f, 0.45f, 1.0f, 0.95f,
                                [](glm::vec4 c) { return c.r > 0.9f && c.g > 0.85f && c.b > 0.7f; });
  EXPECT_GT(hat, 200);
  EXPECT_GT(cards, static_cast<int>(0.05f * pixels));

  // The first accessory page, the worn hat's slot marked.
  wardrobe->NavigationDotClicked(1);
  Step(static_cast<int>(1.6f / FRAME));
  ASSERT_EQ(wardrobe->ActivePage(), 1);
  SaveScreenshot(device->ReadContent(), "wardrobe", std::string("accessoires_") + GetParam().name + ".png");

  // The share button's postcard: the same look on the skin's background.
  wardrobe->ShareLook();
  Step();
  ASSERT_EQ(fakes.share->requests.size(), 1u);
  const auto postcard = engine::LoadImageFile(fakes.share->requests[0].file);
  ASSERT_TRUE(postcard);
  SaveScreenshot(*postcard, "wardrobe", std::string("postcard_") + GetParam().name + ".png");
  const int postcardHat = CountPixels(*postcard, 0.2f, 0.0f, 0.8f, 0.5f,
                                      [](glm::vec4 c) { return c.r < 0.25f && c.g < 0.2f && c.b < 0.25f; });
  EXPECT_GT(postcardHat, 500);
}

INSTANTIATE_TEST_SUITE_P(Screens, WardrobeScreenshotTest,
                         ::testing::Values(Shape{"reference", 540, 960, {}},
                                           Shape{"notch", 540, 1170, {0.0f, 30.0f, 540.0f, 1080.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quimbly::test
