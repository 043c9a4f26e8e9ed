// Reading Tiled module maps: module-space placement, typed properties, the faults a designer can
// make (each named by file and field), and the template that builds a module from a map.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level/ModuleMap.h"
#include "level/ObstacleClassTable.h"
#include "level/ObstacleRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace quimbly {
namespace {

// A 10 x 50 module map with the given objects (JSON text) and map properties.
std::string Map(const std::string& objects, const std::string& mapProperties = "[]",
                const std::string& extraLayers = "") {
  // The map measures 320 x 1600 px. Both arguments are pasted in as raw JSON: several objects need
  // commas between them, and extraLayers has to start with its own comma because it follows the
  // closed object layer, which makes it layers[1].
  return R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32,
    "width": 10, "height": 50, "infinite": false, "properties": )" + mapProperties + R"(,
    "layers": [{"type": "objectgroup", "name": "obstacles", "objects": [)" + objects + "]}" +
         extraLayers + "]}";
}

std::string Object(const std::string& cls, const std::string& geometry, const std::string& properties = "[]") {
  // The id is fixed at 1, so faults in these objects are reported under "object 1". The geometry
  // is a bare list of keys without braces, and the class goes into the "type" key.
  return R"({"id": 1, "name": "", "type": ")" + cls + R"(", )" + geometry + R"(, "properties": )" + properties + "}";
}

// The reference points into the result's map, so the result has to outlive it. A failed parse is
// recorded as a test failure and yields an empty map in place of a null dereference; callers then
// check the object count before they index.
const ModuleMapData& Parsed(const ModuleMapResult& r) {
  EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
  EXPECT_NE(r.map, nullptr);
  static const ModuleMapData empty;
  return r.map ? *r.map : empty;
}

// No errors give an empty string, which lets a test compare with "" to ask for a faultless map.
std::string AllErrors(const std::vector<std::string>& errors) {
  std::string text;
  for (const auto& e : errors) text += e + "\n";
  return text;
}

TEST(ModuleMapParse, PlacesObjectsInModuleSpace) {
  // A 32 x 64 px rectangle whose top-left corner is at (144, 1536): centre (160, 1568) px, which is
  // module (0, 1) with y counted up from the bottom edge.
  const auto r = ModuleMap::Parse(
      Map(Object("Shovel", R"("x": 144, "y": 1536, "width": 32, "height": 64)") + "," +
          Object("FinishLevelCounter", R"("x": 320, "y": 0, "point": true)") + "," +
          // Rotated 90 degrees clockwise about its top-left corner (0, 800): centre (-16, 832) px.
          Object("Shovel", R"("x": 0, "y": 800, "width": 64, "height": 32, "rotation": 90)") + "," +
          // A tile object has its origin at the bottom-left; gid with the horizontal-flip bit.
          Object("Obstacle_Gem", R"("x": 64, "y": 96, "width": 32, "height": 32, "gid": 2147483649)")),
      "levels/test.tmj");
  const ModuleMapData& map = Parsed(r);
  ASSERT_EQ(map.objects.size(), 4u);
  EXPECT_FLOAT_EQ(map.width, 10.0f);
  EXPECT_FLOAT_EQ(map.height, 50.0f);
  EXPECT_EQ(map.objects[0].className, "Shovel");
  EXPECT_NEAR(map.objects[0].position.x, 0.0f, 1e-4);
  EXPECT_NEAR(map.objects[0].position.y, 1.0f, 1e-4);
  EXPECT_NEAR(map.objects[0].size.x, 1.0f, 1e-4);
  EXPECT_NEAR(map.objects[0].size.y, 2.0f, 1e-4);
  EXPECT_NEAR(map.objects[1].position.x, 5.0f, 1e-4);  // the right edge
  EXPECT_NEAR(map.objects[1].position.y, 50.0f, 1e-4);  // the far edge
  // A point object has no extent, so its position is used as it stands, with no shift to a centre.
  EXPECT_EQ(map.objects[1].size, glm::vec2(0.0f));
  // The offset from corner to centre is (32, 16) px, which a clockwise quarter turn makes (-16,
  // 32), hence (-16, 832). In tiles that is (-0.5, 26); taking 5 from x and counting y up from the
  // bottom gives (-5.5, 24). Without the turn the object would land at x -4.
  EXPECT_NEAR(map.objects[2].position.x, -5.5f, 1e-4);
  EXPECT_NEAR(map.objects[2].position.y, 24.0f, 1e-4);
  EXPECT_FLOAT_EQ(map.objects[2].rotation, -90.0f);  // counter-clockwise in module space
  // With the origin at the bottom-left the centre is (80, 80) px, or 2.5 tiles each way, giving
  // (2.5 - 5, 50 - 2.5). Treating the origin as top-left would put y one unit lower, at 46.5.
  EXPECT_NEAR(map.objects[3].position.x, -2.5f, 1e-4);
  EXPECT_NEAR(map.objects[3].position.y, 47.5f, 1e-4);
  EXPECT_TRUE(map.objects[3].flipX);
  EXPECT_EQ(map.objectPaths[3], "object 1");  // Tiled's id (and name, when it has one)
}

TEST(ModuleMapParse, PropertiesKeepTheirTiledTypes) {
  const auto r = ModuleMap::Parse(
      Map(Object("Obstacle_Food", R"("x": 0, "y": 0, "width": 32, "height": 32)",
                 R"([{"name": "pointsWeight", "type": "int", "value": 2},
                     {"name": "flipX", "type": "bool", "value": true},
                     {"name": "slowModifier", "type": "float", "value": 0.5},
                     {"name": "whole", "type": "float", "value": 3},
                     {"name": "sprite", "type": "file", "value": "art/level/leaf_2.svg"},
                     {"name": "tint", "type": "color", "value": "#ff00ff00"},
                     {"name": "label", "type": "string", "value": "hi"}])"),
          R"([{"name": "ice", "type": "bool", "value": true}, {"name": "windDirection", "type": "string", "value": "Left"},
              {"name": "moduleRoot", "type": "string", "value": "SafeLevelModule"}])"),
      "levels/test.tmj");
  const ModuleMapData& map = Parsed(r);
  ASSERT_EQ(map.objects.size(), 1u);
  const PropertyBag& p = map.objects[0].properties;
  EXPECT_TRUE(std::holds_alternative<int>(p.values.at("pointsWeight")));
  EXPECT_EQ(p.GetInt("pointsWeight", 0), 2);
  EXPECT_TRUE(p.GetBool("flipX", false));
  // The flip can come from this property as well as from the tile's gid bit, and both end in the
  // same field.
  EXPECT_TRUE(map.objects[0].flipX);
  EXPECT_FLOAT_EQ(p.GetFloat("slowModifier", 0.0f), 0.5f);
  // The JSON holds a plain 3, but the declared type decides what is stored, so whole numbers in
  // float properties stay floats.
  EXPECT_TRUE(std::holds_alternative<float>(p.values.at("whole")));
  EXPECT_FLOAT_EQ(p.GetFloat("whole", 0.0f), 3.0f);
  EXPECT_FLOAT_EQ(p.GetFloat("pointsWeight", 0.0f), 2.0f);  // an int reads as a float
  // Reading the 0.5 as an int gives the caller's fallback, not a rounded or cut value.
  EXPECT_EQ(p.GetInt("slowModifier", -1), -1);             // a float does not read as an int
  EXPECT_EQ(p.GetString("sprite", ""), "art/level/leaf_2.svg");
  EXPECT_EQ(p.GetString("tint", ""), "#ff00ff00");
  // A value of the wrong type is treated like a missing one: the getter returns the fallback and
  // does not convert the 2 to text.
  EXPECT_EQ(p.GetString("pointsWeight", "fallback"), "fallback");
  EXPECT_EQ(p.GetString("missing", "fallback"), "fallback");
  EXPECT_TRUE(map.properties.GetBool("ice", false));
  EXPECT_EQ(map.properties.GetString("windDirection", ""), "Left");
  // The root comes from a map property and is copied into its own field, which selects what kind
  // of module is built.
  EXPECT_EQ(map.moduleRoot, "SafeLevelModule");
}

