/*
 * Turns the JSON text of an animator controller into an AnimatorController: parameters, clips and
 * layers of states joined by transitions. Parse reads the three sections in a fixed order, because
 * later ones refer to earlier ones by name and those names are resolved into vector indexes at
 * once. The Read helpers share one JsonReader, which holds the error; a helper returns false and
 * the callers pass that up until Parse returns the error. Load puts a cache keyed by path in front
 * of Parse, so repeated loads of one path share a single const controller.
 */
#include "platform/anim/AnimatorController.h"

#include <filesystem>
#include <unordered_map>

#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"

namespace engine {

using nlohmann::json;

// Linear scan with an exact, case-sensitive match. With states idle, run, jump, looking up "run"
// gives 1 and "Run" gives -1. The result indexes states, so reordering that vector would break the
// destinations and default state stored from it.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Also serves as the duplicate check in ReadParameter, which calls it before the new parameter is
// appended.
int AnimatorController::FindParameter(std::string_view parameterName) const {
  for (std::size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == parameterName) return static_cast<int>(i);
  return -1;
}

// Compares against the name ReadClips gave the clip, which is its key in "clips" and not a file
// path.
int AnimatorController::FindClip(std::string_view clipName) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i]->name == clipName) return static_cast<int>(i);
  return -1;
}

