/*
 * Parses controller descriptions from JSON and checks either the loaded structure or the exact
 * error text. Most documents are put together by With from a parameter, a clip and a state
 * fragment, so a case can swap one fragment and keep the rest valid. Parsing gives back a result
 * that tests false on failure and then carries an error naming the file, the path to the field and
 * the reason. The last test goes through Load instead, which reads files from the assets folder
 * and also follows references to clip files.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/DataFolder.h"

using engine::AnimatorController;

namespace {

// A valid controller with one spot replaced, so each case shows one fault.
std::string With(const std::string& parameters, const std::string& clip, const std::string& state,
                 const std::string& layerExtra = "") {
  // The given state becomes states[0] and "Open" always follows it, so transitions have a valid
  // target. The clip is always named "Idle". layerExtra lands right after the states array, so it
  // has to begin with a comma.
  return R"({"parameters": [)" + parameters + R"(],
             "clips": {"Idle": )" +
         clip + R"(},
             "layers": [{"name": "Base", "states": [)" +
         state + R"(, {"name": "Open"}])" + layerExtra + "}]}";
}
// Two entries, so a parameter appended by a case is reported as parameters[2].
const std::string PARAMS =
    R"({"name": "Open", "type": "trigger"}, {"name": "Fade", "type": "bool"})";
// Gives no length on purpose: it has to come out as 1, the time of the last key.
const std::string CLIP =
    R"({"loop": true, "curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 2]]}]})";
const std::string STATE =
    R"({"name": "Idle", "clip": "Idle", "transitions": [{"to": "Open", "conditions": [{"parameter": "Open"}]}]})";

TEST(AnimatorControllerJson, ValidControllerLoads) {
  auto r = AnimatorController::Parse(With(PARAMS, CLIP, STATE), "chest.json");
  // Stops here on failure, since r.value is dereferenced next.
  ASSERT_TRUE(r) << r.error;
  const auto& c = *r.value;
  ASSERT_EQ(c.layers.size(), 1u);
  EXPECT_EQ(c.layers[0].states.size(), 2u);
  // No default state is named in the document, so the first state, index 0, is taken.
  EXPECT_EQ(c.layers[0].defaultState, 0);
  EXPECT_EQ(c.clips[0]->length, 1.0f);  // from the last key
  EXPECT_TRUE(c.clips[0]->loop);
}

// The path leads to the element at fault. With keys at times 1 and then 0, the second breaks the
// order, so keys[1] is named. With "a" in the first key, the curve holds text, so the number in
// keys[1] is the error. Misspelt field names are errors too, as "hasExitTme" shows, instead of
// being ignored.
TEST(AnimatorControllerJson, ErrorsNameTheFileAndTheField) {
  struct Case {
    std::string json;
    std::string expected;
  } cases[] = {
      {"{", "chest.json: not valid JSON"},
      {"[]", "chest.json: the top level must be an object"},
      {R"({"parameters": []})", "chest.json: layers: missing"},
      {R"({"layer": []})", "chest.json: layer: unknown field"},
      {With(PARAMS + R"(, {"name": "Open", "type": "bool"})", CLIP, STATE),
       "chest.json: parameters[2].name: parameter \"Open\" is declared twice"},
      {With(R"({"name": "Open", "type": "boolean"})", CLIP, STATE),
       "chest.json: parameters[0].type: \"boolean\" is not float, int, bool or trigger"},
      {With(PARAMS, R"({"curves": [{"property": "localScale.x", "keys": [[1, 1], [0, 2]]}]})",
            STATE),
       "chest.json: clips.Idle.curves[0].keys[1]: keys must be in ascending time"},
      {With(
           PARAMS,
           R"({"curves": [{"property": "localScale.x", "interpolation": "cubic", "keys": [[0, 1]]}]})",
           STATE),
       "chest.json: clips.Idle.curves[0].interpolation: \"cubic\" is not linear, constant, step or "
       "hermite"},
      {With(PARAMS, R"({"curves": [{"property": "localScale.x", "keys": [[0, "a"], [1, 2]]}]})",
            STATE),
       "chest.json: clips.Idle.curves[0].keys[1]: must be [time, text] like the first key"},
      {With(PARAMS, R"({"events": [{"time": 0.5}]})", STATE),
       "chest.json: clips.Idle.events[0].function: missing"},
      {With(PARAMS, CLIP, R"({"name": "Idle", "clip": "Walk"})"),
       "chest.json: layers[0].states[0].clip: no clip \"Walk\" in \"clips\""},
      {With(PARAMS, CLIP, R"({"name": "Idle", "speed": "fast"})"),
       "chest.json: layers[0].states[0].speed: must be a number"},
      {With(PARAMS, CLIP,
            R"({"name": "Idle", "transitions": [{"to": "Shut", "hasExitTime": true}]})"),
       "chest.json: layers[0].states[0].transitions[0].to: no state \"Shut\" in this layer"},
      {With(
           PARAMS, CLIP,
           R"({"name": "Idle", "transitions": [{"to": "Open", "conditions": [{"parameter": "Opne"}]}]})"),
       "chest.json: layers[0].states[0].transitions[0].conditions[0].parameter: unknown parameter "
       "\"Opne\""},
      {With(
           PARAMS, CLIP,
           R"({"name": "Idle", "transitions": [{"to": "Open", "conditions": [{"parameter": "Fade", "mode": "greater"}]}]})"),
       "chest.json: layers[0].states[0].transitions[0].conditions[0].mode: a bool condition is "
       "\"true\" or \"false\""},
      {With(PARAMS, CLIP,
            R"({"name": "Idle", "transitions": [{"to": "Open", "hasExitTme": true}]})"),
       "chest.json: layers[0].states[0].transitions[0].hasExitTme: unknown field"},
      {With(PARAMS, CLIP, R"({"name": "Idle", "transitions": [{"to": "Open"}]})"),
       "chest.json: layers[0].states[0].transitions[0]: needs a condition or an exit time"},
      {With(PARAMS, CLIP, STATE, R"(, "defaultState": "Closed")"),
       "chest.json: layers[0].defaultState: no state \"Closed\" in this layer"},
      {With(
           PARAMS, CLIP, STATE,
           R"(, "anyState": [{"to": "Open", "conditions": [{"parameter": "Open", "mode": "true"}]}])"),
       "chest.json: layers[0].anyState[0].conditions[0].mode: a trigger condition takes no mode"},
  };
  for (const Case& c : cases) {
    auto r = AnimatorController::Parse(c.json, "chest.json");
    EXPECT_FALSE(r) << c.expected;
    // rfind with position 0 can match at the very start only, so this is a "starts with" test; the
    // message may go on after the expected part.
    EXPECT_EQ(r.error.rfind(c.expected, 0), 0u) << "got: " << r.error;
  }
}

TEST(AnimatorControllerJson, LoadsFilesWithClipFilesAndReportsTheirErrors) {
  // Comes before the first Load, because file names are looked up in this folder.
  engine::AssetsFolder::SetOverride(ANIM_TEST_DATA);
  auto r = AnimatorController::Load("chest.json");
  ASSERT_TRUE(r) << r.error;
  int open = r.value->FindClip("Open");
  // FindClip gives a negative number for an unknown name, which the cast below would turn into a
  // huge index.
  ASSERT_GE(open, 0);
  EXPECT_EQ(r.value->clips[static_cast<std::size_t>(open)]->events.size(), 2u);
  // Compares for the same object. r still holds the first one, so a newly loaded controller could
  // not turn up at its address.
  EXPECT_EQ(AnimatorController::Load("chest.json").value, r.value);  // cached

  // An error inside a clip file is reported as a chain: the controller file, the place in it that
  // refers to the clip, then the clip file and the field there.
  auto broken = AnimatorController::Load("broken_clip_ref.json");
  EXPECT_FALSE(broken);
  EXPECT_NE(broken.error.find(
                "broken_clip_ref.json: clips.Idle: broken.clip.json: curves[0].keys: missing"),
            std::string::npos)
      << broken.error;

  auto missing = AnimatorController::Load("nope.json");
  EXPECT_EQ(missing.error.rfind("nope.json: cannot be read", 0), 0u) << missing.error;
  // Puts the normal folder back, so later tests in this process do not read the test data.
  engine::AssetsFolder::ClearOverride();
}

}  // namespace
