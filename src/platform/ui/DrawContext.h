#pragma once
// What a graphic draws with: the painter, the mapping from screen pixels (origin bottom-left,
// y up) to the painter's pixels (origin top-left, y down), the alpha of its canvas groups, and a
// vertex buffer that is reused from graphic to graphic.
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Painter.h"

namespace engine {
class Texture;
class TextureCache;
}  // namespace engine

namespace engine::ui {

class DrawContext {
 public:
  DrawContext(Painter& painter, glm::vec2 screenSize);
  // Aims the context at another painter or screen size (keeps the buffers).
  void Reset(Painter& painter, glm::vec2 screenSize);

  Painter& painter() const { return *painter_; }
  TextureCache& textures() const;
  // Painter pixels per screen pixel, times the visual scale of pressed controls.
  float pixelScale() const { return scale_.x * visualScale; }
  glm::vec2 ToPainter(glm::vec3 world) const;

  // Set by the UI system for each element.
  float alpha = 1.0f;           // product of the canvas groups
  float visualScale = 1.0f;     // pressed controls draw their subtree scaled about their pivot:
  glm::vec2 visualOffset{0.0f};  // screen' = screen * visualScale + visualOffset

  // Geometry in an element's local units, mapped through `localToWorld`.
  void Begin(const glm::mat4& localToWorld);
  int AddVertex(glm::vec2 local, glm::vec2 uv, glm::vec4 color);
  int AddVertexWorld(glm::vec3 world, glm::vec2 uv, glm::vec4 color);
  void AddTriangle(int a, int b, int c);
  // Corners bottom-left, top-left, top-right, bottom-right.
  void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color);
  void AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4 (&colors)[4]);
  // Draws what was added since Begin (with the texture, or plain colour) and empties the buffer.
  void Flush(const Texture* texture);

 private:
  Painter* painter_;
  glm::vec2 scale_;
  float screenHeight_;
  glm::mat4 matrix_{1.0f};
  std::vector<PainterVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine::ui