namespace {

// Appends one parameter to c, and only once it has passed the checks, so the index that
// FindParameter later returns is its position in the file's array. The type decides which default
// field is read.
bool ReadParameter(JsonReader& r, const json& p, const std::string& where, AnimatorController& c) {
  if (!r.CheckKeys(p, where, {"name", "type", "default"})) return false;
  AnimatorParameter param;
  std::string type;
  if (!r.String(p, "name", where, param.name, true) || !r.String(p, "type", where, type, true))
    return false;
  if (param.name.empty()) return r.Fail(Field(where, "name"), "must not be empty");
  if (c.FindParameter(param.name) >= 0)
    return r.Fail(Field(where, "name"), "parameter \"" + param.name + "\" is declared twice");
  if (type == "float") {
    param.type = AnimatorParameterType::Float;
    if (!r.Float(p, "default", where, param.defaultFloat)) return false;
  } else if (type == "int") {
    param.type = AnimatorParameterType::Int;
    if (!r.Int(p, "default", where, param.defaultInt)) return false;
  } else if (type == "bool") {
    param.type = AnimatorParameterType::Bool;
    if (!r.Bool(p, "default", where, param.defaultBool)) return false;
  } else if (type == "trigger") {
    param.type = AnimatorParameterType::Trigger;
    // A default on a trigger is refused rather than ignored, so a file cannot suggest that a
    // trigger starts out set.
    if (p.contains("default")) return r.Fail(Field(where, "default"), "a trigger has no default");
  } else {
    return r.Fail(Field(where, "type"), "\"" + type + "\" is not float, int, bool or trigger");
  }
  c.parameters.push_back(std::move(param));
  return true;
}

// Fills c.clips from an object whose values are either a path to a clip file or a clip written
// inline. The section is optional; without it no state can name a clip.
bool ReadClips(JsonReader& r, const json& root, AnimatorController& c) {
  auto it = root.find("clips");
  if (it == root.end()) return true;
  if (!it->is_object()) return r.Fail("clips", "must be an object of clips by name");
  // The json object iterates in sorted key order, not file order: "walk" written before "idle"
  // still gives idle index 0 and walk index 1. Clips must therefore be found by name, as FindClip
  // does.
  for (auto e = it->begin(); e != it->end(); ++e) {
    const std::string where = Field("clips", e.key().c_str());
    std::shared_ptr<const AnimationClip> clip;
    if (e->is_string()) {
      ClipLoadResult loaded = AnimationClip::Load(e->get<std::string>());
      if (!loaded) return r.Fail(where, loaded.error);
      // Works on a copy because the name is about to change. The loaded clip keeps its own name,
      // and two keys can point at the same file and still be told apart by FindClip.
      auto named = std::make_shared<AnimationClip>(*loaded.value);
      named->name = e.key();
      clip = named;
    } else {
      auto parsed = std::make_shared<AnimationClip>();
      parsed->name = e.key();
      if (!ReadClip(r, *e, where, *parsed)) return false;
      clip = parsed;
    }
    c.clips.push_back(std::move(clip));
  }
  return true;
}

// Needs the parameters to be in c already: the parameter's type decides which modes are accepted,
// and the condition stores its index instead of its name.
bool ReadCondition(JsonReader& r, const json& j, const std::string& where,
                   const AnimatorController& c, AnimatorCondition& out) {
  if (!r.CheckKeys(j, where, {"parameter", "mode", "value"})) return false;
  std::string name;
  std::string mode;
  if (!r.String(j, "parameter", where, name, true) || !r.String(j, "mode", where, mode) ||
      !r.Float(j, "value", where, out.threshold))
    return false;
  out.parameter = c.FindParameter(name);
  if (out.parameter < 0)
    return r.Fail(Field(where, "parameter"), "unknown parameter \"" + name + "\"");
  const AnimatorParameterType type = c.parameters[static_cast<std::size_t>(out.parameter)].type;
  const std::string modeWhere = Field(where, "mode");
  switch (type) {
    case AnimatorParameterType::Trigger:
      // The mode is read as optional, so an empty string here means it was left out. A trigger
      // condition can only ask whether the trigger is set, which is stored as If.
      if (!mode.empty()) return r.Fail(modeWhere, "a trigger condition takes no mode");
      out.mode = ConditionMode::If;
      return true;
    case AnimatorParameterType::Bool:
      // Leaving the mode out means "true" for a bool.
      if (mode.empty() || mode == "true")
        out.mode = ConditionMode::If;
      else if (mode == "false")
        out.mode = ConditionMode::IfNot;
      else
        return r.Fail(modeWhere, "a bool condition is \"true\" or \"false\"");
      return true;
    case AnimatorParameterType::Float:
    case AnimatorParameterType::Int:
      // Floats and ints share greater and less; equals and notEqual are for ints only. There is no
      // default mode, so leaving it out ends in the failure below.
      if (mode == "greater")
        out.mode = ConditionMode::Greater;
      else if (mode == "less")
        out.mode = ConditionMode::Less;
      else if (type == AnimatorParameterType::Int && mode == "equals")
        out.mode = ConditionMode::Equals;
      else if (type == AnimatorParameterType::Int && mode == "notEqual")
        out.mode = ConditionMode::NotEqual;
      else
        return r.Fail(modeWhere,
                      type == AnimatorParameterType::Int
                          ? "an int condition is \"greater\", \"less\", \"equals\" or \"notEqual\""
                          : "a float condition is \"greater\" or \"less\"");
      // The threshold was read as optional above because triggers and bools need none, so its
      // absence has to be caught here for numbers.
      if (!j.contains("value")) return r.Fail(Field(where, "value"), "missing");
      return true;
  }
  return true;
}

// Reads one transition of a state or, with anyState, of the whole layer. The layer's states must
// all be present, since the target name is looked up among them and stored as an index.
bool ReadTransition(JsonReader& r, const json& j, const std::string& where, bool anyState,
                    const AnimatorController& c, const AnimatorLayer& layer,
                    AnimatorTransition& out) {
  // The two key lists differ only in canTransitionToSelf, which is accepted for any-state
  // transitions alone.
  if (anyState) {
    if (!r.CheckKeys(j, where,
                     {"to", "conditions", "hasExitTime", "exitTime", "duration", "fixedDuration",
                      "offset", "canTransitionToSelf"}))
      return false;
  } else if (!r.CheckKeys(j, where,
                          {"to", "conditions", "hasExitTime", "exitTime", "duration",
                           "fixedDuration", "offset"})) {
    return false;
  }
  std::string to;
  if (!r.String(j, "to", where, to, true) || !r.Bool(j, "hasExitTime", where, out.hasExitTime) ||
      !r.Float(j, "exitTime", where, out.exitTime) ||
      !r.Float(j, "duration", where, out.duration) ||
      !r.Bool(j, "fixedDuration", where, out.fixedDuration) ||
      !r.Float(j, "offset", where, out.offset) ||
      !r.Bool(j, "canTransitionToSelf", where, out.canTransitionToSelf))
    return false;
  out.destination = layer.FindState(to);
  if (out.destination < 0)
    return r.Fail(Field(where, "to"), "no state \"" + to + "\" in this layer");
  if (out.exitTime < 0.0f) return r.Fail(Field(where, "exitTime"), "must be 0 or more");
  if (out.duration < 0.0f) return r.Fail(Field(where, "duration"), "must be 0 or more");
  if (out.offset < 0.0f) return r.Fail(Field(where, "offset"), "must be 0 or more");
  if (const json* conditions = r.Array(j, "conditions", where)) {
    for (std::size_t i = 0; i < conditions->size(); ++i) {
      AnimatorCondition condition;
      if (!ReadCondition(r, (*conditions)[i], Index(Field(where, "conditions"), i), c, condition))
        return false;
      out.conditions.push_back(condition);
    }
  }
  // Array returns null both for an absent key and for a failure, so ok() is what separates a
  // transition without conditions from a broken one.
  if (!r.ok()) return false;
  // An empty conditions array counts the same as a missing one: either needs hasExitTime to be
  // true.
  if (out.conditions.empty() && !out.hasExitTime)
    return r.Fail(where, "needs a condition or an exit time (it would fire every frame)");
  return true;
}

// Appends one state to the layer, resolving its clip and speed parameter against c. The
// "transitions" key is accepted here but left to ReadLayer, because a transition may lead to a
// state further down the list.
bool ReadState(JsonReader& r, const json& j, const std::string& where, AnimatorController& c,
               AnimatorLayer& layer) {
  if (!r.CheckKeys(j, where,
                   {"name", "clip", "speed", "speedParameter", "writeDefaults", "transitions"}))
    return false;
  AnimatorState state;
  std::string clip;
  std::string speedParameter;
  if (!r.String(j, "name", where, state.name, true) || !r.String(j, "clip", where, clip) ||
      !r.Float(j, "speed", where, state.speed) ||
      !r.String(j, "speedParameter", where, speedParameter) ||
      !r.Bool(j, "writeDefaults", where, state.writeDefaults))
    return false;
  if (state.name.empty()) return r.Fail(Field(where, "name"), "must not be empty");
  if (layer.FindState(state.name) >= 0)
    return r.Fail(Field(where, "name"),
                  "state \"" + state.name + "\" is declared twice in this layer");
  if (state.speed < 0.0f) return r.Fail(Field(where, "speed"), "must be 0 or more");
  // A state may have no clip; state.clip then keeps its initial value.
  if (!clip.empty()) {
    state.clip = c.FindClip(clip);
    if (state.clip < 0)
      return r.Fail(Field(where, "clip"), "no clip \"" + clip + "\" in \"clips\"");
  }
  if (!speedParameter.empty()) {
    state.speedParameter = c.FindParameter(speedParameter);
    // The index is tested first, so a failed lookup of -1 never reaches the vector access. An
    // existing parameter of another type gives the same error as an unknown one.
    if (state.speedParameter < 0 ||
        c.parameters[static_cast<std::size_t>(state.speedParameter)].type !=
            AnimatorParameterType::Float)
      return r.Fail(Field(where, "speedParameter"),
                    "no float parameter \"" + speedParameter + "\"");
  }
  layer.states.push_back(std::move(state));
  return true;
}

// Builds the layer in a local and moves it into c only at the end. States are read in a first pass
// and transitions in a second, so a transition from state 0 to state 2 finds its target.
bool ReadLayer(JsonReader& r, const json& j, const std::string& where, AnimatorController& c) {
  if (!r.CheckKeys(j, where, {"name", "weight", "defaultState", "states", "anyState"}))
    return false;
  AnimatorLayer layer;
  std::string defaultState;
  if (!r.String(j, "name", where, layer.name) || !r.Float(j, "weight", where, layer.weight) ||
      !r.String(j, "defaultState", where, defaultState))
    return false;
  if (layer.weight < 0.0f || layer.weight > 1.0f)
    return r.Fail(Field(where, "weight"), "must be in [0, 1]");
  const json* states = r.Array(j, "states", where, true);
  if (!states) return false;
  if (states->empty()) return r.Fail(Field(where, "states"), "needs at least one state");
  const std::string statesWhere = Field(where, "states");
  for (std::size_t i = 0; i < states->size(); ++i)
    if (!ReadState(r, (*states)[i], Index(statesWhere, i), c, layer)) return false;
  // Resolved after the states are read, so the default may be any of them. When the key is left
  // out, defaultState keeps its initial value.
  if (!defaultState.empty()) {
    layer.defaultState = layer.FindState(defaultState);
    if (layer.defaultState < 0)
      return r.Fail(Field(where, "defaultState"),
                    "no state \"" + defaultState + "\" in this layer");
  }
  // Transitions name states, so they are read once every state of the layer is known.
  for (std::size_t i = 0; i < states->size(); ++i) {
    const std::string stateWhere = Index(statesWhere, i);
    const json* transitions = r.Array((*states)[i], "transitions", stateWhere);
    // Checked before the null test below, which would otherwise skip over a "transitions" entry
    // that failed to read.
    if (!r.ok()) return false;
    if (!transitions) continue;
    for (std::size_t t = 0; t < transitions->size(); ++t) {
      AnimatorTransition transition;
      if (!ReadTransition(r, (*transitions)[t], Index(Field(stateWhere, "transitions"), t), false,
                          c, layer, transition))
        return false;
      // Index i fits both lists because each successful ReadState appended exactly one state, and
      // nothing is added to layer.states during this pass.
      layer.states[i].transitions.push_back(std::move(transition));
    }
  }
  if (const json* any = r.Array(j, "anyState", where)) {
    for (std::size_t t = 0; t < any->size(); ++t) {
      AnimatorTransition transition;
      if (!ReadTransition(r, (*any)[t], Index(Field(where, "anyState"), t), true, c, layer,
                          transition))
        return false;
      layer.anyStateTransitions.push_back(std::move(transition));
    }
  }
  if (!r.ok()) return false;
  c.layers.push_back(std::move(layer));
  return true;
}

// A function-local static, built on first use. Keys are path strings as the caller wrote them, so
// two spellings of one file are parsed and stored separately.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
  return cache;
}

}  // namespace

