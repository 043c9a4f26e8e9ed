/*
 * Collects one element's triangles and hands them to the painter in the painter's own pixels.
 * Begin sets the matrix and empties the buffers, the Add calls append vertices and indices, and
 * Flush draws them in one call. Alpha, visual scale and visual offset are applied as each vertex
 * is added, so they must be set before that.
 */
#include "platform/ui/DrawContext.h"

#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"

namespace engine::ui {

DrawContext::DrawContext(Painter& painter, glm::vec2 screenSize) {
  vertices_.reserve(1024);
  indices_.reserve(1536);
  Reset(painter, screenSize);
}

void DrawContext::Reset(Painter& painter, glm::vec2 screenSize) {
  painter_ = &painter;
  const glm::vec2 out{painter.OutputSize()};
  // Output pixels per screen pixel: a screen 1080 wide on an output 540 wide gives 0.5. A size of
  // zero falls back to 1 instead of dividing by it.
  scale_ = {screenSize.x > 0.0f ? out.x / screenSize.x : 1.0f, screenSize.y > 0.0f ? out.y / screenSize.y : 1.0f};
  screenHeight_ = screenSize.y;
  alpha = 1.0f;
  visualScale = 1.0f;
  visualOffset = glm::vec2(0.0f);
  vertices_.clear();
  indices_.clear();
}

TextureCache& DrawContext::textures() const { return painter_->device().textures(); }

glm::vec2 DrawContext::ToPainter(glm::vec3 world) const {
  const glm::vec2 p = glm::vec2(world) * visualScale + visualOffset;
  // The flip comes before the output scale: on a screen 1920 high, y 1900 becomes 20 and is then
  // scaled.
  return {p.x * scale_.x, (screenHeight_ - p.y) * scale_.y};
}

void DrawContext::Begin(const glm::mat4& localToWorld) {
  matrix_ = localToWorld;
  vertices_.clear();
  indices_.clear();
}

int DrawContext::AddVertex(glm::vec2 local, glm::vec2 uv, glm::vec4 color) {
  return AddVertexWorld(glm::vec3(matrix_ * glm::vec4(local, 0.0f, 1.0f)), uv, color);
}

// Returns the vertex's index counted from the last Begin or Flush, which is what AddTriangle
// expects.
int DrawContext::AddVertexWorld(glm::vec3 world, glm::vec2 uv, glm::vec4 color) {
  color.a *= alpha;
  vertices_.push_back(PainterVertex{ToPainter(world), color, uv});
  return static_cast<int>(vertices_.size()) - 1;
}

void DrawContext::AddTriangle(int a, int b, int c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void DrawContext::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], glm::vec4 color) {
  const glm::vec4 colors[4] = {color, color, color, color};
  AddQuad(corners, uvs, colors);
}

void DrawContext::AddQuad(const glm::vec2 (&corners)[4], const glm::vec2 (&uvs)[4], const glm::vec4 (&colors)[4]) {
  // Sent top-left, top-right, bottom-right, bottom-left: SDL's software renderer draws two
  // triangles that make a rectangle as one copy, and for other orders takes a source rectangle
  // one texel short (SDL 2.26).
  const int a = AddVertex(corners[1], uvs[1], colors[1]);
  const int b = AddVertex(corners[2], uvs[2], colors[2]);
  const int c = AddVertex(corners[3], uvs[3], colors[3]);
  const int d = AddVertex(corners[0], uvs[0], colors[0]);
  AddTriangle(a, b, c);
  AddTriangle(a, c, d);
}

void DrawContext::Flush(const Texture* texture) {
  // Vertices that no triangle uses are dropped without a draw call.
  if (!indices_.empty()) painter_->DrawGeometry(texture, vertices_, indices_);
  vertices_.clear();
  indices_.clear();
}

}  // namespace engine::ui
