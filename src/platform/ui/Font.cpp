/*
 * Reads a font file into memory and opens it with SDL_ttf at the pixel sizes asked for, caching
 * one face per size. The metric calls go through Face, which closes the whole cache when it is
 * full. The faces read straight from the stored bytes, so these must outlive them. Where a size
 * cannot be opened, the metrics come back as zeros.
 */
#include "platform/ui/Font.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/ui/GlyphAtlas.h"

namespace engine::ui {

namespace {
constexpr std::size_t MAX_OPEN_FACES = 48;  // sizes come from layouts and zoom steps; keep it bounded

bool EnsureTtf(std::string* error) {
  if (TTF_WasInit()) return true;
  if (TTF_Init() == 0) return true;
  if (error) *error = std::string("SDL_ttf cannot start: ") + TTF_GetError();
  return false;
}
}  // namespace

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, std::string* error) {
  if (!EnsureTtf(error)) return nullptr;
  std::string readError;
  auto bytes = ReadFileBytes(file, &readError);
  if (!bytes) {
    if (error) *error = std::string("Cannot read font \"").append(file.string()).append("\": ").append(readError);
    return nullptr;
  }
  std::shared_ptr<Font> font(new Font());
  font->name_ = file.filename().string();
  font->data_ = std::move(*bytes);
  // Opening one size now shows whether the bytes are a font at all; the face stays cached.
  if (!font->Face(16)) {
    if (error) *error = std::string("\"").append(file.string()).append("\" is not a font: ").append(TTF_GetError());
    return nullptr;
  }
  return font;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> font;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failed load is neither repeated nor logged again.
    tried = true;
    std::string error;
    font = Load(AssetsFolder::Path() / DEFAULT_ASSET, &error);
    if (!font) Log::Error(error);
  }
  return font;
}

Font::~Font() {
  atlases_.clear();
  // The bytes in data_ are still there at this point, because members are destroyed after this
  // body.
  for (auto& [size, face] : faces_) TTF_CloseFont(face);
}

// The result stays valid only until a call for an uncached size finds the cache full and closes
// every face. Fetch it again rather than keep it.
TTF_Font* Font::Face(int size) {
  size = std::clamp(size, 1, MAX_SIZE);
  if (auto it = faces_.find(size); it != faces_.end()) return it->second;
  if (faces_.size() >= MAX_OPEN_FACES) {
    for (auto& [s, face] : faces_) TTF_CloseFont(face);
    faces_.clear();
  }
  // The stream points into data_ without copying it; the 1 below makes SDL_ttf close the stream
  // itself.
  SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
  TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
  if (face) faces_[size] = face;
  return face;
}

int Font::Ascent(int size) {
  TTF_Font* f = Face(size);
  return f ? TTF_FontAscent(f) : 0;
}

int Font::Descent(int size) {
  TTF_Font* f = Face(size);
  return f ? TTF_FontDescent(f) : 0;
}

int Font::LineSkip(int size) {
  TTF_Font* f = Face(size);
  return f ? TTF_FontLineSkip(f) : 0;
}

GlyphMetrics Font::Metrics(int size, char32_t ch) {
  GlyphMetrics m;
  TTF_Font* f = Face(size);
  // On failure a fresh zero struct is returned, not one that may be partly filled.
  if (!f || TTF_GlyphMetrics32(f, static_cast<Uint32>(ch), &m.minX, &m.maxX, &m.minY, &m.maxY, &m.advance) != 0)
    return GlyphMetrics{};
  return m;
}

int Font::Kerning(int size, char32_t left, char32_t right) {
  TTF_Font* f = Face(size);
  if (!f) return 0;
  return TTF_GetFontKerningSizeGlyphs32(f, static_cast<Uint32>(left), static_cast<Uint32>(right));
}

GlyphAtlas& Font::Atlas(int size) {
  // Clamped as in Face, so sizes 1024 and 2000 share one atlas.
  size = std::clamp(size, 1, MAX_SIZE);
  auto& slot = atlases_[size];
  if (!slot) slot = std::make_unique<GlyphAtlas>(*this, size);
  return *slot;
}

}  // namespace engine::ui