TEST(ModuleMapParse, StructuralFaultsNameFileAndField) {
  // The expected text is searched for within all the errors, so a case may raise others too; the
  // first field only labels a failure.
  struct Case {
    std::string what;
    std::string text;
    std::string expected;
  };
  const std::string rect = R"("x": 0, "y": 0, "width": 32, "height": 32)";
  // An object is named by its Tiled id, with its name if it has one. Without an id it is named by
  // its place, as in layers[0].objects[0] for the polygon. The column in the JSON fault counts
  // from 1: on the second line a space, the seven characters of "width" with its quotes, a colon
  // and a space come before the brace at column 11.
  const std::vector<Case> cases = {
      {"not JSON", "{\"type\": \"map\",\n \"width\": }",
       "levels/m.tmj: line 2, column 11: not valid JSON (syntax error while parsing value - unexpected '}'"},
      {"named object", Map(R"({"id": 7, "name": "Left spade", "type": "Shovel", "x": 0, "y": 0, "width": -3})"),
       "levels/m.tmj: object 7 \"Left spade\": negative size"},
      {"not a map", R"({"type": "tileset"})", "levels/m.tmj: type: \"tileset\", expected \"map\""},
      {"isometric", R"({"type": "map", "orientation": "isometric", "tilewidth": 32, "tileheight": 32,
          "width": 10, "height": 50, "layers": []})", "levels/m.tmj: orientation: \"isometric\", expected \"orthogonal\""},
      {"tile size", R"({"type": "map", "orientation": "orthogonal", "tilewidth": 16, "tileheight": 16,
          "width": 20, "height": 100, "layers": [{"type": "objectgroup", "objects": []}]})",
       "levels/m.tmj: tilewidth: tiles must be 32 x 32 px"},
      {"tile layer", Map("", "[]", R"(, {"type": "tilelayer", "data": []})"),
       "levels/m.tmj: layers[1].type: \"tilelayer\" layer; a module has one object layer only"},
      {"second object layer", Map("", "[]", R"(, {"type": "objectgroup", "objects": []})"),
       "levels/m.tmj: layers[1]: a second object layer"},
      {"no class", Map(Object("", rect)), "levels/m.tmj: object 1.class: object has no class"},
      {"polygon", Map(R"({"type": "Obstacle_Slow", "x": 0, "y": 0, "polygon": []})"),
       "levels/m.tmj: layers[0].objects[0]: polygon objects are not supported"},
      {"value of the wrong type", Map(Object("Obstacle_Food", rect, R"([{"name": "pointsWeight", "type": "int", "value": "two"}])")),
       "levels/m.tmj: object 1.properties.pointsWeight: declared int but holds a string"},
      {"fractional int", Map(Object("Obstacle_Food", rect, R"([{"name": "pointsWeight", "type": "int", "value": 1.5}])")),
       "levels/m.tmj: object 1.properties.pointsWeight: declared int but holds a number"},
      {"object property type", Map(Object("Obstacle_Food", rect, R"([{"name": "target", "type": "object", "value": 3}])")),
       "levels/m.tmj: object 1.properties.target: Tiled property type \"object\" is not supported"},
      {"property twice", Map(Object("Obstacle_Food", rect, R"([{"name": "pointsWeight", "type": "int", "value": 1},
          {"name": "pointsWeight", "type": "int", "value": 2}])")),
       "levels/m.tmj: object 1.properties.pointsWeight: set twice"},
      {"missing position", R"({"type": "map", "orientation": "orthogonal", "tilewidth": 32, "tileheight": 32,
          "width": 10, "height": 50, "layers": [{"type": "objectgroup", "objects": [{"type": "Wind", "y": 3}]}]})",
       "levels/m.tmj: layers[0].objects[0].x: missing"},
  };
  for (const auto& c : cases) {
    const auto r = ModuleMap::Parse(c.text, "levels/m.tmj");
    EXPECT_NE(AllErrors(r.errors).find(c.expected), std::string::npos) << c.what << "\n" << AllErrors(r.errors);
  }
}

