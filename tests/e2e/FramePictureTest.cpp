// The real main scene drawn the quick way (rectangles as copies, flat colours as fills) and the
// general way (every quad through the triangle rasteriser) must look the same: a few pixels along
// cut and tile edges may land one pixel over, nothing more. Checked on a plain level, then dark
// and flooded. The pictures are left in the build folder for a person to look at.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "bot/HeadlessPlay.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"

namespace quimbly::test {
namespace {

struct Difference {
  double mean = 0.0;       // per channel, 0..255
  double farShare = 0.0;   // pixels off by more than a quarter of the range in some channel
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
  }
  d.mean = sum / static_cast<double>(n / 4 * 3);
  d.farShare = static_cast<double>(far) / static_cast<double>(n / 4);
  return d;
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
    const std::filesystem::path dir = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-pictures";
    std::filesystem::create_directories(dir);
    engine::SavePng(*quick, dir / (name + "-copies.png"));
    engine::SavePng(*general, dir / (name + "-triangles.png"));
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

}  // namespace
}  // namespace quimbly::test
