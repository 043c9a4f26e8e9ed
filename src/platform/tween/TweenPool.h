#pragma once
// The engine room behind TweenManager and the handles: fixed pools of tween and sequence slots,
// their update, kill and sequence timeline. Only the tween module's own files include it.
//
// Slots live in chunks that never move, so a callback may run from inside its slot while other
// tweens are created. Killed slots are freed only when the outermost update or kill returns, so
// a callback may kill its own tween.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/Object.h"
#include "platform/tween/TweenManager.h"

namespace engine {

// Timing and callbacks, shared by tweens and sequences.
struct TweenPlayback {
  std::uint32_t generation = 0;  // 0 while free or killed: every handle to it is stale
  bool killed = false;
  bool started = false;  // past its delay, start value taken
  bool independent = false;
  LoopType loopType = LoopType::Restart;
  Ease ease = DEFAULT_EASE;
  float amplitude = DEFAULT_OVERSHOOT;
  float period = DEFAULT_PERIOD;
  EaseFunction customEase = nullptr;
  float delay = 0.0f;
  float delayElapsed = 0.0f;
  float duration = 0.0f;  // one loop
  float legTime = 0.0f;   // time into the current loop
  int loops = 1;          // -1: forever
  int completedLoops = 0;
  const void* target = nullptr;
  std::shared_ptr<LifeToken> life;  // the target's owner
  std::shared_ptr<LifeToken> link;  // SetLink
  TweenCallback onUpdate;
  TweenCallback onStepComplete;
  TweenCallback onComplete;
  TweenCallback onKill;

  float Eased(float t) const { return customEase ? customEase(t) : EaseValue(ease, t, amplitude, period); }
  bool TargetGone() const { return (life && !life->alive) || (link && !link->alive); }
  bool Finite() const { return loops >= 0; }
  void Clear();
};

struct TweenSlot {
  TweenPlayback play;
  TweenManager::ValueKind kind = TweenManager::ValueKind::Float;
  bool isCallback = false;  // a sequence callback: play.onComplete is the call
  bool angles = false;      // components are degrees
  RotateMode rotateMode = RotateMode::Fast;
  bool relative = false;
  bool fromApplied = false;  // From() fixed both ends already
  glm::vec4 start{0.0f};
  glm::vec4 end{0.0f};
  glm::vec4 change{0.0f};
  TweenGetter getter;
  TweenSetter setter;
  // Inside a sequence.
  std::int32_t sequence = -1;
  std::int32_t previous = -1;
  std::int32_t next = -1;
  float at = 0.0f;        // start on the sequence's timeline
  float applied = -2.0f;  // last position set (BEFORE_START, or a time into the tween)
  bool fired = false;     // callback: already called in this pass

  void Clear();
};

struct SequenceSlot {
  TweenPlayback play;
  std::int32_t first = -1;
  std::int32_t last = -1;
  float lastInsert = 0.0f;  // where Join puts the next tween
  float localTime = 0.0f;   // position on the timeline last applied

  void Clear();
};

class TweenPool {
 public:
  static constexpr float BEFORE_START = -1.0f;

  TweenPool();
  ~TweenPool();

  void Reserve(int tweens, int sequences);
  int TweenCapacity() const { return static_cast<int>(tweenChunks_.size()) * TWEEN_CHUNK; }
  int SequenceCapacity() const { return static_cast<int>(sequenceChunks_.size()) * SEQUENCE_CHUNK; }
  int TweenCount() const { return tweenCount_; }
  int SequenceCount() const { return sequenceCount_; }

  TweenSlot& TweenAt(std::int32_t i) { return tweenChunks_[i / TWEEN_CHUNK][i % TWEEN_CHUNK]; }
  SequenceSlot& SequenceAt(std::int32_t i) {
    return sequenceChunks_[i / SEQUENCE_CHUNK][i % SEQUENCE_CHUNK];
  }
  // nullptr when the handle is stale.
  TweenSlot* FindTween(std::uint32_t index, std::uint32_t generation);
  SequenceSlot* FindSequence(std::uint32_t index, std::uint32_t generation);

