// The asset checker (`quimbly --check-assets`) also refuses broken cosmetic catalogues and egg
// prices, naming the file and the field.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "level/tools/AssetCheck.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Copies the shipped assets into a test folder, breaks one thing at a time in the copy and runs
// the asset checker on it. Each case carries a function that does the damage and returns the error
// the checker must print, so the damage and its message stay together. The JSON helpers read a
// catalogue and write it back changed. Before each case the copy is mended, so a case sees only
// its own damage.
json ReadJson(const fs::path& file) { return json::parse(std::ifstream(file)); }
// The temporary stream is closed at the end of the statement, so the whole document is on disk
// before the checker reads it.
void WriteJson(const fs::path& file, const json& doc) { std::ofstream(file) << doc.dump(2); }

TEST(CosmeticsAssetCheck, ABrokenCatalogueFailsTheCheckNamingFileAndField) {
  const fs::path dir = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "cosmetics" / "asset-check";
  struct Case {
    const char* name;
    std::function<std::string()> breakIt;  // breaks the copy, gives the line the check must print
  };
  const fs::path accessoires = dir / "config/accessoires.json";
  const fs::path skins = dir / "config/skins.json";
  // The first case breaks nothing and returns an empty string, which stands for a passing check.
  // It shows that the copy itself is accepted, so the later failures come from the damage. The
  // lambdas hold references to the local paths and must not outlive this test.
  const std::vector<Case> cases = {
      {"nothing broken", [] { return std::string(); }},
      {"missing picture", [&] {
         fs::remove(dir / "art/accessoires/crown.svg");
         return "error: config/accessoires.json: allAccessoires[8].accessoireSprite: art file "
                "\"art/accessoires/crown.svg\" does not exist";
       }},
      {"missing egg shell",
       [&] {
         fs::remove(dir / "art/eggs/egg_video_top.svg");
         return "error: egg screens: art file \"art/eggs/egg_video_top.svg\"";
       }},
      {"gap in the accessory IDs",
       [&] {
         json doc = ReadJson(accessoires);
         doc["allAccessoires"].erase(doc["allAccessoires"].begin() + 1);  // the last ID is now one too high
         WriteJson(accessoires, doc);
         // Counted after the removal. If 10 accessories were shipped, n is now 9, and the last
         // entry, at index 8, still has ID 10, which is n + 1.
         const std::size_t n = doc["allAccessoires"].size();
         return "error: config/accessoires.json: allAccessoires[" + std::to_string(n - 1) +
                "].accessoireID: the collectible accessories' IDs run 1 to " + std::to_string(n) +
                " without gaps, found " + std::to_string(n + 1);
       }},
      {"skin tied to no accessory",
       [&] {
         json doc = ReadJson(skins);
         doc["skins"][0]["accessoireID"] = 9999;
         WriteJson(skins, doc);
         return "error: config/skins.json: skins[0].accessoireID: no entry of config/accessoires.json "
                "skinsRelatedAccessoires has ID 9999";
       }},
      {"special level without a skin",
       [&] {
         json doc = ReadJson(skins);
         // Unties whichever skin belongs to level 101, wherever it stands in the list; a skin
         // without the field reads as -1 and is passed over.
         for (json& skin : doc["skins"])
           if (skin.value("bossLevelID", -1) == 101) skin["bossLevelID"] = -1;
         WriteJson(skins, doc);
         return "error: config/levels.json: specialLevelsPools: special level \"gem_garden\" (levelID 101) gives no "
                "skin";
       }},
      {"skin of an ordinary level",
       [&] {
         json doc = ReadJson(skins);
         doc["skins"][1]["bossLevelID"] = 5;
         WriteJson(skins, doc);
         return "error: config/skins.json: skins[1].bossLevelID: no special level of config/levels.json has levelID 5";
       }},
      {"two skins of one special level",
       [&] {
         json doc = ReadJson(skins);
         // Both skins get the same level, and the checker reports the later one, pointing back to
         // the first.
         doc["skins"][1]["bossLevelID"] = 105;
         doc["skins"][2]["bossLevelID"] = 105;
         WriteJson(skins, doc);
         return "error: config/skins.json: skins[2].bossLevelID: skins[1] is already the skin of special level";
       }},
      {"egg price in an unknown currency",
       [&] {
         json doc = ReadJson(dir / "config/egg_boxes.json");
         doc["rareEggBoxPrice"]["currency"] = "Coins";
         WriteJson(dir / "config/egg_boxes.json", doc);
         return "error: config/egg_boxes.json: rareEggBoxPrice.currency: expected one of Leaves, Gems";
       }},
      {"egg prices missing",
       [&] {
         fs::remove(dir / "config/egg_boxes.json");
         return "error: config/egg_boxes.json: cannot be read";
       }},
  };
  // Clears what an earlier run left behind, as its last case leaves the copy broken.
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* folder : {"config", "levels", "art"})
    fs::copy(fs::path(QUIMBLY_ASSETS_DIR) / folder, dir / folder, fs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Mended from the shipped assets before each case: the catalogues and any picture removed.
    fs::copy(fs::path(QUIMBLY_ASSETS_DIR) / "config", dir / "config",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The cases only remove pictures and never edit them, so copying the missing ones is enough.
    // The catalogues are edited in place and have to be overwritten. No case touches the levels
    // folder, so it is copied just once.
    fs::copy(fs::path(QUIMBLY_ASSETS_DIR) / "art", dir / "art",
             fs::copy_options::recursive | fs::copy_options::skip_existing);
    // Runs after the mending and before the check: the call itself does the damage, besides giving
    // the expected text.
    const std::string expected = c.breakIt();
    std::ostringstream out;
    const int code = RunAssetCheck(out, dir);
    if (expected.empty()) {
      EXPECT_EQ(code, 0) << out.str();
      continue;
    }
    EXPECT_EQ(code, 1);
    // Looks for the text anywhere in the output, so an expected string may be just the start of a
    // longer message and other lines may surround it.
    EXPECT_NE(out.str().find(expected), std::string::npos) << out.str();
  }
}

}  // namespace
}  // namespace quimbly::test
