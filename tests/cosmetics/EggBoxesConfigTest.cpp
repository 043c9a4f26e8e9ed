// The egg prices: the rule that picks a box's price, the shipped file, and broken files whose
// every error names the file and the field.
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cosmetics/EggBoxesConfig.h"
#include "platform/core/DataFolder.h"

namespace quimbly::test {
namespace {

using nlohmann::json;
using ::testing::Contains;
using ::testing::StartsWith;

// The four amounts 7, 40, 60 and 900 all differ, so a wrong branch shows in the amount even when
// the currency happens to match.
TEST(EggBoxPrices, TheFirstCommonEggsAreDiscountedInLeavesUntilTheCount) {
  EggBoxesConfig config;
  config.commonEggBoxPrice = {Currency::Gems, 40};  // in gems, so the discount's own currency shows
  config.amountOfCommonEggsWithDiscount = 2;
  config.discountedPrice = 7;
  config.rareEggBoxPrice = {Currency::Gems, 60};
  config.legendaryEggBoxPrice = {Currency::Leaves, 900};
  struct Case {
    AccessoireRarity rarity;
    int ownedCommon;
    Currency currency;
    int amount;
  };
  // Video and Skin have no price field of their own in the config and are expected to fall through
  // to the legendary price.
  const std::vector<Case> cases = {
      {AccessoireRarity::Common, 0, Currency::Leaves, 7},
      {AccessoireRarity::Common, 1, Currency::Leaves, 7},
      {AccessoireRarity::Common, 2, Currency::Gems, 40},  // at the count the discount is over
      {AccessoireRarity::Common, 9, Currency::Gems, 40},
      {AccessoireRarity::Rare, 0, Currency::Gems, 60},  // the common count changes nothing else
      {AccessoireRarity::Legendary, 0, Currency::Leaves, 900},
      {AccessoireRarity::Video, 0, Currency::Leaves, 900},
      {AccessoireRarity::Skin, 5, Currency::Leaves, 900},
  };
  for (const Case& c : cases) {
    // The expectations below don't stop the loop, so the trace tells which row failed; the rarity
    // is printed as its enum number.
    SCOPED_TRACE("rarity " + std::to_string(static_cast<int>(c.rarity)) + ", owned " + std::to_string(c.ownedCommon));
    const EggBoxPrice price = config.GetEggBoxPrice(c.rarity, c.ownedCommon);
    EXPECT_EQ(price.currency, c.currency);
    EXPECT_EQ(price.amount, c.amount);
  }
}

TEST(EggBoxPrices, TheShippedFileLoadsAndKeepsTheCommonEggCheapestInLeaves) {
  const EggBoxesConfigResult loaded = EggBoxesConfigResult::Load(engine::AssetsFolder::Path());
  ASSERT_TRUE(loaded) << loaded.Message();
  const EggBoxesConfig& c = loaded.config;
  // The discount ends once the owned commons reach the count, so a count of 0 would mean that no
  // egg is ever discounted.
  EXPECT_GT(c.amountOfCommonEggsWithDiscount, 0);
  // Only bare numbers are compared here. That makes sense because the discount is paid in leaves
  // and the next line requires leaves for the full price too.
  EXPECT_LT(c.discountedPrice, c.commonEggBoxPrice.amount);
  EXPECT_EQ(c.commonEggBoxPrice.currency, Currency::Leaves);
  // Rare eggs cost less than legendary ones in the same currency.
  EXPECT_EQ(c.rareEggBoxPrice.currency, c.legendaryEggBoxPrice.currency);
  EXPECT_LT(c.rareEggBoxPrice.amount, c.legendaryEggBoxPrice.amount);
}

TEST(EggBoxPrices, BrokenFilesNameTheFieldAndKeepTheDefaults) {
  const json good = json::parse(R"({"commonEggBoxPrice": {"currency": "Leaves", "amount": 10},
      "amountOfCommonEggsWithDiscount": 1, "discountedPrice": 5,
      "rareEggBoxPrice": {"currency": "Gems", "amount": 20}, "legendaryEggBoxPrice": {"currency": "Gems", "amount": 30}})");
  {
    // The unbroken document must parse first; otherwise the errors below could come from the base
    // and not from the one change a case makes.
    const EggBoxesConfigResult read = EggBoxesConfigResult::Parse(good.dump());
    ASSERT_TRUE(read) << read.Message();
    EXPECT_EQ(read.config.rareEggBoxPrice.amount, 20);
    EXPECT_EQ(read.config.legendaryEggBoxPrice.currency, Currency::Gems);
    EXPECT_EQ(read.config.discountedPrice, 5);
  }
  struct Case {
    const char* name;
    std::function<void(json&)> breakIt;
    std::string expected;
  };
  const std::string F = "config/egg_boxes.json: ";
  // The expected texts are beginnings of messages, so a row such as "must be 0 to" leaves the
  // upper bound open.
  const std::vector<Case> cases = {
      {"unknown currency", [](json& d) { d["rareEggBoxPrice"]["currency"] = "Coins"; },
       F + "rareEggBoxPrice.currency: expected one of Leaves, Gems, found \"Coins\""},
      {"amount as text", [](json& d) { d["legendaryEggBoxPrice"]["amount"] = "lots"; },
       F + "legendaryEggBoxPrice.amount: expected a whole number, found a string"},
      {"negative price", [](json& d) { d["discountedPrice"] = -5; }, F + "discountedPrice: must be 0 to"},
      {"missing box", [](json& d) { d.erase("commonEggBoxPrice"); }, F + "commonEggBoxPrice: missing"},
      {"price not an object", [](json& d) { d["rareEggBoxPrice"] = 20; }, F + "rareEggBoxPrice: expected"},
      {"misspelt field", [](json& d) { d["discountPrice"] = 5; }, F + "discountPrice: unknown field"},
      {"misspelt price field", [](json& d) { d["commonEggBoxPrice"]["cost"] = 5; },
       F + "commonEggBoxPrice.cost: unknown field"},
      {"no count", [](json& d) { d.erase("amountOfCommonEggsWithDiscount"); },
       F + "amountOfCommonEggsWithDiscount: missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each row keeps the breaks from piling up in the shared document.
    json doc = good;
    c.breakIt(doc);
    const EggBoxesConfigResult read = EggBoxesConfigResult::Parse(doc.dump());
    EXPECT_FALSE(read);
    // The matcher looks for one fitting entry in the list, so further errors from the same
    // document don't fail the row.
    EXPECT_THAT(read.errors, Contains(StartsWith(c.expected)));
    // Nothing half-read: the whole table stays at its defaults.
    EXPECT_EQ(read.config.rareEggBoxPrice.amount, EggBoxesConfig{}.rareEggBoxPrice.amount);
    // Except in the negative price row, this field was readable with the value 5, so the default
    // here shows that good fields are dropped along with the bad one.
    EXPECT_EQ(read.config.discountedPrice, EggBoxesConfig{}.discountedPrice);
  }
  // Columns count from 1: the first comma after the 5 is column 22 and the surplus one is column
  // 23.
  EXPECT_THAT(EggBoxesConfigResult::Parse("{\"discountedPrice\": 5,,}").errors,
              Contains(StartsWith(F + "line 1, column 23: not valid JSON")));
  // An array is valid JSON but has no field to name, so the message puts "(document)" in the
  // field's place.
  EXPECT_THAT(EggBoxesConfigResult::Parse("[1]").errors, Contains(StartsWith(F + "(document): expected an object")));
}

}  // namespace
}  // namespace quimbly::test
