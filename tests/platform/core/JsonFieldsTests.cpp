// The shared JSON field reader: the same faults in the game's words and in a reader's own words.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"

namespace {

using nlohmann::json;

// Ignores the value that was found, so this wording tells just a number fault from the rest. An
// empty text therefore comes out as "wrong kind" too.
std::string Terse(engine::JsonKind expected, const json&) {
  return expected == engine::JsonKind::Number ? "must be a number" : "wrong kind";
}
const engine::JsonWording TERSE{&Terse, "is missing", "unknown key"};

// Reads {"speed": number (required), "name": text, "loop": bool} from `object`.
std::vector<std::string> Read(const json& object, const std::string& file, const engine::JsonWording& wording) {
  // Declared before the reader, which adds its faults here while the calls below run.
  std::vector<std::string> errors;
  engine::JsonFields fields(file, errors, wording);
  // Unknown keys are looked for before the fields are read, so in the last case "sped" is listed
  // ahead of the bad "loop".
  fields.OnlyKeys(object, "clip", {"speed", "name", "loop"});
  float speed = 0.0f;
  std::string name;
  bool loop = false;
  // The last argument makes a field required: a missing speed is a fault, a missing name or loop
  // is not. A field that is present must still have the right kind.
  fields.Float(object, "clip", "speed", speed, true);
  fields.Text(object, "clip", "name", name, false);
  fields.Bool(object, "clip", "loop", loop, false);
  return errors;
}

TEST(JsonFields, EachFaultIsWordedByTheReadersWording) {
  struct Case {
    const char* object;
    std::vector<std::string> game;   // the default words, with the file
    std::vector<std::string> terse;  // a reader's own words, without a file
  };
  const Case cases[] = {
      {R"({"speed": 2, "name": "a", "loop": true})", {}, {}},
      {R"({"name": "a"})", {"a.json: clip.speed: missing"}, {"clip.speed: is missing"}},
      {R"({"speed": "fast"})", {"a.json: clip.speed: expected a number, found a string"}, {"clip.speed: must be a number"}},
      {R"({"speed": 1, "name": ""})", {"a.json: clip.name: expected a text, found an empty one"}, {"clip.name: wrong kind"}},
      {R"({"speed": 1, "loop": 1, "sped": 2})",
       {"a.json: clip.sped: unknown field", "a.json: clip.loop: expected true or false, found a whole number"},
       {"clip.sped: unknown key", "clip.loop: wrong kind"}},
  };
  for (const Case& c : cases) {
    const json object = json::parse(c.object);
    EXPECT_EQ(Read(object, "a.json", engine::DefaultJsonWording()), c.game) << c.object;
    // With an empty file name the "a.json: " prefix goes away, and the message starts at the path,
    // as in "clip.speed: is missing".
    EXPECT_EQ(Read(object, "", TERSE), c.terse) << c.object;
  }
}

TEST(JsonFields, AFileWideProblemNamesOnlyTheFile) {
  std::vector<std::string> errors;
  engine::JsonFields fields("a.json", errors);
  fields.FileError("the top level must be an object");
  // An empty path still gets a name: the message says "(document)" where a field's path would
  // stand.
  fields.Error("", "must be a JSON object");
  EXPECT_EQ(errors, (std::vector<std::string>{"a.json: the top level must be an object",
                                              "a.json: (document): must be a JSON object"}));
}

}  // namespace