// Checks maps against the class table read from the game's own assets. The ranges, allowed values
// and required properties in the expected messages come from that table, so editing it can change
// what these tests must expect.
class ModuleMapValidate : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> errors;
    // A table that cannot be loaded is a fatal failure here, which keeps the test bodies from
    // running against an empty one.
    ASSERT_TRUE(ObstacleClassTable::Load(QUIMBLY_ASSETS_DIR, table, errors)) << AllErrors(errors);
  }

  // Works in two stages: the text must parse without errors, and only then is the map validated.
  // The returned text therefore holds Validate's findings alone, and a parse fault shows up as a
  // failure of its own.
  std::string Check(const std::string& objects, const std::string& mapProperties = "[]") {
    const auto r = ModuleMap::Parse(Map(objects, mapProperties), "levels/v.tmj");
    EXPECT_TRUE(r.errors.empty()) << AllErrors(r.errors);
    // This text is not empty, so a test that expects no errors cannot pass by accident when there
    // is no map.
    if (!r.map) return "no map";
    std::vector<std::string> errors;
    ModuleMap::Validate(*r.map, table, QUIMBLY_ASSETS_DIR, errors);
    return AllErrors(errors);
  }

  ObstacleClassTable table;
};

// The sprite is looked up on disk, so this test also needs art/level/deco_bone.svg to exist in the
// assets folder.
TEST_F(ModuleMapValidate, AGoodMapHasNoErrors) {
  EXPECT_EQ(Check(Object("Obstacle_Food", R"("x": 144, "y": 800, "width": 32, "height": 32)",
                         R"([{"name": "pointsWeight", "type": "int", "value": 3}, {"name": "flipX", "type": "bool", "value": true}])") +
                  "," +
                  Object("Obstacle_Slow", R"("x": 100, "y": 700, "width": 96, "height": 64)",
                         R"([{"name": "slowModifier", "type": "int", "value": 1}])") +
                  "," +
                  Object("Decoration", R"("x": 100, "y": 100, "width": 32, "height": 32)",
                         R"([{"name": "sprite", "type": "file", "value": "art/level/deco_bone.svg"}])"),
                  R"([{"name": "wind", "type": "bool", "value": true}, {"name": "windDirection", "type": "string", "value": "Down"}])"),
            "");
}

