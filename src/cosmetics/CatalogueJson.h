#pragma once
// Reading the cosmetic catalogues' JSON, every problem reported as "<file>: <field>: <problem>".
// Internal to cosmetics/.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

namespace quimbly {

class CatalogueJson {
 public:
  CatalogueJson(std::string file, std::vector<std::string>& errors);

  void Error(const std::string& field, const std::string& problem);
  std::size_t errorCount() const { return errors_.size(); }

  // The document, or nullopt with the line and column of the syntax error reported.
  std::optional<nlohmann::json> Parse(const std::string& text);

  // Each reader reports a wrong type (and a missing member when `required`); `out` keeps its
  // value unless the member is read. `path` names `object` ("skins[2]").
  bool Bool(const nlohmann::json& object, const std::string& path, const char* key, bool& out, bool required);
  bool Int(const nlohmann::json& object, const std::string& path, const char* key, int& out, bool required);
  bool Float(const nlohmann::json& object, const std::string& path, const char* key, float& out, bool required);
  bool String(const nlohmann::json& object, const std::string& path, const char* key, std::string& out,
              bool required);
  bool Vec2(const nlohmann::json& object, const std::string& path, const char* key, glm::vec2& out, bool required);
  bool Vec3(const nlohmann::json& object, const std::string& path, const char* key, glm::vec3& out, bool required);
  // "#rrggbb" or "#rrggbbaa".
  bool Colour(const nlohmann::json& object, const std::string& path, const char* key, glm::vec4& out,
              bool required);
  // One of `names`; `out` is its index.
  bool Choice(const nlohmann::json& object, const std::string& path, const char* key,
              std::initializer_list<const char*> names, int& out, bool required);
  const nlohmann::json* Array(const nlohmann::json& object, const std::string& path, const char* key,
                              bool required);
  // Members not in `keys` are reported: a misspelt field would otherwise be silently ignored.
  void OnlyKeys(const nlohmann::json& object, const std::string& path, std::initializer_list<const char*> keys);

  static std::string Join(const std::string& path, const std::string& key);
  static std::string Index(const std::string& path, std::size_t index);
  static std::string TypeName(const nlohmann::json& value);

 private:
  const nlohmann::json* Member(const nlohmann::json& object, const std::string& path, const char* key,
                               bool required);
  bool Floats(const nlohmann::json& object, const std::string& path, const char* key, float* out, int count,
              bool required);

  std::string file_;
  std::vector<std::string>& errors_;
};

}  // namespace quimbly
