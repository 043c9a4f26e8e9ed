#pragma once
// Owns every tween and sequence of a scene in fixed pools and advances them once per frame.
// Scenes drive it through TweenSystem; tests can drive it directly with Update().
#include <concepts>
#include <cstdint>
#include <memory>
#include <utility>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace engine {

class TweenPool;

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
                     std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4> ||
                     std::same_as<T, glm::quat>;

using TweenGetter = InplaceFunction<glm::vec4()>;
using TweenSetter = InplaceFunction<void(const glm::vec4&)>;

class TweenManager {
 public:
  enum class ValueKind : std::uint8_t { Float, Vec2, Vec3, Vec4, Quat };

  TweenManager();
  ~TweenManager();  // drops everything without calling back
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The manager the free helpers (TweenTo, TweenMove...) use: the newest, or the one made
  // current; nullptr when there is none (the helpers then return null handles).
  static TweenManager* Current();
  void MakeCurrent();
  // False once a manager is destroyed; lets stale handles stay harmless.
  static bool IsLive(const TweenManager* manager);

  // Reserves room so that this many tweens and sequences run at once without allocating.
  // Never shrinks. Going past it still works, with a warning and an allocation.
  void SetCapacity(int tweens, int sequences);
  int TweenCapacity() const;
  int SequenceCapacity() const;
  int TweenCount() const;  // includes tweens and callbacks inside sequences
  int SequenceCount() const;

  // Tweens created during an update (in a callback) first move on the next one.
  void Update(float deltaTime, float unscaledDeltaTime);

  // Any value through a getter (read when the tween starts) and a setter. Both must be small
  // callables (a few pointers); see InplaceFunction.
  template <TweenValue T, class G, class S>
  Tween To(G getter, S setter, T endValue, float duration) {
    return Create(KindOf<T>(), TweenGetter([g = std::move(getter)]() { return Widen(T(g())); }),
                  TweenSetter([s = std::move(setter)](const glm::vec4& v) { s(Narrow<T>(v)); }),
                  Widen(endValue), duration);
  }
  Sequence CreateSequence();

  // Kills the tweens and sequences bound to `target`, and the sequences holding such a tween.
  // Returns how many were killed.
  int Kill(const void* target, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const void* target) const;

  // The untyped entry behind To and the transform helpers. With `angles` the components are
  // degrees and `mode` picks the way round; quaternion tweens always use `mode`.
  Tween Create(ValueKind kind, TweenGetter getter, TweenSetter setter, glm::vec4 endValue,
               float duration, bool angles = false, RotateMode mode = RotateMode::Fast);

  template <class T>
  static constexpr ValueKind KindOf() {
    if constexpr (std::same_as<T, float>) return ValueKind::Float;
    else if constexpr (std::same_as<T, glm::vec2>) return ValueKind::Vec2;
    else if constexpr (std::same_as<T, glm::vec3>) return ValueKind::Vec3;
    else if constexpr (std::same_as<T, glm::vec4>) return ValueKind::Vec4;
    else return ValueKind::Quat;
  }
  static glm::vec4 Widen(float v) { return {v, 0.0f, 0.0f, 0.0f}; }
  static glm::vec4 Widen(glm::vec2 v) { return {v, 0.0f, 0.0f}; }
  static glm::vec4 Widen(glm::vec3 v) { return {v, 0.0f}; }
  static glm::vec4 Widen(glm::vec4 v) { return v; }
  static glm::vec4 Widen(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
  template <class T>
  static T Narrow(const glm::vec4& v) {
    if constexpr (std::same_as<T, float>) return v.x;
    else if constexpr (std::same_as<T, glm::vec2>) return {v.x, v.y};
    else if constexpr (std::same_as<T, glm::vec3>) return {v.x, v.y, v.z};
    else if constexpr (std::same_as<T, glm::vec4>) return v;
    else return glm::quat(v.w, v.x, v.y, v.z);
  }

 private:
  template <class>
  friend class TweenHandle;
  friend class Tween;
  friend class Sequence;

  std::unique_ptr<TweenPool> pool_;
  TweenManager* previousLive_ = nullptr;  // registry of live managers, newest first
  TweenManager* nextLive_ = nullptr;
};

}  // namespace engine