// Height is counted from the bottom edge, so the entry is at the high pixel values. The leaves
// cover y 0 to 0.31, the bumper 49 to 50, and the spade runs from 50 - 1536 / 32 = 2 up to 50 - 64
// / 32 = 48.
TEST_F(ModuleMapValidate, OnlyWhatKillsIsKeptOutOfTheEntryAndExitZones) {
  // Leaves, bumpers and slime may sit anywhere; a spade just clear of either zone is fine.
  EXPECT_EQ(Check(Object("Obstacle_Food", R"("x": 144, "y": 1590, "width": 32, "height": 10)",
                         R"([{"name": "pointsWeight", "type": "int", "value": 1}])") + "," +
                  Object("Obstacle_Push", R"("x": 144, "y": 0, "width": 32, "height": 32)") + "," +
                  Object("Shovel", R"("x": 144, "y": 64, "width": 32, "height": 1472)")),
            "");
}

TEST_F(ModuleMapValidate, ClassAndPropertyFaults) {
  struct Case {
    std::string what;
    std::string objects;
    std::string mapProperties;
    std::string expected;
  };
  // This rectangle is centred on (160, 816) px, which is (0, 24.5) in the module. It is far from
  // the edges and from both zones, so its cases do not raise placement errors.
  const std::string rect = R"("x": 144, "y": 800, "width": 32, "height": 32)";
  const std::string p = "levels/v.tmj: object 1";
  // The placement cases work out as follows. The gem's centre at x 416 px is 416 / 32 - 5 = 8,
  // beyond the right edge at 5. The spikes' edges at 1592 and 1560 px give y 0.25 and 1.25. The
  // spade turns about its corner, which puts its centre at y 32 px, or 49, and leaves its 32 px
  // width as its height: 48.5 to 49.5. Ignoring the turn would give 46.5 to 49.5.
  const std::vector<Case> cases = {
      {"unknown class", Object("Obstacle_Lava", rect), "[]", p + ".class: unknown obstacle class \"Obstacle_Lava\""},
      {"missing required", Object("Obstacle_Food", rect), "[]",
       p + ".properties.pointsWeight: missing (int, required by Obstacle_Food)"},
      {"wrong type", Object("Obstacle_Food", rect, R"([{"name": "pointsWeight", "type": "float", "value": 2.0}])"), "[]",
       p + ".properties.pointsWeight: is float, expected int"},
      {"string for a bool", Object("Shovel", rect, R"([{"name": "seekForHighestBone", "type": "string", "value": "yes"}])"), "[]",
       p + ".properties.seekForHighestBone: is string, expected bool"},
      {"misspelt property", Object("Obstacle_Food", rect, R"([{"name": "pointsWeight", "type": "int", "value": 1},
          {"name": "pointWeight", "type": "int", "value": 1}])"), "[]",
       p + ".properties.pointWeight: not a property of Obstacle_Food"},
      {"out of range", Object("Obstacle_Food", rect, R"([{"name": "pointsWeight", "type": "int", "value": 7}])"), "[]",
       p + ".properties.pointsWeight: 7 is outside [1, 3]"},
      {"value not allowed", Object("Pipe", rect, R"([{"name": "edgeToStick", "type": "string", "value": "Middle"}])"), "[]",
       p + ".properties.edgeToStick: \"Middle\" is not one of Top, Bottom, Left, Right"},
      {"missing art", Object("Decoration", rect, R"([{"name": "sprite", "type": "string", "value": "art/level/nope.svg"}])"), "[]",
       p + ".properties.sprite: art file \"art/level/nope.svg\" does not exist"},
      {"art outside the assets", Object("Decoration", rect, R"([{"name": "sprite", "type": "string", "value": "../secret.svg"}])"), "[]",
       p + ".properties.sprite: \"../secret.svg\" must be a path inside the assets folder"},
      {"outside the module", Object("Obstacle_Gem", R"("x": 400, "y": 800, "width": 32, "height": 32)",
                                    R"([{"name": "pointsWeight", "type": "int", "value": 1}])"), "[]",
       p + ": Obstacle_Gem at (8, 24.5) lies outside the module"},
      {"spikes in the entry zone", Object("Obstacle_Deadly", R"("x": 144, "y": 1560, "width": 64, "height": 32)"), "[]",
       p + ": Obstacle_Deadly reaches from y 0.25 to 1.25, into the entry zone"},
      {"a spade turned into the exit zone", Object("Shovel", R"("x": 144, "y": 16, "width": 32, "height": 96, "rotation": 90)"), "[]",
       p + ": Shovel reaches from y 48.5 to 49.5, into the exit zone"},
      {"bad wind direction", "", R"([{"name": "windDirection", "type": "string", "value": "Up"}])",
       "levels/v.tmj: properties.windDirection: \"Up\" is not one of None, Down, Left, Right"},
      {"unknown map property", "", R"([{"name": "icy", "type": "bool", "value": true}])",
       "levels/v.tmj: properties.icy: not a property of the module (map properties)"},
  };
  for (const auto& c : cases) {
    // The last two cases pass no objects, so their fault has to be found in the map properties
    // alone.
    const std::string errors = Check(c.objects, c.mapProperties);
    EXPECT_NE(errors.find(c.expected), std::string::npos) << c.what << "\n" << errors;
  }
}

