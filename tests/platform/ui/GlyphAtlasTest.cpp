#include <gtest/gtest.h>

#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"

namespace engine::ui {
namespace {

TEST(GlyphAtlasTest, GlyphsArePackedApartAndAFullAtlasStartsAfresh) {
  const FontPtr font = Font::Default();
  ASSERT_NE(font, nullptr);
  GlyphAtlas atlas(*font, 200);
  RectF a, b, space;
  ASSERT_TRUE(atlas.Find(U'A', a));
  ASSERT_TRUE(atlas.Find(U'g', b));
  EXPECT_FALSE(atlas.Find(U' ', space));  // no pixels, no room taken
  EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y);
  RectF again;
  ASSERT_TRUE(atlas.Find(U'A', again));
  EXPECT_EQ(again.x, a.x);
  EXPECT_EQ(again.y, a.y);
  // The glyph box follows the font's metrics at that size.
  const GlyphMetrics m = font->Metrics(200, U'A');
  EXPECT_EQ(a.w, static_cast<float>(m.maxX - m.minX));
  EXPECT_EQ(a.h, static_cast<float>(m.maxY - m.minY));

  // Far more big glyphs than fit: the atlas grows, then starts afresh, and keeps working.
  RectF last;
  for (char32_t c = 0x410; c < 0x410 + 160; ++c) ASSERT_TRUE(atlas.Find(c, last)) << static_cast<int>(c);
  EXPECT_GT(atlas.generation(), 0);
  EXPECT_LE(atlas.size().y, GlyphAtlas::MAX_SIDE);
  EXPECT_LE(last.x + last.w, static_cast<float>(atlas.size().x));
  EXPECT_LE(last.y + last.h, static_cast<float>(atlas.size().y));
}

}  // namespace
}  // namespace engine::ui
