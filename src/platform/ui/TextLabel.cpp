/*
 * Turns marked-up text into measured elements, lines and one quad per element, then draws the
 * quads from glyph atlases and sprite textures. Setters only mark the layout as dirty. The
 * accessors and Draw go through EnsureLayout, which runs the full Layout when the text settings or
 * the rectangle changed and only Recolor when just the colour did. elements_, measures_,
 * characters_ and quads_ share one index after a layout, so code that changes the length of one
 * must keep the others in step.
 */
#include "platform/ui/TextLabel.h"

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Texture.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

namespace {
constexpr int MIN_RASTER = 6;
constexpr int MAX_RASTER = 256;

bool IsSpace(const RichElement& e) { return e.kind == RichElement::Kind::Character && (e.character == U' ' || e.character == U'\t'); }
}  // namespace

int RasterFontSize(float wanted) {
  // Written as a negation so that NaN also ends here, before it reaches the logarithm and the
  // integer conversion.
  if (!(wanted > MIN_RASTER)) return MIN_RASTER;
  // A wanted size of 20 is 5.29 quarter-octaves above 8, which goes up to 6 and gives 22.6, so 23
  // pixels. The small slack keeps an exact step such as 16 from moving up to the next one through
  // rounding error.
  const float steps = std::ceil(std::log2(wanted / 8.0f) * 4.0f - 1e-3f);
  const int size = static_cast<int>(std::ceil(8.0f * std::exp2(steps / 4.0f) - 1e-3f));
  // The slack can let a size slip just under the wanted one: 16.002 yields step 16, and this lifts
  // it to 17.
  return std::clamp(std::max(size, static_cast<int>(std::ceil(wanted - 1e-3f))), MIN_RASTER, MAX_RASTER);
}

void TextLabel::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  dirty_ = true;
}

void TextLabel::SetFontSize(float size) {
  size = std::max(size, 0.0f);
  if (size == fontSize_) return;
  fontSize_ = size;
  dirty_ = true;
}

FontPtr TextLabel::font() const { return font_ ? font_ : Font::Default(); }

void TextLabel::SetFont(FontPtr font) {
  font_ = std::move(font);
  dirty_ = true;
}

void TextLabel::SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
  if (horizontal == horizontal_ && vertical == vertical_) return;
  horizontal_ = horizontal;
  vertical_ = vertical;
  dirty_ = true;
}

void TextLabel::SetWordWrap(bool wrap) {
  if (wrap == wordWrap_) return;
  wordWrap_ = wrap;
  dirty_ = true;
}

void TextLabel::SetRichText(bool rich) {
  if (rich == richText_) return;
  richText_ = rich;
  dirty_ = true;
}

void TextLabel::SetSprites(std::vector<SpritePtr> sprites) {
  sprites_ = std::move(sprites);
  dirty_ = true;
}

void TextLabel::ForceMeshUpdate() { EnsureLayout(); }

const std::vector<CharacterInfo>& TextLabel::characters() {
  EnsureLayout();
  return characters_;
}

// The span views quads_ itself, so edits reach Draw directly. A layout rebuilds the vector, so
// fetch the span again instead of keeping it. A change of the label's colour overwrites edited
// colours but leaves edited corners alone.
std::span<CharacterQuad> TextLabel::quads() {
  EnsureLayout();
  return quads_;
}

const std::vector<LineInfo>& TextLabel::lines() {
  EnsureLayout();
  return lines_;
}

glm::vec2 TextLabel::textSize() {
  EnsureLayout();
  return textSize_;
}

glm::vec3 TextLabel::CharacterCenterWorld(int index) {
  EnsureLayout();
  if (index < 0 || index >= static_cast<int>(characters_.size())) return transform().position();
  // Uses the laid-out corners, so moving a quad does not move this point.
  return transform().TransformPoint(glm::vec3(characters_[static_cast<std::size_t>(index)].Center(), 0.0f));
}

void TextLabel::EnsureLayout() {
  const RectTransform* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect{};
  // The rectangle is compared on each call, so a resize needs no call to the label. Layout applies
  // the current colour too, which is why Recolor is only the alternative.
  if (dirty_ || !(r == laidOutRect_)) Layout(r);
  else if (color != laidOutColor_) Recolor();
}

// Alphas multiply, so a tag at 0.5 in a label at 0.5 gives 0.25. A tag's red, green and blue
// replace the label's for glyphs and are ignored for sprites.
glm::vec4 TextLabel::ElementColor(const RichElement& e) const {
  const float tagAlpha = e.hasColor ? e.color.a : 1.0f;
  if (e.kind == RichElement::Kind::Sprite) return {1.0f, 1.0f, 1.0f, tagAlpha * color.a};
  if (e.hasColor) return {e.color.r, e.color.g, e.color.b, tagAlpha * color.a};
  return color;
}

