#pragma once
// A sprite (or a plain colour when there is none) drawn over the element's rectangle, whole or
// filled: horizontally, vertically or radially up to `fillAmount`, from `fillOrigin`.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace engine::ui {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
// Fill origins, by method (the int `fillOrigin` takes these values).
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

// Geometry of an image in its local units: triangles over `positions`, with `uvs` as fractions
// of the sprite's rectangle (0, 0 bottom-left).
struct ImageGeometry {
  std::vector<glm::vec2> positions;
  std::vector<glm::vec2> uvs;
  std::vector<int> indices;
  void Clear() {
    positions.clear();
    uvs.clear();
    indices.clear();
  }
  float Area() const;
};

class Image : public Graphic {
 public:
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  const SpritePtr& sprite() const { return sprite_; }
  void SetSprite(SpritePtr sprite);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

  // Sizes the rectangle to the sprite's own pixels (100 pixels per unit = one canvas unit).
  void SetNativeSize();

  // The rectangle drawn in, after keeping the sprite's aspect when asked.
  Rect DrawRect() const;
  void BuildGeometry(ImageGeometry& out) const;
  void Draw(DrawContext& context) override;

 private:
  SpritePtr sprite_;
  float fillAmount_ = 1.0f;
  ImageGeometry geometry_;
  // The raster last used, reused while the on-screen scale stays within one step.
  TexturePtr texture_;
  RectF textureSource_;
  float textureStep_ = 0.0f;
};

// Shared by images and raw images: maps fractions of `uvRect` (in texture pixels, top-left
// origin) to texture coordinates.
glm::vec2 SpriteUv(glm::vec2 fraction, const RectF& source, glm::ivec2 textureSize);

}  // namespace engine::ui
