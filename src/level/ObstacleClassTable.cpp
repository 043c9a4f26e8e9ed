/*
 * Reads the designer's JSON table of obstacle classes and answers lookups in it. Load fetches the
 * bytes and hands them to Parse, which fills the common rules, the module rules and one ClassRules
 * per class, with ParseRules doing the work for each property list. Bad entries are reported and
 * mostly skipped so that one pass collects many errors, and the result is true only if none were
 * added.
 */
#include "level/ObstacleClassTable.h"

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"
#include "platform/core/Files.h"

namespace quimbly {

using nlohmann::json;

namespace {

bool ParseType(const std::string& text, PropertySpec::Type& type) {
  if (text == "bool") type = PropertySpec::Type::Bool;
  else if (text == "int") type = PropertySpec::Type::Int;
  else if (text == "float") type = PropertySpec::Type::Float;
  else if (text == "string") type = PropertySpec::Type::String;
  else return false;
  return true;
}

// Appends to out without clearing it, so parsing twice into the same table reports its common
// rules as listed twice. Start from a fresh table.
void ParseRules(engine::JsonFields& in, const json& list, const std::string& path,
                std::vector<PropertyRule>& out) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& item = list[i];
    const std::string at = engine::JsonFields::Index(path, i);
    if (!item.is_object()) {
      in.Error(at, "expected an object, found " + engine::JsonTypeName(item));
      continue;
    }
    PropertyRule rule;
    std::string type;
    if (!in.String(item, at, "name", rule.propertySpec.name, true)) continue;
    // An unknown type name discards the whole rule. If the type cannot be read as a string, the
    // rule stays with the default type of PropertySpec.
    if (in.String(item, at, "type", type, true) && !ParseType(type, rule.propertySpec.type)) {
      in.Error(engine::JsonFields::Join(at, "type"), "\"" + type + "\" is not bool, int, float or string");
      continue;
    }
    in.Bool(item, at, "required", rule.propertySpec.required, false);
    in.Bool(item, at, "art", rule.art, false);
    // Shared by both reads, so each limit is assigned only when its own read succeeds. A rule with
    // min 1 and no max leaves rule.max untouched instead of inheriting the 1.
    float bound = 0.0f;
    if (in.Float(item, at, "min", bound, false)) rule.min = bound;
    if (in.Float(item, at, "max", bound, false)) rule.max = bound;
    if (const json* allowed = in.Array(item, at, "allowed", false)) {
      for (std::size_t k = 0; k < allowed->size(); ++k) {
        if ((*allowed)[k].is_string()) rule.allowed.push_back((*allowed)[k].get<std::string>());
        else in.Error(engine::JsonFields::Index(engine::JsonFields::Join(at, "allowed"), k), "expected a string");
      }
    }
    // A duplicate is reported but still appended; FindIn returns the first match, so the earlier
    // rule wins.
    for (const PropertyRule& other : out)
      if (other.propertySpec.name == rule.propertySpec.name) in.Error(at, "property \"" + rule.propertySpec.name + "\" listed twice");
    out.push_back(std::move(rule));
  }
}

const PropertyRule* FindIn(const std::vector<PropertyRule>& rules, const std::string& name) {
  for (const PropertyRule& r : rules)
    if (r.propertySpec.name == name) return &r;
  return nullptr;
}

}  // namespace

const PropertyRule* ClassRules::Find(const std::string& property) const {
  return FindIn(properties, property);
}

// The pointer leads into the table itself, so it must not be kept beyond the table's life or
// across a new Parse into it. An unknown class gives nullptr.
const ClassRules* ObstacleClassTable::Find(const std::string& className) const {
  auto it = classes.find(className);
  return it == classes.end() ? nullptr : &it->second;
}

const PropertyRule* ObstacleClassTable::FindCommon(const std::string& property) const {
  return FindIn(common, property);
}

// On false, out may already hold part of the table, since rules are stored as they are read.
bool ObstacleClassTable::Parse(const std::string& text, const std::string& file,
                               ObstacleClassTable& out, std::vector<std::string>& errors) {
  engine::JsonFields in(file, errors);
  // The caller's list may already hold messages, so success is judged by the change in the count,
  // not by an empty list.
  const std::size_t before = in.errorCount();
  auto doc = in.Parse(text);
  if (!doc) return false;
  if (!doc->is_object()) {
    in.Error("", "expected an object, found " + engine::JsonTypeName(*doc));
    return false;
  }
  if (const json* common = in.Array(*doc, "", "common", false)) ParseRules(in, *common, "common", out.common);
  if (const json* module = in.Array(*doc, "", "module", false))
    ParseRules(in, *module, "module", out.moduleProperties);
  const json* classes = in.ObjectMember(*doc, "", "classes", true);
  if (classes) {
    for (const auto& [name, body] : classes->items()) {
      const std::string at = "classes." + name;
      if (!body.is_object()) {
        in.Error(at, "expected an object, found " + engine::JsonTypeName(body));
        continue;
      }
      ClassRules rules;
      rules.name = name;
      if (const json* props = in.Array(body, at, "properties", false))
        ParseRules(in, *props, at + ".properties", rules.properties);
      in.Bool(body, at, "kills", rules.kills, false);
      if (const json* art = in.Array(body, at, "art", false)) {
        for (std::size_t k = 0; k < art->size(); ++k) {
          if ((*art)[k].is_string()) rules.art.push_back((*art)[k].get<std::string>());
          else in.Error(engine::JsonFields::Index(at + ".art", k), "expected a string");
        }
      }
      out.classes[name] = std::move(rules);
    }
  }
  return in.errorCount() == before;
}

bool ObstacleClassTable::Load(const std::filesystem::path& assetsDir, ObstacleClassTable& out,
                              std::vector<std::string>& errors) {
  std::string error;
  auto bytes = engine::ReadFileBytes(assetsDir / FILE, &error);
  if (!bytes) {
    errors.push_back(std::string(FILE) + ": cannot be read (" + error + ")");
    return false;
  }
  return Parse(std::string(bytes->begin(), bytes->end()), FILE, out, errors);
}

// Gives back the same words ParseType accepts; a value outside the four cases yields "?".
const char* PropertyTypeName(PropertySpec::Type type) {
  switch (type) {
    case PropertySpec::Type::Bool: return "bool";
    case PropertySpec::Type::Int: return "int";
    case PropertySpec::Type::Float: return "float";
    case PropertySpec::Type::String: return "string";
  }
  return "?";
}

}  // namespace quimbly
