#pragma once
// Buffers reused from frame to frame by the render system (no allocation in steady drawing).
// Not for use outside platform/render.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/DrawContext.h"
#include "platform/render/PixelRuns.h"
#include "platform/render/Texture.h"

namespace engine {

class Camera;
class Renderer;

struct SortItem {
  Renderer* renderer;
  int layer;
  int order;
  float depth;  // larger is farther, drawn first
  std::uint64_t serial;
  std::uint64_t maskSet;  // masks acting on it (bit per mask, by index)
};

struct DrawScratch {
  std::vector<DrawVertex> verts;
  std::vector<int> indices;
  std::vector<DrawVertex> tris;
  std::vector<DrawVertex> wrapped;
  std::vector<DrawVertex> spare;
  std::vector<float> xy;
  std::vector<float> uv;
  std::vector<std::uint8_t> rgba;
  std::vector<SortItem> items;
  std::vector<Camera*> cameraOrder;
  // Layers of the masking passes, the size of the current target.
  TexturePtr coverage, inverse, content, keep;
  TexturePtr particle;  // the default particle picture
  PixelRunsCache runs;  // of the large layers drawn faded (software renderer)
};

}  // namespace engine
