// Reading the catalogue files: the shipped ones, and broken ones whose every error must name the
// file and the field.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cosmetics/CosmeticCatalogues.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// ---- The shipped catalogues ----

TEST(ShippedCatalogues, LoadWithoutErrorsAndOfferEveryKindOfItem) {
  const CosmeticCatalogues c = CosmeticCatalogues::Load(engine::AssetsFolder::Path());
  // The catalogue object converts to true when it loaded without errors, and Message() gives its
  // errors as text. Stopping here matters because a failed load leaves the libraries empty, and
  // front() below would then have no element to return.
  ASSERT_TRUE(c) << c.Message();
  const auto& skins = c.skinsLibrary.skins;
  const auto& accessoires = c.accessoiresLibrary.allAccessoires;
  // These are lower bounds, so new entries don't break the test. The ASSERT also guarantees that
  // front() is called on a filled list.
  ASSERT_GE(skins.size(), 12u);
  ASSERT_GE(accessoires.size(), 30u);
  // The standard skin has to be the first entry and have ID 1; the loader reports any other order
  // as an error.
  EXPECT_EQ(skins.front().skinID, 1);

  // Counts how many shipped skins use each optional feature. The checks after the loop demand a
  // minimum for each, so a feature can't quietly vanish from the shipped data.
  int tied = 0, eyesOver = 0, noShadow = 0, death = 0;
  for (const Skin& s : skins) {
    SCOPED_TRACE("skin " + std::to_string(s.skinID));
    ASSERT_TRUE(s.skinMaterialBase && s.skinMaterialTexture);
    EXPECT_EQ(s.skinMaterialTexture->wrap, engine::TextureWrap::Repeat);
    ASSERT_TRUE(s.skinBaseTexture && s.skinAdditionalTexture);
    EXPECT_TRUE(s.skinBaseTexture->valid() && s.skinAdditionalTexture->valid());
    // -1 is the default and means that no accessory is tied to the skin. Any other ID has to be
    // found among skinsRelatedAccessoires, not among the collectible accessories.
    if (s.accessoireID != -1) {
      ++tied;
      const Accessoire* a = c.accessoiresLibrary.GetSkinRelatedAccessoireWithID(s.accessoireID);
      ASSERT_NE(a, nullptr);
      EXPECT_NE(a->accessoireParts.front().deathStateSprite, nullptr);  // what a dead worm shows
    }
    // A bool adds 0 or 1, so these lines count the skins with the flag set.
    eyesOver += s.eyesOverAccessoire;
    noShadow += s.disableBottomShadow;
    // The flag alone doesn't count: a skin is included only if its death material was loaded as
    // well.
    death += s.useDeathMaterial && s.skinDeathMaterial != nullptr;
  }
  EXPECT_GE(tied, 2);
  EXPECT_GE(eyesOver, 1);
  EXPECT_GE(noShadow, 1);
  EXPECT_GE(death, 1);
  for (Rarity r : {Rarity::Common, Rarity::Rare, Rarity::Legendary})
    EXPECT_FALSE(c.skinsLibrary.GetSkinsOfRarity(r).empty()) << static_cast<int>(r);

  // Becomes true once an accessory in either list has more than one part, so that the shipped data
  // exercises multi-part accessories too.
  bool severalParts = false;
  for (AccessoireRarity r :
       {AccessoireRarity::Common, AccessoireRarity::Rare, AccessoireRarity::Legendary, AccessoireRarity::Video})
    EXPECT_FALSE(c.accessoiresLibrary.GetAccessoiresOfRarity(r).empty()) << static_cast<int>(r);
  engine::Scene scene;
  // Pointers to both lists let the collectible and the skin-tied accessories go through the same
  // checks.
  for (const auto* list : {&accessoires, &c.accessoiresLibrary.skinsRelatedAccessoires})
    for (const Accessoire& a : *list) {
      SCOPED_TRACE(a.accessoireName);
      EXPECT_TRUE(a.accessoireSprite && a.accessoireSprite->valid());
      // A zero width or height makes the product 0 and fails the check.
      EXPECT_GT(a.previewSize.x * a.previewSize.y, 0.0f);
      severalParts = severalParts || a.accessoireParts.size() > 1;
      for (const AccessoirePart& part : a.accessoireParts) {
        // A part holds a template, not a finished object, so its renderer and sprite can be
        // inspected only after it is instantiated in a scene.
        engine::GameObject* go = scene.Instantiate(part.accessoireObject);
        auto* renderer = go->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_TRUE(renderer->sprite && renderer->sprite->valid());
      }
    }
  EXPECT_TRUE(severalParts);
}