// The template: the root builder first, then one child per object built by its class.
TEST(ModuleMapTemplate, BuildsRootThenEachObjectThroughTheRegistry) {
  // Holds copies of what the builder was given, because the scene and its objects are gone by the
  // time these are checked.
  struct Seen {
    std::string name;
    glm::vec3 localPosition;
    int pointsWeight;
    glm::vec2 size;
  };
  std::vector<Seen> seen;
  // Starts at -1 so that a root builder that never ran cannot be taken for one that found 0
  // children.
  int childrenWhenRootBuilt = -1;
  // The builder captures the local list by reference while the registry is shared by the whole
  // program, so the entry must be removed before the list dies.
  ObstacleRegistry::Instance().Register(
      {"Test_Probe", {{"pointsWeight", PropertySpec::Type::Int, true}},
       [&](engine::GameObject& object, const MapObject& source) {
         seen.push_back({object.name, object.transform().localPosition(), source.properties.GetInt("pointsWeight", 0),
                         source.size});
       }});
  // Whatever happens below, the shared registry and root builder are left as they were.
  struct Restore {
    // Taken before the test sets its own root builder below. The guard is also declared after the
    // captured locals, so it is destroyed before them, even when an ASSERT leaves the test early.
    ModuleMap::RootBuilder previous = ModuleMap::CurrentRootBuilder();
    ~Restore() {
      engine::Log::Capture(nullptr);
      ModuleMap::SetRootBuilder(previous);
      ObstacleRegistry::Instance().Unregister("Test_Probe");
    }
  } restore;
  // Replaces the game's root builder, so no real module is set up. The child count it records
  // shows whether the objects come after the root, and the new name shows that the map reached it.
  ModuleMap::SetRootBuilder([&](engine::GameObject& root, const ModuleMapData& map) {
    childrenWhenRootBuilt = root.transform().childCount();
    root.name = "root of " + map.file;
  });

  // The second object lacks pointsWeight, which the class marks as required, and is still built:
  // building does not enforce the rule, which Validate reports. The third has a class that is not
  // registered.
  const auto r = ModuleMap::Parse(
      Map(Object("Test_Probe", R"("x": 144, "y": 1536, "width": 32, "height": 64)",
                 R"([{"name": "pointsWeight", "type": "int", "value": 4}])") +
          "," + R"({"id": 2, "name": "second", "type": "Test_Probe", "x": 160, "y": 0, "point": true})" + "," +
          Object("Test_Unregistered", R"("x": 160, "y": 800, "point": true)")),
      "levels/probe.tmj");
  ASSERT_TRUE(r) << AllErrors(r.errors);
  std::vector<std::string> log;
  // From here the log goes to the local list, where the complaint about the third object is looked
  // for at the end.
  engine::Log::Capture(&log);
  {
    engine::Scene scene;
    engine::GameObject* module = scene.Instantiate(ModuleMap::MakeTemplate(r.map), {0.0f, 10.0f, 0.0f});
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->name, "root of levels/probe.tmj");
    EXPECT_EQ(childrenWhenRootBuilt, 0);
    // The object of the unregistered class still gets its child; it just has nothing built onto it
    // by the probe's builder.
    EXPECT_EQ(module->transform().childCount(), 3);
    // The point at pixel y 0 lies at 50 in the module, and the module was placed at 10.
    EXPECT_NEAR(module->transform().GetChild(1)->position().y, 60.0f, 1e-4);  // far edge, in the world
  }
  engine::Log::Capture(nullptr);

  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "Test_Probe");  // unnamed objects take their class name
  EXPECT_NEAR(seen[0].localPosition.x, 0.0f, 1e-4);
  // The position was read inside the builder, so an object is already named and placed under its
  // root when its class builder runs. It is local and does not include the module's 10.
  EXPECT_NEAR(seen[0].localPosition.y, 1.0f, 1e-4);
  EXPECT_EQ(seen[0].pointsWeight, 4);
  EXPECT_NEAR(seen[0].size.y, 2.0f, 1e-4);
  EXPECT_EQ(seen[1].name, "second");
  EXPECT_NEAR(seen[1].localPosition.y, 50.0f, 1e-4);
  bool reported = false;
  // Looks for the class name only, so the wording of the message is free to change.
  for (const auto& line : log) reported = reported || line.find("Test_Unregistered") != std::string::npos;
  EXPECT_TRUE(reported);
}

