// Minimal stand-in until the screens are built.
#include "scene/StandInCaption.h"

#include <algorithm>
#include <map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"

namespace quimbly {

namespace {
// One font per pixel size, opened on first use and kept for the program's life.
TTF_Font* FontOfSize(int pixels) {
  static std::map<int, TTF_Font*> fonts;
  static bool failed = false;
  if (failed) return nullptr;
  if (auto it = fonts.find(pixels); it != fonts.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    engine::Log::Error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
    failed = true;
    return nullptr;
  }
  const auto path = engine::AssetsFolder::Path() / "fonts" / "DejaVuSans-Bold.ttf";
  TTF_Font* font = TTF_OpenFont(path.string().c_str(), pixels);
  if (!font) {
    engine::Log::Error("Cannot load the font \"" + path.string() + "\": " + TTF_GetError());
    failed = true;
    return nullptr;
  }
  fonts[pixels] = font;
  return font;
}
}  // namespace

void StandInCaption::OnEnable() {
  engine::RenderSystem* render = engine::RenderSystem::Of(scene());
  if (!render || overlayId) return;
  overlayId = render->AddOverlay(10, [this](engine::Painter& painter) { Draw(painter); }, this);
}

void StandInCaption::OnDisable() {
  if (engine::RenderSystem* render = engine::RenderSystem::Of(scene()); render && overlayId)
    render->RemoveOverlay(overlayId);
  overlayId = 0;
}

void StandInCaption::Draw(engine::Painter& painter) {
  engine::RenderSystem* render = engine::RenderSystem::Of(scene());
  if (!render) return;
  const glm::ivec2 size = painter.OutputSize();
  const std::string wanted = textSource ? textSource() : text;
  const int height = std::max(8, static_cast<int>(static_cast<float>(size.y) * lineHeight));
  if (wanted.empty()) return;
  if (!texture || wanted != renderedText || height != renderedHeight) {
    renderedText = wanted;
    renderedHeight = height;
    texture.reset();
    if (TTF_Font* font = FontOfSize(height)) {
      const SDL_Color c{static_cast<Uint8>(color.r * 255.0f), static_cast<Uint8>(color.g * 255.0f),
                        static_cast<Uint8>(color.b * 255.0f), static_cast<Uint8>(color.a * 255.0f)};
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, wanted.c_str(), c)) {
        texture = render->textures().FromSurface(surface, "caption");
        SDL_FreeSurface(surface);
      }
    }
  }
  if (!texture) return;
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  painter.DrawTexture(*texture, nullptr,
                      engine::RectF{(static_cast<float>(size.x) - w) * 0.5f, static_cast<float>(size.y) * centreY - h * 0.5f, w, h});
}

}  // namespace quimbly
