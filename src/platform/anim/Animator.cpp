/*
 * Plays an AnimatorController's layered states on a GameObject and its children, keeping the
 * playback state in Animator::Runtime behind thin public calls. Binding turns the clips' curves
 * into shared channels, resolves each to a transform part or registered property, and records its
 * value as the default. Each Advance moves the layers' playback and takes transitions, blends the
 * samples into one value per channel, writes the result, and only then sends events and
 * end-of-state notices. Play, the cross-fades and the parameter setters change state that the next
 * Advance reads.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <utility>
#include <vector>

#include "platform/anim/AnimationBindings.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace engine {

namespace {

// A clip of length 0 (a single pose) still needs a length to measure normalised time by.
constexpr double MIN_CLIP_LENGTH = 1.0 / 60.0;
// A state without a clip counts as one second long, so exit times, offsets and relative durations
// still have something to measure by.
constexpr double EMPTY_STATE_LENGTH = 1.0;
// A tiny looping clip in a long frame would otherwise fire its events thousands of times.
constexpr double MAX_EVENT_LOOPS = 64.0;

enum class ChannelKind { Transform, Float, Reference };

// The transform parts a curve can name, in the order of TransformTarget's components.
constexpr const char* TRANSFORM_PARTS[] = {
    "localPosition.x",    "localPosition.y",    "localPosition.z",
    "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z",
    "localScale.x",       "localScale.y",       "localScale.z"};

// The index packs group and axis: index / 3 selects position, euler or scale and index % 3 selects
// x, y or z, so "localEulerAngles.y" is 4. On -1, Bind treats the property as a registered float.
int TransformPart(std::string_view property) {
  for (int i = 0; i < 9; ++i)
    if (property == TRANSFORM_PARTS[i]) return i;
  return -1;
}

// One animated property of one object.
struct Channel {
  ChannelKind kind = ChannelKind::Float;
  std::string path;
  std::string property;
  bool bound = false;
  // An index and not a pointer, since `targets` can reallocate while the channels are being
  // resolved.
  int target = -1;  // Transform: index into targets
  int part = 0;     // Transform: TRANSFORM_PARTS index
  FloatBinding floatBinding;
  ReferenceBinding referenceBinding;
  // The value found when the channel was bound. It stands in for states that write defaults but
  // have no curve here, and RestoreDefaults puts it back.
  float defaultValue = 0.0f;
  std::string defaultReference;

  // This frame.
  unsigned stamp = 0;  // samples below belong to the layer pass with this stamp
  // A is the layer's current state, B the state being faded in. Both flags are stale unless
  // `stamp` matches the running pass.
  bool inA = false;
  bool inB = false;
  float sampleA = 0.0f;
  float sampleB = 0.0f;
  const std::string* referenceA = nullptr;
  const std::string* referenceB = nullptr;
  // Set once some layer has produced a value this frame; higher layers then blend over `value`
  // instead of the live property.
  bool has = false;
  float value = 0.0f;
  // Points at a key's text in a clip or at this channel's own defaultReference, so it must not
  // outlive the controller or a move of the channel.
  const std::string* reference = nullptr;
  // Compared by address, not by text: moving to another key calls the setter even when both keys
  // hold the same text.
  const std::string* referenceWritten = nullptr;
};

// The transform of one animated object. Euler angles are kept as last written, since reading
// them back from the rotation can give an equivalent but different triple.
struct TransformTarget {
  Transform* transform = nullptr;
  std::shared_ptr<LifeToken> life;
  glm::vec3 euler{0.0f};
  // The rotation that `euler` stands for, as read from the transform. A different live rotation
  // means something else turned the object.
  glm::quat written{1.0f, 0.0f, 0.0f, 0.0f};
  bool staged = false;
  bool dirty[3] = {false, false, false};
  glm::vec3 parts[3];  // position, euler, scale while staged
};

// Both lists run parallel to the clip's own curve lists, so Sample goes from curve i to its
// channel without a search.
struct ClipChannels {
  std::vector<int> curves;      // channel per float curve (-1: none)
  std::vector<int> references;  // channel per reference curve
};

// Time keeps growing through loops, which lets event and exit-time checks compare plain intervals;
// ClipTime wraps or clamps it for sampling.
struct Playback {
  int state = -1;
  double time = 0.0;  // clip seconds since the state began (grows past the clip's end)
  bool fresh = true;  // not advanced yet: events at its very start time are still due
};

// `next`, `elapsed` and `duration` mean something only while `transitioning` is set, and
// `duration` is then above 0, so dividing by it is defined.
struct LayerRuntime {
  Playback current;
  Playback next;
  bool transitioning = false;
  double elapsed = 0.0;
  double duration = 0.0;
  float weight = 1.0f;
  std::vector<int> channels;  // animated by some state of this layer
};

struct ParameterValue {
  float f = 0.0f;
  int i = 0;
  bool b = false;
};

// Raw pointers into a clip owned by the controller; Dispatch holds that controller while it uses
// them.
struct PendingEvent {
  const AnimationEvent* event;
  const AnimationClip* clip;
};

const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

struct Animator::Runtime {
  Animator& owner;
  std::shared_ptr<const AnimatorController> controller;
  std::vector<ParameterValue> parameters;
  std::vector<LayerRuntime> layers;
  std::vector<Channel> channels;
  std::vector<TransformTarget> targets;
  // Same order as controller->clips, so a state's clip index works for both.
  std::vector<ClipChannels> clipChannels;  // per controller clip
  std::vector<PendingEvent> pending;
  std::vector<std::pair<int, int>> ended;  // (layer, state)
  // Nothing clears this, so a message is logged once per Animator, even across controllers and
  // rebinds.
  std::vector<std::string> warned;
  unsigned stamp = 0;
  bool bound = false;
  // Makes a nested Advance, for example from an event handler, return at once instead of clearing
  // the event lists being walked.
  bool advancing = false;

  explicit Runtime(Animator& a) : owner(a) {}

  // --- reporting ---------------------------------------------------------------------------
  void WarnOnce(const std::string& message) {
    if (std::find(warned.begin(), warned.end(), message) != warned.end()) return;
    warned.push_back(message);
    Log::Warning("Animator on \"" + owner.gameObject().name + "\": " + message);
  }

  // --- definitions -------------------------------------------------------------------------
  const AnimatorState& State(int layer, int state) const {
    return controller->layers[static_cast<std::size_t>(layer)]
        .states[static_cast<std::size_t>(state)];
  }
  const AnimationClip* Clip(const AnimatorState& s) const {
    return s.clip >= 0 ? controller->clips[static_cast<std::size_t>(s.clip)].get() : nullptr;
  }
  double Length(const AnimatorState& s) const {
    const AnimationClip* c = Clip(s);
    // The lower bound keeps the result above 0, as callers divide by it to get normalised time.
    return c ? std::max(static_cast<double>(c->length), MIN_CLIP_LENGTH) : EMPTY_STATE_LENGTH;
  }
  float Speed(const AnimatorState& s) const {
    float v = s.speed;
    if (s.speedParameter >= 0) v *= parameters[static_cast<std::size_t>(s.speedParameter)].f;
    // A negative product stops the state instead of playing it backwards: speed 1 with a speed
    // parameter of -2 gives 0.
    return v > 0.0f ? v : 0.0f;  // also NaN
  }
  bool Loops(const AnimatorState& s) const {
    const AnimationClip* c = Clip(s);
    return c && c->loop;
  }
  // Seconds of animator time one pass of the state takes.
  double PassSeconds(int layer, int state) const {
    const AnimatorState& s = State(layer, state);
    float v = Speed(s);
    // A 2 second clip at speed 4 takes 0.5 seconds. A stopped state falls back to its plain
    // length, which keeps relative fade durations finite.
    return v > 0.0f ? Length(s) / v : Length(s);
  }
  double ClipTime(const AnimatorState& s, double time) const {
    const AnimationClip* c = Clip(s);
    if (!c) return 0.0;
    double length = Length(s);
    // With length 2, a time of 5 samples at 1, and a time of exactly 2 samples at 0 again.
    if (c->loop) return std::fmod(time, length);
    // Clamps to the clip's real length, not the raised minimum, so a clip of length 0 is always
    // sampled at 0.
    return std::min(time, static_cast<double>(c->length));
  }

  // --- state -------------------------------------------------------------------------------
  void ResetStates() {
    // Each layer's channel list survives this when the size stays the same, so OnDisable can reset
    // the states without binding again.
    layers.resize(controller ? controller->layers.size() : 0);
    for (std::size_t i = 0; i < layers.size(); ++i) {
      LayerRuntime& l = layers[i];
      l.current = {controller->layers[i].defaultState, 0.0};
      l.next = {};
      l.transitioning = false;
      l.weight = controller->layers[i].weight;
    }
  }
  void ResetParameters() {
    // Kept parallel to controller->parameters, so the parameter indices in conditions and speeds
    // work for both lists.
    parameters.assign(controller ? controller->parameters.size() : 0, {});
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const AnimatorParameter& p = controller->parameters[i];
      parameters[i] = {p.defaultFloat, p.defaultInt, p.defaultBool};
    }
  }

  // --- binding -----------------------------------------------------------------------------
  int ChannelFor(ChannelKind kind, const std::string& path, const std::string& property) {
    // Curves of different clips that name the same property share a channel. That is what lets two
    // states be blended on it and gives them one common default.
    for (std::size_t i = 0; i < channels.size(); ++i)
      if (channels[i].kind == kind && channels[i].path == path && channels[i].property == property)
        return static_cast<int>(i);
    Channel c;
    c.kind = kind;
    c.path = path;
    c.property = property;
    if (kind == ChannelKind::Transform) c.part = TransformPart(property);
    channels.push_back(std::move(c));
    return static_cast<int>(channels.size() - 1);
  }

  int TargetFor(Transform& t) {
    // Channels on the same object share a target, so its x, y and z reach the transform in one
    // call. The token check keeps a dead entry from matching a new Transform at the same address.
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (targets[i].transform == &t && targets[i].life->alive) return static_cast<int>(i);
    TransformTarget target;
    target.transform = &t;
    target.life = t.gameObject().Life();
    target.euler = t.localEulerAngles();
    target.written = t.localRotation();
    targets.push_back(target);
    return static_cast<int>(targets.size() - 1);
  }

  float TransformValue(TransformTarget& t, int part) {
    // Must come before t.euler is read, or a rotation made elsewhere since the last write would be
    // missed.
    SyncEuler(t);
    switch (part / 3) {
      case 0: return t.transform->localPosition()[part % 3];
      case 1: return t.euler[part % 3];
      default: return t.transform->localScale()[part % 3];
    }
  }

  void SyncEuler(TransformTarget& t) {
    // Keeping the stored angles while the rotation is unchanged lets a curve run past the range a
    // rotation reads back as: 270 degrees could otherwise return as -90 and spoil the axes that
    // are not animated.
    glm::quat now = t.transform->localRotation();
    if (now != t.written) {  // someone else turned it: take their angles
      t.euler = t.transform->localEulerAngles();
      t.written = now;
    }
  }

  // Looks up the object and property behind a channel and records the present value as its
  // default. On failure the channel stays unbound, and Evaluate and Write pass over it, so one bad
  // path does not stop the rest of the clip.
  void Resolve(Channel& c) {
    c.bound = false;
    c.referenceWritten = nullptr;
    GameObject& self = owner.gameObject();
    GameObject* object = &self;
    if (!c.path.empty()) {
      Transform* child = self.transform().Find(c.path);
      if (!child) {
        WarnOnce("no child \"" + c.path + "\" for \"" + c.property + "\"");
        return;
      }
      object = &child->gameObject();
    }
    const std::string where = c.path.empty() ? "the object" : "\"" + c.path + "\"";
    switch (c.kind) {
      case ChannelKind::Transform: {
        c.target = TargetFor(object->transform());
        c.defaultValue = TransformValue(targets[static_cast<std::size_t>(c.target)], c.part);
        c.bound = true;
        return;
      }
      case ChannelKind::Float: {
        const FloatResolver* resolver = AnimationBindings::FindFloat(c.property);
        if (!resolver) {
          WarnOnce("no binding is registered for \"" + c.property + "\"");
          return;
        }
        // Starts from an empty binding, so nothing from an earlier resolve remains if the resolver
        // fills only part of it.
        c.floatBinding = {};
        // Both functions are required: `get` supplies the default and the base for blending, `set`
        // writes the result.
        if (!(*resolver)(*object, c.property, c.floatBinding) || !c.floatBinding.set ||
            !c.floatBinding.get) {
          WarnOnce(where + " has nothing to animate for \"" + c.property + "\"");
          return;
        }
        c.defaultValue = c.floatBinding.get();
        c.bound = true;
        return;
      }
      case ChannelKind::Reference: {
        const ReferenceResolver* resolver = AnimationBindings::FindReference(c.property);
        if (!resolver) {
          WarnOnce("no binding is registered for \"" + c.property + "\"");
          return;
        }
        c.referenceBinding = {};
        if (!(*resolver)(*object, c.property, c.referenceBinding) || !c.referenceBinding.set ||
            !c.referenceBinding.get) {
          WarnOnce(where + " has nothing to animate for \"" + c.property + "\"");
          return;
        }
        c.defaultReference = c.referenceBinding.get();
        c.bound = true;
        return;
      }
    }
  }

  // Builds channels from all the clips, then each layer's channel list, then resolves. The layers
  // must already match the controller, so ResetStates has to run before this.
  void Bind() {
    channels.clear();
    targets.clear();
    clipChannels.assign(controller ? controller->clips.size() : 0, {});
    if (!controller) return;
    for (std::size_t ci = 0; ci < controller->clips.size(); ++ci) {
      const AnimationClip& clip = *controller->clips[ci];
      ClipChannels& cc = clipChannels[ci];
      for (const FloatCurveBinding& curve : clip.curves) {
        ChannelKind kind =
            TransformPart(curve.property) >= 0 ? ChannelKind::Transform : ChannelKind::Float;
        cc.curves.push_back(ChannelFor(kind, curve.path, curve.property));
      }
      for (const ReferenceCurveBinding& curve : clip.referenceCurves)
        cc.references.push_back(ChannelFor(ChannelKind::Reference, curve.path, curve.property));
    }
    for (std::size_t li = 0; li < layers.size(); ++li) {
      std::vector<int>& used = layers[li].channels;
      used.clear();
      for (const AnimatorState& s : controller->layers[li].states) {
        // A state without a clip adds no channels of its own, but with writeDefaults it still
        // resets those its layer's other states use.
        if (s.clip < 0) continue;
        const ClipChannels& cc = clipChannels[static_cast<std::size_t>(s.clip)];
        used.insert(used.end(), cc.curves.begin(), cc.curves.end());
        used.insert(used.end(), cc.references.begin(), cc.references.end());
      }
      // States often share channels; sorting and removing duplicates makes Evaluate blend each one
      // once per layer.
      std::sort(used.begin(), used.end());
      used.erase(std::unique(used.begin(), used.end()), used.end());
    }
    // Resolved only now, when each property has exactly one channel, so a default is read once and
    // before anything is written.
    for (Channel& c : channels) Resolve(c);
    bound = true;
  }

  bool Alive(const Channel& c) const {
    if (!c.bound) return false;
    switch (c.kind) {
      case ChannelKind::Transform: return targets[static_cast<std::size_t>(c.target)].life->alive;
      // A binding without a token counts as alive for as long as it is bound.
      case ChannelKind::Float: return !c.floatBinding.life || c.floatBinding.life->alive;
      case ChannelKind::Reference:
        return !c.referenceBinding.life || c.referenceBinding.life->alive;
    }
    return false;
  }

  // Stages the recorded defaults as if they were this frame's result and lets Write apply them, so
  // objects that are gone are skipped in the same way.
  void RestoreDefaults() {
    for (Channel& c : channels) {
      c.has = Alive(c);
      c.value = c.defaultValue;
      c.reference = &c.defaultReference;
      // Forgetting the last written key makes Write call the setter even if the default was the
      // last reference written.
      c.referenceWritten = nullptr;
    }
    Write();
  }

  // --- playback ----------------------------------------------------------------------------
  void AdvancePlayback(int layer, Playback& p, double step) {
    const AnimatorState& s = State(layer, p.state);
    const double delta = step * Speed(s);
    // A stopped state also keeps `fresh`, so events at its start time still fire on the first
    // frame it really moves.
    if (!(delta > 0.0)) return;
    const double from = p.time;
    const double to = from + delta;
    const bool fromIncluded = p.fresh;
    p.time = to;
    p.fresh = false;
    const AnimationClip* clip = Clip(s);
    if (!clip) return;
    const double length = Length(s);
    // True only on the frame that crosses the end, so a finished state is reported once. A state
    // started at or beyond its end is not reported.
    if (!clip->loop && from < length && to >= length) ended.emplace_back(layer, p.state);
    if (clip->events.empty()) return;
    // Events in (from, to]: each fires on the frame that reaches it, once per pass.
    auto due = [&](double at) { return (at > from || (fromIncluded && at == from)) && at <= to; };
    if (!clip->loop) {
      for (const AnimationEvent& e : clip->events)
        if (due(e.time)) pending.push_back({&e, clip});
      return;
    }
    double lastLoop = std::floor(to / length);
    // Searches at most the 65 passes from lastLoop - 64 to lastLoop. With length 1, an event at
    // 0.25 and a step from 0.9 to 1.3, lastLoop is 1: pass 0 puts the event at 0.25, already
    // behind, and pass 1 puts it at 1.25, which is due.
    double firstLoop = std::max(std::floor(from / length) - 1.0, lastLoop - MAX_EVENT_LOOPS);
    for (double k = std::max(firstLoop, 0.0); k <= lastLoop; k += 1.0)
      for (const AnimationEvent& e : clip->events)
        if (due(k * length + e.time)) pending.push_back({&e, clip});
  }

  // All conditions must hold. An empty list holds too, which leaves the choice to the exit time;
  // with neither, the transition is taken at the first check.
  bool ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
      const ParameterValue& v = parameters[static_cast<std::size_t>(c.parameter)];
      const AnimatorParameterType type =
          controller->parameters[static_cast<std::size_t>(c.parameter)].type;
      // Ints are compared as floats, because the threshold is a float for both types.
      const float number = type == AnimatorParameterType::Int ? static_cast<float>(v.i) : v.f;
      bool ok = false;
      switch (c.mode) {
        case ConditionMode::If: ok = v.b; break;
        case ConditionMode::IfNot: ok = !v.b; break;
        case ConditionMode::Greater: ok = number > c.threshold; break;
        case ConditionMode::Less: ok = number < c.threshold; break;
        case ConditionMode::Equals: ok = number == c.threshold; break;
        case ConditionMode::NotEqual: ok = number != c.threshold; break;
      }
      if (!ok) return false;
    }
    return true;
  }

  // Exit time below 1 on a looping state is met on the frame whose advance reaches it, in any
  // loop; otherwise from the moment it is reached on.
  bool ExitTimeMet(const AnimatorTransition& t, const AnimatorState& s, double fromN,
                   double toN) const {
    if (!t.hasExitTime) return true;
    const double e = t.exitTime;
    if (Loops(s) && e < 1.0) {
      // The first point k + e after `fromN` (a state just begun counts its own start).
      double k = (fromN == 0.0 && e == 0.0) ? 0.0 : std::max(0.0, std::floor(fromN - e) + 1.0);
      // With e = 0.75 and a step from 1.5 to 1.8, k is floor(0.75) + 1 = 1 and 1.75 is reached.
      // Starting from exactly 1.75, k becomes 2, so the same point does not count twice.
      return k + e <= toN;
    }
    // Here the exit time counts total passes: 2.5 on a looping state is met halfway through the
    // third pass and stays met.
    return toN >= e;
  }

  // Returns the first match, so list order is priority and any-state transitions beat the state's
  // own. The pointer goes into the controller. Exit times of any-state transitions are measured on
  // the current state.
  const AnimatorTransition* FindTransition(int layer, double fromN, double toN) const {
    const AnimatorLayer& def = controller->layers[static_cast<std::size_t>(layer)];
    const int current = layers[static_cast<std::size_t>(layer)].current.state;
    const AnimatorState& s = State(layer, current);
    for (const AnimatorTransition& t : def.anyStateTransitions) {
      if (t.destination == current && !t.canTransitionToSelf) continue;
      if (ConditionsHold(t) && ExitTimeMet(t, s, fromN, toN)) return &t;
    }
    for (const AnimatorTransition& t : s.transitions)
      if (ConditionsHold(t) && ExitTimeMet(t, s, fromN, toN)) return &t;
    return nullptr;
  }

  // Clears only the triggers named by the transition that was taken. Parameters are shared and
  // layers advance in order, so a trigger used by one layer is already off when a later layer
  // checks it.
  void ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
      if (controller->parameters[static_cast<std::size_t>(c.parameter)].type ==
          AnimatorParameterType::Trigger)
        parameters[static_cast<std::size_t>(c.parameter)].b = false;
  }

  void StartTransition(int layer, int destination, double seconds, float offset) {
    LayerRuntime& l = layers[static_cast<std::size_t>(layer)];
    float start = std::isnan(offset) ? 0.0f : std::max(offset, 0.0f);
    // The offset is a fraction of the destination's length: 0.5 into a 2 second clip starts at 1
    // second. The playback begins fresh, so an event exactly there still fires.
    Playback p{destination, start * Length(State(layer, destination))};
    // Zero, negative or NaN durations cut straight over, which keeps `duration` above 0 during
    // every fade.
    if (!(seconds > 0.0)) {
      l.current = p;
      l.transitioning = false;
      return;
    }
    l.next = p;
    l.transitioning = true;
    l.elapsed = 0.0;
    l.duration = seconds;
  }

  void AdvanceLayer(int layer, double step) {
    LayerRuntime& l = layers[static_cast<std::size_t>(layer)];
    if (l.transitioning) {
      // Both sides keep playing through a fade, so both can queue events. No transition is looked
      // for meanwhile, and triggers set during the fade stay set until it is over.
      AdvancePlayback(layer, l.current, step);
      AdvancePlayback(layer, l.next, step);
      // Counts animator time without the states' own speeds, so a stopped state cannot hold up a
      // fade.
      l.elapsed += step;
      if (l.elapsed >= l.duration) {
        // The new state keeps the time it gained during the fade and does not start again.
        l.current = l.next;
        l.transitioning = false;
      }
      return;
    }
    const double length = Length(State(layer, l.current.state));
    // Taken before the advance, since exit times are tested against the interval this step covers.
    const double fromN = l.current.time / length;
    AdvancePlayback(layer, l.current, step);
    const double toN = l.current.time / length;
    if (const AnimatorTransition* t = FindTransition(layer, fromN, toN)) {
      ConsumeTriggers(*t);
      double seconds =
          t->fixedDuration ? t->duration : t->duration * PassSeconds(layer, l.current.state);
      StartTransition(layer, t->destination, seconds, t->offset);
    }
  }

  // Collapses a running cross-fade onto whichever state weighs more, before a new one starts.
  void SettleTransition(LayerRuntime& l) {
    if (!l.transitioning) return;
    // With a duration of 0.4, an elapsed time of 0.2 already keeps the incoming state.
    if (l.elapsed * 2.0 >= l.duration) l.current = l.next;
    l.transitioning = false;
  }

  // --- pose --------------------------------------------------------------------------------
  void Sample(int layer, const Playback& p, bool intoB) {
    const AnimatorState& s = State(layer, p.state);
    const AnimationClip* clip = Clip(s);
    if (!clip) return;
    const float t = static_cast<float>(ClipTime(s, p.time));
    const ClipChannels& cc = clipChannels[static_cast<std::size_t>(s.clip)];
    for (std::size_t i = 0; i < clip->curves.size(); ++i) {
      Channel& c = channels[static_cast<std::size_t>(cc.curves[i])];
      if (c.stamp != stamp) {
        c.stamp = stamp;
        c.inA = c.inB = false;
      }
      float v = clip->curves[i].curve.Evaluate(t);
      (intoB ? c.inB : c.inA) = true;
      (intoB ? c.sampleB : c.sampleA) = v;
    }
    for (std::size_t i = 0; i < clip->referenceCurves.size(); ++i) {
      Channel& c = channels[static_cast<std::size_t>(cc.references[i])];
      if (c.stamp != stamp) {
        c.stamp = stamp;
        c.inA = c.inB = false;
      }
      const std::string* v = &clip->referenceCurves[i].Evaluate(t).value;
      (intoB ? c.inB : c.inA) = true;
      (intoB ? c.referenceB : c.referenceA) = v;
    }
  }

  // The value a layer blends over: what lower layers produced this frame, or the live property if
  // none did. Only for transform and float channels, as a reference channel has no float getter.
  float CurrentValue(Channel& c) {
    if (c.has) return c.value;
    if (c.kind == ChannelKind::Transform)
      return TransformValue(targets[static_cast<std::size_t>(c.target)], c.part);
    return c.floatBinding.get();
  }

  // Blends from the lowest layer up. Within a layer the two states are mixed first, then the
  // result is laid over the layers below by the layer's weight. Nothing is written to the scene
  // here.
  void Evaluate() {
    for (Channel& c : channels) c.has = false;
    for (std::size_t li = 0; li < layers.size(); ++li) {
      LayerRuntime& l = layers[li];
      const int layer = static_cast<int>(li);
      // The base layer always counts in full, whatever weight is stored for it.
      const float layerWeight = li == 0 ? 1.0f : std::clamp(l.weight, 0.0f, 1.0f);
      if (!(layerWeight > 0.0f)) continue;
      // Skips 0 when the counter wraps, because 0 is the stamp of a channel that was never
      // sampled.
      if (++stamp == 0) stamp = 1;
      Sample(layer, l.current, false);
      const AnimatorState& a = State(layer, l.current.state);
      const AnimatorState* b = nullptr;
      float w = 0.0f;
      if (l.transitioning) {
        Sample(layer, l.next, true);
        b = &State(layer, l.next.state);
        w = static_cast<float>(std::clamp(l.elapsed / l.duration, 0.0, 1.0));
      }
      for (int index : l.channels) {
        Channel& c = channels[static_cast<std::size_t>(index)];
        if (!Alive(c)) continue;
        const bool inA = c.stamp == stamp && c.inA;
        const bool inB = b && c.stamp == stamp && c.inB;
        const bool aWrites = inA || a.writeDefaults;
        const bool bWrites = b && (inB || b->writeDefaults);
        // Neither state has a curve here or writes defaults, so the property keeps its value and
        // other code may drive it.
        if (!aWrites && !bWrites) continue;
        if (c.kind == ChannelKind::Reference) {
          const std::string* ra =
              inA ? c.referenceA : (a.writeDefaults ? &c.defaultReference : nullptr);
          const std::string* rb = inB ? c.referenceB : (bWrites ? &c.defaultReference : nullptr);
          // References cannot be mixed, so the incoming one takes over at half of the fade. If
          // only one side has a reference, it is used for the whole fade.
          const std::string* r = (rb && w >= 0.5f) || !ra ? rb : ra;
          // For the same reason a layer replaces the reference below it only from weight 0.5 up.
          if (r && layerWeight >= 0.5f) {
            c.reference = r;
            c.has = true;
          }
          continue;
        }
        float va = inA ? c.sampleA : (a.writeDefaults ? c.defaultValue : CurrentValue(c));
        float v = va;
        if (b) {
          float vb = inB ? c.sampleB : (b->writeDefaults ? c.defaultValue : CurrentValue(c));
          // From 0 to 10 at w = 0.25 this gives 2.5. At layer weight 0.5 over a base of 1, the
          // step below makes it 1 + (2.5 - 1) * 0.5 = 1.75.
          v = va + (vb - va) * w;
        }
        if (layerWeight < 1.0f) {
          float base = CurrentValue(c);
          v = base + (v - base) * layerWeight;
        }
        c.value = v;
        c.has = true;
      }
    }
  }

  // Applies the staged values. Transform parts are gathered per object first and set together
  // afterwards, while floats and references go straight to their setters.
  void Write() {
    for (Channel& c : channels) {
      if (!c.has || !Alive(c)) continue;
      switch (c.kind) {
        case ChannelKind::Transform: {
          TransformTarget& t = targets[static_cast<std::size_t>(c.target)];
          if (!t.staged) {
            // Starting from the live values lets an axis without a curve keep what it has when the
            // whole vector is set.
            SyncEuler(t);
            t.parts[0] = t.transform->localPosition();
            t.parts[1] = t.euler;
            t.parts[2] = t.transform->localScale();
            t.dirty[0] = t.dirty[1] = t.dirty[2] = false;
            t.staged = true;
          }
          t.parts[c.part / 3][c.part % 3] = c.value;
          t.dirty[c.part / 3] = true;
          break;
        }
        case ChannelKind::Float:
          // Compared with the live value, so a change made elsewhere is overwritten on the next
          // frame, while an equal value costs no setter call.
          if (c.floatBinding.get() != c.value) c.floatBinding.set(c.value);
          break;
        case ChannelKind::Reference:
          // Written when the keyed value changes, not every frame (a sprite switch may load).
          if (c.reference && c.reference != c.referenceWritten) {
            c.referenceWritten = c.reference;
            c.referenceBinding.set(*c.reference);
          }
          break;
      }
    }
    for (TransformTarget& t : targets) {
      if (!t.staged) continue;
      t.staged = false;
      // Checked again, because a float or reference setter in the loop above may have ended this
      // object.
      if (!t.life->alive) continue;
      Transform& tr = *t.transform;
      if (t.dirty[0] && tr.localPosition() != t.parts[0]) tr.SetLocalPosition(t.parts[0]);
      if (t.dirty[1] && t.euler != t.parts[1]) {
        t.euler = t.parts[1];
        tr.SetLocalEulerAngles(t.euler);
        // Read back instead of computed, so the next SyncEuler compares against exactly what the
        // transform holds and does not take this write for someone else's.
        t.written = tr.localRotation();
      }
      if (t.dirty[2] && tr.localScale() != t.parts[2]) tr.SetLocalScale(t.parts[2]);
    }
  }

  void Dispatch() {
    if (pending.empty() && ended.empty()) return;
    // Handlers may swap the controller or rebind; the events point into this one.
    std::shared_ptr<const AnimatorController> keep = controller;
    // Held here so that both loops can stop as soon as a handler ends the animator.
    std::shared_ptr<LifeToken> life = owner.Life();
    GameObject& object = owner.gameObject();
    for (std::size_t i = 0; i < pending.size() && life->alive; ++i) {
      const PendingEvent e = pending[i];
      // A missing receiver is reported only while the object is active in the hierarchy; an
      // earlier handler may have switched it off.
      if (!object.SendMessage(e.event->function, e.event->arg) && object.activeInHierarchy())
        WarnOnce("event \"" + e.event->function + "\" of clip \"" + e.clip->name +
                 "\" has no receiver");
    }
    for (std::size_t i = 0; i < ended.size() && life->alive; ++i) {
      auto [layer, state] = ended[i];
      // The indices belong to the controller that was playing, so the name comes from `keep` even
      // if a handler has set another one.
      owner.stateEnded.Invoke(layer, keep->layers[static_cast<std::size_t>(layer)]
                                         .states[static_cast<std::size_t>(state)]
                                         .name);
    }
  }

  // --- lookups for the public calls ---------------------------------------------------------
  bool ValidLayer(int layer) const {
    // `layers` is empty without a controller, so a valid layer also proves that there is one.
    return layer >= 0 && static_cast<std::size_t>(layer) < layers.size();
  }

  // Runs `fn(layer, state)` on the layers that have `stateName`; warns when none has it.
  template <class Fn>
  void ForState(std::string_view stateName, int layer, Fn fn) {
    if (!controller) {
      WarnOnce("has no controller to play \"" + std::string(stateName) + "\"");
      return;
    }
    if (layer != -1 && !ValidLayer(layer)) {
      WarnOnce("no layer " + std::to_string(layer) + " to play \"" + std::string(stateName) + "\"");
      return;
    }
    bool found = false;
    for (int li = 0; li < static_cast<int>(layers.size()); ++li) {
      // Layer -1 means every layer that has the state.
      if (layer != -1 && li != layer) continue;
      int s = controller->layers[static_cast<std::size_t>(li)].FindState(stateName);
      if (s < 0) continue;
      found = true;
      fn(li, s);
    }
    if (!found) WarnOnce("no state \"" + std::string(stateName) + "\"");
  }

  // Finds a parameter by name and checks its type; null, with a warning, if there is no
  // controller, no such name or another type. The pointer is good until ResetParameters refills
  // the list, so callers use it at once.
  ParameterValue* Parameter(std::string_view name, AnimatorParameterType type,
                            bool triggerToo = false) {
    if (!controller) {
      WarnOnce("has no controller for parameter \"" + std::string(name) + "\"");
      return nullptr;
    }
    int i = controller->FindParameter(name);
    if (i < 0) {
      WarnOnce("no parameter \"" + std::string(name) + "\"");
      return nullptr;
    }
    AnimatorParameterType actual = controller->parameters[static_cast<std::size_t>(i)].type;
    if (actual != type && !(triggerToo && actual == AnimatorParameterType::Trigger)) {
      WarnOnce("parameter \"" + std::string(name) + "\" is a " + TypeName(actual) + ", not a " +
               TypeName(type));
      return nullptr;
    }
    return &parameters[static_cast<std::size_t>(i)];
  }

  AnimatorStateInfo Info(int layer, const Playback& p) const {
    AnimatorStateInfo info;
    if (p.state < 0) return info;
    const AnimatorState& s = State(layer, p.state);
    const AnimationClip* clip = Clip(s);
    info.name = s.name;
    // Not wrapped: 2.5 means halfway through the third pass.
    info.normalizedTime = static_cast<float>(p.time / Length(s));
    // The clip's own length, which may be 0, not the raised one that normalised time is measured
    // by.
    info.length = clip ? clip->length : static_cast<float>(EMPTY_STATE_LENGTH);
    info.speed = Speed(s);
    info.loop = Loops(s);
    return info;
  }
};

Animator::Animator() : rt_(std::make_unique<Runtime>(*this)) {
  rt_->pending.reserve(16);
  rt_->ended.reserve(4);
}

// Defined here because unique_ptr needs the complete Runtime type to delete it.
Animator::~Animator() = default;

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Leave the scene as it was before this controller's predecessor touched it.
  if (rt_->bound) rt_->RestoreDefaults();
  // Set before the resets, which size the layers and parameters from the new controller. The
  // defaults had to be restored earlier, since they are stored in the channels cleared below.
  rt_->controller = std::move(controller);
  rt_->bound = false;
  rt_->channels.clear();
  rt_->targets.clear();
  rt_->clipChannels.clear();
  rt_->ResetStates();
  rt_->ResetParameters();
  // A disabled animator binds later, in OnEnable or its first Advance, and takes its defaults
  // then.
  if (rt_->controller && isActiveAndEnabled()) rt_->Bind();
}

const std::shared_ptr<const AnimatorController>& Animator::controller() const {
  return rt_->controller;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  rt_->ForState(state, layer, [&](int li, int s) {
    LayerRuntime& l = rt_->layers[static_cast<std::size_t>(li)];
    double time = 0.0;
    if (normalizedTime == NO_TIME) {
      // Without a time, asking for the state that is already playing leaves it running, so Play
      // can be called every frame. During a fade it still cuts over and restarts.
      if (!l.transitioning && l.current.state == s) return;
    } else if (normalizedTime > 0.0f) {
      time = normalizedTime * rt_->Length(rt_->State(li, s));
    }
    l.current = {s, time};
    l.transitioning = false;
  });
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
  rt_->ForState(state, layer, [&](int li, int s) {
    LayerRuntime& l = rt_->layers[static_cast<std::size_t>(li)];
    // Must come first: the duration below is a share of the current state's pass, and settling may
    // change which state that is.
    rt_->SettleTransition(l);
    double seconds = std::max(normalizedDuration, 0.0f) * rt_->PassSeconds(li, l.current.state);
    rt_->StartTransition(li, s, seconds, normalizedTimeOffset);
  });
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer,
                                    float normalizedTimeOffset) {
  rt_->ForState(state, layer, [&](int li, int s) {
    rt_->SettleTransition(rt_->layers[static_cast<std::size_t>(li)]);
    // Seconds of animator time, so the Animator's `speed` shortens or stretches the fade.
    rt_->StartTransition(li, s, std::max(seconds, 0.0f), normalizedTimeOffset);
  });
}

void Animator::SetTrigger(std::string_view name) {
  // Stays set until a transition with this trigger among its conditions is taken, or until it or
  // all the parameters are reset.
  if (auto* p = rt_->Parameter(name, AnimatorParameterType::Trigger)) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto* p = rt_->Parameter(name, AnimatorParameterType::Trigger)) p->b = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (auto* p = rt_->Parameter(name, AnimatorParameterType::Bool)) p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
  // Triggers can be read as bools, but SetBool does not accept them.
  auto* p = rt_->Parameter(name, AnimatorParameterType::Bool, true);
  return p && p->b;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (auto* p = rt_->Parameter(name, AnimatorParameterType::Float)) p->f = value;
}

float Animator::GetFloat(std::string_view name) const {
  auto* p = rt_->Parameter(name, AnimatorParameterType::Float);
  return p ? p->f : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
  if (auto* p = rt_->Parameter(name, AnimatorParameterType::Int)) p->i = value;
}

int Animator::GetInteger(std::string_view name) const {
  auto* p = rt_->Parameter(name, AnimatorParameterType::Int);
  return p ? p->i : 0;
}

void Animator::Rebind() {
  // Put back before binding again, or Resolve would record the animated pose as the defaults.
  if (rt_->bound) rt_->RestoreDefaults();
  rt_->ResetStates();
  rt_->ResetParameters();
  rt_->bound = false;
  if (rt_->controller) rt_->Bind();
}

// Runs one frame. The pose is written before the events go out, so handlers see it, and a
// handler's Play or SetController cannot disturb a frame that is half evaluated.
void Animator::Advance(float deltaTime) {
  Runtime& rt = *rt_;
  if (!rt.controller || rt.advancing) return;
  rt.advancing = true;
  if (!rt.bound) rt.Bind();
  double step = static_cast<double>(deltaTime) * static_cast<double>(speed);
  // A step of 0 still takes transitions whose conditions hold and writes the pose, so a paused
  // animator reacts to parameters.
  if (!(step > 0.0)) step = 0.0;  // also NaN
  rt.pending.clear();
  rt.ended.clear();
  for (std::size_t li = 0; li < rt.layers.size(); ++li) rt.AdvanceLayer(static_cast<int>(li), step);
  rt.Evaluate();
  rt.Write();
  rt.Dispatch();
  rt.advancing = false;
}

int Animator::layerCount() const { return static_cast<int>(rt_->layers.size()); }

int Animator::GetLayerIndex(std::string_view layerName) const {
  if (!rt_->controller) return -1;
  for (std::size_t i = 0; i < rt_->controller->layers.size(); ++i)
    if (rt_->controller->layers[i].name == layerName) return static_cast<int>(i);
  return -1;
}

float Animator::GetLayerWeight(int layer) const {
  if (!rt_->ValidLayer(layer)) return 0.0f;
  return layer == 0 ? 1.0f : rt_->layers[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (!rt_->ValidLayer(layer)) return;
  // A weight stored for layer 0 has no effect, as Evaluate and GetLayerWeight use 1 there.
  rt_->layers[static_cast<std::size_t>(layer)].weight =
      std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 1.0f);
}

bool Animator::HasState(int layer, std::string_view state) const {
  return rt_->ValidLayer(layer) &&
         rt_->controller->layers[static_cast<std::size_t>(layer)].FindState(state) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (!rt_->ValidLayer(layer)) return {};
  return rt_->Info(layer, rt_->layers[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  // After a fade `next` keeps its old content, so it is shown only while one is running.
  if (!IsInTransition(layer)) return {};
  return rt_->Info(layer, rt_->layers[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
  return rt_->ValidLayer(layer) && rt_->layers[static_cast<std::size_t>(layer)].transitioning;
}

float Animator::GetTransitionProgress(int layer) const {
  if (!IsInTransition(layer)) return 0.0f;
  const LayerRuntime& l = rt_->layers[static_cast<std::size_t>(layer)];
  // The same fraction that Evaluate uses to weigh the incoming state.
  return static_cast<float>(std::clamp(l.elapsed / l.duration, 0.0, 1.0));
}

void Animator::OnEnable() {
  AnimationSystem::For(scene()).Register(this);
  // Binding now takes the defaults at enable time instead of at the first Advance, when other code
  // may have moved things.
  if (rt_->controller && !rt_->bound) rt_->Bind();
}

void Animator::OnDisable() {
  // Uses GetSystem instead of For, which would add a system only to unregister from it.
  if (AnimationSystem* system = scene().GetSystem<AnimationSystem>()) system->Unregister(this);
  if (!keepStateOnDisable && rt_->controller) {
    // Only playback and parameters go back to the start. The bindings stay, and the objects keep
    // the pose last written.
    rt_->ResetStates();
    rt_->ResetParameters();
  }
}

}  // namespace engine