// Each segment shows the next 0.2 of the pattern's height and the texture wraps: its bottom row
// is drawn right above its top row, so the two must meet without a seam the design lacks.
TEST(ShippedCatalogues, PatternsTileVertically) {
  const CosmeticCatalogues c = CosmeticCatalogues::Load(engine::AssetsFolder::Path());
  ASSERT_TRUE(c) << c.Message();
  for (const Skin& s : c.skinsLibrary.skins) {
    const std::string art = s.skinMaterialTexture->texturePath;
    SCOPED_TRACE(art);
    // The texture keeps its path relative to the assets folder, so the folder has to be put in
    // front before SDL can open the file.
    const fs::path file = engine::AssetsFolder::Path() / art;
    SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
    ASSERT_NE(rw, nullptr);
    SDL_Surface* loaded = IMG_LoadSVG_RW(rw);
    // IMG_LoadSVG_RW leaves the stream open, so it is closed here, before the check on the result,
    // and is released even when the picture fails to load.
    SDL_RWclose(rw);
    ASSERT_NE(loaded, nullptr);
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which the indexing p[0]
    // to p[3] in pixel() relies on. The conversion makes a new surface, so the loaded one can be
    // freed straight away.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(surface, nullptr);
    auto pixel = [&](int x, int y) {
      // The pitch is the length of a row in bytes and may exceed width times 4, so rows must be
      // stepped by the pitch and not by the width.
      const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
      // Premultiplied, so that a transparent pixel counts the same whatever its colour.
      const float a = p[3] / 255.0f;
      return std::array<float, 4>{p[0] / 255.0f * a, p[1] / 255.0f * a, p[2] / 255.0f * a, a};
    };
    // Mean difference per channel between two rows, from 0 for equal rows upwards. If one row is
    // opaque red (1, 0, 0, 1) and the other fully transparent (0, 0, 0, 0), each pixel adds 2 and
    // the result is 2 / 4 = 0.5.
    auto rowStep = [&](int a, int b) {
      float d = 0.0f;
      for (int x = 0; x < surface->w; ++x) {
        const auto p = pixel(x, a), q = pixel(x, b);
        for (int i = 0; i < 4; ++i) d += std::abs(p[i] - q[i]);
      }
      return d / static_cast<float>(surface->w * 4);
    };
    // The wrap may be a hard edge only where the design has hard edges of its own.
    float largestInside = 0.0f;
    // Finds the strongest step between neighbouring rows inside the picture. The condition y + 1 <
    // h stops at the last pair, so the wrap from bottom to top isn't part of this maximum.
    for (int y = 0; y + 1 < surface->h; ++y) largestInside = std::max(largestInside, rowStep(y, y + 1));
    // Compares the last row with row 0, as they meet when the texture repeats. With a largest
    // inner step of 0.2, a wrap step of up to 0.21 passes; a smooth pattern with inner steps near
    // 0 has to meet almost exactly.
    EXPECT_LE(rowStep(surface->h - 1, 0), largestInside + 0.01f);
    // The check above is an EXPECT, which doesn't leave the test on failure, so the surface is
    // freed in that case too.
    SDL_FreeSurface(surface);
  }
}

// ---- Broken catalogues ----

