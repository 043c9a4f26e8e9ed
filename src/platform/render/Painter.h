#pragma once
// Immediate-mode drawing in output pixels, for overlays and UI: origin at the top-left corner of
// the game's content area (the letterboxed 9:16 part of the window), x right, y down.
// Colours are glm::vec4 (r, g, b, a) in 0..1. Angles are degrees, clockwise on screen.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct SDL_Renderer;

namespace engine {

class Texture;
class RenderDevice;

struct RectF {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};
struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
};

struct PainterVertex {
  glm::vec2 position{0.0f};  // output pixels
  glm::vec4 color{1.0f};
  glm::vec2 uv{0.0f};        // 0..1 over the whole texture (clamped, not wrapped)
};

enum class FlipMode : std::uint8_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };
enum class BlendMode : std::uint8_t { Alpha, Additive, Multiply, Opaque };

class Painter {
 public:
  explicit Painter(RenderDevice& device);
  ~Painter();  // restores the clip the painter found
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Size of the area drawn into, in pixels (the content area, or a render texture).
  glm::ivec2 OutputSize() const;

  // `src` in texture pixels (nullptr: the whole texture); `pivot` is the rotation centre as a
  // fraction of `dst` from its top-left corner.
  void DrawTexture(const Texture& texture, const RectF* src, const RectF& dst,
                   glm::vec4 color = glm::vec4(1.0f), float angleDegrees = 0.0f,
                   glm::vec2 pivot = glm::vec2(0.5f), FlipMode flip = FlipMode::None,
                   BlendMode blend = BlendMode::Alpha);
  // Triangles; `texture` may be null (vertex colours only). Indices are into `vertices`; an empty
  // index list draws the vertices as consecutive triangles.
  void DrawGeometry(const Texture* texture, std::span<const PainterVertex> vertices,
                    std::span<const int> indices, BlendMode blend = BlendMode::Alpha);
  void FillRect(const RectF& rect, glm::vec4 color, BlendMode blend = BlendMode::Alpha);

  // Clipping: each pushed rectangle is intersected with the current one.
  void PushClip(const RectI& rect);
  void PopClip();
  RectI CurrentClip() const;  // the whole output when nothing is pushed

  // Starts over on the current target: no clip, output size read again.
  void Restart();

  RenderDevice& device() const { return *device_; }
  SDL_Renderer* renderer() const;

 private:
  void ApplyClip();

  RenderDevice* device_;
  std::vector<RectI> clips_;
  glm::ivec2 outputSize_{0, 0};
  std::vector<float> xy_;  // reused vertex scratch for DrawGeometry
  std::vector<std::uint8_t> rgba_;
  std::vector<float> uvs_;
};

}  // namespace engine
