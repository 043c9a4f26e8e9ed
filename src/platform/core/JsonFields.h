#pragma once
// The one way the game reads its JSON assets: every problem is reported as
// "<file>: <field>: <problem>" (a missing member, a wrong type, an unknown field, a value out of
// shape), all of them collected so a designer sees every fault of a file at once.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace engine {

// What a member was expected to hold, for the words of a type error.
enum class JsonKind { Boolean, WholeNumber, Number, String, Text, List, Object };

// How a reader words its problems. Most files use the game's own words ("expected a number,
// found a string"); a few keep the words their tools and tests already show.
struct JsonWording {
  // The problem of a member of the wrong kind (for Text also an empty string).
  std::string (*typeProblem)(JsonKind expected, const nlohmann::json& found);
  const char* missing;
  const char* unknownField;
};
const JsonWording& DefaultJsonWording();

// Errors read "<file>: <field>: <problem>", or "<field>: <problem>" for a reader without a file.
class JsonFields {
 public:
  JsonFields(std::string file, std::vector<std::string>& errors,
             const JsonWording& wording = DefaultJsonWording());

  const std::string& file() const { return file_; }
  void Error(const std::string& field, const std::string& problem);
  // A problem of the whole file: "<file>: <problem>".
  void FileError(const std::string& problem);
  std::size_t errorCount() const { return errors_.size(); }

  // The parsed document, or nullopt with the line and column of the fault reported.
  std::optional<nlohmann::json> Parse(const std::string& text);

  // Typed members of `object` (at `path`, "skins[2]"). A missing member is an error only when
  // `required`; a member of the wrong type always is. `out` keeps its value unless the member is
  // read.
  bool Bool(const nlohmann::json& object, const std::string& path, const char* key, bool& out,
            bool required);
  bool Int(const nlohmann::json& object, const std::string& path, const char* key, int& out,
           bool required);
  bool Float(const nlohmann::json& object, const std::string& path, const char* key, float& out,
             bool required);
  bool String(const nlohmann::json& object, const std::string& path, const char* key,
              std::string& out, bool required);
  // A string that must not be empty (a name, a picture).
  bool Text(const nlohmann::json& object, const std::string& path, const char* key, std::string& out,
            bool required);
  bool Vec2(const nlohmann::json& object, const std::string& path, const char* key, glm::vec2& out,
            bool required);
  bool Vec3(const nlohmann::json& object, const std::string& path, const char* key, glm::vec3& out,
            bool required);
  // "#rrggbb" or "#rrggbbaa".
  bool Colour(const nlohmann::json& object, const std::string& path, const char* key, glm::vec4& out,
              bool required);
  // One of `names`; `out` is its index.
  bool Choice(const nlohmann::json& object, const std::string& path, const char* key,
              std::initializer_list<const char*> names, int& out, bool required);
  // The member if it is an array (or object, for ObjectMember); nullptr otherwise.
  const nlohmann::json* Array(const nlohmann::json& object, const std::string& path, const char* key,
                              bool required);
  const nlohmann::json* ObjectMember(const nlohmann::json& object, const std::string& path,
                                     const char* key, bool required);
  // Members not in `keys` are reported: a misspelt field would otherwise be silently ignored.
  void OnlyKeys(const nlohmann::json& object, const std::string& path, std::initializer_list<const char*> keys);

  static std::string Join(const std::string& path, const std::string& key);
  static std::string Index(const std::string& path, std::size_t index);

 private:
  const nlohmann::json* Member(const nlohmann::json& object, const std::string& path, const char* key,
                               bool required);
  bool Floats(const nlohmann::json& object, const std::string& path, const char* key, float* out, int count,
              bool required);

  std::string file_;
  std::vector<std::string>& errors_;
  const JsonWording& wording_;
};

// The JSON type of a value in words ("a string", "a whole number"...).
std::string JsonTypeName(const nlohmann::json& value);
// A number as a designer writes it: 7, 24.5, 0.05.
std::string FormatNumber(double value);

}  // namespace engine