class CatalogueFiles : public ::testing::Test {
 protected:
  // Builds a small assets folder in which both catalogues load without errors. GoogleTest makes a
  // new fixture for each test, and the test's name is part of the path, so tests don't share
  // files.
  CatalogueFiles() {
    folder = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "cosmetics" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Clears what an earlier run left behind. Without this, copy_file below would fail, because by
    // default it refuses to replace an existing file.
    fs::remove_all(folder);
    fs::create_directories(folder / "config");
    // The folders have to exist before Write() is used, since an ofstream creates files but no
    // directories.
    fs::create_directories(folder / "art" / "catalogue-test");
    Write("art/catalogue-test/ok.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="40"><rect width="20" height="40" fill="#f00"/></svg>)");
    // Exists but is no SVG, which sets the "cannot be drawn" error apart from the "does not exist"
    // one.
    Write("art/catalogue-test/broken.svg", "this is not a picture");
    fs::create_directories(folder / "art" / "postcards");
    // The loader also checks that the postcard backgrounds exist, whichever skins use them, so a
    // full set numbered from 1 is needed for a load without errors.
    for (int id = 1; id <= CosmeticCatalogues::POSTCARD_BACKGROUNDS; ++id)
      fs::copy_file(folder / "art/catalogue-test/ok.svg", folder / CosmeticCatalogues::PostcardBackgroundArt(id));
    // This setting outlives the fixture object unless it is cleared, so the destructor undoes it.
    // Otherwise later tests in the same process that ask for AssetsFolder::Path() would get this
    // folder instead of the shipped assets.
    engine::AssetsFolder::SetOverride(folder);
    // One skin with few fields, which the defaults test relies on: adding an optional field here
    // would change what it checks.
    skins = json::parse(R"({"skins": [{"skinID": 1, "skinMaterialBase": "art/catalogue-test/ok.svg",
        "skinMaterialTexture": "art/catalogue-test/ok.svg", "rarity": "Common"}]})");
    // The collectible accessory has ID 1 because these IDs must run from 1 without gaps.
    accessoires = json::parse(R"({"allAccessoires": [{"accessoireID": 1, "accessoireName": "Hat",
        "accessoireRarity": "Common", "accessoireSprite": "art/catalogue-test/ok.svg",
        "accessoireParts": [{"sprite": "art/catalogue-test/ok.svg", "height": 0.5, "targetBoneIndex": 0}]}],
        "skinsRelatedAccessoires": []})");
  }
  ~CatalogueFiles() override { engine::AssetsFolder::ClearOverride(); }

  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file, so a load right afterwards sees the full text. An existing file is replaced.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  // Writes the two JSON members as they stand now, then loads them. Text put into either catalogue
  // file by hand is overwritten, so a test with hand-written files must call
  // CosmeticCatalogues::Load itself.
  CosmeticCatalogues Load() {
    Write(CosmeticCatalogues::SKINS_FILE, skins.dump(2));
    Write(CosmeticCatalogues::ACCESSOIRES_FILE, accessoires.dump(2));
    return CosmeticCatalogues::Load(folder);
  }

  fs::path folder;
  // The documents that Load() writes out. Tests edit them in memory first.
  json skins, accessoires;
};

