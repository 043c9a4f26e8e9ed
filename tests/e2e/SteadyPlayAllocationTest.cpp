// Steady play allocates nothing: once the run is under way, the frames in which nothing is made or
// freed (no module spawned, no leaf eaten into a flying effect) and that draw nothing new (no
// picture at a new size, no new text) run the bot, the game, the physics and the drawing without touching the heap. A few
// may still grow a buffer to a new high; a per-frame allocation would show in every one of them.
#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "bot/HeadlessPlay.h"
#include "common/AllocationCounter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace quimbly::test {
namespace {

TEST(SteadyPlayAllocationTest, FramesThatMakeNothingAllocateNothing) {
  MarkTutorialDone();  // a normal run
  bot::HeadlessPlay play(1);
  ASSERT_TRUE(play.ok());
  ASSERT_TRUE(play.PlayUntilRunning());
  play.Tick(120);  // the first pictures are rasterised, the buffers have grown
  int steady = 0, allocating = 0;
  for (int frame = 0; frame < 240; ++frame) {
    const auto changes = play.scene().objectChanges();
    const auto made = play.device().textures().made();
    const long before = engine::test::AllocationCount();
    play.Tick();
    const long allocations = engine::test::AllocationCount() - before;
    if (play.scene().objectChanges() != changes || play.device().textures().made() != made) continue;
    ++steady;
    if (allocations > 0) ++allocating;
  }
  ASSERT_GT(steady, 120) << "most frames of play make and free nothing and draw nothing new";
  EXPECT_LE(allocating * 20, steady) << allocating << " of " << steady << " steady frames allocated";
}

}  // namespace
}  // namespace quimbly::test
