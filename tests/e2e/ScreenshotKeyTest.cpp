// The developer's screenshot key on the real, drawn main scene: every release of Space leaves
// the next numbered picture of the whole screen in the data folder.
#include <filesystem>

#include "e2e/MainSceneRun.h"
#include "layout/ScreenshotsMaker.h"
#include "platform/core/DataFolder.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Image.h"

namespace quimbly::test {
namespace {

class ScreenshotKeyTest : public MainSceneRun {
 protected:
  ScreenshotKeyTest() : MainSceneRun(true) {}
};

TEST_F(ScreenshotKeyTest, EachReleaseOfSpaceSavesTheNextNumberedPicture) {
  ASSERT_TRUE(built) << built.error;
  scene.CreateGameObject("ScreenshotsMaker")->AddComponent<ScreenshotsMaker>();
  ScreenshotsMaker::ind = 0;
  const std::filesystem::path folder = engine::DataFolder::Path();
  for (int i = 0; i < 2; ++i) std::filesystem::remove(folder / ScreenshotsMaker::FileName(i, 270, 480));
  StepSeconds(0.2f);

  input->InjectKey(engine::KeyCode::Space, true);
  Step();
  EXPECT_FALSE(std::filesystem::exists(folder / ScreenshotsMaker::FileName(0, 270, 480))) << "on the release, not the press";
  for (int i = 0; i < 2; ++i) {
    input->InjectKey(engine::KeyCode::Space, false);
    Step();
    const std::filesystem::path file = folder / ScreenshotsMaker::FileName(i, 270, 480);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::optional<engine::Image> picture = engine::LoadImageFile(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 270);
    EXPECT_EQ(picture->height, 480);
    input->InjectKey(engine::KeyCode::Space, true);
    Step();
  }
  EXPECT_EQ(ScreenshotsMaker::ind, 2);
}

}  // namespace
}  // namespace quimbly::test