  // A top-level tween (updated by the manager) or a sequence.
  std::int32_t CreateTween();
  std::int32_t CreateSequence();

  void Update(float deltaTime, float unscaledDeltaTime);
  void KillTween(std::int32_t index, bool complete);
  void KillSequence(std::int32_t index, bool complete);
  int KillTarget(const void* target, bool complete);
  int KillAll(bool complete);
  bool IsTweening(const void* target);

  // Sequence building; the caller has checked both ends.
  enum class Placement : std::uint8_t { Append, Join, Insert, Prepend };
  void AddTween(std::int32_t sequence, std::int32_t tween, Placement placement, float at);
  void AddCallback(std::int32_t sequence, float at, TweenCallback callback);
  void PrependInterval(std::int32_t sequence, float seconds);

  void ApplyFrom(TweenSlot& slot, bool relative);
  // True while `callback` is running: replacing it then would destroy the running code.
  bool IsRunning(const TweenCallback& callback) const;

  // Defers freeing while callbacks may run; the outermost scope frees what was killed.
  struct Scope {
    explicit Scope(TweenPool& p) : pool(p) { ++pool.depth_; }
    ~Scope() {
      if (--pool.depth_ == 0) pool.Flush();
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    TweenPool& pool;
  };

 private:
  static constexpr int TWEEN_CHUNK = 256;
  static constexpr int SEQUENCE_CHUNK = 64;

  struct ActiveEntry {
    std::int32_t index;
    std::uint32_t generation;
    bool sequence;
  };

  std::int32_t NewTweenSlot();
  void GrowTweens();
  void GrowSequences();
  void Register(std::int32_t index, bool sequence);
  void Compact();
  void Flush();
  bool IsLiveTopLevel(const ActiveEntry& e);
  // Calls `callback` if set; false when that killed `play`.
  bool Fire(TweenCallback& callback, const TweenPlayback& play, std::uint32_t generation);

  void UpdateTween(std::int32_t index, float dt);
  void Startup(TweenSlot& slot);
  glm::vec4 ValueAt(const TweenSlot& slot, int leg, float t) const;
  void SetValue(TweenSlot& slot, int leg, float t);
  void CompleteTween(TweenSlot& slot);

  void UpdateSequence(std::int32_t index, float dt);
  bool SequenceGone(const SequenceSlot& seq);
  float TimelineAt(const TweenPlayback& play, int leg, float legTime) const;
  // Moves the timeline to `time`, children in order (backwards when moving back); false when a
  // callback killed the sequence. `silent`: no callbacks at all.
  bool Goto(std::int32_t sequence, float time, bool silent);
  bool ApplyChild(SequenceSlot& seq, TweenSlot& child, float time, bool forward, bool silent);
  void CompleteSequence(std::int32_t index);
  void ShiftChildren(SequenceSlot& seq, float seconds);
  void LinkChild(SequenceSlot& seq, std::int32_t sequenceIndex, std::int32_t child, bool front);

  std::vector<std::unique_ptr<TweenSlot[]>> tweenChunks_;
  std::vector<std::unique_ptr<SequenceSlot[]>> sequenceChunks_;
  std::vector<std::int32_t> freeTweens_;
  std::vector<std::int32_t> freeSequences_;
  std::vector<std::int32_t> pendingTweens_;
  std::vector<std::int32_t> pendingSequences_;
  std::vector<ActiveEntry> active_;
  int tweenCount_ = 0;
  int sequenceCount_ = 0;
  int depth_ = 0;
  bool updating_ = false;
  bool stale_ = false;  // active_ holds entries of killed or nested tweens
  std::array<const TweenCallback*, 8> running_{};
  int runningCount_ = 0;
};

}  // namespace engine
