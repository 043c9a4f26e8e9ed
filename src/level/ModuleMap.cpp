/*
 * Turns a Tiled map in JSON into module data, checks it against the obstacle rules and builds game
 * objects from it. Parsing converts pixels, y down, into world units, y up, measured from the
 * module's bottom centre; the later steps work in those units. Loading wraps parsing with a store
 * of earlier results. Validation is a separate step that the caller runs on the parsed map. Faults
 * are gathered as text rather than stopping at the first, so a designer sees many in one go. A
 * template keeps the map and builds the module's tree each time it is used.
 */
#include "level/ModuleMap.h"

#include <cmath>
#include <algorithm>
#include <mutex>
#include <unordered_map>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"
#include "level/ObstacleClassTable.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace quimbly {

using nlohmann::json;

namespace {

// Tiled stores flips in the highest bits of a tile object's gid, and the top bit means mirrored
// left to right.
constexpr std::uint32_t FLIPPED_HORIZONTALLY = 0x80000000u;

// A local static exists from its first use, so a builder can be set during start-up whatever the
// order of initialisation. It is empty until then.
ModuleMap::RootBuilder& RootBuilderSlot() {
  static ModuleMap::RootBuilder builder;
  return builder;
}

// The numbers follow the order of the alternatives in PropertyValue; reordering that variant means
// reordering these cases.
const char* VariantTypeName(const PropertyValue& v) {
  switch (v.index()) {
    case 0: return "bool";
    case 1: return "int";
    case 2: return "float";
    default: return "string";
  }
}

// Tiled's list of {name, type, value} into a bag; the declared type decides the variant.
void ReadProperties(engine::JsonFields& in, const json& owner, const std::string& path, PropertyBag& bag) {
  // The list is optional, so an owner without properties is no fault and leaves the bag untouched.
  // Inside the loop each bad property is reported and skipped, and the rest are still read.
  const json* list = in.Array(owner, path, "properties", false);
  if (!list) return;
  const std::string listPath = engine::JsonFields::Join(path, "properties");
  for (std::size_t i = 0; i < list->size(); ++i) {
    const json& p = (*list)[i];
    const std::string at = engine::JsonFields::Index(listPath, i);
    std::string name;
    // Tiled may leave out the type of a plain string property, hence this default.
    std::string type = "string";
    if (!p.is_object() || !in.String(p, at, "name", name, true)) {
      if (!p.is_object()) in.Error(at, "expected an object, found " + engine::JsonTypeName(p));
      continue;
    }
    // From here on messages name the property instead of its place in the list: properties.speed
    // rather than properties[3].
    const std::string field = engine::JsonFields::Join(listPath, name);
    in.String(p, at, "type", type, false);
    auto value = p.find("value");
    if (value == p.end()) {
      in.Error(field, "has no value");
      continue;
    }
    // The first value read wins. A property rejected for its type was never stored, so a second
    // one of the same name is then accepted.
    if (bag.Has(name)) {
      in.Error(field, "set twice");
      continue;
    }
    if (type == "bool") {
      if (!value->is_boolean()) {
        in.Error(field, "declared bool but holds " + engine::JsonTypeName(*value));
        continue;
      }
      bag.values[name] = value->get<bool>();
    } else if (type == "int") {
      // Strict about whole numbers: 3 passes, 3.0 does not. The float branch below takes both.
      if (!value->is_number_integer()) {
        in.Error(field, "declared int but holds " + engine::JsonTypeName(*value));
        continue;
      }
      bag.values[name] = value->get<int>();
    } else if (type == "float") {
      if (!value->is_number()) {
        in.Error(field, "declared float but holds " + engine::JsonTypeName(*value));
        continue;
      }
      bag.values[name] = value->get<float>();
    } else if (type == "string" || type == "file" || type == "color") {
      // File paths and colours are kept as plain text; whether a path leads to an existing file is
      // settled later in CheckBag.
      if (!value->is_string()) {
        in.Error(field, "declared " + type + " but holds " + engine::JsonTypeName(*value));
        continue;
      }
      bag.values[name] = value->get<std::string>();
    } else {
      in.Error(field, "Tiled property type \"" + type + "\" is not supported (use bool, int, float or string)");
    }
  }
}

// Fills `out` from one Tiled object and returns false when the object has to be dropped: no class,
// an unsupported shape, no position or a negative size. A bad property is reported too but does
// not drop the object.
bool ReadObject(engine::JsonFields& in, const json& o, const std::string& at, float mapWidthPx,
                float mapHeightPx, MapObject& out) {
  if (!o.is_object()) {
    in.Error(at, "expected an object, found " + engine::JsonTypeName(o));
    return false;
  }
  // Tiled 1.9 renamed "type" to "class"; either names the obstacle.
  std::string cls;
  in.String(o, at, "class", cls, false);
  if (cls.empty()) in.String(o, at, "type", cls, false);
  if (cls.empty()) {
    in.Error(engine::JsonFields::Join(at, "class"), "object has no class");
    return false;
  }
  for (const char* shape : {"polygon", "polyline", "text"}) {
    if (o.contains(shape)) {
      in.Error(at, std::string(shape) + " objects are not supported; use a rectangle, ellipse or point");
      return false;
    }
  }
  out.className = cls;
  in.String(o, at, "name", out.name, false);
  float x = 0, y = 0, w = 0, h = 0, rotation = 0;
  bool ok = in.Float(o, at, "x", x, true);
  // The read comes before `&& ok`, so a missing y is reported even when x was missing as well.
  ok = in.Float(o, at, "y", y, true) && ok;
  in.Float(o, at, "width", w, false);
  in.Float(o, at, "height", h, false);
  in.Float(o, at, "rotation", rotation, false);
  if (!ok) return false;
  if (w < 0 || h < 0) {
    in.Error(at, "negative size");
    return false;
  }
  bool point = false;
  in.Bool(o, at, "point", point, false);
  // A point has no extent, so its centre falls exactly on x and y, whatever the rotation.
  if (point) w = h = 0;

  // Tiled rotates clockwise (in its y-down pixels) about the object's origin: the top-left
  // corner of a rectangle, the bottom-left corner of a tile object.
  const float rad = glm::radians(rotation);
  // Finds the centre by rotating the half size about the origin. For x 32, y 64, a size of 64 x 32
  // and 90 degrees, c is 0 and s is 1: the centre is 32 - 16 = 16 across and 64 + 32 = 96 down.
  const float c = std::cos(rad), s = std::sin(rad);
  float hx = w * 0.5f, hy = h * 0.5f;
  if (o.contains("gid")) {
    // A tile object's origin is its bottom-left corner, so the centre lies above it, which is a
    // smaller y in Tiled's pixels.
    hy = -hy;
    const auto gid = o["gid"].is_number_unsigned() ? o["gid"].get<std::uint32_t>() : 0u;
    out.flipX = (gid & FLIPPED_HORIZONTALLY) != 0;
  }
  const float cx = x + hx * c - hy * s;
  const float cy = y + hx * s + hy * c;
  const float ppu = static_cast<float>(ModuleMapData::PIXELS_PER_UNIT);
  // Moves the origin to the bottom centre and turns y upward. With 32 px to the unit and a map of
  // 320 x 640 px, the centre (16, 96) becomes ((16 - 160) / 32, (640 - 96) / 32) = (-4.5, 17).
  out.position = {(cx - mapWidthPx * 0.5f) / ppu, (mapHeightPx - cy) / ppu};
  out.size = {w / ppu, h / ppu};
  // The sign changes because y now points up, where positive angles turn anticlockwise. Zero is
  // handled apart so that it does not become -0.
  out.rotation = rotation == 0.0f ? 0.0f : -rotation;

  ReadProperties(in, o, at, out.properties);
  // An explicit property overrules the flip stored in the gid, so a rectangle can be mirrored too.
  if (out.properties.Has("flipX")) out.flipX = out.properties.GetBool("flipX", out.flipX);
  return true;
}

// How a designer finds an object in Tiled: by its id and name ("object 12 \"Left spade\""); the
// array index only when the object has no id.
std::string ObjectLabel(const json& o, const std::string& indexPath) {
  if (!o.is_object()) return indexPath;
  const auto id = o.find("id");
  if (id == o.end() || !id->is_number_integer()) return indexPath;
  std::string label = "object " + std::to_string(id->get<long long>());
  const auto name = o.find("name");
  if (name != o.end() && name->is_string() && !name->get<std::string>().empty())
    label += " \"" + name->get<std::string>() + "\"";
  return label;
}

// Returns false both for a missing field and for a wrong value; either way the reason is already
// among the errors.
bool CheckEquals(engine::JsonFields& in, const json& doc, const char* key, const std::string& expected) {
  std::string value;
  if (!in.String(doc, "", key, value, true)) return false;
  if (value != expected) {
    in.Error(key, "\"" + value + "\", expected \"" + expected + "\"");
    return false;
  }
  return true;
}

// A float rule also accepts an int, as a designer may enter 2 where 2.0 is meant. The reverse is
// refused, because a fraction would be lost.
bool MatchesType(const PropertyValue& value, PropertySpec::Type type) {
  switch (type) {
    case PropertySpec::Type::Bool: return std::holds_alternative<bool>(value);
    case PropertySpec::Type::Int: return std::holds_alternative<int>(value);
    case PropertySpec::Type::Float:
      return std::holds_alternative<float>(value) || std::holds_alternative<int>(value);
    case PropertySpec::Type::String: return std::holds_alternative<std::string>(value);
  }
  return false;
}

// Joins the names with commas and adds no quotation marks: red and blue become red, blue.
std::string Quote(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Checks one bag against its rules; `fallback` rules apply to properties the first set lacks.
void CheckBag(const ModuleMapData& map, const PropertyBag& bag, const std::string& path,
              const std::string& owner, const std::vector<PropertyRule>& rules,
              const std::vector<PropertyRule>* fallback, const std::filesystem::path& assetsDir,
              std::vector<std::string>& errors) {
  // The class's own rules are searched first, so a rule there replaces a common one of the same
  // name.
  auto find = [&](const std::string& name) -> const PropertyRule* {
    for (const auto& r : rules)
      if (r.propertySpec.name == name) return &r;
    if (fallback)
      for (const auto& r : *fallback)
        if (r.propertySpec.name == name) return &r;
    return nullptr;
  };
  const std::string prefix = map.file + ": " + engine::JsonFields::Join(path, "properties") + ".";
  // Required properties are taken from `rules` alone; the fallback rules only judge properties
  // that are present.
  for (const auto& rule : rules)
    if (rule.propertySpec.required && !bag.Has(rule.propertySpec.name))
      errors.push_back(prefix + rule.propertySpec.name + ": missing (" + PropertyTypeName(rule.propertySpec.type) +
                       ", required by " + owner + ")");
  for (const auto& [name, value] : bag.values) {
    const PropertyRule* rule = find(name);
    if (!rule) {
      errors.push_back(prefix + name + ": not a property of " + owner);
      continue;
    }
    if (!MatchesType(value, rule->propertySpec.type)) {
      errors.push_back(prefix + name + ": is " + VariantTypeName(value) + ", expected " +
                       PropertyTypeName(rule->propertySpec.type));
      continue;
    }
    if (const auto* s = std::get_if<std::string>(&value)) {
      if (!rule->allowed.empty() &&
          std::find(rule->allowed.begin(), rule->allowed.end(), *s) == rule->allowed.end())
        errors.push_back(prefix + name + ": \"" + *s + "\" is not one of " + Quote(rule->allowed));
      // Art paths are relative to the assets folder. Joining an absolute path would discard that
      // folder, so it is refused before the file is looked up, as is any text with two dots in a
      // row, even within a file name.
      if (rule->art) {
        const std::filesystem::path rel(*s);
        if (rel.is_absolute() || s->find("..") != std::string::npos)
          errors.push_back(prefix + name + ": \"" + *s + "\" must be a path inside the assets folder");
        else if (!engine::IsFile(assetsDir / rel))
          errors.push_back(prefix + name + ": art file \"" + *s + "\" does not exist");
      }
    } else {
      // Ints and floats share one range check as doubles, while bools leave through the continue.
      // Both limits are inclusive and a missing one is open: with a minimum of 0 and no maximum,
      // -1 is reported as outside [0, inf].
      double number = 0;
      if (const auto* i = std::get_if<int>(&value)) number = *i;
      else if (const auto* f = std::get_if<float>(&value)) number = *f;
      else continue;
      if ((rule->min && number < *rule->min) || (rule->max && number > *rule->max)) {
        std::string range = "[" + (rule->min ? engine::FormatNumber(*rule->min) : std::string("-inf")) +
                            ", " + (rule->max ? engine::FormatNumber(*rule->max) : std::string("inf")) + "]";
        errors.push_back(prefix + name + ": " + engine::FormatNumber(number) + " is outside " + range);
      }
    }
  }
}

}  // namespace

// Replaces the builder for later builds, including those of existing templates, because Build
// looks it up each time it runs.
void ModuleMap::SetRootBuilder(RootBuilder builder) { RootBuilderSlot() = std::move(builder); }

// Returns a copy, so a caller can keep it, set another and put the first one back.
ModuleMap::RootBuilder ModuleMap::CurrentRootBuilder() { return RootBuilderSlot(); }

// The result may hold a map and errors together: small faults are recorded and reading goes on.
// Only text that isn't JSON, a wrong document type, an unusable size or absent layers end without
// a map. A caller must therefore look at the errors, not just at the map.
ModuleMapResult ModuleMap::Parse(const std::string& text, const std::string& file) {
  ModuleMapResult result;
  engine::JsonFields in(file, result.errors);
  auto doc = in.Parse(text);
  if (!doc) return result;
  if (!doc->is_object()) {
    in.Error("", "expected a Tiled map object, found " + engine::JsonTypeName(*doc));
    return result;
  }
  auto map = std::make_shared<ModuleMapData>();
  map->file = file;
  // Anything but a map has none of the fields below, so this ends the read, while a wrong
  // orientation is only recorded.
  if (!CheckEquals(in, *doc, "type", "map")) return result;
  CheckEquals(in, *doc, "orientation", "orthogonal");
  int tileW = 0, tileH = 0, width = 0, height = 0;
  bool infinite = false;
  in.Int(*doc, "", "tilewidth", tileW, true);
  in.Int(*doc, "", "tileheight", tileH, true);
  in.Int(*doc, "", "width", width, true);
  in.Int(*doc, "", "height", height, true);
  in.Bool(*doc, "", "infinite", infinite, false);
  const int ppu = ModuleMapData::PIXELS_PER_UNIT;
  // A tile size still at 0 is passed over here, since an absent field was already reported by the
  // read above.
  if ((tileW != 0 && tileW != ppu) || (tileH != 0 && tileH != ppu))
    in.Error("tilewidth", "tiles must be " + std::to_string(ppu) + " x " + std::to_string(ppu) +
                              " px (1 world unit), found " + std::to_string(tileW) + " x " +
                              std::to_string(tileH));
  if (infinite) in.Error("infinite", "modules have a fixed size; turn off \"Infinite\"");
  if (width <= 0 || height <= 0) {
    // Says nothing when a field is absent, as that has its own message; either way no map is
    // returned, because positions depend on the size.
    if (doc->contains("width") && doc->contains("height")) in.Error("width", "map size must be positive");
    return result;
  }
  // Tiles to pixels to units: 10 tiles of 32 px at 32 px to the unit make 10 units.
  map->width = static_cast<float>(width * tileW) / ppu;
  map->height = static_cast<float>(height * tileH) / ppu;
  ReadProperties(in, *doc, "", map->properties);
  map->moduleRoot = map->properties.GetString("moduleRoot", "LevelModule");

  const json* layers = in.Array(*doc, "", "layers", true);
  if (!layers) return result;
  int objectLayers = 0;
  for (std::size_t l = 0; l < layers->size(); ++l) {
    const json& layer = (*layers)[l];
    const std::string at = engine::JsonFields::Index("layers", l);
    std::string type;
    if (!layer.is_object() || !in.String(layer, at, "type", type, true)) continue;
    if (type != "objectgroup") {
      in.Error(engine::JsonFields::Join(at, "type"), "\"" + type + "\" layer; a module has one object layer only");
      continue;
    }
    // Only the first object layer is read. Later ones count as faults and their objects are left
    // out, but their number still matters for the check after the loop.
    if (++objectLayers > 1) {
      in.Error(at, "a second object layer; a module has one object layer only");
      continue;
    }
    const json* objects = in.Array(layer, at, "objects", true);
    if (!objects) continue;
    for (std::size_t i = 0; i < objects->size(); ++i) {
      MapObject object;
      // The label is made before the object is read, so that faults found while reading already
      // carry it.
      const std::string objectAt = ObjectLabel((*objects)[i], engine::JsonFields::Index(engine::JsonFields::Join(at, "objects"), i));
      if (!ReadObject(in, (*objects)[i], objectAt, static_cast<float>(width * tileW),
                      static_cast<float>(height * tileH), object))
        continue;
      // The two lists grow together and share an index; Validate relies on that to name the object
      // it complains about.
      map->objects.push_back(std::move(object));
      map->objectPaths.push_back(objectAt);
    }
  }
  if (objectLayers == 0) in.Error("layers", "no object layer");
  result.map = std::move(map);
  return result;
}

// Reads the file on every call and saves only the parsing, so an edited map is picked up without a
// restart. A file that can't be read is reported and not remembered.
ModuleMapResult ModuleMap::Load(const std::string& assetPath, const std::filesystem::path& assetsDir) {
  std::string error;
  const std::filesystem::path file = assetsDir / assetPath;
  auto bytes = engine::ReadFileBytes(file, &error);
  if (!bytes) {
    ModuleMapResult result;
    result.errors.push_back(assetPath + ": cannot be read (" + error + ")");
    return result;
  }
  std::string text(bytes->begin(), bytes->end());
  // The start's asset check and then the level read every map: a file read again unchanged is
  // parsed once (a map is never changed once read).
  struct Parsed {
    std::string assetPath;
    std::size_t size;
    std::size_t hash;
    ModuleMapResult result;
  };
  static std::mutex mutex;
  static std::unordered_map<std::string, Parsed> parsed;
  const std::size_t hash = std::hash<std::string>{}(text);
  const std::string key = file.lexically_normal().string();
  {
    std::lock_guard<std::mutex> lock(mutex);
    // The path as given must match too, because the stored messages and the map's file name
    // contain it. Size and hash stand for the content, and stored faults are returned just like a
    // stored map.
    if (auto it = parsed.find(key); it != parsed.end() && it->second.assetPath == assetPath &&
                                    it->second.size == text.size() && it->second.hash == hash)
      return it->second.result;
  }
  // Parsed without holding the lock, so other threads aren't kept waiting. Two threads may then
  // parse the same file at once, and the later result replaces the earlier.
  ModuleMapResult result = Parse(text, assetPath);
  std::lock_guard<std::mutex> lock(mutex);
  parsed[key] = Parsed{assetPath, text.size(), hash, result};
  return result;
}

// Appends its findings to `errors` and leaves what is already there. It expects a map from Parse,
// with a path for each object.
void ModuleMap::Validate(const ModuleMapData& map, const ObstacleClassTable& table,
                         const std::filesystem::path& assetsDir, std::vector<std::string>& errors) {
  CheckBag(map, map.properties, "", "the module (map properties)", table.moduleProperties, nullptr,
           assetsDir, errors);
  const float halfWidth = map.width * 0.5f;
  for (std::size_t i = 0; i < map.objects.size(); ++i) {
    const MapObject& o = map.objects[i];
    const std::string& path = map.objectPaths[i];
    // Without rules there is nothing to measure the object against, so it gets this one message
    // and the remaining checks are skipped.
    const ClassRules* rules = table.Find(o.className);
    if (!rules) {
      errors.push_back(map.file + ": " + path + ".class: unknown obstacle class \"" + o.className + "\"");
      continue;
    }
    CheckBag(map, o.properties, path, o.className, rules->properties, &table.common, assetsDir, errors);
    constexpr float SLACK = 0.01f;
    // Tests the object's centre, not its edges, so a wide obstacle may stick out at the side. The
    // slack absorbs rounding from pixels to units: a module 20 units wide accepts x from -10.01 to
    // 10.01.
    if (std::abs(o.position.x) > halfWidth + SLACK || o.position.y < -SLACK ||
        o.position.y > map.height + SLACK)
      errors.push_back(map.file + ": " + path + ": " + o.className + " at (" + engine::FormatNumber(o.position.x) +
                       ", " + engine::FormatNumber(o.position.y) + ") lies outside the module");
    // The worm may enter a module anywhere across its width: its first and last units hold
    // nothing that kills.
    if (rules->kills) {
      const float rad = glm::radians(o.rotation);
      // Half the height of the upright box around the rotated object. A size of 4 x 1 gives 0.5
      // unrotated and 2 at 90 degrees, so at y 2.5 the turned one reaches down to 0.5.
      const float halfY = (std::abs(o.size.x * std::sin(rad)) + std::abs(o.size.y * std::cos(rad))) * 0.5f;
      const float low = o.position.y - halfY, high = o.position.y + halfY;
      // The entry is tested first, so an obstacle tall enough to reach both zones is reported
      // once, as being in the entry.
      const char* zone = low < ModuleMapData::ENTRY_EXIT_ZONE - SLACK                ? "entry"
                         : high > map.height - ModuleMapData::ENTRY_EXIT_ZONE + SLACK ? "exit"
                                                                       : nullptr;
      if (zone)
        errors.push_back(map.file + ": " + path + ": " + o.className + " reaches from y " +
                         engine::FormatNumber(std::round(low * 100.0f) / 100.0f) + " to " +
                         engine::FormatNumber(std::round(high * 100.0f) / 100.0f) + ", into the " + zone + " zone (the first and last " +
                         engine::FormatNumber(ModuleMapData::ENTRY_EXIT_ZONE) + " units of a module hold nothing that kills)");
    }
  }
}

engine::Template ModuleMap::MakeTemplate(ModuleMapPtr map) {
  engine::Template t;
  // Without a map the template has no builder, which is what ModuleEntry::IsEmpty looks for.
  if (!map) return t;
  t.name = std::filesystem::path(map->file).stem().string();
  // The function holds its own share of the map, so the data lives as long as the template or any
  // copy of it.
  t.build = [map](engine::GameObject& root) { Build(root, *map); };
  return t;
}

void ModuleMap::Build(engine::GameObject& root, const ModuleMapData& map) {
  // Runs before the children are made, so they are added to a root that is already set up. With no
  // builder set, the root stays bare.
  if (const RootBuilder& rootBuilder = RootBuilderSlot()) rootBuilder(root, map);
  const ObstacleRegistry& registry = ObstacleRegistry::Instance();
  for (const MapObject& o : map.objects) {
    const ObstacleClass* cls = registry.Find(o.className);
    // The child is created even when its class is unknown: it remains as an empty object in the
    // right place, and the error below names the class.
    engine::GameObject* child =
        root.scene().CreateGameObject(o.name.empty() ? o.className : o.name, &root.transform());
    child->transform().SetLocalPosition({o.position.x, o.position.y, 0.0f});
    // Rotation is in degrees, anticlockwise about the axis facing the camera, as ReadObject left
    // it.
    if (o.rotation != 0.0f)
      child->transform().SetLocalRotation(glm::angleAxis(glm::radians(o.rotation), glm::vec3(0, 0, 1)));
    // Position and rotation are set by now, so a class's builder can read them from the child as
    // well as from the map object.
    if (cls && cls->build) cls->build(*child, o);
    else engine::Log::Error(map.file + ": no builder registered for class \"" + o.className + "\"");
  }
}

}  // namespace quimbly
