// A reference the scene must set stops a debug build at once, naming the reference.
#include <gtest/gtest.h>

#include "platform/core/Wiring.h"

namespace {

TEST(Wiring, ASetReferencePassesAndAMissingOneStopsTheDebugBuild) {
  EXPECT_TRUE(engine::Wired(true, "Relief.mainCamera"));
#ifndef NDEBUG
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(engine::Wired(false, "Relief.mainCamera"), "Not wired: Relief.mainCamera");
#else
  EXPECT_FALSE(engine::Wired(false, "Relief.mainCamera"));
#endif
}

}  // namespace