// fileName becomes the controller's name and is handed to the reader; no file is opened for it
// here, though clips given as paths are loaded. On an error the half-built controller is dropped,
// so callers get a complete one or none.
ControllerLoadResult AnimatorController::Parse(std::string_view text, const std::string& fileName) {
  JsonReader r(fileName);
  json root;
  if (!r.ParseRoot(text, root) || !r.CheckKeys(root, "", {"parameters", "clips", "layers"}))
    return Error{r.error()};
  auto c = std::make_shared<AnimatorController>();
  c->name = fileName;
  if (const json* params = r.Array(root, "parameters", "")) {
    for (std::size_t i = 0; i < params->size(); ++i)
      if (!ReadParameter(r, (*params)[i], Index("parameters", i), *c)) return Error{r.error()};
  }
  // The ok() test catches a "parameters" entry that failed to read, which the if above treats like
  // a missing one. Clips come before layers because states look them up.
  if (!r.ok() || !ReadClips(r, root, *c)) return Error{r.error()};
  const json* layers = r.Array(root, "layers", "", true);
  if (!layers) return Error{r.error()};
  if (layers->empty()) {
    r.Fail("layers", "needs at least one layer");
    return Error{r.error()};
  }
  for (std::size_t i = 0; i < layers->size(); ++i)
    if (!ReadLayer(r, (*layers)[i], Index("layers", i), *c)) return Error{r.error()};
  return ControllerLoadResult(c);
}

// A relative path is taken from the assets folder and an absolute one is used as it is. The cache
// key and the controller's name remain the path as given.
ControllerLoadResult AnimatorController::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return ControllerLoadResult(it->second);
  std::filesystem::path file(path);
  if (file.is_relative()) file = AssetsFolder::Path() / file;
  std::string error;
  auto bytes = ReadFileBytes(file, &error);
  if (!bytes) return Error{path + ": cannot be read: " + error};
  ControllerLoadResult result =
      Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path);
  // Only successes are stored, so a path that failed is read again on the next call, for example
  // after the file has been corrected.
  if (result) cache.emplace(path, result.value);
  return result;
}

// Drops the cache's references only. Controllers still held elsewhere stay alive, and the next
// Load of the same path parses the file into a new object.
void AnimatorController::ClearCache() { Cache().clear(); }

}  // namespace engine
