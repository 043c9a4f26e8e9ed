#pragma once
// Reading the animation JSON formats with errors that name the file and the field, on the shared
// field reader in the animation files' own words ("must be a number"). It stops at the first
// problem. Internal to platform/anim.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonFields.h"

namespace engine {

class AnimationClip;

class JsonReader {
 public:
  explicit JsonReader(std::string file);

  const std::string& file() const { return fields_.file(); }
  bool ok() const { return errors_.empty(); }
  const std::string& error() const;
  // Records the first problem only; always returns false.
  bool Fail(const std::string& where, const std::string& problem);

  // Parses without exceptions; false (with an error) on malformed text or a non-object root.
  bool ParseRoot(std::string_view text, nlohmann::json& out);
  // Every member of `object` must be one of `allowed` (catches misspelt fields).
  bool CheckKeys(const nlohmann::json& object, const std::string& where,
                 std::initializer_list<const char*> allowed);

  // Optional members keep `out` when absent; a present member of the wrong type is an error.
  bool Float(const nlohmann::json& object, const char* key, const std::string& where, float& out,
             bool required = false);
  bool Int(const nlohmann::json& object, const char* key, const std::string& where, int& out);
  bool Bool(const nlohmann::json& object, const char* key, const std::string& where, bool& out);
  bool String(const nlohmann::json& object, const char* key, const std::string& where,
              std::string& out, bool required = false);
  // The member if it is an array (or absent and not required: nullptr without error).
  const nlohmann::json* Array(const nlohmann::json& object, const char* key,
                              const std::string& where, bool required = false);

 private:
  std::vector<std::string> errors_;
  JsonFields fields_;
};

std::string Field(const std::string& where, const char* key);
std::string Index(const std::string& where, std::size_t i);

// Fills `clip` from a clip object (see AnimationClip.h); `where` names it in errors.
bool ReadClip(JsonReader& reader, const nlohmann::json& object, const std::string& where,
              AnimationClip& clip);

}  // namespace engine
