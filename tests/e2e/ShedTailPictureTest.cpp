// The strip on the tail scale shows the shed tail in the worm's own skin, also in a run that only
// simulates (headless without --draw), where nothing has been drawn when the tail is shed.
#include "e2e/MainSceneRun.h"

#include "platform/render/RenderSystem.h"
#include "platform/ui/RawImage.h"
#include "rewards/WormRawImageTail.h"

namespace quimbly::test {
namespace {

class ShedTailPictureTest : public MainSceneRun {
 protected:
  ShedTailPictureTest() : MainSceneRun(true) { engine::RenderSystem::Of(scene)->SetDrawing(false); }
};

TEST_F(ShedTailPictureTest, TheTailScaleStripWearsTheSkinWhenNothingWasDrawn) {
  ASSERT_EQ(built.error, "");
  StartRun();
  WormRawImageTail* strip = nullptr;
  for (int frame = 0; frame < 60 * 60 && !strip; ++frame) {
    if (state() == GameState::Game) {
      if (!worm()->IsImmortal()) worm()->MakeWormImmortal(60.0f);
      HoldAhead();
    } else {
      Release();
    }
    Step();
    strip = scene.FindObjectOfType<WormRawImageTail>();
  }
  ASSERT_NE(strip, nullptr) << "no tail reached the scale";
  ASSERT_NE(strip->baseTexture.Get(), nullptr);
  EXPECT_NE(strip->baseTexture->texture, nullptr) << "the strip would be a white bar";
}

}  // namespace
}  // namespace quimbly::test
