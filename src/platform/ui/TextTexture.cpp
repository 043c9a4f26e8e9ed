/*
 * Renders a UTF-8 string through SDL_ttf at the given pixel size and hands the pixels to the
 * texture cache under a name, giving up with nullptr at the first step that fails.
 */
#include "platform/ui/TextTexture.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/ui/Font.h"

namespace engine::ui {

namespace {
// Clamped first, because converting a float outside Uint8's range is undefined. The fraction is
// dropped: 0.5 becomes 127.
Uint8 Channel(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f); }
}  // namespace

TexturePtr TextTexture(TextureCache& textures, const std::string& text, int pixelSize, glm::vec4 color,
                       const std::string& name) {
  if (text.empty()) return nullptr;
  const FontPtr& font = Font::Default();
  TTF_Font* face = font ? font->Face(pixelSize) : nullptr;
  if (!face) return nullptr;
  const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(face, text.c_str(), c);
  if (!surface) return nullptr;
  TexturePtr texture = textures.FromSurface(surface, name);
  // SDL_ttf leaves the surface to its caller, so it is freed here whether or not a texture came
  // out.
  SDL_FreeSurface(surface);
  return texture;
}

}  // namespace engine::ui
