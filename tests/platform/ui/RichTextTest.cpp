/*
 * Checks the parser that turns marked-up text into a flat list of elements, and the label that
 * lays such text out. The parser tests call ParseRichText and ParseColor directly and need no
 * scene. The label tests put a TextLabel on the fixture's canvas, change it through its setters or
 * its colour, and read the result back from characters(), lines() and quads(). None of them ticks
 * the scene, so the layout has to be up to date whenever it is read after a change.
 */
#include <cmath>
#include <string>

#include <SDL.h>

#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLabel.h"

namespace engine::ui::test {
namespace {

// Elements written back compactly: characters as themselves, sprites as [sN], breaks as |.
std::string Summary(const std::vector<RichElement>& elements) {
  std::string out;
  for (const RichElement& e : elements) {
    if (e.kind == RichElement::Kind::Sprite) out += "[s" + std::to_string(e.spriteIndex) + "]";
    else if (e.kind == RichElement::Kind::LineBreak) out += "|";
    else if (e.character < 0x80) out += static_cast<char>(e.character);
    else out += "?";
  }
  return out;
}

struct ParseCase {
  // Becomes the suffix of the test's name, so it has to be unique in the list and hold nothing but
  // letters, digits and underscores.
  const char* name;
  const char* text;
  // False hands the text through with its tags as ordinary characters.
  bool rich;
  const char* summary;
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, MarkupBecomesCharactersSpritesAndBreaks) {
  std::vector<RichElement> out;
  // The base size of 100 has no bearing on the summary; sizes are checked in a test of their own.
  ParseRichText(GetParam().text, 100.0f, GetParam().rich, out);
  EXPECT_EQ(Summary(out), GetParam().summary);
}

// "\r\n" has to give one break, not two. A known tag with a value that does not parse, such as
// <size=abc>, stays in the text whole, just like an unknown tag, while a well-formed colour or
// style tag disappears.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    ::testing::Values(ParseCase{"sprite", "Revive <sprite=1> 50", true, "Revive [s1] 50"},
                      ParseCase{"break_and_size", "YOUR RUN<br><size=225%>M 00042", true, "YOUR RUN|M 00042"},
                      ParseCase{"newline", "line\nnext\r\n", true, "line|next|"},
                      ParseCase{"sprite_index_form", "<sprite index=3><SPRITE=2>", true, "[s3][s2]"},
                      ParseCase{"styles_have_no_effect", "<b>bold</b> <i>it</i>", true, "bold it"},
                      ParseCase{"colour_tags_vanish", "<color=#FF000080>r</color><color=\"red\">x", true, "rx"},
                      ParseCase{"unknown_tags_are_text", "1 < 2 <unknown> <sprite=x> <size=abc>", true,
                                "1 < 2 <unknown> <sprite=x> <size=abc>"},
                      ParseCase{"unclosed_tag_is_text", "a <br", true, "a <br"},
                      ParseCase{"plain_text_mode", "<br><sprite=0>", false, "<br><sprite=0>"},
                      ParseCase{"utf8", "\xC3\xA9\xE2\x82\xAC", true, "??"},
                      ParseCase{"empty", "", true, ""}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(RichTextTest, SizesAndColoursApplyUntilTheirEndTags) {
  std::vector<RichElement> e;
  // Size tags nest: b gets 200, the first end tag returns to 50 for c, the second to the base of
  // 100 for d. Percentages and signed values count from the base, not from the size in force: f
  // follows an open 225% and is still 100 + 20 = 120, and g is 100 - 20 = 80.
  ParseRichText("a<size=50><size=200>b</size>c</size>d<size=225%>e<size=+20>f<size=-20>g", 100.0f, true, e);
  ASSERT_EQ(e.size(), 7u);
  const float expected[] = {100, 200, 50, 100, 225, 120, 80};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(e[static_cast<std::size_t>(i)].size, expected[i]) << i;

  // The same vector is passed again. Four elements after the previous seven show that the parser
  // empties it first.
  ParseRichText("<color=#FF000080>r<color=#0F0>g</color>r</color>w", 10.0f, true, e);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_TRUE(e[0].hasColor);
  EXPECT_EQ(e[0].color, glm::vec4(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(e[1].color, glm::vec4(0, 1, 0, 1));
  // The inner end tag brings back the outer colour together with its alpha of 0x80, which is 128 /
  // 255.
  EXPECT_EQ(e[2].color, e[0].color);
  EXPECT_FALSE(e[3].hasColor);

  // Bytes 0 and 1 are the é, byte 2 belongs to no sequence, and bytes 3 and 4 start a three-byte
  // sequence that the text cuts off. The cut sequence yields one replacement character, not one
  // per byte.
  ParseRichText("\xC3\xA9\xFF\xE2\x82", 10.0f, true, e);  // é, a stray byte, a cut sequence
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].character, U'\u00E9');
  EXPECT_EQ(e[1].character, U'\uFFFD');
  EXPECT_EQ(e[2].character, U'\uFFFD');
  // sourceIndex counts bytes, not characters: the stray byte is the second element but sits at
  // offset 2.
  EXPECT_EQ(e[1].sourceIndex, 2);
}

TEST(RichTextTest, ColoursParseInTheirShortAndLongForms) {
  glm::vec4 c;
  // In the three-digit form F stands for a full channel, and a form without alpha is opaque, so
  // all four components are 1.
  ASSERT_TRUE(ParseColor("#FFF", c));
  EXPECT_EQ(c, glm::vec4(1));
  ASSERT_TRUE(ParseColor("#00FF0080", c));
  EXPECT_EQ(c, glm::vec4(0, 1, 0, 128 / 255.0f));
  // Names match whatever their case.
  ASSERT_TRUE(ParseColor("Yellow", c));
  EXPECT_EQ(c, glm::vec4(1, 1, 0, 1));
  // Five digits fit none of the accepted lengths; the next one has the right length but digits
  // that are not hexadecimal.
  EXPECT_FALSE(ParseColor("#12345", c));
  EXPECT_FALSE(ParseColor("#GG0000", c));
  EXPECT_FALSE(ParseColor("mauve", c));
}

class LabelTest : public UiTest {
 protected:
  // The box is centred on the canvas with its pivot in the middle, so the label's local
  // coordinates run from minus half to plus half of the size.
  TextLabel* Label(const std::string& text, glm::vec2 size, float fontSize = 100.0f) {
    RectTransform* rt = Box("label", canvas, {0, 0}, size);
    TextLabel* label = rt->gameObject().AddComponent<TextLabel>();
    label->SetFontSize(fontSize);
    label->SetText(text);
    return label;
  }
  static float Height(const CharacterInfo& c) { return c.topLeft.y - c.bottomLeft.y; }
};

TEST_F(LabelTest, TheBundledFontLoads) {
  ASSERT_NE(Font::Default(), nullptr);
  std::string error;
  // A failed load returns null, and its message has to name the path that was asked for.
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST_F(LabelTest, EveryCharacterIsDescribedInOrderOnItsLine) {
  TextLabel* label = Label("Super<br> ruby!", {1000, 600});
  const auto& chars = label->characters();
  ASSERT_EQ(chars.size(), 12u);  // S u p e r, the break, space, r u b y !
  EXPECT_EQ(chars[5].character, U'\n');
  EXPECT_FALSE(chars[5].isVisible);
  EXPECT_FALSE(chars[6].isVisible);  // the space
  ASSERT_EQ(label->lines().size(), 2u);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    EXPECT_EQ(chars[i].lineNumber, i < 6 ? 0 : 1) << i;
    if (i + 1 < chars.size() && chars[i + 1].lineNumber == chars[i].lineNumber && chars[i].character != U'\n') {
      EXPECT_LT(chars[i].origin, chars[i + 1].origin) << i;
      // A glyph's box may start a little to the side of its origin, hence the unit of slack that
      // the origins themselves do not get.
      EXPECT_LE(chars[i].bottomLeft.x, chars[i + 1].bottomLeft.x + 1.0f) << i;
    }
  }
  EXPECT_LT(chars[7].baseLine, chars[0].baseLine);  // the second line is below
  EXPECT_NEAR(chars[0].baseLine - chars[7].baseLine, label->lines()[0].height, 1e-3f);
  // The index counts the bytes of the source with its markup: five letters, four bytes of "<br>"
  // and the space make 10, although this is the eighth character.
  EXPECT_EQ(chars[7].index, 10);  // byte offset of the 'r' of "ruby"
}

TEST_F(LabelTest, SizeMarkupScalesItsCharactersAndTheirLine) {
  TextLabel* label = Label("YOUR RUN<br><size=225%>M 00042", {1000, 800});
  const auto& chars = label->characters();
  // Eight characters of "YOUR RUN", the break and seven of "M 00042" make 16, which puts the M at
  // index 9.
  ASSERT_EQ(chars.size(), 16u);
  const CharacterInfo& y = chars[0];  // 'Y', 100 units
  const CharacterInfo& m = chars[9];  // 'M', 225 units
  EXPECT_EQ(m.character, U'M');
  EXPECT_FLOAT_EQ(m.pointSize, 225.0f);
  // Both are capital letters, so their box heights can be compared directly: 225 / 100 = 2.25.
  EXPECT_NEAR(Height(m) / Height(y), 2.25f, 0.05f);
  EXPECT_NEAR(label->lines()[1].height / label->lines()[0].height, 2.25f, 0.05f);
}

TEST_F(LabelTest, ColoursComeFromTheTagsOrTheLabelAndFollowItsAlpha) {
  TextLabel* label = Label("<color=#FF0000>r</color>w", {1000, 200});
  // The colour is a plain field with no setter to announce the change, so the accessors below have
  // to pick it up when they are called.
  label->color = {0, 0, 1, 1};
  const auto& chars = label->characters();
  EXPECT_EQ(chars[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(chars[1].color, glm::vec4(0, 0, 1, 1));
  // Moved geometry survives a fade; the colours follow it.
  label->quads()[1].corners[0] += glm::vec2(5, 5);
  const glm::vec2 moved = label->quads()[1].corners[0];
  label->color.a = 0.5f;
  // The label's alpha also reaches the character coloured by a tag, while its red stays. The
  // label's own blue does not replace it.
  EXPECT_EQ(label->characters()[0].color, glm::vec4(1, 0, 0, 0.5f));
  EXPECT_EQ(label->quads()[1].colors[2], glm::vec4(0, 0, 1, 0.5f));
  EXPECT_EQ(label->quads()[1].corners[0], moved);
  // New text lays out afresh.
  label->SetText("<color=#FF0000>r</color>x");
  // Laying out again discards the shift of (5, 5): corner 0 is back on the character's bottom
  // left.
  EXPECT_EQ(label->quads()[1].corners[0], label->characters()[1].bottomLeft);
}

class SpriteLabelTest : public LabelTest {
 protected:
  SpriteLabelTest() : device(RenderDevice::CreateOffscreen(108, 192)) {
    // Twice as wide as high, so that the aspect of 2 shows in the width of the laid-out icon.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 200, 0, 255));
    gem = Sprite::FromTexture(device->textures().FromSurface(s, "gem"));
    SDL_FreeSurface(s);
  }
  // Declared before the sprite, so the fixture lets go of the sprite first: members are destroyed
  // in reverse order.
  std::shared_ptr<RenderDevice> device;
  SpritePtr gem;
};

TEST_F(SpriteLabelTest, InlineSpritesTakeTheirPlaceInTheLine) {
  TextLabel* label = Label("<sprite=0> 12", {1000, 200});
  label->SetSprites({gem});
  const auto& chars = label->characters();
  ASSERT_EQ(chars.size(), 4u);
  EXPECT_TRUE(chars[0].isSprite);
  EXPECT_TRUE(chars[0].isVisible);
  EXPECT_EQ(chars[0].spriteIndex, 0);
  // As tall as the font's line, as wide as the sprite's aspect says.
  EXPECT_NEAR(chars[0].topRight.x - chars[0].topLeft.x, 2.0f * Height(chars[0]), 1e-3f);
  // The descender lies below the baseline and is negative, so subtracting it gives the full height
  // from top to bottom.
  EXPECT_NEAR(Height(chars[0]), label->lines()[0].ascender - label->lines()[0].descender, 1e-3f);
  // xAdvance is the pen's position after the character, not a width, so it compares directly with
  // the origin of a later one.
  EXPECT_GE(chars[2].origin, chars[0].xAdvance);
  // The centre of the first character (the icon), in screen pixels, for flying rewards.
  const glm::vec3 centre = label->CharacterCenterWorld(0);
  // The label sits in the middle of the 1080 x 1920 screen and canvas units are pixels, so a local
  // point is moved by (540, 960) to get its place on the screen.
  const glm::vec2 local = chars[0].Center();
  EXPECT_NEAR(centre.x, 540 + local.x, 1e-3f);
  EXPECT_NEAR(centre.y, 960 + local.y, 1e-3f);

  // A sprite the list does not have takes no room and shows nothing.
  label->SetText("<sprite=5>1");
  EXPECT_FALSE(label->characters()[0].isVisible);
  EXPECT_EQ(label->characters()[0].xAdvance, label->characters()[0].origin);
}

struct AlignCase {
  const char* name;
  HorizontalAlignment h;
  VerticalAlignment v;
};

// LabelTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AlignTest : public LabelTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, LinesSitWhereTheAlignmentSays) {
  TextLabel* label = Label("Hello<br>wide world", {1000, 600}, 80.0f);
  label->SetAlignment(GetParam().h, GetParam().v);
  const Rect r = label->rectTransform()->rect();
  const auto& lines = label->lines();
  const auto& chars = label->characters();
  // The horizontal rule has to hold line by line: "Hello" and "wide world" differ in width, so a
  // block aligned as a whole would fail for centre and right.
  for (const LineInfo& line : lines) {
    const CharacterInfo& first = chars[static_cast<std::size_t>(line.firstCharacter)];
    const float left = first.origin;
    const float right = left + line.width;
    switch (GetParam().h) {
      case HorizontalAlignment::Left: EXPECT_NEAR(left, r.x, 1e-3f); break;
      case HorizontalAlignment::Center: EXPECT_NEAR((left + right) * 0.5f, r.center().x, 1e-3f); break;
      case HorizontalAlignment::Right: EXPECT_NEAR(right, r.x + r.width, 1e-3f); break;
    }
  }
  // Vertical alignment concerns the whole block, from the first line's ascender down by the text's
  // height. The y axis points up, so r.y is the bottom edge: here -300, with the top at 300.
  const float top = lines.front().baseLine + lines.front().ascender;
  const float bottom = top - label->textSize().y;
  switch (GetParam().v) {
    case VerticalAlignment::Top: EXPECT_NEAR(top, r.y + r.height, 1e-3f); break;
    case VerticalAlignment::Middle: EXPECT_NEAR((top + bottom) * 0.5f, r.center().y, 1e-3f); break;
    case VerticalAlignment::Bottom: EXPECT_NEAR(bottom, r.y, 1e-3f); break;
  }
}

// Three pairs are enough to use each horizontal and each vertical setting once.
INSTANTIATE_TEST_SUITE_P(Alignments, AlignTest,
                         ::testing::Values(AlignCase{"top_left", HorizontalAlignment::Left, VerticalAlignment::Top},
                                           AlignCase{"centre", HorizontalAlignment::Center, VerticalAlignment::Middle},
                                           AlignCase{"bottom_right", HorizontalAlignment::Right, VerticalAlignment::Bottom}),
                         [](const ::testing::TestParamInfo<AlignCase>& info) { return std::string(info.param.name); });

TEST_F(LabelTest, WordWrapBreaksAtSpacesWithinTheWidth) {
  TextLabel* label = Label("one two three four five six seven", {400, 800}, 60.0f);
  const auto& lines = label->lines();
  const auto& chars = label->characters();
  ASSERT_GT(lines.size(), 2u);
  for (const LineInfo& line : lines) {
    EXPECT_LE(line.width, 400.0f + 1e-3f);
    // A wrapped line has to start right after a space, which stays at the end of the line before.
    // The first line has no character in front of it to look at.
    if (line.firstCharacter > 0) {
      EXPECT_EQ(chars[static_cast<std::size_t>(line.firstCharacter) - 1].character, U' ');
    }
  }
  // The same text on one line has to be wider than 400, which shows that the width was what broke
  // it before.
  label->SetWordWrap(false);
  EXPECT_EQ(label->lines().size(), 1u);
  EXPECT_GT(label->textSize().x, 400.0f);

  // A word longer than the line is broken where it has to be.
  label->SetWordWrap(true);
  label->SetText("Supercalifragilistic");
  EXPECT_GT(label->lines().size(), 1u);
  for (const LineInfo& line : label->lines()) EXPECT_LE(line.width, 400.0f + 1e-3f);
}

TEST_F(LabelTest, ALabelFollowsItsRectangle) {
  TextLabel* label = Label("centred", {400, 100});
  label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  // With the pivot in the middle the rectangle runs from -200 to 200, with the pivot at its left
  // edge from 0 to 400. The text has to move by the difference of 200.
  const float before = label->characters()[0].origin;
  label->rectTransform()->SetPivot({0, 0.5f});  // the rectangle moves right of the pivot
  EXPECT_NEAR(label->characters()[0].origin - before, 200.0f, 1e-3f);
}

}  // namespace
}  // namespace engine::ui::test
