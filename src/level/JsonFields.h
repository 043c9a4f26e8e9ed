#pragma once
// Reading the level assets' JSON with every problem reported as "<file>: <field>: <problem>".
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quimbly {

class JsonFields {
 public:
  JsonFields(std::string file, std::vector<std::string>& errors);

  const std::string& file() const { return file_; }
  void Error(const std::string& field, const std::string& problem);
  std::size_t errorCount() const { return errors_.size(); }

  // The parsed document, or nullopt with the line and column of the fault reported.
  std::optional<nlohmann::json> Parse(const std::string& text);

  // Typed members of `object` (at `path`). A missing member is an error only when `required`;
  // a member of the wrong type always is. `out` keeps its value unless the member is read.
  bool Bool(const nlohmann::json& object, const std::string& path, const char* key, bool& out,
            bool required);
  bool Int(const nlohmann::json& object, const std::string& path, const char* key, int& out,
           bool required);
  bool Float(const nlohmann::json& object, const std::string& path, const char* key, float& out,
             bool required);
  bool String(const nlohmann::json& object, const std::string& path, const char* key,
              std::string& out, bool required);
  // The member if it is an array (or object, for ObjectMember); nullptr otherwise.
  const nlohmann::json* Array(const nlohmann::json& object, const std::string& path, const char* key,
                              bool required);
  const nlohmann::json* ObjectMember(const nlohmann::json& object, const std::string& path,
                                     const char* key, bool required);

  static std::string Join(const std::string& path, const std::string& key);
  static std::string Index(const std::string& path, std::size_t index);

 private:
  const nlohmann::json* Member(const nlohmann::json& object, const std::string& path, const char* key,
                               bool required);
  std::string file_;
  std::vector<std::string>& errors_;
};

// The JSON type of a value in words ("string", "number"...).
std::string JsonTypeName(const nlohmann::json& value);
// A number as a designer writes it: 7, 24.5, 0.05.
std::string FormatNumber(double value);

}  // namespace quimbly
