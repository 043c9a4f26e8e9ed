// The real main scene drawn the quick way (rectangles as copies, flat colours as fills) and the
// general way (every quad through the triangle rasteriser) must look the same: a few pixels along
// cut and tile edges may land one pixel over, nothing more. Checked on a plain level, then dark
// and flooded. On the GL, the worm's masks composed with the GL's own blend equations must look
// like the general layers. The pictures are left in the build folder for a person to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/LeaksUnchecked.h"
#include "common/TutorialDone.h"
#include "bot/HeadlessPlay.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"

namespace quimbly::test {
namespace {

struct Difference {
  double mean = 0.0;       // per channel, 0..255
  double farShare = 0.0;   // pixels off by more than a quarter of the range in some channel
  int worst = 0;           // the largest difference of a channel
};

Difference Compare(const engine::Image& a, const engine::Image& b) {
  Difference d;
  const std::size_t n = a.rgba.size();
  long far = 0;
  double sum = 0.0;
  for (std::size_t i = 0; i < n; i += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int diff = std::abs(static_cast<int>(a.rgba[i + c]) - static_cast<int>(b.rgba[i + c]));
      sum += diff;
      worst = std::max(worst, diff);
    }
    if (worst > 64) ++far;
    d.worst = std::max(d.worst, worst);
  }
  d.mean = sum / static_cast<double>(n / 4 * 3);
  d.farShare = static_cast<double>(far) / static_cast<double>(n / 4);
  return d;
}

// Left in the build folder for a person to look at.
void SaveTestPicture(const engine::Image& image, const std::string& name) {
  const std::filesystem::path dir = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-pictures";
  std::filesystem::create_directories(dir);
  engine::SavePng(image, dir / (name + ".png"));
}

class FramePictureTest : public ::testing::Test {
 protected:
  // The frame as it stands, drawn both ways (a zero-length frame changes nothing else).
  void DrawBothWays(const std::string& name, engine::Image* quick, engine::Image* general) {
    play.device().SetCopyShortcuts(true);
    play.scene().Tick(0.0f);
    *quick = play.device().ReadContent();
    play.device().SetCopyShortcuts(false);
    play.scene().Tick(0.0f);
    *general = play.device().ReadContent();
    play.device().SetCopyShortcuts(true);
    SaveTestPicture(*quick, name + "-copies");
    SaveTestPicture(*general, name + "-triangles");
  }

  bool pastTutorial = (MarkTutorialDone(), true);  // before the scene: the pictures of a normal run
  bot::HeadlessPlay play{1};
};


TEST_F(FramePictureTest, CopiesLookLikeTheTriangles) {
  ASSERT_TRUE(play.ok());
  ASSERT_TRUE(play.PlayUntilRunning());
  play.Tick(30);
  struct Case {
    const char* name;
    bool dark;
  };
  for (const Case& c : {Case{"plain", false}, Case{"dark-flooded", true}}) {
    SCOPED_TRACE(c.name);
    if (c.dark) {
      play.DarkenAndFlood();
      play.Tick(70);  // the darkness fades in over a second
    }
    engine::Image quick, general;
    DrawBothWays(c.name, &quick, &general);
    ASSERT_FALSE(quick.empty());
    ASSERT_EQ(quick.width, general.width);
    ASSERT_EQ(quick.height, general.height);
    const Difference d = Compare(quick, general);
    EXPECT_LT(d.mean, 1.0) << "mean difference per channel";
    EXPECT_LT(d.farShare, 0.003) << "share of pixels far off";
  }
}

// The same frame on a GL window (SDL's off-screen video gives one where Mesa is installed).
TEST(GlFramePictureTest, BlendedMasksLookLikeTheLayers) {
  engine::WindowOptions options;
  options.vsync = false;
  std::string error;
  LeaksUnchecked unchecked;
  auto window = engine::Window::Create(options, &error);
  if (!window || !window->device().customBlending()) GTEST_SKIP() << "no GL renderer here " << error;
  MarkTutorialDone();
  bot::HeadlessPlay play(1, window->sharedDevice());
  ASSERT_TRUE(play.ok());
  ASSERT_TRUE(play.PlayUntilRunning());
  play.Tick(30);
  for (bool dark : {false, true}) {
    const std::string name = dark ? "gl-dark-flooded" : "gl-plain";
    SCOPED_TRACE(name);
    if (dark) {
      play.DarkenAndFlood();
      play.Tick(70);
    }
    // Drawn again without a tick: the worm's sway moves even in a tick of no time.
    engine::RenderSystem& system = *engine::RenderSystem::Of(play.scene());
    system.OnDraw(play.scene());
    const engine::Image blended = play.device().ReadContent();
    play.device().SetCustomBlending(false);
    system.OnDraw(play.scene());
    const engine::Image layered = play.device().ReadContent();
    play.device().SetCustomBlending(true);
    SaveTestPicture(blended, name + "-blended");
    SaveTestPicture(layered, name + "-layered");
    ASSERT_FALSE(blended.empty());
    ASSERT_EQ(blended.rgba.size(), layered.rgba.size());
    const Difference d = Compare(blended, layered);
    // Only the rounding of 8-bit blending differs.
    EXPECT_LT(d.mean, 0.05) << "mean difference per channel";
    EXPECT_LE(d.worst, 2) << "largest difference of a channel";
  }
}

}  // namespace
}  // namespace quimbly::test
