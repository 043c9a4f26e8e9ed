#pragma once
// An animation clip: float curves and reference (sprite) curves on properties of the animated
// object or of a child by path ("a/b"), and events that call named handlers of the object.
//
// Clip JSON (inline in a controller's "clips", or a file of its own):
//   { "length": 1.0,                  // seconds; default: the last key or event time
//     "loop": true,                   // default false
//     "curves": [
//       { "path": "lid", "property": "localPosition.y", "interpolation": "linear",
//         "keys": [[0, 0], [0.5, 1.2], [1, 0]] },          // [time, value]
//       { "path": "", "property": "localScale.x", "interpolation": "hermite",
//         "keys": [[0, 1, 0, 0], [1, 2, 0, 0]] },          // [time, value, inSlope, outSlope]
//       { "path": "glow", "property": "active", "keys": [[0, 1], [0.5, 0]] },
//       { "path": "", "property": "SpriteRenderer.sprite", "keys": [[0, "art/a.svg"], [0.5,
//       "art/b.svg"]] } ],
//     "events": [ { "time": 0.5, "function": "OpenSound", "float": 0, "int": 0, "string": "" } ] }
// "interpolation" is "linear" (default; "constant" for "active"), "constant" (or "step") or
// "hermite" (slopes optional: smooth when left out). Keys with text values make a reference curve,
// always stepped. Built-in properties: localPosition.x|y|z, localEulerAngles.x|y|z (degrees),
// localScale.x|y|z, active (own active flag, on at 0.5 and above); others come from
// AnimationBindings.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Result.h"
#include "platform/core/Component.h"

namespace engine {

struct FloatCurveBinding {
  std::string path;  // "" is the animated object itself
  std::string property;
  AnimationCurve curve;
};

struct ReferenceKey {
  float time = 0.0f;
  std::string value;
};

struct ReferenceCurveBinding {
  std::string path;
  std::string property;
  std::vector<ReferenceKey> keys;  // ascending time
  // The key in force at `time` (the first before the curve starts).
  const ReferenceKey& Evaluate(float time) const;
};

struct AnimationEvent {
  float time = 0.0f;
  std::string function;  // sent to the object's components with GameObject::SendMessage
  MessageArg arg;
};

class AnimationClip;

using ClipLoadResult = Result<std::shared_ptr<const AnimationClip>>;

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::vector<FloatCurveBinding> curves;
  std::vector<ReferenceCurveBinding> referenceCurves;
  std::vector<AnimationEvent> events;  // ascending time

  // A clip file; a relative path is taken under the assets folder.
  static ClipLoadResult Load(const std::string& path);
  static ClipLoadResult Parse(std::string_view json, const std::string& fileName);
};

}  // namespace engine
