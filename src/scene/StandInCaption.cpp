// Minimal stand-in until the screens are built.
#include "scene/StandInCaption.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextTexture.h"

namespace quimbly {

void StandInCaption::OnEnable() {
  engine::RenderSystem* render = engine::RenderSystem::Of(scene());
  // An overlayId of zero means no overlay is registered, so a repeated enable does not add a
  // second one.
  if (!render || overlayId) return;
  overlayId = render->AddOverlay(10, [this](engine::Painter& painter) { Draw(painter); }, this);
}

void StandInCaption::OnDisable() {
  // The overlay's callback holds this object's pointer, so it must not stay registered once the
  // caption is off.
  if (engine::RenderSystem* render = engine::RenderSystem::Of(scene()); render && overlayId)
    render->RemoveOverlay(overlayId);
  overlayId = 0;
}

void StandInCaption::Draw(engine::Painter& painter) {
  engine::RenderSystem* render = engine::RenderSystem::Of(scene());
  if (!render) return;
  const glm::ivec2 size = painter.OutputSize();
  const std::string wanted = textSource ? textSource() : text;
  // A screen 1080 high with lineHeight 0.05 gives 54 pixels; tiny windows stop at 8.
  const int height = std::max(8, static_cast<int>(static_cast<float>(size.y) * lineHeight));
  if (wanted.empty()) return;
  // The text is rendered again only when its words or pixel height change; other frames reuse the
  // texture.
  if (!texture || wanted != renderedText || height != renderedHeight) {
    renderedText = wanted;
    renderedHeight = height;
    texture = engine::ui::TextTexture(render->textures(), wanted, height, color, "caption");
  }
  if (!texture) return;
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // Centred across the screen: a texture 400 wide on a 1920 screen starts at x = 760.
  painter.DrawTexture(*texture, nullptr,
                      engine::RectF{(static_cast<float>(size.x) - w) * 0.5f, static_cast<float>(size.y) * centreY - h * 0.5f, w, h});
}

}  // namespace quimbly
