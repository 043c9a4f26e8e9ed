/*
 * Turns parsed JSON into an animation clip, stopping at the first mistake with a message that
 * names where it is. JsonReader wraps a general field reader that collects errors in a list, and
 * most of its methods judge success by whether that list grew. ReadClip checks the keys of the
 * clip object, then hands each curve and event to its own function, passing down a path string for
 * messages. Curves and events are appended as they are read, so a failed read can leave the clip
 * partly filled.
 */
#include "platform/anim/AnimJson.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"

namespace engine {

using nlohmann::json;

namespace {

std::string MustBe(JsonKind expected, const json& found) {
  switch (expected) {
    case JsonKind::Boolean: return "must be true or false";
    case JsonKind::WholeNumber: return "must be an integer";
    case JsonKind::Number: return "must be a number";
    case JsonKind::String: return "must be a string";
    // Text that is already a string can only have been refused for being empty, so the wording
    // depends on the value found.
    case JsonKind::Text: return found.is_string() ? "must not be empty" : "must be a string";
    case JsonKind::List: return "must be an array";
    case JsonKind::Object: return "must be an object";
  }
  return "has the wrong type";
}

const JsonWording ANIMATION_WORDING{&MustBe, "missing", "unknown field"};

}  // namespace

std::string Field(const std::string& where, const char* key) { return JsonFields::Join(where, key); }

std::string Index(const std::string& where, std::size_t i) { return JsonFields::Index(where, i); }

// `fields_` reports into `errors_`, which is what lets the methods below compare its size before
// and after a call.
JsonReader::JsonReader(std::string file) : fields_(std::move(file), errors_, ANIMATION_WORDING) {}

// Returns a reference, so the no-error case needs a static empty string that outlives the call.
const std::string& JsonReader::error() const {
  static const std::string none;
  return errors_.empty() ? none : errors_.front();
}

// Returns false in every case so that callers can write `return Fail(...)`. Once an error is
// recorded, later ones are dropped and the first stays the one reported.
bool JsonReader::Fail(const std::string& where, const std::string& problem) {
  if (!errors_.empty()) return false;
  if (where.empty())
    fields_.FileError(problem);
  else
    fields_.Error(where, problem);
  return false;
}

bool JsonReader::ParseRoot(std::string_view text, json& out) {
  // The last argument turns off exceptions; bad text then gives a discarded value, which is tested
  // next.
  out = json::parse(text.begin(), text.end(), nullptr, false);
  if (out.is_discarded()) return Fail("", "not valid JSON");
  if (!out.is_object()) return Fail("", "the top level must be an object");
  return true;
}

bool JsonReader::CheckKeys(const json& object, const std::string& where,
                           std::initializer_list<const char*> allowed) {
  if (!object.is_object()) return Fail(where, "must be an object");
  const std::size_t before = errors_.size();
  fields_.OnlyKeys(object, where, allowed);
  return errors_.size() == before;
}

bool JsonReader::Float(const json& object, const char* key, const std::string& where, float& out,
                       bool required) {
  const std::size_t before = errors_.size();
  // Read into a copy so that a value refused as not finite never reaches `out`.
  float v = out;
  // No value was read, which is fine for an absent optional key; the error count tells that apart
  // from a real mistake.
  if (!fields_.Float(object, where, key, v, required)) return errors_.size() == before;
  if (!std::isfinite(v)) return Fail(Field(where, key), "must be finite");
  out = v;
  return true;
}

bool JsonReader::Int(const json& object, const char* key, const std::string& where, int& out) {
  const std::size_t before = errors_.size();
  fields_.Int(object, where, key, out, false);
  return errors_.size() == before;
}

bool JsonReader::Bool(const json& object, const char* key, const std::string& where, bool& out) {
  const std::size_t before = errors_.size();
  fields_.Bool(object, where, key, out, false);
  return errors_.size() == before;
}

bool JsonReader::String(const json& object, const char* key, const std::string& where,
                        std::string& out, bool required) {
  const std::size_t before = errors_.size();
  fields_.String(object, where, key, out, required);
  return errors_.size() == before;
}

// Null can mean an absent optional key or a recorded error, so callers reading an optional array
// must also check `ok()`.
const json* JsonReader::Array(const json& object, const char* key, const std::string& where,
                              bool required) {
  return fields_.Array(object, where, key, required);
}

namespace {

bool ReadInterpolation(JsonReader& r, const json& curve, const std::string& where,
                       const std::string& property, CurveInterpolation& out) {
  // An on/off flag has no values between its keys.
  std::string name = property == "active" ? "constant" : "linear";
  if (!r.String(curve, "interpolation", where, name)) return false;
  if (name == "linear")
    out = CurveInterpolation::Linear;
  else if (name == "constant" || name == "step")
    out = CurveInterpolation::Constant;
  else if (name == "hermite")
    out = CurveInterpolation::Hermite;
  else
    return r.Fail(Field(where, "interpolation"),
                  "\"" + name + "\" is not linear, constant, step or hermite");
  return true;
}

bool ReadCurve(JsonReader& r, const json& c, const std::string& where, AnimationClip& clip) {
  if (!r.CheckKeys(c, where, {"path", "property", "interpolation", "keys"})) return false;
  std::string path;
  std::string property;
  if (!r.String(c, "path", where, path) || !r.String(c, "property", where, property, true))
    return false;
  if (property.empty()) return r.Fail(Field(where, "property"), "must not be empty");
  const json* keys = r.Array(c, "keys", where, true);
  if (!keys) return false;
  const std::string keysWhere = Field(where, "keys");
  if (keys->empty()) return r.Fail(keysWhere, "needs at least one key");

  // The first key decides the kind of the whole curve: [0, "idle"] makes a reference curve, [0,
  // 1.5] a float curve. Later keys must match it. A malformed first key counts as float here and
  // is refused in the loop.
  const bool reference =
      (*keys)[0].is_array() && (*keys)[0].size() >= 2 && (*keys)[0][1].is_string();
  // Below any permitted time, so a first key at 0 passes the order check.
  float previous = -1.0f;
  FloatCurveBinding floatCurve{path, property, {}};
  ReferenceCurveBinding refCurve{path, property, {}};
  // A reference curve may carry an "interpolation" field, but its value is never looked at.
  if (!reference && !ReadInterpolation(r, c, where, property, floatCurve.curve.interpolation))
    return false;
  bool tangentsGiven = false;
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const json& k = (*keys)[i];
    const std::string kw = Index(keysWhere, i);
    if (!k.is_array() || k.size() < 2 || !k[0].is_number())
      return r.Fail(kw, "must be [time, value]");
    float time = k[0].get<float>();
    // A number such as 1e39 is valid JSON yet too large for a float, hence the finite check after
    // conversion.
    if (!std::isfinite(time) || time < 0.0f) return r.Fail(kw, "time must be 0 or more");
    // Equal times are allowed: 0, 0.5, 0.5 passes, while 0.5, 0.2 fails. ReadClip relies on this
    // order when it takes the last key as the latest.
    if (time < previous) return r.Fail(kw, "keys must be in ascending time");
    previous = time;
    if (reference) {
      if (k.size() != 2 || !k[1].is_string())
        return r.Fail(kw, "must be [time, text] like the first key");
      refCurve.keys.push_back({time, k[1].get<std::string>()});
      continue;
    }
    if (!(k.size() == 2 || k.size() == 4))
      return r.Fail(kw, "must be [time, value] or [time, value, inSlope, outSlope]");
    for (std::size_t j = 1; j < k.size(); ++j)
      if (!k[j].is_number() || !std::isfinite(k[j].get<float>()))
        return r.Fail(kw, "values must be finite numbers");
    // Slopes stay 0 unless the key has four items.
    Keyframe key{time, k[1].get<float>(), 0.0f, 0.0f};
    if (k.size() == 4) {
      key.inTangent = k[2].get<float>();
      key.outTangent = k[3].get<float>();
      tangentsGiven = true;
    }
    floatCurve.curve.keys.push_back(key);
  }
  if (reference) {
    clip.referenceCurves.push_back(std::move(refCurve));
  } else {
    // Slopes are worked out only when no key gave any. If even one key has four items, the
    // two-item keys keep slopes of 0.
    if (floatCurve.curve.interpolation == CurveInterpolation::Hermite && !tangentsGiven)
      floatCurve.curve.SmoothTangents();
    clip.curves.push_back(std::move(floatCurve));
  }
  return true;
}

bool ReadEvent(JsonReader& r, const json& e, const std::string& where, AnimationClip& clip) {
  if (!r.CheckKeys(e, where, {"time", "function", "float", "int", "string"})) return false;
  AnimationEvent ev;
  // The chain stops at the first failure. Only "time" and "function" are required; the three
  // argument fields may be left out.
  if (!r.Float(e, "time", where, ev.time, true) ||
      !r.String(e, "function", where, ev.function, true) ||
      !r.Float(e, "float", where, ev.arg.floatValue) || !r.Int(e, "int", where, ev.arg.intValue) ||
      !r.String(e, "string", where, ev.arg.stringValue))
    return false;
  if (ev.time < 0.0f) return r.Fail(Field(where, "time"), "must be 0 or more");
  if (ev.function.empty()) return r.Fail(Field(where, "function"), "must not be empty");
  clip.events.push_back(std::move(ev));
  return true;
}

}  // namespace

