/*
 * Reads typed fields out of parsed JSON and appends a message for each problem instead of
 * throwing. The typed readers go through Member, which settles whether the key exists, then check
 * the type and only then write the result. Callers pass the path of the enclosing object along, so
 * a message can name the exact field.
 */
#include "level/JsonFields.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace quimbly {

using nlohmann::json;

// The error list is held by reference and must outlive this reader; several readers may share one
// list.
JsonFields::JsonFields(std::string file, std::vector<std::string>& errors)
    : file_(std::move(file)), errors_(errors) {}

void JsonFields::Error(const std::string& field, const std::string& problem) {
  errors_.push_back(file_ + ": " + (field.empty() ? std::string("(document)") : field) + ": " +
                    problem);
}

std::optional<json> JsonFields::Parse(const std::string& text) {
  // nlohmann reports the position of a syntax error only through its exception; it is caught
  // here and turned into a message.
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    const auto lineStart = text.rfind('\n', at == 0 ? 0 : at - 1);
    const auto column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    // The parser's own words ("syntax error while parsing object - ..."), without its position.
    std::string what = e.what();
    // Cuts after the first ": " that follows "column"; if either is not found, the whole text is
    // kept.
    if (const auto cut = what.find(": ", what.find("column")); cut != std::string::npos) what = what.substr(cut + 2);
    errors_.push_back(file_ + ": line " + std::to_string(line) + ", column " +
                      std::to_string(column) + ": not valid JSON (" + what + ")");
    return std::nullopt;
  }
}

std::string JsonFields::Join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

std::string JsonFields::Index(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

const json* JsonFields::Member(const json& object, const std::string& path, const char* key,
                               bool required) {
  // A value that is not an object gives nullptr with no message, even for a required key, so
  // callers must have checked the type of the object themselves.
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) Error(Join(path, key), "missing");
    return nullptr;
  }
  // Points into the caller's document, so it is valid only while that document lives unchanged.
  return &*it;
}

bool JsonFields::Bool(const json& object, const std::string& path, const char* key, bool& out,
                      bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  // A key that is present with null is not missing: it is reported as "found null" even when the
  // field is optional.
  if (!v->is_boolean()) {
    Error(Join(path, key), "expected true or false, found " + JsonTypeName(*v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool JsonFields::Int(const json& object, const std::string& path, const char* key, int& out,
                     bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  // Goes by how the number is written: 5 passes, 5.0 is a float and is refused.
  if (!v->is_number_integer()) {
    Error(Join(path, key), "expected a whole number, found " + JsonTypeName(*v));
    return false;
  }
  // Read wide first, so that 3000000000 is reported as out of range instead of being cut down to
  // an int.
  const auto n = v->get<long long>();
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    Error(Join(path, key), "number out of range");
    return false;
  }
  out = static_cast<int>(n);
  return true;
}

bool JsonFields::Float(const json& object, const std::string& path, const char* key, float& out,
                       bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  if (!v->is_number()) {
    Error(Join(path, key), "expected a number, found " + JsonTypeName(*v));
    return false;
  }
  out = v->get<float>();
  return true;
}

bool JsonFields::String(const json& object, const std::string& path, const char* key,
                        std::string& out, bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  if (!v->is_string()) {
    Error(Join(path, key), "expected a string, found " + JsonTypeName(*v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

const json* JsonFields::Array(const json& object, const std::string& path, const char* key,
                              bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Error(Join(path, key), "expected a list, found " + JsonTypeName(*v));
    return nullptr;
  }
  return v;
}

const json* JsonFields::ObjectMember(const json& object, const std::string& path, const char* key,
                                     bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return nullptr;
  if (!v->is_object()) {
    Error(Join(path, key), "expected an object, found " + JsonTypeName(*v));
    return nullptr;
  }
  return v;
}

std::string FormatNumber(double value) {
  std::ostringstream out;
  // The stream's default keeps six significant digits and drops trailing zeros, so 50.0 prints as
  // 50.
  out << value;
  return out.str();
}

std::string JsonTypeName(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "a whole number";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

}  // namespace quimbly
