#pragma once
// What a renderer gets while a camera draws: the world-to-pixel mapping of that camera and a
// submission path that applies the material (texture scale and offset that wrap, colour, shader).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Painter.h"

namespace engine {

class Camera;
class Material;
class RenderDevice;
class Texture;
class TextureCache;

struct DrawVertex {
  glm::vec2 position{0.0f};  // target pixels, y down
  glm::vec2 uv{0.0f};        // mesh UVs ((0, 0) bottom-left of the texture)
  glm::vec4 color{1.0f};
};

// A shader is code that may change or clip a material's triangles in target pixels before the
// texture wraps. It reads the material's named floats.
struct ShaderInput {
  const Material& material;
  glm::vec2 targetSize;
  std::vector<DrawVertex>& triangles;  // three per triangle; rewrite in place
  std::vector<DrawVertex>& spare;      // scratch for the shader to use
};
using ShaderFunction = std::function<void(ShaderInput&)>;
// "Default" does nothing; "Sprites/HeightCut" keeps what lies below the normalised screen height
// "_Height" (0 bottom, 1 top) and fades out over "_Width" above it.
void RegisterShader(const std::string& name, ShaderFunction shader);
const ShaderFunction* FindShader(const std::string& name);

// Clips a convex polygon to one side of a line on a vertex attribute; returns the new count.
// `axis`: 0 position x, 1 position y, 2 uv x, 3 uv y. Keeps attribute <= value when `keepBelow`.
int ClipPolygon(const DrawVertex* in, int count, DrawVertex* out, int axis, float value, bool keepBelow);
// Splits triangles (three vertices each) at whole UV lines and moves each piece's UVs into
// [0, 1], so that a clamping rasteriser shows a repeating texture. Appends to `out`.
void WrapTriangles(const DrawVertex* tris, std::size_t count, std::vector<DrawVertex>& out);

// The pixel size a large picture is rasterised at to be copied 1:1: a quad `extent` target
// pixels wide and high showing `uvSpan` of the texture. The sprite asking for its raster and the
// copy both use it, so the picture is rasterised once.
glm::ivec2 CopyCellSize(glm::vec2 extent, glm::vec2 uvSpan);

struct DrawScratch;

class DrawContext {
 public:
  DrawContext(RenderDevice& device, TextureCache& textures, DrawScratch& scratch)
      : device(device), textures(textures), scratch(scratch) {}

  RenderDevice& device;
  TextureCache& textures;
  DrawScratch& scratch;
  const Camera* camera = nullptr;
  glm::mat4 worldToPixel{1.0f};  // camera view to target pixels
  glm::vec2 targetSize{0.0f};
  float pixelsPerUnit = 1.0f;  // target pixels per world unit
  bool silhouette = false;      // draw black with the content's alpha (masking passes)
  // An SDL_BlendMode every draw takes instead of its own (masking passes on the GL); 0: none.
  std::uint32_t blendOverride = 0;
  // Draws made so far that blend other than by alpha (a masking layer that keeps coverage in its
  // alpha cannot hold them).
  int otherBlendDraws = 0;

  glm::vec2 WorldToPixel(glm::vec3 world) const {
    const glm::vec4 p = worldToPixel * glm::vec4(world, 1.0f);
    return {p.x, p.y};
  }

  // The vertices and indices the renderer is filling (cleared by Begin).
  std::vector<DrawVertex>& Begin();
  std::vector<int>& indices();
  // Draws what Begin's vectors hold. `material` may be null (texture x vertex colour, clamped).
  // UVs are multiplied by the material's texture scale and offset first.
  void Submit(const Texture* texture, const Material* material, BlendMode blend);

 private:
  // A screen-aligned rectangle drawn with copies or a fill instead of triangles; false when the
  // quad is anything else (it is then drawn the general way).
  bool TryCopyShortcut(const Texture* texture, const Material* material, const ShaderFunction* shader, bool wrapped,
                       BlendMode blend);
};

}  // namespace engine
