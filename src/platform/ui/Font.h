#pragma once
// A TrueType font (SDL2_ttf) held in memory, opened at whole pixel sizes on demand: metrics for
// laying text out, and glyph atlases for drawing it.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::ui {

class GlyphAtlas;

// A glyph's box relative to the pen on the baseline (y up) and how far it moves the pen.
struct GlyphMetrics {
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
};

class Font {
 public:
  static constexpr const char* DEFAULT_ASSET = "fonts/DejaVuSans-Bold.ttf";
  static constexpr int MAX_SIZE = 1024;

  // nullptr and `error` set when the file cannot be read or is no font.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, std::string* error = nullptr);
  // The interface's font from the assets folder; nullptr (logged once) when it is missing.
  static std::shared_ptr<Font> Default();

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  // Sizes are clamped to 1..MAX_SIZE pixels.
  TTF_Font* Face(int size);
  int Ascent(int size);
  int Descent(int size);  // negative: below the baseline
  int LineSkip(int size);
  GlyphMetrics Metrics(int size, char32_t ch);
  int Kerning(int size, char32_t left, char32_t right);
  // The atlas of glyphs rasterised at this pixel size.
  GlyphAtlas& Atlas(int size);

 private:
  Font() = default;

  std::string name_;
  std::vector<unsigned char> data_;
  std::map<int, TTF_Font*> faces_;
  std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine::ui
