#pragma once
// Plays an AnimatorController on its object: per layer a current state (and, while
// cross-fading, the next one), parameters that drive transitions, clip curves written to the
// transforms and bound properties of the object and its children, and clip events sent to the
// object's components (GameObject::SendMessage). The AnimationSystem advances every enabled
// animator once a frame, after Update and before LateUpdate.
//
// Semantics worth knowing:
// - Each frame a layer takes the first transition whose conditions and exit time hold,
//   any-state transitions first; triggers it used are consumed. Nothing interrupts a running
//   cross-fade except Play/CrossFade calls.
// - Layer -1 in Play/CrossFade means every layer that has a state of that name.
// - Play without a time leaves a state that is already current alone; with a time it restarts.
// - Events fire once each time playback passes them (a frame that skips past an event still
//   fires it, a looping clip fires it again every loop); they are sent after the frame's pose
//   is written. Non-looping states run on past 1 (normalised) and hold their last pose.
// - Disabling the animator (or its object) resets it to the default states and parameters
//   unless keepStateOnDisable; calls made while it is disabled are kept for its next run.
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {

class AnimatorController;

struct AnimatorStateInfo {
  std::string_view name;        // empty when there is no such state (no controller, no transition)
  float normalizedTime = 0.0f;  // 1 per pass of the clip; keeps growing (loops and held ends)
  float length = 0.0f;          // clip seconds
  float speed = 1.0f;           // the state's speed with its multiplier
  bool loop = false;
  bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
 public:
  static constexpr float NO_TIME = -std::numeric_limits<float>::infinity();

  float speed = 1.0f;         // 0 freezes playback and transitions; below 0 counts as 0
  bool unscaledTime = false;  // advance with the unscaled frame time (menus while time stops)
  bool keepStateOnDisable = false;
  // A non-looping state reached the end of its clip: (layer, state name).
  Event<int, const std::string&> stateEnded;

  Animator();
  ~Animator() override;

  // Starts the default states; bindings are made when the animator first runs enabled.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const;

  void Play(std::string_view state, int layer = -1, float normalizedTime = NO_TIME);
  // The duration is a fraction of the current state's length; the offset a normalised time in
  // the target state.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1,
                 float normalizedTimeOffset = 0.0f);
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1,
                            float normalizedTimeOffset = 0.0f);

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;  // triggers too: whether it is set
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  // Puts every animated property back to the value it had when bound, returns every layer to
  // its default state at time 0 and every parameter to its default, and binds again.
  void Rebind();
  // One step of `deltaTime` seconds (before `speed`); the AnimationSystem calls it each frame.
  void Advance(float deltaTime);

  int layerCount() const;
  int GetLayerIndex(std::string_view layerName) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);  // layer 0 always counts as 1
  bool HasState(int layer, std::string_view state) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  float GetTransitionProgress(int layer) const;  // 0..1: the weight of the next state

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Runtime;
  std::unique_ptr<Runtime> rt_;
};

}  // namespace engine