void TextLabel::Recolor() {
  for (std::size_t i = 0; i < characters_.size(); ++i) {
    const glm::vec4 c = ElementColor(elements_[i]);
    characters_[i].color = c;
    for (glm::vec4& q : quads_[i].colors) q = c;
  }
  laidOutColor_ = color;
}

void TextLabel::Layout(const Rect& r) {
  // Recorded before the return for a missing font below, so a label laid out without one stays
  // empty until a setter or a new rectangle asks for another layout.
  dirty_ = false;
  laidOutRect_ = r;
  laidOutColor_ = color;
  characters_.clear();
  quads_.clear();
  lines_.clear();
  measures_.clear();
  textSize_ = glm::vec2(0.0f);
  const FontPtr f = font();
  ParseRichText(text_, fontSize_, richText_, elements_);
  if (!f) {
    // Keeps the parallel vectors equally long, here all empty.
    elements_.clear();
    return;
  }

  // Measure: faces are opened at whole pixel sizes and scaled to the exact size.
  const RichElement* previous = nullptr;
  for (const RichElement& e : elements_) {
    Measure m;
    // A size of 17.6 opens face 18 and scales its metrics by 0.978. The minimum of 1 keeps a size
    // of 0 from dividing by zero.
    const int face = std::max(1, static_cast<int>(std::lround(e.size)));
    const float k = e.size / static_cast<float>(face);
    m.ascent = f->Ascent(face) * k;
    m.descent = f->Descent(face) * k;
    m.lineSkip = f->LineSkip(face) * k;
    if (e.kind == RichElement::Kind::Character) {
      const GlyphMetrics g = f->Metrics(face, e.character);
      m.advance = g.advance * k;
      m.boxMin = glm::vec2(g.minX, g.minY) * k;
      m.boxMax = glm::vec2(g.maxX, g.maxY) * k;
      // Kerning belongs to a pair in one face, so it stays zero across a change of size and next
      // to sprites or breaks.
      if (previous && previous->kind == RichElement::Kind::Character && previous->size == e.size)
        m.kerning = f->Kerning(face, previous->character, e.character) * k;
    } else if (e.kind == RichElement::Kind::Sprite) {
      // An unknown sprite keeps a zero advance and an empty box. It takes no room and is never
      // marked visible, so Draw does not index sprites_ with it.
      const bool known = e.spriteIndex >= 0 && e.spriteIndex < static_cast<int>(sprites_.size()) &&
                         sprites_[static_cast<std::size_t>(e.spriteIndex)] &&
                         sprites_[static_cast<std::size_t>(e.spriteIndex)]->valid();
      if (known) {
        const RectF sr = sprites_[static_cast<std::size_t>(e.spriteIndex)]->rect();
        // A sprite fills the height from descent to ascent and keeps its proportions: with ascent
        // 30 and descent -10, a 32 x 16 sprite is 40 high and advances by 80.
        const float h = m.ascent - m.descent;
        m.advance = h * sr.w / sr.h;
        m.boxMin = {0.0f, m.descent};
        m.boxMax = {m.advance, m.ascent};
      }
    }
    measures_.push_back(m);
    previous = &e;
  }

  // Break into lines: at line breaks, and (with word wrap) at the last space before the element
  // that would cross the right edge, or before that element when the line has no space.
  const std::size_t n = elements_.size();
  // Without width, wrapping would put each visible element on a line of its own, so it is turned
  // off.
  const bool wrap = wordWrap_ && r.width > 0.0f;
  std::size_t lineStart = 0;
  float pen = 0.0f;
  std::ptrdiff_t lastSpace = -1;
  // Closes the line that covers lineStart up to but not including `end`, and starts the next one
  // at `end` with an empty pen.
  auto endLine = [&](std::size_t end) {
    LineInfo line;
    line.firstCharacter = static_cast<int>(lineStart);
    line.characterCount = static_cast<int>(end - lineStart);
    lines_.push_back(line);
    lineStart = end;
    pen = 0.0f;
    lastSpace = -1;
  };
  for (std::size_t i = 0; i < n; ++i) {
    const RichElement& e = elements_[i];
    if (e.kind == RichElement::Kind::LineBreak) {
      // The break counts as the last character of the line it ends: "ab\ncd" makes lines of 3 and
      // 2 characters.
      endLine(i + 1);
      continue;
    }
    const Measure& m = measures_[i];
    const float step = (i == lineStart ? 0.0f : m.kerning) + m.advance;
    // Spaces never start a new line, they hang over the edge instead. Requiring i > lineStart
    // leaves at least one element on each line, even one wider than the rectangle.
    if (wrap && !IsSpace(e) && i > lineStart && pen + step > r.width + 1e-3f) {
      if (lastSpace >= static_cast<std::ptrdiff_t>(lineStart)) {
        // The space stays on the upper line and the begun word moves down, so its earlier elements
        // are added to the new pen. With width 100, letters of 20 and a space of 10, "aaa bbb"
        // reaches 110 at the second b. The line ends after the space, and the pen restarts at 20
        // for the first b.
        const std::size_t restart = static_cast<std::size_t>(lastSpace) + 1;
        endLine(restart);
        for (std::size_t j = restart; j < i; ++j) pen += (j == restart ? 0.0f : measures_[j].kerning) + measures_[j].advance;
      } else {
        endLine(i);
      }
    }
    // Worked out again instead of reusing `step`: a break just above may have made this the first
    // element of its line, which drops its kerning.
    pen += (i == lineStart ? 0.0f : m.kerning) + m.advance;
    if (IsSpace(e)) lastSpace = static_cast<std::ptrdiff_t>(i);
  }
  if (lineStart < n || lines_.empty()) {
    if (n > 0 && (lineStart < n || elements_.back().kind == RichElement::Kind::LineBreak)) endLine(n);
  }

  // Line metrics and widths.
  float total = 0.0f;
  for (LineInfo& line : lines_) {
    const std::size_t first = static_cast<std::size_t>(line.firstCharacter);
    const std::size_t end = first + static_cast<std::size_t>(line.characterCount);
    float x = 0.0f;
    for (std::size_t i = first; i < end; ++i) {
      const Measure& m = measures_[i];
      // With mixed sizes the tallest element decides, so the whole line shares one baseline and
      // nothing reaches into the line above.
      line.ascender = std::max(line.ascender, m.ascent);
      line.descender = std::min(line.descender, m.descent);
      line.height = std::max(line.height, m.lineSkip);
      if (elements_[i].kind == RichElement::Kind::LineBreak) continue;
      x += (i == first ? 0.0f : m.kerning) + m.advance;
      // Only elements that are not spaces move the width on. Inner spaces therefore count and
      // trailing ones do not, which keeps centred and right-aligned lines from shifting.
      if (!IsSpace(elements_[i])) line.width = x;
    }
    if (line.characterCount == 0) {  // an empty last line after a break: the break's size
      const Measure& m = measures_[first > 0 ? first - 1 : 0];
      line.ascender = m.ascent;
      line.descender = m.descent;
      line.height = m.lineSkip;
    }
    total += line.height;
    textSize_.x = std::max(textSize_.x, line.width);
  }
  textSize_.y = total;

  // y points up, and `top` is the upper edge of the text block. In a rectangle from -50 to 50 with
  // 40 units of text it starts at 50 for Top, 20 for Middle and -10 for Bottom.
  float top = r.y + r.height;
  if (vertical_ == VerticalAlignment::Middle) top = r.y + r.height * 0.5f + total * 0.5f;
  else if (vertical_ == VerticalAlignment::Bottom) top = r.y + total;

  characters_.resize(n);
  quads_.resize(n);
  for (std::size_t li = 0; li < lines_.size(); ++li) {
    LineInfo& line = lines_[li];
    line.baseLine = top - line.ascender;
    float x = r.x;
    // Goes left of the rectangle when the line is wider than it, so the overhang is equal on both
    // sides.
    if (horizontal_ == HorizontalAlignment::Center) x = r.x + (r.width - line.width) * 0.5f;
    else if (horizontal_ == HorizontalAlignment::Right) x = r.x + r.width - line.width;
    const std::size_t first = static_cast<std::size_t>(line.firstCharacter);
    const std::size_t end = first + static_cast<std::size_t>(line.characterCount);
    for (std::size_t i = first; i < end; ++i) {
      const RichElement& e = elements_[i];
      const Measure& m = measures_[i];
      if (i != first && e.kind != RichElement::Kind::LineBreak) x += m.kerning;
      CharacterInfo& c = characters_[i];
      c = CharacterInfo{};
      c.character = e.kind == RichElement::Kind::Sprite ? 0 : e.character;
      c.isSprite = e.kind == RichElement::Kind::Sprite;
      c.spriteIndex = e.spriteIndex;
      c.index = e.sourceIndex;
      c.lineNumber = static_cast<int>(li);
      c.pointSize = e.size;
      c.origin = x;
      c.baseLine = line.baseLine;
      const glm::vec2 lo{x + m.boxMin.x, line.baseLine + m.boxMin.y};
      const glm::vec2 hi{x + m.boxMax.x, line.baseLine + m.boxMax.y};
      c.bottomLeft = lo;
      c.topLeft = {lo.x, hi.y};
      c.topRight = hi;
      c.bottomRight = {hi.x, lo.y};
      // The box test also excludes unknown sprites and glyphs without pixels. Draw relies on this
      // flag before it looks anything up.
      c.isVisible = e.kind != RichElement::Kind::LineBreak && !IsSpace(e) && hi.x > lo.x && hi.y > lo.y;
      c.color = ElementColor(e);
      if (e.kind != RichElement::Kind::LineBreak) x += m.advance;
      c.xAdvance = x;
      CharacterQuad& q = quads_[i];
      q.corners[0] = c.bottomLeft;
      q.corners[1] = c.topLeft;
      q.corners[2] = c.topRight;
      q.corners[3] = c.bottomRight;
      for (glm::vec4& qc : q.colors) qc = c.color;
    }
    top -= line.height;
  }
}

