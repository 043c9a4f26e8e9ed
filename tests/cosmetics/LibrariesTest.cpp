// The catalogue lookups every reader goes through, and their fallbacks.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "cosmetics/AccessoiresLibrary.h"
#include "cosmetics/SkinsLibrary.h"
#include "platform/core/Log.h"

namespace quimbly::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Fills only the fields that the lookups are tested on; the rest keep their defaults. A boss level
// of -1 stands for a skin tied to no level.
Skin MakeSkin(int id, Rarity rarity, bool obtainable, int bossLevel) {
  Skin skin;
  skin.skinID = id;
  skin.rarity = rarity;
  skin.canBeObtained = obtainable;
  skin.bossLevelID = bossLevel;
  return skin;
}

Accessoire MakeAccessoire(int id, AccessoireRarity rarity) {
  Accessoire a;
  a.accessoireID = id;
  a.accessoireRarity = rarity;
  return a;
}

// The small catalogue holds the awkward cases on purpose: two skins share ID 4, skin 2 can't be
// obtained and stands out of order, and accessory 3 is in both accessory lists.
class LibrariesTest : public ::testing::Test {
 protected:
  LibrariesTest() {
    engine::Log::Capture(&log);
    skins.skins = {MakeSkin(1, Rarity::Common, true, -1), MakeSkin(4, Rarity::Rare, true, 102),
                   MakeSkin(2, Rarity::Common, false, 101), MakeSkin(7, Rarity::Common, true, 103),
                   MakeSkin(4, Rarity::Legendary, true, 104)};
    accessoires.allAccessoires = {MakeAccessoire(1, AccessoireRarity::Common), MakeAccessoire(2, AccessoireRarity::Rare),
                                  MakeAccessoire(3, AccessoireRarity::Common), MakeAccessoire(4, AccessoireRarity::Video)};
    accessoires.skinsRelatedAccessoires = {MakeAccessoire(101, AccessoireRarity::Skin),
                                           MakeAccessoire(3, AccessoireRarity::Skin)};
  }
  // The capture points at a member of this fixture, so it has to end here, or later messages would
  // be written to a destroyed vector.
  ~LibrariesTest() override { engine::Log::Capture(nullptr); }

  std::vector<std::string> log;
  SkinsLibrary skins;
  AccessoiresLibrary accessoires;
};

TEST_F(LibrariesTest, SkinLookupsTakeTheFirstMatch) {
  EXPECT_EQ(skins.GetSkinWithID(7).skinID, 7);
  EXPECT_EQ(skins.GetSkinWithID(4).rarity, Rarity::Rare);  // the first of two with that ID
  // The lookup by level finds skin 2 although it can't be obtained; only the rarity lists leave
  // such skins out.
  EXPECT_EQ(skins.GetSkinWithLevelID(101).skinID, 2);
  EXPECT_EQ(skins.GetSkinWithLevelID(104).rarity, Rarity::Legendary);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(LibrariesTest, AMissingSkinIsTheStandardOneWithAnErrorNamingTheID) {
  for (int id : {0, 3, -1, 1000}) {
    // Clearing in each round lets the matcher demand exactly one message, with this round's ID in
    // it.
    log.clear();
    EXPECT_EQ(skins.GetSkinWithID(id).skinID, 1);
    EXPECT_THAT(log, ElementsAre("error: There is no skin with ID = " + std::to_string(id) +
                                 ". Returning standart one"));
  }
  SkinsLibrary empty;
  log.clear();
  EXPECT_EQ(empty.GetSkinWithID(1).skinID, 0);  // nothing to fall back to: an empty record
  // The standard skin is missing as well, yet only one error is expected: the fallback doesn't
  // report a second one.
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(LibrariesTest, AnOrdinaryLevelGivesTheEmptyRecord) {
  const Skin none = skins.GetSkinWithLevelID(5);
  EXPECT_EQ(none.skinID, 0);
  EXPECT_EQ(none.skinMaterialBase, nullptr);
  EXPECT_FALSE(none.canBeObtained);
  // No skin has a boss level 0, the level ID nothing special carries.
  EXPECT_EQ(skins.GetSkinWithLevelID(0).skinID, 0);
  // Levels without a skin are the normal case, so this lookup stays silent, unlike the one by ID.
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(LibrariesTest, RarityListsKeepCatalogueOrder) {
  EXPECT_THAT(skins.GetSkinsOfRarity(Rarity::Common), ElementsAre(1, 7));  // skin 2 cannot be obtained
  // The list tests each record's own rarity. The second record with ID 4 therefore appears here,
  // although a lookup of ID 4 gives the rare one.
  EXPECT_THAT(skins.GetSkinsOfRarity(Rarity::Legendary), ElementsAre(4));
  EXPECT_THAT(accessoires.GetAccessoiresOfRarity(AccessoireRarity::Common), ElementsAre(1, 3));
  EXPECT_THAT(accessoires.GetAccessoiresOfRarity(AccessoireRarity::Video), ElementsAre(4));
  EXPECT_THAT(accessoires.GetAccessoiresOfRarity(AccessoireRarity::Skin), IsEmpty());  // only collectibles
}

TEST_F(LibrariesTest, AccessoryLookupsSearchTheirOwnList) {
  EXPECT_EQ(accessoires.GetAccessoireWithID(-1), nullptr);
  EXPECT_EQ(accessoires.GetAccessoireWithID(101), nullptr);
  ASSERT_NE(accessoires.GetAccessoireWithID(3), nullptr);
  // Accessory 3 is in both lists with different rarities, so the rarity shows which list was
  // searched: Common for the collectibles, Skin for the others.
  EXPECT_EQ(accessoires.GetAccessoireWithID(3)->accessoireRarity, AccessoireRarity::Common);
  EXPECT_EQ(accessoires.GetSkinRelatedAccessoireWithID(3)->accessoireRarity, AccessoireRarity::Skin);
  EXPECT_NE(accessoires.GetSkinRelatedAccessoireWithID(101), nullptr);
  EXPECT_EQ(accessoires.GetSkinRelatedAccessoireWithID(1), nullptr);
  EXPECT_EQ(accessoires.GetSkinRelatedAccessoireWithID(-1), nullptr);
}

}  // namespace
}  // namespace quimbly::test
