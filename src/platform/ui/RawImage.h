#pragma once
// A texture drawn over the element's rectangle through a UV rectangle (fractions of the texture,
// origin bottom-left). A UV rectangle beyond 0..1 repeats the texture.
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

class RawImage : public Graphic {
 public:
  TexturePtr texture;
  Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  // Sizes the rectangle to the texture's pixels covered by the UV rectangle.
  void SetNativeSize();
  void Draw(DrawContext& context) override;

  static constexpr int MAX_REPEATS = 32;  // per axis; beyond it the texture is stretched
};

}  // namespace engine::ui