void TextLabel::Draw(DrawContext& ctx) {
  EnsureLayout();
  const FontPtr f = font();
  if (!f || characters_.empty()) return;
  const glm::mat4 m = transform().localToWorldMatrix();
  // Screen pixels per local unit, taken from the length of the transformed x axis: a label scaled
  // by 2 under a pixel scale of 1.5 gives 3.
  const float unitToPixels = glm::length(glm::vec2(m[0])) * ctx.pixelScale();
  const glm::vec4 tint = transitionTint();
  ctx.Begin(m);
  TextureCache& cache = ctx.textures();

  const std::size_t n = characters_.size();
  std::size_t i = 0;
  while (i < n) {
    const CharacterInfo& c = characters_[i];
    if (!c.isVisible) {
      ++i;
      continue;
    }
    if (c.isSprite) {
      const SpritePtr& sprite = sprites_[static_cast<std::size_t>(c.spriteIndex)];
      RectF src;
      // Screen pixels per sprite pixel: a 32-wide sprite laid out 40 units wide at 2 pixels per
      // unit asks for 2.5.
      const float wanted = (c.topRight.x - c.topLeft.x) * unitToPixels / sprite->rect().w;
      TexturePtr texture = sprite->TextureFor(cache, wanted, &src);
      if (texture) {
        const CharacterQuad& q = quads_[i];
        static const glm::vec2 fractions[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        glm::vec2 uv[4];
        glm::vec4 colors[4];
        for (int k = 0; k < 4; ++k) {
          uv[k] = SpriteUv(fractions[k], src, texture->size());
          colors[k] = q.colors[k] * tint;
        }
        ctx.AddQuad(q.corners, uv, colors);
        // Flushed one by one because the sprite has a texture of its own, and in text order so
        // that overlapping quads stack as the characters do.
        ctx.Flush(texture.get());
      }
      ++i;
      continue;
    }
    // A run of visible glyphs drawn from one atlas.
    GlyphAtlas& atlas = f->Atlas(RasterFontSize(c.pointSize * unitToPixels));
    // Spaces and breaks join the run, so they do not split a batch. Differing font sizes can share
    // one too: 20 and 22 at one pixel per unit both rasterise at 23. A visible sprite or another
    // atlas ends it.
    std::size_t end = i;
    while (end < n && (!characters_[end].isVisible ||
                       (!characters_[end].isSprite &&
                        &f->Atlas(RasterFontSize(characters_[end].pointSize * unitToPixels)) == &atlas)))
      ++end;
    // A rectangle still empty after the lookups marks a glyph that was not found, and the drawing
    // loop skips it.
    glyphRects_.assign(end - i, RectF{});
    // A new generation makes rectangles found earlier in the pass stale, so the whole run is
    // looked up again. There are at most two passes, and the result of the second is used as it
    // is.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const int generation = atlas.generation();
      for (std::size_t k = i; k < end; ++k)
        if (characters_[k].isVisible) atlas.Find(characters_[k].character, glyphRects_[k - i]);
      if (atlas.generation() == generation) break;  // the atlas started afresh midway: look again
    }
    // Asked for after the lookups, since they can change the atlas.
    const Texture* texture = atlas.TextureFor(cache);
    if (texture) {
      const glm::vec2 size{atlas.size()};
      for (std::size_t k = i; k < end; ++k) {
        const RectF& g = glyphRects_[k - i];
        if (!characters_[k].isVisible || g.w <= 0.0f) continue;
        const CharacterQuad& q = quads_[k];
        // Atlas rows count downwards while the label's y points up, so the bottom corners take g.y
        // + g.h. A glyph at y 32 and 20 high in a 256-pixel atlas has v = 0.203 at the bottom and
        // 0.125 at the top.
        const glm::vec2 uv[4] = {{g.x / size.x, (g.y + g.h) / size.y},
                                 {g.x / size.x, g.y / size.y},
                                 {(g.x + g.w) / size.x, g.y / size.y},
                                 {(g.x + g.w) / size.x, (g.y + g.h) / size.y}};
        const glm::vec4 colors[4] = {q.colors[0] * tint, q.colors[1] * tint, q.colors[2] * tint, q.colors[3] * tint};
        ctx.AddQuad(q.corners, uv, colors);
      }
      ctx.Flush(texture);
    }
    i = end;
  }
}

}  // namespace engine::ui
