// Minimal stand-in until the screens are built.
#include "scene/StandInCaption.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/core/Scene.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Font.h"

namespace quimbly {

namespace {
// The interface's shared font: it opens its sizes on demand and closes them with itself.
TTF_Font* FontOfSize(int pixels) {
  const engine::ui::FontPtr& font = engine::ui::Font::Default();
  return font ? font->Face(pixels) : nullptr;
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
