// The asset checker (`quimbly --check-assets`) also refuses broken cosmetic catalogues.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "level/tools/AssetCheck.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;

TEST(CosmeticsAssetCheck, ABrokenCatalogueFailsTheCheckNamingFileAndField) {
  const fs::path dir = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "cosmetics" / "asset-check";
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* folder : {"config", "levels", "art"})
    fs::copy(fs::path(QUIMBLY_ASSETS_DIR) / folder, dir / folder, fs::copy_options::recursive);
  std::ostringstream fine;
  ASSERT_EQ(RunAssetCheck(fine, dir), 0) << fine.str();

  fs::remove(dir / "art/accessoires/crown.svg");
  std::ostringstream out;
  EXPECT_EQ(RunAssetCheck(out, dir), 1);
  EXPECT_NE(out.str().find("error: config/accessoires.json: allAccessoires[8].accessoireSprite: art file "
                           "\"art/accessoires/crown.svg\" does not exist"),
            std::string::npos)
      << out.str();
}

}  // namespace
}  // namespace quimbly::test
