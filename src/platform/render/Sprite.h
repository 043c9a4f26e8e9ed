#pragma once
// A picture for the world or the UI: an asset (SVG rasterised at the size it is drawn at, or a
// bitmap) or a fixed texture, a rectangle of it, a pivot and its pixels per world unit.
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Painter.h"
#include "platform/render/Texture.h"

namespace engine {

class Sprite;
using SpritePtr = std::shared_ptr<Sprite>;

class Sprite {
 public:
  // `rect` in the file's own pixels (w = 0: the whole file); `pivot` 0..1 from the bottom-left.
  static SpritePtr FromAsset(std::string assetPath, float pixelsPerUnit = 100.0f,
                             glm::vec2 pivot = glm::vec2(0.5f), RectF rect = {});
  // The whole asset, `worldHeight` units tall (width by the file's aspect).
  static SpritePtr FromAssetHeight(std::string assetPath, float worldHeight,
                                   glm::vec2 pivot = glm::vec2(0.5f));
  static SpritePtr FromTexture(TexturePtr texture, float pixelsPerUnit = 100.0f,
                               glm::vec2 pivot = glm::vec2(0.5f), RectF rect = {});

  const std::string& assetPath() const { return assetPath_; }
  const std::string& name() const { return name_; }
  // The rectangle in source pixels (the file's own size for SVG).
  RectF rect() const { return rect_; }
  glm::vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in world units; (0, 0) when the file is missing or broken.
  glm::vec2 worldSize() const;
  bool valid() const { return rect_.w > 0.0f && rect_.h > 0.0f; }
  // The rectangle is the whole file (not a part of an atlas).
  bool wholePicture() const;

  // The texture to draw with when one source pixel covers `pixelScale` output pixels, and the
  // rectangle to use from it. SVGs are rasterised near that size (in steps, so a slow zoom does
  // not rasterise every frame); bitmaps and fixed textures ignore it.
  // `exactSize`, when set: the whole picture at that very pixel size, not a step (a large layer
  // drawn 1:1 as a copy; see CopyCellSize). Beyond the raster limit it falls back to the step.
  TexturePtr TextureFor(TextureCache& cache, float pixelScale, RectF* src, glm::ivec2 exactSize = {0, 0}) const;
  // The same as a white picture whose alpha is cut at `alphaCutoff` (sprite masks). nullptr for
  // sprites made from a fixed texture.
  TexturePtr CoverageFor(TextureCache& cache, float pixelScale, float alphaCutoff, RectF* src) const;
  // True, with the colour, for a whole picture file that is one flat colour (drawn as a filled
  // rectangle instead of rasterised at its drawn size).
  bool FlatColor(TextureCache& cache, glm::vec4* color) const;

 private:
  Sprite() = default;
  TexturePtr Fetch(TextureCache& cache, float pixelScale, float cutoff, RectF* src, glm::ivec2 exactSize = {0, 0}) const;

  std::string assetPath_;
  std::string name_;
  TexturePtr texture_;
  glm::ivec2 sourceSize_{0, 0};
  RectF rect_;
  glm::vec2 pivot_{0.5f};
  float pixelsPerUnit_ = 100.0f;
  mutable const TextureCache* flatChecked_ = nullptr;
  mutable bool flat_ = false;
  mutable glm::vec4 flatColor_{1.0f};
};

// The raster scale an SVG is drawn at for a wanted scale: the next step of 2^(1/4) at or above
// it, and never beyond `maxSide` pixels on the longer side of `sourceSize`.
float RasterScaleStep(float wanted, glm::ivec2 sourceSize, int maxSide = 4096);

}  // namespace engine
