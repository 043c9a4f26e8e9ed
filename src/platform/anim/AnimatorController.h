#pragma once
// An animation state machine as data: parameters, layers of states playing clips, and the
// transitions between them. Loaded once per file and shared by every Animator that uses it.
//
// Controller JSON:
//   { "parameters": [ { "name": "Open", "type": "trigger" },
//                     { "name": "Fade", "type": "bool", "default": false },
//                     { "name": "Blend", "type": "float", "default": 0 },
//                     { "name": "Step", "type": "int", "default": 0 } ],
//     "clips": { "Idle": { ...clip, see AnimationClip.h... }, "Open": "anim/chest_open.json" },
//     "layers": [ {
//       "name": "Base", "weight": 1, "defaultState": "Idle",      // default: the first state
//       "states": [ {
//         "name": "Idle", "clip": "Idle",                          // no clip: a 1 s empty state
//         "speed": 1, "speedParameter": "Blend",                   // optional float multiplier
//         "writeDefaults": true,  // properties its clip leaves alone go back to their bound values
//         "transitions": [ {
//           "to": "Open", "conditions": [ { "parameter": "Open" } ],
//           "hasExitTime": false, "exitTime": 1,  // normalised; below 1 it is checked every loop
//           "duration": 0.25, "fixedDuration": true,  // seconds, or a fraction of this state
//           "offset": 0 } ] } ],                      // normalised start time in the target
//       "anyState": [ { "to": "Die", "conditions": [...], "canTransitionToSelf": false } ] } ] }
// Conditions: { "parameter": name, "mode": m, "value": x } with m "true"/"false" for bools
// (default "true"), none for triggers, "greater"/"less" for floats and ints, "equals"/
// "notEqual" for ints. A transition needs a condition or an exit time. Clip file paths are taken
// under the assets folder.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace engine {

class AnimationClip;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = -1;  // index into the controller's parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int destination = -1;  // state index in the same layer
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;
  bool fixedDuration = true;
  float offset = 0.0f;
  bool canTransitionToSelf = false;  // any-state transitions only
};

struct AnimatorState {
  std::string name;
  int clip = -1;  // index into the controller's clips; -1: empty state
  float speed = 1.0f;
  int speedParameter = -1;
  bool writeDefaults = true;
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> anyStateTransitions;

  int FindState(std::string_view stateName) const;  // -1 when missing
};

class AnimatorController;

using ControllerLoadResult = Result<std::shared_ptr<const AnimatorController>>;

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  std::vector<AnimatorLayer> layers;

  int FindParameter(std::string_view parameterName) const;  // -1 when missing
  int FindClip(std::string_view clipName) const;

  // Cached per path; a relative path is taken under the assets folder. Failures are not cached.
  static ControllerLoadResult Load(const std::string& path);
  static ControllerLoadResult Parse(std::string_view json, const std::string& fileName);
  static void ClearCache();
};

}  // namespace engine