// Entry 0 keeps the fixture's few fields and shows the defaults; the added entry with ID 5 sets
// the optional ones to values that differ from the defaults, so a field that is ignored shows up.
TEST_F(CatalogueFiles, EveryFieldIsReadWithItsDefaults) {
  skins["skins"].push_back(json::parse(R"({"skinID": 5, "skinMaterialBase": "art/catalogue-test/ok.svg",
      "skinMaterialTexture": "art/catalogue-test/ok.svg", "skinBaseTexture": "art/catalogue-test/ok.svg",
      "rarity": "Legendary", "eyesColor": "#ff800080", "bloodColor": "#00ff00", "accessoireID": 7,
      "eyesOverAccessoire": true, "disableBottomShadow": true, "useDeathMaterial": true,
      "skinDeathMaterial": "art/catalogue-test/ok.svg", "deathTextureChangesBaseTexture": true,
      "doNotChangeBaseTextureWithDeath": true, "bossLevelID": 103, "postcardBGID": 2, "canBeObtained": false,
      "useSpecificInactiveSprite": true, "specificInactiveSprite": "art/catalogue-test/ok.svg"})"));
  // Skin-tied accessories go into their own list, where ID 7 is allowed although no IDs 1 to 6
  // exist. The skin above refers to it through accessoireID 7.
  accessoires["skinsRelatedAccessoires"].push_back(json::parse(R"({"accessoireID": 7, "accessoireName": "Horn",
      "accessoireRarity": "Skin", "accessoireSprite": "art/catalogue-test/ok.svg",
      "anchoredPosition": [1, 2], "previewPosition": [3, 4], "previewSize": [50, 60],
      "accessoireParts": [{"sprite": "art/catalogue-test/ok.svg", "height": 0.8, "pivot": [0.5, 0],
        "sortingOrder": -2, "flipX": true, "targetBoneIndex": 13, "localPositionOnBone": [0.1, -0.2, 0],
        "deathStateSprite": "art/catalogue-test/ok.svg"}]})"));
  const CosmeticCatalogues c = Load();
  ASSERT_TRUE(c) << c.Message();

  const Skin& plain = c.skinsLibrary.skins[0];
  EXPECT_EQ(plain.accessoireID, -1);
  EXPECT_EQ(plain.bossLevelID, -1);
  EXPECT_EQ(plain.postcardBGID, 1);  // the first background
  EXPECT_TRUE(plain.canBeObtained);
  EXPECT_FALSE(plain.useDeathMaterial);
  EXPECT_EQ(plain.skinDeathMaterial, nullptr);
  EXPECT_EQ(plain.eyesColor, glm::vec4(1.0f));
  EXPECT_EQ(plain.skinMaterialBase->texturePath, "art/catalogue-test/ok.svg");
  EXPECT_EQ(plain.skinMaterialBase->wrap, engine::TextureWrap::Clamp);
  EXPECT_EQ(plain.skinMaterialTexture->wrap, engine::TextureWrap::Repeat);
  EXPECT_EQ(plain.skinAdditionalTexture->assetPath(), "art/catalogue-test/ok.svg");  // the pattern's art

  const Skin& full = c.skinsLibrary.GetSkinWithID(5);
  EXPECT_EQ(full.rarity, Rarity::Legendary);
  EXPECT_NEAR(full.eyesColor.r, 1.0f, 1e-6);
  // "#ff800080" is read as red ff, green 80, blue 00, alpha 80. Hex 80 is 128, so green and alpha
  // are both 128 / 255, about 0.502.
  EXPECT_NEAR(full.eyesColor.g, 128.0f / 255.0f, 1e-6);
  EXPECT_NEAR(full.eyesColor.a, 128.0f / 255.0f, 1e-6);
  // A colour of six digits has no alpha of its own and becomes opaque: "#00ff00" gives (0, 1, 0,
  // 1).
  EXPECT_EQ(full.bloodColor, glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_TRUE(full.eyesOverAccessoire && full.disableBottomShadow && full.useDeathMaterial);
  EXPECT_TRUE(full.deathTextureChangesBaseTexture && full.doNotChangeBaseTextureWithDeath);
  EXPECT_EQ(full.skinDeathMaterial->wrap, engine::TextureWrap::Clamp);  // it replaces the base
  EXPECT_EQ(full.bossLevelID, 103);
  EXPECT_EQ(full.postcardBGID, 2);
  EXPECT_FALSE(full.canBeObtained);
  EXPECT_TRUE(full.useSpecificInactiveSprite && full.specificInactiveSprite);
  EXPECT_EQ(c.skinsLibrary.GetSkinWithLevelID(103).skinID, 5);

  const Accessoire* horn = c.accessoiresLibrary.GetSkinRelatedAccessoireWithID(full.accessoireID);
  ASSERT_NE(horn, nullptr);
  EXPECT_EQ(horn->accessoireRarity, AccessoireRarity::Skin);
  EXPECT_EQ(horn->anchoredPosition, glm::vec2(1, 2));
  EXPECT_EQ(horn->previewPosition, glm::vec2(3, 4));
  EXPECT_EQ(horn->previewSize, glm::vec2(50, 60));
  // Unlike operator[], at() throws on an empty list, so a missing part fails the test instead of
  // reading out of bounds.
  const AccessoirePart& part = horn->accessoireParts.at(0);
  EXPECT_EQ(part.targetBoneIndex, 13);
  EXPECT_EQ(part.localPositionOnBone, glm::vec3(0.1f, -0.2f, 0.0f));
  ASSERT_NE(part.deathStateSprite, nullptr);
  // The part's "height" is its size in world units and applies to the death sprite as well as to
  // the normal one, checked below.
  EXPECT_FLOAT_EQ(part.deathStateSprite->worldSize().y, 0.8f);
  engine::Scene scene;
  // Sorting order, flip and pivot end up on the renderer and its sprite inside the template, so
  // they are read from an instance.
  auto* renderer = scene.Instantiate(part.accessoireObject)->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sortingOrder, -2);
  EXPECT_TRUE(renderer->flipX);
  EXPECT_FLOAT_EQ(renderer->sprite->worldSize().y, 0.8f);
  EXPECT_EQ(renderer->sprite->pivot(), glm::vec2(0.5f, 0.0f));
}

