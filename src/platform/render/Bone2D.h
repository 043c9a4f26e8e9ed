#pragma once
// A 2D bone of the sprite-mesh facility: it points along its local x axis, with a length and a
// link to its child bone.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {

class Bone2D : public Component {
 public:
  glm::vec4 color{1.0f};

  float length() const { return length_; }
  void SetLength(float value) { length_ = value < 0.0f ? 0.0f : value; }
  Bone2D* child() const { return child_.Get(); }
  void SetChild(Bone2D* bone) { child_ = Handle<Bone2D>(bone); }
  // The bone on the nearest parent object, if any.
  Bone2D* parentBone() const;

  // The child's local x offset (not below 0) when there is a child, else the bone's own length.
  float localLength() const;
  // Origin plus the world x axis times localLength (world space).
  glm::vec3 endPosition() const;

 private:
  float length_ = 1.0f;
  Handle<Bone2D> child_;
};

}  // namespace engine