TEST(ModuleMapTemplate, EmptyMapGivesAnEmptyTemplate) {
  // A null map gives a template without a build function, which a caller can test before
  // instantiating it.
  EXPECT_FALSE(ModuleMap::MakeTemplate(nullptr).build);
}

TEST(ModuleMapLoad, AFileReadAgainIsParsedOnceUntilItChanges) {
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / "quimbly-module-map-load";
  // The folder has a fixed name, so one left behind by a run that stopped early is cleared before
  // the first write.
  std::filesystem::remove_all(assets);
  std::filesystem::create_directories(assets / "levels");
  // The stream is a temporary, so the file is flushed and closed when the statement ends, before
  // the next Load. Binary mode keeps line ends as written, so the file's length is that of the
  // text.
  auto write = [&](const std::string& text) { std::ofstream(assets / "levels" / "m.tmj", std::ios::binary) << text; };
  const std::string one = Map(Object("Shovel", R"("x": 144, "y": 1536, "width": 32, "height": 64)"));
  write(one);
  const ModuleMapResult first = ModuleMap::Load("levels/m.tmj", assets);
  ASSERT_TRUE(first);
  EXPECT_EQ(ModuleMap::Load("levels/m.tmj", assets).map, first.map) << "unchanged: the same map";
  // The same length with other content, then a new length: each is read afresh.
  std::string moved = one;
  // Moves the spade from x 0 to 208 / 32 + 0.5 - 5 = 2 without changing the file's length, so a
  // reload that compared sizes alone would miss it.
  moved.replace(moved.find("144"), 3, "208");
  write(moved);
  const ModuleMapResult second = ModuleMap::Load("levels/m.tmj", assets);
  ASSERT_TRUE(second);
  // The first result still holds its map, so the new one cannot share its address, and the old
  // positions remain readable after the reload.
  EXPECT_NE(second.map, first.map);
  EXPECT_NE(second.map->objects[0].position, first.map->objects[0].position);
  write(Map(Object("Shovel", R"("x": 144, "y": 1536, "width": 32, "height": 64)") + "," +
            Object("FinishLevelCounter", R"("x": 320, "y": 0, "point": true)")));
  EXPECT_EQ(ModuleMap::Load("levels/m.tmj", assets).map->objects.size(), 2u);
  // A broken file keeps its errors every time it is read.
  write("{not json");
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(ModuleMap::Load("levels/m.tmj", assets).errors.empty());
  std::filesystem::remove_all(assets);
}

}  // namespace
}  // namespace quimbly