TEST_F(CatalogueFiles, ErrorsNameTheFileAndTheField) {
  // One way to break the valid documents, and the start of the error it must cause. breakIt may
  // edit either document or, as one case does, the files on disk.
  struct Case {
    const char* name;
    std::function<void(json& skins, json& accessoires)> breakIt;
    std::string expected;
  };
  const std::string S = "config/skins.json: ";
  const std::string A = "config/accessoires.json: ";
  // The explicit json& return type is needed: without it the lambda would return a copy, and the
  // edit would never reach the document.
  auto skin = [](json& s) -> json& { return s["skins"][0]; };
  auto part = [](json& a) -> json& { return a["allAccessoires"][0]["accessoireParts"][0]; };
  const std::vector<Case> cases = {
      {"missing material", [&](json& s, json&) { skin(s).erase("skinMaterialBase"); },
       S + "skins[0].skinMaterialBase: missing"},
      {"colour word", [&](json& s, json&) { skin(s)["eyesColor"] = "red"; },
       S + "skins[0].eyesColor: expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"red\""},
      {"colour number", [&](json& s, json&) { skin(s)["bloodColor"] = 5; },
       S + "skins[0].bloodColor: expected a colour \"#rrggbb\" or \"#rrggbbaa\", found a whole number"},
      {"unknown rarity", [&](json& s, json&) { skin(s)["rarity"] = "Epic"; },
       S + "skins[0].rarity: expected one of Common, Rare, Legendary, found \"Epic\""},
      {"ID as text", [&](json& s, json&) { skin(s)["skinID"] = "one"; },
       S + "skins[0].skinID: expected a whole number, found a string"},
      {"art missing", [&](json& s, json&) { skin(s)["skinMaterialTexture"] = "art/catalogue-test/none.svg"; },
       S + "skins[0].skinMaterialTexture: art file \"art/catalogue-test/none.svg\" does not exist"},
      {"art broken", [&](json& s, json&) { skin(s)["skinMaterialTexture"] = "art/catalogue-test/broken.svg"; },
       S + "skins[0].skinMaterialTexture: art file \"art/catalogue-test/broken.svg\" cannot be drawn (broken picture)"},
      {"same ID twice", [&](json& s, json&) { s["skins"].push_back(skin(s)); },
       S + "skins[1].skinID: 1 is already the ID of skins[0]"},
      {"standard skin not first", [&](json& s, json&) { skin(s)["skinID"] = 2; },
       S + "skins[0].skinID: the standard skin comes first and has ID 1"},
      {"misspelt field", [&](json& s, json&) { skin(s)["eyeColor"] = "#ffffff"; },
       S + "skins[0].eyeColor: unknown field"},
      {"death flag without material", [&](json& s, json&) { skin(s)["useDeathMaterial"] = true; },
       S + "skins[0].skinDeathMaterial: missing"},
      {"unknown tied accessory", [&](json& s, json&) { skin(s)["accessoireID"] = 55; },
       S + "skins[0].accessoireID: no entry of config/accessoires.json skinsRelatedAccessoires has ID 55"},
      {"no skins", [&](json& s, json&) { s["skins"] = json::array(); }, S + "skins: no skins"},
      {"postcard before the first background", [&](json& s, json&) { skin(s)["postcardBGID"] = 0; },
       S + "skins[0].postcardBGID: the postcard backgrounds are 1 to 4, found 0"},
      {"postcard after the last background", [&](json& s, json&) { skin(s)["postcardBGID"] = 5; },
       S + "skins[0].postcardBGID: the postcard backgrounds are 1 to 4, found 5"},
      {"postcard background missing", [&](json&, json&) { fs::remove(folder / "art/postcards/postcard_bg_3.svg"); },
       "postcard background 3: art file \"art/postcards/postcard_bg_3.svg\" does not exist"},
      {"document not an object", [&](json& s, json&) { s = json::array(); },
       S + "(document): expected an object, found a list"},
      {"collectible IDs with a gap", [&](json&, json& a) { a["allAccessoires"][0]["accessoireID"] = 2; },
       A + "allAccessoires[0].accessoireID: the collectible accessories' IDs run 1 to 1 without gaps, found 2"},
      {"no rarity", [&](json&, json& a) { a["allAccessoires"][0].erase("accessoireRarity"); },
       A + "allAccessoires[0].accessoireRarity: missing"},
      {"bone beyond the chain", [&](json&, json& a) { part(a)["targetBoneIndex"] = 14; },
       A + "allAccessoires[0].accessoireParts[0].targetBoneIndex: the worm has bones 0 to 13, found 14"},
      {"flat part", [&](json&, json& a) { part(a)["height"] = 0; },
       A + "allAccessoires[0].accessoireParts[0].height: must be above 0"},
      {"short position", [&](json&, json& a) { part(a)["localPositionOnBone"] = {1, 2}; },
       A + "allAccessoires[0].accessoireParts[0].localPositionOnBone: expected an array of 3 numbers, found an "
           "array of 2"},
      {"no parts", [&](json&, json& a) { a["allAccessoires"][0]["accessoireParts"] = json::array(); },
       A + "allAccessoires[0].accessoireParts: no parts"},
      {"related IDs twice",
       [&](json&, json& a) {
         json tied = a["allAccessoires"][0];
         tied["accessoireID"] = 9;
         // The list of two objects becomes a JSON array. Both have ID 9, and the error is expected
         // at index 1, the second use, pointing back to index 0.
         a["skinsRelatedAccessoires"] = {tied, tied};
       },
       A + "skinsRelatedAccessoires[1].accessoireID: 9 is already the ID of skinsRelatedAccessoires[0]"},
  };
  // The cases edit the fixture's members, so the valid state is kept here and put back before each
  // case. That way a case contains only its own fault.
  const json goodSkins = skins, goodAccessoires = accessoires;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One case deletes this background from disk, which restoring the JSON doesn't undo. It is
    // copied back before each case, and since it usually still exists, overwriting must be
    // allowed.
    fs::copy_file(folder / "art/catalogue-test/ok.svg", folder / "art/postcards/postcard_bg_3.svg",
                  fs::copy_options::overwrite_existing);
    skins = goodSkins;
    accessoires = goodAccessoires;
    c.breakIt(skins, accessoires);
    const CosmeticCatalogues loaded = Load();
    EXPECT_FALSE(loaded);
    // One fault may lead to further errors, so the expected one only has to be among them, and
    // text may follow the compared beginning.
    EXPECT_THAT(loaded.errors, Contains(StartsWith(c.expected)));
    EXPECT_THAT(loaded.skinsLibrary.skins, IsEmpty());  // nothing to start the game on
    EXPECT_THAT(loaded.accessoiresLibrary.allAccessoires, IsEmpty());
  }
}

