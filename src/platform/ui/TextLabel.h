#pragma once
// A rich-text label (see RichText.h for the markup) laid out in the element's rectangle: font
// size, colour, alignment, word wrap at spaces, inline sprites from the label's own list.
//
// After layout every character (spaces, line breaks and sprites too) is described in order by
// `characters()`, and its quad and colour can be changed through `quads()` to animate it; the
// changes last until the next layout (new text, size, font, sprites, alignment, rectangle size).
// A change of `color` only recolours the quads. Sprites are drawn white, with the label's alpha.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Sprite.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"

namespace engine::ui {

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct CharacterInfo {
  char32_t character = 0;  // '\n' for line breaks, 0 for sprites
  bool isVisible = false;  // has pixels (not a space, a break or a missing sprite)
  bool isSprite = false;
  int spriteIndex = -1;
  int index = 0;           // byte offset in the text
  int lineNumber = 0;
  float pointSize = 0.0f;
  // Local units of the label's rectangle, y up.
  glm::vec2 bottomLeft{0.0f}, topLeft{0.0f}, topRight{0.0f}, bottomRight{0.0f};
  float origin = 0.0f;    // pen position on the baseline
  float xAdvance = 0.0f;  // pen position after it
  float baseLine = 0.0f;
  glm::vec4 color{1.0f};

  glm::vec2 Center() const { return (topLeft + bottomRight) * 0.5f; }
};

// The drawn geometry of one character: corners bottom-left, top-left, top-right, bottom-right.
struct CharacterQuad {
  glm::vec2 corners[4];
  glm::vec4 colors[4];
};

struct LineInfo {
  int firstCharacter = 0;
  int characterCount = 0;
  float width = 0.0f;  // without trailing spaces
  float ascender = 0.0f;
  float descender = 0.0f;
  float height = 0.0f;
  float baseLine = 0.0f;
};

class TextLabel : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  // The interface's default font unless one is set.
  FontPtr font() const;
  void SetFont(FontPtr font);
  HorizontalAlignment horizontalAlignment() const { return horizontal_; }
  VerticalAlignment verticalAlignment() const { return vertical_; }
  void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
  bool wordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wrap);
  bool richText() const { return richText_; }
  void SetRichText(bool rich);
  const std::vector<SpritePtr>& sprites() const { return sprites_; }
  void SetSprites(std::vector<SpritePtr> sprites);

  // Lays the text out now if anything changed (the accessors below do it themselves).
  void ForceMeshUpdate();
  const std::vector<CharacterInfo>& characters();
  int characterCount() { return static_cast<int>(characters().size()); }
  std::span<CharacterQuad> quads();
  const std::vector<LineInfo>& lines();
  // Width of the widest line and height of all lines, in local units.
  glm::vec2 textSize();
  // The centre of character `index` (the middle of its top-left and bottom-right corners) in
  // world space; the label's own position when there is no such character.
  glm::vec3 CharacterCenterWorld(int index);

  void Draw(DrawContext& context) override;

 private:
  struct Measure {
    float advance = 0.0f, kerning = 0.0f;
    float ascent = 0.0f, descent = 0.0f, lineSkip = 0.0f;
    glm::vec2 boxMin{0.0f}, boxMax{0.0f};
  };

  void EnsureLayout();
  void Layout(const Rect& rect);
  void Recolor();
  glm::vec4 ElementColor(const RichElement& e) const;

  std::string text_;
  float fontSize_ = 36.0f;
  FontPtr font_;
  HorizontalAlignment horizontal_ = HorizontalAlignment::Left;
  VerticalAlignment vertical_ = VerticalAlignment::Top;
  bool wordWrap_ = true;
  bool richText_ = true;
  std::vector<SpritePtr> sprites_;

  bool dirty_ = true;
  Rect laidOutRect_;
  glm::vec4 laidOutColor_{1.0f};
  std::vector<RichElement> elements_;
  std::vector<Measure> measures_;
  std::vector<CharacterInfo> characters_;
  std::vector<CharacterQuad> quads_;
  std::vector<LineInfo> lines_;
  glm::vec2 textSize_{0.0f};
  std::vector<RectF> glyphRects_;  // drawing scratch
};

// The pixel size glyphs are rasterised at for a wanted on-screen size: steps of 2^(1/4), never
// below the wanted size (glyphs are only ever scaled down), at most 256.
int RasterFontSize(float wantedPixels);

}  // namespace engine::ui