bool ReadClip(JsonReader& r, const json& object, const std::string& where, AnimationClip& clip) {
  if (!r.CheckKeys(object, where, {"length", "loop", "curves", "events"})) return false;
  // Negative marks a length that was not given. Since a file could also say -1, the check below
  // asks whether the key is present before refusing it.
  float length = -1.0f;
  if (!r.Float(object, "length", where, length) || !r.Bool(object, "loop", where, clip.loop))
    return false;
  if (object.contains("length") && length < 0.0f)
    return r.Fail(Field(where, "length"), "must be 0 or more");
  if (const json* curves = r.Array(object, "curves", where)) {
    for (std::size_t i = 0; i < curves->size(); ++i)
      if (!ReadCurve(r, (*curves)[i], Index(Field(where, "curves"), i), clip)) return false;
  }
  // A null array skips the loop both when "curves" is absent and when it has the wrong type; this
  // stops the second case.
  if (!r.ok()) return false;
  if (const json* events = r.Array(object, "events", where)) {
    for (std::size_t i = 0; i < events->size(); ++i)
      if (!ReadEvent(r, (*events)[i], Index(Field(where, "events"), i), clip)) return false;
  }
  if (!r.ok()) return false;
  // Events may be listed in any order in the file. The stable sort keeps those with equal times in
  // file order.
  std::stable_sort(
      clip.events.begin(), clip.events.end(),
      [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });

  float last = 0.0f;
  // `back()` is valid because ReadCurve refuses a curve without keys.
  for (const auto& c : clip.curves) last = std::max(last, c.curve.keys.back().time);
  for (const auto& c : clip.referenceCurves) last = std::max(last, c.keys.back().time);
  for (const auto& e : clip.events) last = std::max(last, e.time);
  // A given length wins, even when keys or events lie beyond it. Otherwise the latest time is
  // used: curves ending at 1.5 and an event at 2 give 2, and a clip with neither gets 0.
  clip.length = length >= 0.0f ? length : last;
  return true;
}

}  // namespace engine
