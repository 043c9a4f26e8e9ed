// The start-up scene: whether the intro comic plays, its slides one after another, the camera
// fitted to narrow screens, and the main scene loaded once at its end.
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/PixelCount.h"
#include "common/Screenshots.h"
#include "common/TutorialDone.h"
#include "game_flow/ComicsSlideController.h"
#include "game_flow/StartupController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "scene/StartupScene.h"

namespace quimbly::test {
namespace {

// Runs the start-up scene on fake devices and watches two things: how many comic slides are active
// and which scene loads were asked for. StartupRun sets the stored tutorial preference first, then
// builds the device and the scene, because the preference decides whether the comic plays. The
// tests then step time by hand and cover the choice of comic or main scene, the order of the
// slides, the drawn picture and the camera size for different screen shapes.
constexpr float FRAME = 1.0f / 60.0f;
// The orthographic size expected at 9:16 and on wider screens; narrower ones get a larger size.
constexpr float SCENE_CAMERA_SIZE = 9.6f;

struct StartupRun {
  explicit StartupRun(std::optional<int> tutorialPreference, int width = 270, int height = 480) {
    StartAsFreshInstall();
    // An empty optional leaves the key absent, which is not the same as storing 0: an absent key
    // brings the comic, while 0 skips it.
    if (tutorialPreference) engine::Preferences::SetInt(TutorialManager::PREFERENCE_KEY, *tutorialPreference);
    fakes = engine::InstallFakeDevices();
    device = engine::RenderDevice::CreateOffscreen(width, height);
    device->SetContentAspect(0.0f);  // the whole picture is the screen, whatever its shape
    device->UpdateLayout();
    scene = std::make_unique<engine::Scene>();
    scene->AddSystem<engine::RenderSystem>(device);
    scene->AddSystem<engine::TweenSystem>();
    BuildStartupScene(*scene);
    startup = scene->FindObjectOfType<StartupController>(true);
    // Inactive slides are collected too, since none is active before the comic begins.
    scene->FindObjectsOfType(slides, true);
  }
  ~StartupRun() {
    // The scene goes first, so that its objects are destroyed while the fake devices are still
    // installed.
    scene.reset();
    engine::Devices::Reset();
  }
  void StepSeconds(float seconds) {
    // Time that is not a whole number of frames is rounded up: 0.11 seconds takes 7 frames.
    for (float t = 0.0f; t < seconds; t += FRAME) scene->Tick(FRAME);
  }
  int ActiveSlides() const {
    int n = 0;
    for (ComicsSlideController* slide : slides) n += slide->gameObject().activeInHierarchy();
    return n;
  }
  const std::vector<std::string>& Loads() const { return fakes.scenes->requested; }

