/*
 * Stores tweens and sequences in chunks of slots, plays them and runs their callbacks. Update
 * walks active_, the list of top-level entries: a tween goes through Startup, ValueAt and its
 * setter, while a sequence maps its clock to a timeline position that Goto applies to its linked
 * children. Getters, setters and callbacks may kill or create tweens, so code that goes on after
 * them compares the slot's generation with the one it saved. Killing sets the generation to 0 and
 * queues the slot; Flush later clears it and returns it to the free list.
 */
#include "platform/tween/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "platform/core/Log.h"

namespace engine {
namespace {

// Generations are unique across managers, so a stale handle never matches a reused slot.
std::uint32_t nextGeneration = 1;

// 0 is kept for dead slots and null handles, so the counter skips it when it wraps.
std::uint32_t NewGeneration() {
  const std::uint32_t g = nextGeneration++;
  if (nextGeneration == 0) nextGeneration = 1;
  return g;
}

// Generation 0 makes handles stop resolving and the list entry count as stale, while the slot's
// contents stay in place for a last callback.
void MarkKilled(TweenPlayback& play) {
  play.killed = true;
  play.generation = 0;
}

int ComponentCount(TweenManager::ValueKind kind) {
  switch (kind) {
    case TweenManager::ValueKind::Float: return 1;
    case TweenManager::ValueKind::Vec2: return 2;
    case TweenManager::ValueKind::Vec3: return 3;
    default: return 4;
  }
}

// Into [-180, 180).
float WrapDegrees(float d) {
  // fmod keeps the sign of its input, hence the correction below. 340 gives fmod(520, 360) = 160
  // and comes out as -20; -190 gives -10, is raised to 350 and comes out as 170.
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

// (x, y, z, w) quaternions.
glm::vec4 QuatMultiply(const glm::vec4& a, const glm::vec4& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
          a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Plain slerp between the stored ends (the way round was chosen at startup); extrapolates for
// eases that overshoot.
glm::vec4 Slerp(const glm::vec4& a, const glm::vec4& b, float t) {
  // Rounding can push the dot product of unit quaternions just past 1, where acos gives NaN.
  const float cosAngle = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  // For nearly equal ends sin(angle) approaches 0 and the division below breaks down, so a
  // normalised straight blend is used.
  if (cosAngle > 0.9995f) return glm::normalize(a + (b - a) * t);
  const float angle = std::acos(cosAngle);
  const float s = std::sin(angle);
  return (a * std::sin((1.0f - t) * angle) + b * std::sin(t * angle)) / s;
}

}  // namespace

void TweenPlayback::Clear() {
  generation = 0;
  killed = false;
  started = false;
  independent = false;
  loopType = LoopType::Restart;
  ease = DEFAULT_EASE;
  amplitude = DEFAULT_OVERSHOOT;
  period = DEFAULT_PERIOD;
  customEase = nullptr;
  delay = delayElapsed = duration = legTime = 0.0f;
  loops = 1;
  completedLoops = 0;
  target = nullptr;
  life.reset();
  link.reset();
  onUpdate.Reset();
  onStepComplete.Reset();
  onComplete.Reset();
  onKill.Reset();
}

void TweenSlot::Clear() {
  play.Clear();
  kind = TweenManager::ValueKind::Float;
  isCallback = angles = relative = fromApplied = fired = false;
  rotateMode = RotateMode::Fast;
  start = end = change = glm::vec4(0.0f);
  getter.Reset();
  setter.Reset();
  sequence = previous = next = -1;
  at = 0.0f;
  // Lower than any first position: that one is 0 or more, so it counts as a change and as forward
  // movement.
  applied = -2.0f;
}

void SequenceSlot::Clear() {
  play.Clear();
  first = last = -1;
  lastInsert = localTime = 0.0f;
}

TweenPool::TweenPool() = default;
TweenPool::~TweenPool() = default;

// ---------------------------------------------------------------------------------------------
// Pools

void TweenPool::Reserve(int tweens, int sequences) {
  while (TweenCapacity() < tweens) GrowTweens();
  while (SequenceCapacity() < sequences) GrowSequences();
}

// Adds one chunk. Slots already handed out keep their addresses, so references held across a
// callback survive the growth.
void TweenPool::GrowTweens() {
  const int base = TweenCapacity();
  tweenChunks_.push_back(std::make_unique<TweenSlot[]>(TWEEN_CHUNK));
  const std::size_t capacity = static_cast<std::size_t>(TweenCapacity());
  freeTweens_.reserve(capacity);
  pendingTweens_.reserve(capacity);
  // Room for stale entries too: kills during an update leave theirs until it ends.
  active_.reserve(2 * (capacity + static_cast<std::size_t>(SequenceCapacity())));
  // Lowest index on top of the stack: live slots stay packed at the front.
  for (int i = base + TWEEN_CHUNK - 1; i >= base; --i) freeTweens_.push_back(i);
}

void TweenPool::GrowSequences() {
  const int base = SequenceCapacity();
  sequenceChunks_.push_back(std::make_unique<SequenceSlot[]>(SEQUENCE_CHUNK));
  const std::size_t capacity = static_cast<std::size_t>(SequenceCapacity());
  freeSequences_.reserve(capacity);
  pendingSequences_.reserve(capacity);
  active_.reserve(2 * (capacity + static_cast<std::size_t>(TweenCapacity())));
  for (int i = base + SEQUENCE_CHUNK - 1; i >= base; --i) freeSequences_.push_back(i);
}

// Leaves the slot off active_: CreateTween registers it separately, and a sequence's callback
// slots stay unlisted.
std::int32_t TweenPool::NewTweenSlot() {
  if (freeTweens_.empty()) {
    if (TweenCapacity() > 0)
      Log::Warning("Tweens: more than " + std::to_string(TweenCapacity()) +
                   " tweens at once; growing the pool");
    GrowTweens();
  }
  const std::int32_t i = freeTweens_.back();
  freeTweens_.pop_back();
  TweenAt(i).play.generation = NewGeneration();
  ++tweenCount_;
  return i;
}

std::int32_t TweenPool::CreateTween() {
  const std::int32_t i = NewTweenSlot();
  Register(i, false);
  return i;
}

std::int32_t TweenPool::CreateSequence() {
  if (freeSequences_.empty()) {
    if (SequenceCapacity() > 0)
      Log::Warning("Tweens: more than " + std::to_string(SequenceCapacity()) +
                   " sequences at once; growing the pool");
    GrowSequences();
  }
  const std::int32_t i = freeSequences_.back();
  freeSequences_.pop_back();
  SequenceSlot& seq = SequenceAt(i);
  seq.play.generation = NewGeneration();
  seq.play.ease = Ease::Linear;  // a sequence keeps its tweens' timing unless asked
  ++sequenceCount_;
  Register(i, true);
  return i;
}

TweenSlot* TweenPool::FindTween(std::uint32_t index, std::uint32_t generation) {
  // Generation 0 must be refused first, or a null handle would match a cleared slot, whose
  // generation is also 0.
  if (generation == 0 || index >= static_cast<std::uint32_t>(TweenCapacity())) return nullptr;
  TweenSlot& slot = TweenAt(static_cast<std::int32_t>(index));
  return slot.play.generation == generation ? &slot : nullptr;
}

SequenceSlot* TweenPool::FindSequence(std::uint32_t index, std::uint32_t generation) {
  if (generation == 0 || index >= static_cast<std::uint32_t>(SequenceCapacity())) return nullptr;
  SequenceSlot& slot = SequenceAt(static_cast<std::int32_t>(index));
  return slot.play.generation == generation ? &slot : nullptr;
}

void TweenPool::Register(std::int32_t index, bool sequence) {
  // Kills between updates leave stale entries; drop them rather than grow.
  if (active_.size() == active_.capacity() && !updating_) Compact();
  const std::uint32_t generation =
      sequence ? SequenceAt(index).play.generation : TweenAt(index).play.generation;
  active_.push_back({index, generation, sequence});
}

bool TweenPool::IsLiveTopLevel(const ActiveEntry& e) {
  if (e.sequence) return SequenceAt(e.index).play.generation == e.generation;
  const TweenSlot& slot = TweenAt(e.index);
  // A tween keeps its generation when it joins a sequence, so its old entry is recognised by
  // slot.sequence; the sequence drives it from then on.
  return slot.play.generation == e.generation && slot.sequence < 0;
}

void TweenPool::Compact() {
  if (!stale_) return;
  stale_ = false;
  std::size_t write = 0;
  for (std::size_t read = 0; read < active_.size(); ++read)
    if (IsLiveTopLevel(active_[read])) active_[write++] = active_[read];
  active_.resize(write);
}

void TweenPool::Flush() {
  // Clearing a slot runs the destructors of its captures, which may kill more: keep going.
  ++depth_;
  while (!pendingTweens_.empty() || !pendingSequences_.empty()) {
    if (!pendingTweens_.empty()) {
      const std::int32_t i = pendingTweens_.back();
      // The index is popped before Clear, since a destructor run by Clear may push more onto the
      // same list. The slot becomes free only after Clear, so a tween created meanwhile cannot be
      // given a half-cleared one.
      pendingTweens_.pop_back();
      TweenAt(i).Clear();
      freeTweens_.push_back(i);
      --tweenCount_;
    } else {
      const std::int32_t i = pendingSequences_.back();
      pendingSequences_.pop_back();
      SequenceAt(i).Clear();
      freeSequences_.push_back(i);
      --sequenceCount_;
    }
  }
  --depth_;
}

// Runs a callback and tells whether the tween or sequence behind play is still the one the caller
// started with. For a child of a sequence, play and generation are the sequence's, since killing
// that ends its children too. An empty callback just yields the check.
bool TweenPool::Fire(TweenCallback& callback, const TweenPlayback& play,
                     std::uint32_t generation) {
  if (callback) {
    const bool tracked = runningCount_ < static_cast<int>(running_.size());
    if (tracked) running_[static_cast<std::size_t>(runningCount_++)] = &callback;
    callback();
    if (tracked) --runningCount_;
  }
  return play.generation == generation;
}

bool TweenPool::IsRunning(const TweenCallback& callback) const {
  for (int i = 0; i < runningCount_; ++i)
    if (running_[static_cast<std::size_t>(i)] == &callback) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Update

void TweenPool::Update(float deltaTime, float unscaledDeltaTime) {
  if (updating_) return;  // an update from inside a callback would re-enter the loop
  Scope scope(*this);
  updating_ = true;
  // Entries added by callbacks sit past `count` and wait for the next update.
  const std::size_t count = active_.size();
  for (std::size_t k = 0; k < count; ++k) {
    // Copied, because a callback may add entries and make the vector move its storage.
    const ActiveEntry e = active_[k];
    if (!IsLiveTopLevel(e)) continue;
    if (e.sequence) {
      const SequenceSlot& seq = SequenceAt(e.index);
      UpdateSequence(e.index, seq.play.independent ? unscaledDeltaTime : deltaTime);
    } else {
      const TweenSlot& slot = TweenAt(e.index);
      UpdateTween(e.index, slot.play.independent ? unscaledDeltaTime : deltaTime);
    }
  }
  updating_ = false;
  // Compaction waits for the loop to end, since it moves entries and the loop goes by position.
  Compact();
}

// Fixes the two ends when the tween first moves. After From they are set already, so neither the
// getter nor relative is applied again, but the way round is still chosen.
void TweenPool::Startup(TweenSlot& slot) {
  slot.play.started = true;
  if (!slot.fromApplied) {
    if (slot.getter) slot.start = slot.getter();
    if (slot.relative)
      slot.end = slot.kind == TweenManager::ValueKind::Quat ? QuatMultiply(slot.start, slot.end)
                                                            : slot.start + slot.end;
  }
  if (slot.kind == TweenManager::ValueKind::Quat) {
    slot.start = glm::normalize(slot.start);
    slot.end = glm::normalize(slot.end);
    // q and -q are the same rotation: pick the one that makes the way round the asked one.
    const bool shortWay = glm::dot(slot.start, slot.end) >= 0.0f;
    // A non-negative dot product means the shorter arc. With Fast a negative one flips the end;
    // with FastBeyond360 a non-negative one does, which sends the rotation the long way.
    if (shortWay != (slot.rotateMode == RotateMode::Fast)) slot.end = -slot.end;
  } else if (slot.angles && slot.rotateMode == RotateMode::Fast) {
    // From 10 to 350, WrapDegrees(340) is -20, so the end becomes -10 and the turn is 20 degrees
    // backwards.
    for (int c = 0; c < ComponentCount(slot.kind); ++c)
      slot.end[c] = slot.start[c] + WrapDegrees(slot.end[c] - slot.start[c]);
  }
  slot.change = slot.end - slot.start;
}

// leg is the loop number from 0 and t the progress inside it, 0 to 1. On an odd yoyo leg the ease
// is read from the far end: t = 0.25 gives Eased(0.75).
glm::vec4 TweenPool::ValueAt(const TweenSlot& slot, int leg, float t) const {
  const TweenPlayback& play = slot.play;
  const bool backward = play.loopType == LoopType::Yoyo && leg % 2 == 1;
  float k = play.Eased(backward ? 1.0f - t : t);
  // Incremental adds one whole change per finished loop: start 0, change 10, leg 2 and k = 0.5
  // give 25. Quaternions fall through and repeat the same arc.
  if (play.loopType == LoopType::Incremental && slot.kind != TweenManager::ValueKind::Quat &&
      leg > 0)
    return slot.start + slot.change * (k + static_cast<float>(leg));
  // The ends exactly, not start + (end - start) with its rounding.
  if (k == 0.0f) return slot.start;
  if (k == 1.0f) return slot.end;
  if (slot.kind == TweenManager::ValueKind::Quat) return Slerp(slot.start, slot.end, k);
  return slot.start + slot.change * k;
}

void TweenPool::SetValue(TweenSlot& slot, int leg, float t) {
  if (slot.setter) slot.setter(ValueAt(slot, leg, t));
}

void TweenPool::UpdateTween(std::int32_t index, float dt) {
  TweenSlot& slot = TweenAt(index);
  TweenPlayback& play = slot.play;
  const std::uint32_t generation = play.generation;
  if (play.TargetGone()) {
    KillTween(index, false);
    return;
  }
  if (!play.started) {
    if (play.delayElapsed < play.delay) {
      play.delayElapsed += dt;
      if (play.delayElapsed < play.delay) return;
      // The part of the frame past the delay goes to the first loop: a delay of 0.5 with 0.4
      // elapsed and dt 0.2 leaves 0.1.
      dt = play.delayElapsed - play.delay;
    }
    Startup(slot);
    if (play.generation != generation) return;
  }

  // Advance, counting the loops that ended.
  int steps = 0;
  bool finished = false;
  // With no length to divide by, the remaining loops end in this one update, or one loop per
  // update when looping forever.
  if (play.duration <= 0.0f) {
    if (play.Finite()) {
      steps = play.loops - play.completedLoops;
      play.completedLoops = play.loops;
      finished = true;
    } else {
      steps = 1;
      ++play.completedLoops;
    }
  } else {
    play.legTime += dt;
    // A long frame may end several loops: duration 0.5, dt 1.2 and 3 loops go 1.2, 0.7, 0.2, which
    // gives steps = 2 and leaves the third loop at t = 0.4.
    while (play.legTime >= play.duration) {
      ++steps;
      // Testing with >= lets SetLoops(1) on a tween in its fifth loop end it with that loop, as 4
      // + 1 >= 1.
      if (play.Finite() && play.completedLoops + 1 >= play.loops) {
        play.completedLoops = play.loops;
        play.legTime = play.duration;
        finished = true;
        break;
      }
      play.legTime -= play.duration;
      ++play.completedLoops;
    }
  }

  if (finished) {
    SetValue(slot, play.loops - 1, 1.0f);
  } else {
    const float t = play.duration > 0.0f ? play.legTime / play.duration : 1.0f;
    SetValue(slot, play.completedLoops, t);
  }
  if (play.generation != generation) return;
  if (!Fire(play.onUpdate, play, generation)) return;
  for (int i = 0; i < steps; ++i)
    if (!Fire(play.onStepComplete, play, generation)) return;
  if (finished) {
    if (!Fire(play.onComplete, play, generation)) return;
    KillTween(index, false);
  }
}

void TweenPool::CompleteTween(TweenSlot& slot) {
  TweenPlayback& play = slot.play;
  // A tween completed during its delay still has to read its start and settle its ends before the
  // end value is known.
  if (!play.started) Startup(slot);
  // Forever loops end where their current pass would.
  const int leg = play.Finite() ? play.loops - 1 : play.completedLoops;
  SetValue(slot, leg, 1.0f);
  Fire(play.onComplete, play, play.generation);
}

// The order matters: complete first, then mark as dead, then call onKill. Once it is marked,
// handles no longer resolve and a nested KillTween returns at once, so onKill cannot start the
// kill again. The slot is only queued, because onKill still runs from inside it.
void TweenPool::KillTween(std::int32_t index, bool complete) {
  TweenSlot& slot = TweenAt(index);
  TweenPlayback& play = slot.play;
  if (play.killed || play.generation == 0) return;
  Scope scope(*this);
  const std::uint32_t generation = play.generation;
  if (complete && !play.TargetGone()) {
    CompleteTween(slot);
    // The setter or onComplete may already have killed it, and going on would queue the slot
    // twice.
    if (play.generation != generation) return;
  }
  // A tween whose target is gone dies silently: its callbacks usually capture that target.
  const bool silent = play.TargetGone();
  MarkKilled(play);
  stale_ = true;
  pendingTweens_.push_back(index);
  if (!silent) Fire(play.onKill, play, 0);
}

int TweenPool::KillTarget(const void* target, bool complete) {
  // nullptr is what a tween without a target holds, so matching it would kill unrelated tweens.
  if (!target) return 0;
  Scope scope(*this);
  int killed = 0;
  const std::size_t count = active_.size();
  for (std::size_t k = 0; k < count; ++k) {
    const ActiveEntry e = active_[k];
    if (!IsLiveTopLevel(e)) continue;
    if (e.sequence) {
      SequenceSlot& seq = SequenceAt(e.index);
      bool hit = seq.play.target == target;
      for (std::int32_t c = seq.first; c >= 0 && !hit; c = TweenAt(c).next)
        hit = TweenAt(c).play.target == target;
      if (!hit) continue;
      KillSequence(e.index, complete);
    } else {
      if (TweenAt(e.index).play.target != target) continue;
      KillTween(e.index, complete);
    }
    ++killed;
  }
  return killed;
}

int TweenPool::KillAll(bool complete) {
  Scope scope(*this);
  int killed = 0;
  const std::size_t count = active_.size();
  for (std::size_t k = 0; k < count; ++k) {
    const ActiveEntry e = active_[k];
    if (!IsLiveTopLevel(e)) continue;
    if (e.sequence)
      KillSequence(e.index, complete);
    else
      KillTween(e.index, complete);
    ++killed;
  }
  return killed;
}

bool TweenPool::IsTweening(const void* target) {
  if (!target) return false;
  for (const ActiveEntry& e : active_) {
    if (!IsLiveTopLevel(e)) continue;
    if (e.sequence) {
      const SequenceSlot& seq = SequenceAt(e.index);
      if (seq.play.target == target) return true;
      for (std::int32_t c = seq.first; c >= 0; c = TweenAt(c).next)
        if (TweenAt(c).play.target == target) return true;
    } else if (TweenAt(e.index).play.target == target) {
      return true;
    }
  }
  return false;
}

// With a current value of 5 and a given 2, the tween runs from 2 to 5, or from 7 to 5 when
// relative. The setter is called at once, so the start value shows even during a delay.
void TweenPool::ApplyFrom(TweenSlot& slot, bool relative) {
  const glm::vec4 current = slot.getter ? slot.getter() : glm::vec4(0.0f);
  const glm::vec4 given = slot.end;
  if (relative)
    slot.start = slot.kind == TweenManager::ValueKind::Quat ? QuatMultiply(current, given)
                                                            : current + given;
  else
    slot.start = given;
  slot.end = current;
  slot.fromApplied = true;
  if (slot.setter) slot.setter(slot.start);
}

// ---------------------------------------------------------------------------------------------
// Sequences

void TweenPool::LinkChild(SequenceSlot& seq, std::int32_t sequenceIndex, std::int32_t child,
                          bool front) {
  TweenSlot& slot = TweenAt(child);
  // This link takes the tween out of the top level: IsLiveTopLevel now rejects its entry, and a
  // kill through its own handle is ignored.
  slot.sequence = sequenceIndex;
  if (front) {
    slot.next = seq.first;
    if (seq.first >= 0) TweenAt(seq.first).previous = child;
    seq.first = child;
    if (seq.last < 0) seq.last = child;
  } else {
    slot.previous = seq.last;
    if (seq.last >= 0) TweenAt(seq.last).next = child;
    seq.last = child;
    if (seq.first < 0) seq.first = child;
  }
}

void TweenPool::ShiftChildren(SequenceSlot& seq, float seconds) {
  for (std::int32_t c = seq.first; c >= 0; c = TweenAt(c).next) TweenAt(c).at += seconds;
}

// Works out where the tween starts, links it and stretches the timeline to hold it. Children are
// linked in the order of the calls, except that a prepended one goes to the front; the list is not
// sorted by time.
void TweenPool::AddTween(std::int32_t sequence, std::int32_t tween, Placement placement,
                         float at) {
  SequenceSlot& seq = SequenceAt(sequence);
  TweenSlot& slot = TweenAt(tween);
  // Inside a sequence a forever-looping tween plays its loop once.
  if (!slot.play.Finite()) slot.play.loops = 1;
  // The delay counts once and the duration per loop: 0.2 + 0.5 * 2 = 1.2, so appending to a
  // timeline of 1.0 makes it 2.2.
  const float span = slot.play.delay + slot.play.duration * static_cast<float>(slot.play.loops);
  switch (placement) {
    case Placement::Append:
      at = seq.play.duration;
      seq.lastInsert = at;
      break;
    case Placement::Join:
      at = seq.lastInsert;
      break;
    case Placement::Insert:
      at = std::max(0.0f, at);
      seq.lastInsert = at;
      break;
    case Placement::Prepend:
      ShiftChildren(seq, span);
      seq.play.duration += span;
      at = 0.0f;
      seq.lastInsert = 0.0f;
      break;
  }
  slot.at = at;
  LinkChild(seq, sequence, tween, placement == Placement::Prepend);
  stale_ = true;  // its entry in the update list
  seq.play.duration = std::max(seq.play.duration, at + span);
}

void TweenPool::AddCallback(std::int32_t sequence, float at, TweenCallback callback) {
  SequenceSlot& seq = SequenceAt(sequence);
  const std::int32_t child = NewTweenSlot();
  TweenSlot& slot = TweenAt(child);
  slot.isCallback = true;
  // ApplyChild fires a callback slot through onComplete. lastInsert is left alone, so a Join after
  // it still lines up with the last tween.
  slot.play.onComplete = std::move(callback);
  slot.at = std::max(0.0f, at);
  LinkChild(seq, sequence, child, false);
  seq.play.duration = std::max(seq.play.duration, slot.at);
}

void TweenPool::PrependInterval(std::int32_t sequence, float seconds) {
  SequenceSlot& seq = SequenceAt(sequence);
  seconds = std::max(0.0f, seconds);
  ShiftChildren(seq, seconds);
  seq.play.duration += seconds;
  // The last insert position moves along with the children, so a later Join still lines up.
  seq.lastInsert += seconds;
}

bool TweenPool::SequenceGone(const SequenceSlot& seq) {
  if (seq.play.TargetGone()) return true;
  for (std::int32_t c = seq.first; c >= 0; c = TweenAt(c).next)
    if (TweenAt(c).play.TargetGone()) return true;
  return false;
}

float TweenPool::TimelineAt(const TweenPlayback& play, int leg, float legTime) const {
  if (play.duration <= 0.0f) return 0.0f;
  const bool backward = play.loopType == LoopType::Yoyo && leg % 2 == 1;
  const float u = legTime / play.duration;
  // The ease bends the timeline as a whole: at legTime 0.5 of 2.0 on a backward leg u is 0.25, and
  // a linear ease gives 2.0 * 0.75 = 1.5.
  return play.duration * play.Eased(backward ? 1.0f - u : u);
}

// Brings one child to a timeline position and returns false once the sequence is gone. silent
// moves values without firing callbacks; forward matters only to callback slots. A tween's new
// position is compared with applied, the last one, to know what changed.
bool TweenPool::ApplyChild(SequenceSlot& seq, TweenSlot& child, float time, bool forward,
                           bool silent) {
  const std::uint32_t seqGeneration = seq.play.generation;
  TweenPlayback& play = child.play;
  if (child.isCallback) {
    // Only while the pass plays forwards: a yoyo's way back does not call them again.
    const bool forwardLeg =
        seq.play.loopType != LoopType::Yoyo || seq.play.completedLoops % 2 == 0;
    // An overshooting ease can carry the timeline past this point more than once in a pass, and
    // fired keeps that to one call.
    if (forward && forwardLeg && !child.fired && time >= child.at) {
      child.fired = true;
      if (!silent) return Fire(play.onComplete, seq.play, seqGeneration);
    }
    return true;
  }
  const float local = time - child.at - play.delay;
  if (!play.started) {
    // Starting only when reached lets the tween read the value that earlier tweens have left.
    if (local < 0.0f) return true;  // not reached yet
    Startup(child);
  }
  const float full = play.duration * static_cast<float>(play.loops);
  const float position = local < 0.0f ? BEFORE_START : std::min(local, full);
  const float previous = child.applied;
  // A tween resting at its end is not written again, so it does not overwrite a later tween of the
  // same value.
  if (position == previous) return true;
  child.applied = position;

  // Counts the loops ended at local position p: with duration 0.5 and 3 loops, 1.2 gives 2 and 1.5
  // gives 3. Below full the count is capped at loops - 1, in case the division rounds up.
  auto legsDone = [&](float p) {
    if (p < 0.0f) return 0;
    if (play.duration <= 0.0f || p >= full) return play.loops;
    return std::min(play.loops - 1, static_cast<int>(p / play.duration));
  };
  if (position == BEFORE_START) {
    SetValue(child, 0, 0.0f);
  } else if (play.duration <= 0.0f || position >= full) {
    SetValue(child, play.loops - 1, 1.0f);
  } else {
    const int leg = legsDone(position);
    // Position 1.2 in that example is leg 2 with t = (1.2 - 1.0) / 0.5 = 0.4.
    const float t = (position - static_cast<float>(leg) * play.duration) / play.duration;
    SetValue(child, leg, std::clamp(t, 0.0f, 1.0f));
  }
  if (seq.play.generation != seqGeneration) return false;
  if (silent) return true;
  if (!Fire(play.onUpdate, seq.play, seqGeneration)) return false;
  // Loop and completion callbacks fire only when moving forward: from 0.3 to 1.2 in the same
  // example two loops ended, so there are two calls.
  if (position > previous) {
    for (int i = legsDone(previous); i < legsDone(position); ++i)
      if (!Fire(play.onStepComplete, seq.play, seqGeneration)) return false;
    if (position >= full && previous < full)
      if (!Fire(play.onComplete, seq.play, seqGeneration)) return false;
  }
  return true;
}

bool TweenPool::Goto(std::int32_t sequence, float time, bool silent) {
  SequenceSlot& seq = SequenceAt(sequence);
  const std::uint32_t generation = seq.play.generation;
  const bool forward = time >= seq.localTime;
  seq.localTime = time;
  if (forward) {
    for (std::int32_t c = seq.first; c >= 0; c = TweenAt(c).next)
      if (!ApplyChild(seq, TweenAt(c), time, true, silent)) return false;
  } else {
    // Going back uses reverse link order, so that the first tween of a chain writes last:
    // rewinding 1 to 1.05 and then 1.05 to 0.95 sets 1.05 first and leaves 1.
    for (std::int32_t c = seq.last; c >= 0; c = TweenAt(c).previous)
      if (!ApplyChild(seq, TweenAt(c), time, false, silent)) return false;
  }
  return seq.play.generation == generation;
}

void TweenPool::UpdateSequence(std::int32_t index, float dt) {
  SequenceSlot& seq = SequenceAt(index);
  TweenPlayback& play = seq.play;
  const std::uint32_t generation = play.generation;
  if (SequenceGone(seq)) {
    KillSequence(index, false);
    return;
  }
  if (!play.started) {
    if (play.delayElapsed < play.delay) {
      play.delayElapsed += dt;
      if (play.delayElapsed < play.delay) return;
      dt = play.delayElapsed - play.delay;
    }
    // From here on CanBuild refuses changes to the timeline.
    play.started = true;
  }

  auto newPass = [&] {
    for (std::int32_t c = seq.first; c >= 0; c = TweenAt(c).next) TweenAt(c).fired = false;
  };
  int steps = 0;
  bool finished = false;
  if (play.duration <= 0.0f) {
    // Callbacks only: every pass happens at once (one pass per update when looping forever).
    if (!Goto(index, 0.0f, false)) return;
    if (play.Finite()) {
      steps = play.loops - play.completedLoops;
      play.completedLoops = play.loops;
      finished = true;
    } else {
      steps = 1;
      ++play.completedLoops;
      newPass();
    }
  } else {
    play.legTime += dt;
    // Passes that end within a long frame are still played to their end: with duration 1.0,
    // legTime 2.3 and Restart looping forever, the positions are 1.0, 0, 1.0, 0 and 0.3, so their
    // callbacks are not skipped.
    while (true) {
      const int leg = play.completedLoops;
      if (play.legTime < play.duration) {
        if (!Goto(index, TimelineAt(play, leg, play.legTime), false)) return;
        break;
      }
      // The exact end of the pass, whatever the ease, so that every tween reaches its end.
      const bool backward = play.loopType == LoopType::Yoyo && leg % 2 == 1;
      if (!Goto(index, backward ? 0.0f : play.duration, false)) return;
      ++steps;
      if (play.Finite() && leg + 1 >= play.loops) {
        play.completedLoops = play.loops;
        play.legTime = play.duration;
        finished = true;
        break;
      }
      // Raised only after the pass has reached its end, because ApplyChild reads the parity of
      // completedLoops to tell a yoyo's forward leg from its way back.
      ++play.completedLoops;
      play.legTime -= play.duration;
      // fired is cleared before the rewind, and the rewind counts as backward, so a callback at 0
      // waits for the next pass to move forward.
      newPass();
      // Restart: rewind every tween to its start before the next pass.
      if (play.loopType != LoopType::Yoyo && !Goto(index, 0.0f, true)) return;
    }
  }

  if (!Fire(play.onUpdate, play, generation)) return;
  for (int i = 0; i < steps; ++i)
    if (!Fire(play.onStepComplete, play, generation)) return;
  if (finished) {
    if (!Fire(play.onComplete, play, generation)) return;
    KillSequence(index, false);
  }
}

void TweenPool::CompleteSequence(std::int32_t index) {
  SequenceSlot& seq = SequenceAt(index);
  TweenPlayback& play = seq.play;
  const std::uint32_t generation = play.generation;
  play.started = true;
  // The last pass's end: the timeline's end, or its start after an even number of yoyo legs.
  const int lastLeg = play.Finite() ? play.loops - 1 : play.completedLoops;
  const bool endsBackward = play.loopType == LoopType::Yoyo && lastLeg % 2 == 1 && play.Finite();
  // Silent, so the children's own callbacks are not called. On a jump to the timeline's end,
  // unreached tweens start in link order and read what the ones before them left.
  if (!Goto(index, endsBackward ? 0.0f : play.duration, true)) return;
  if (play.generation != generation) return;
  Fire(play.onComplete, play, generation);
}

// Keeps KillTween's order, but the children are marked and queued with the sequence, since nothing
// else would advance or free them.
void TweenPool::KillSequence(std::int32_t index, bool complete) {
  SequenceSlot& seq = SequenceAt(index);
  TweenPlayback& play = seq.play;
  if (play.killed || play.generation == 0) return;
  Scope scope(*this);
  const std::uint32_t generation = play.generation;
  const bool gone = SequenceGone(seq);
  if (complete && !gone) {
    CompleteSequence(index);
    if (play.generation != generation) return;
  }
  MarkKilled(play);
  stale_ = true;
  pendingSequences_.push_back(index);
  // The links can still be followed after marking, because a slot keeps them until Flush clears
  // it.
  for (std::int32_t c = seq.first; c >= 0; c = TweenAt(c).next) {
    MarkKilled(TweenAt(c).play);
    pendingTweens_.push_back(c);
  }
  if (!gone) Fire(play.onKill, play, 0);
}

}  // namespace engine