TEST_F(CatalogueFiles, UnreadableFilesAreReportedWithThePlaceOfTheFault) {
  // Writes both valid files first, so that there is an accessories file to remove below.
  Load();
  Write(CosmeticCatalogues::SKINS_FILE, "{\"skins\": [\n  {\"skinID\": 1,,}\n]}");
  fs::remove(folder / CosmeticCatalogues::ACCESSOIRES_FILE);
  // The static Load is called directly, because the fixture's own Load() would replace the broken
  // file and recreate the removed one.
  const CosmeticCatalogues c = CosmeticCatalogues::Load(folder);
  EXPECT_THAT(c.errors, Contains(StartsWith("config/skins.json: line 2, column 16: not valid JSON")));
  EXPECT_THAT(c.errors, Contains(AllOf(StartsWith("config/accessoires.json: cannot be read"))));
  // Both files are at fault, so the message has several errors, which are put on separate lines.
  EXPECT_THAT(c.Message(), HasSubstr("\n"));

  // Something after the document is no catalogue either.
  Write(CosmeticCatalogues::ACCESSOIRES_FILE, "{\"allAccessoires\": []}\n}");
  EXPECT_THAT(CosmeticCatalogues::Load(folder).errors,
              Contains(StartsWith("config/accessoires.json: line 2, column 1: not valid JSON")));
}

}  // namespace
}  // namespace quimbly::test