  engine::FakeDevices fakes;
  std::shared_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Scene> scene;
  StartupController* startup = nullptr;
  std::vector<ComicsSlideController*> slides;
};

TEST(StartupScene, OnlyAFreshInstallSeesTheComicEveryoneElseGoesStraightToTheMainScene) {
  const struct {
    const char* name;
    std::optional<int> preference;
    bool comic;
  } cases[] = {{"fresh install", std::nullopt, true},
               {"tutorial reset (0): the tutorial runs again, the comic does not", 0, false},
               {"tutorial done", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartupRun run(c.preference);
    run.StepSeconds(0.1f);
    EXPECT_EQ(StartupController::ComicsDue(), c.comic);
    if (c.comic) {
      EXPECT_TRUE(run.Loads().empty());
      EXPECT_EQ(run.ActiveSlides(), 0) << "the comic waits a second";
      // Together with the 0.1 seconds already stepped this passes the delay, but is still too
      // early for the second slide.
      run.StepSeconds(StartupController::COMICS_DELAY);
      EXPECT_EQ(run.ActiveSlides(), 1);
    } else {
      EXPECT_EQ(run.Loads(), std::vector<std::string>{"MainScene"});
      // Two more seconds show that the comic does not start late after the load was requested.
      run.StepSeconds(2.0f);
      EXPECT_EQ(run.ActiveSlides(), 0);
    }
  }
}

TEST(StartupScene, TheSlidesComeOnOneAfterAnotherAndTheLastLoadsTheMainSceneOnce) {
  StartupRun run(std::nullopt);
  ASSERT_GE(run.slides.size(), 4u);
  run.StepSeconds(StartupController::COMICS_DELAY + 0.05f);
  int shown = run.ActiveSlides();
  EXPECT_EQ(shown, 1);
  // Each slide in turn, never two at once coming on, none skipped.
  for (int i = 0; i < 200 && run.Loads().empty(); ++i) {
    // Polling in steps of 0.1 seconds is fine enough that two slides coming on between polls would
    // show as a jump of 2 and fail below. The loop ends at the first load request, or after 200
    // polls if none comes.
    run.StepSeconds(0.1f);
    const int now = run.ActiveSlides();
    EXPECT_LE(now - shown, 1);
    shown = now;
    if (shown == 2 && i < 30) {
      run.StepSeconds(0.3f);  // halfway into its fade the new slide is drawn over the first
      SaveScreenshot(run.device->ReadContent(), "", "comic_slide.png");
    }
  }
  // Slides stay active once they have come on, so the last count equals the number of slides if
  // none was left out.
  EXPECT_EQ(shown, static_cast<int>(run.slides.size()));
  EXPECT_EQ(run.Loads(), std::vector<std::string>{"MainScene"});
  run.StepSeconds(3.0f);
  EXPECT_EQ(run.Loads().size(), 1u) << "asked for once";
}

TEST(StartupScene, TheFirstSlideDrawsItsSkyAndItsWorms) {
  StartupRun run(std::nullopt);
  run.StepSeconds(StartupController::COMICS_DELAY + 1.0f);
  const engine::Image shot = run.device->ReadContent();
  // The slide's sky and the worms' pink, not the bare background.
  EXPECT_GT(CountPixels(shot, 0.1f, 0.05f, 0.9f, 0.4f, [](glm::vec4 p) { return p.b > 0.8f && p.r < 0.9f; }), 1000);
  EXPECT_GT(CountPixels(shot, 0.1f, 0.3f, 0.9f, 0.6f, [](glm::vec4 p) { return p.r > 0.9f && p.g < 0.7f && p.b > 0.5f; }),
            500);
}

TEST(StartupScene, NarrowScreensWidenTheCameraAndOthersKeepItsSceneSize) {
  // Worked through, 0.5 / 0.00807222 is about 61.94, its power about 96.9, and the size about
  // 10.8. Half the visible width is then 10.8 * 0.5 = 5.4, the same as 9.6 * 0.5625 at 9:16, so a
  // narrow screen still shows the full width of the picture.
  const float expectedAtHalf = 968.218f / (std::pow(0.5f / 0.00807222f, 1.108523f) + 1.0f) + 0.9123213f;
  EXPECT_NEAR(StartupController::OrthographicSizeForAspect(0.5f), expectedAtHalf, 1e-4f);
  // The aspects are 0.5, 0.5625 and 0.75: one below 9:16, one exactly on it and one above, so both
  // sides of the switch are covered.
  const struct {
    int width, height;
    float size;
  } cases[] = {{240, 480, expectedAtHalf}, {270, 480, SCENE_CAMERA_SIZE}, {360, 480, SCENE_CAMERA_SIZE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    StartupRun run(std::nullopt, c.width, c.height);
    run.StepSeconds(0.1f);
    EXPECT_NEAR(engine::Camera::main()->orthographicSize, c.size, 1e-3f);
  }
  // The fit joins the scene size at 9:16 nearly without a step.
  EXPECT_NEAR(StartupController::OrthographicSizeForAspect(0.5625f), SCENE_CAMERA_SIZE, 0.05f);
}

}  // namespace
}  // namespace quimbly::test
