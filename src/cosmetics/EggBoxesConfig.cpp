/*
 * Reads the egg box prices from JSON and answers what the next egg costs. Load fetches the bytes
 * and hands them to Parse, which checks the fields through one JsonFields that collects problems
 * in the result's errors. The parsed values replace the defaults only when no error was collected,
 * so a config is never half read.
 */
#include "cosmetics/EggBoxesConfig.h"

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/JsonFields.h"

namespace quimbly {

using nlohmann::json;

namespace {

// Above this a price is a typing slip, not a design (a whole season of play buys far less).
constexpr int MAX_PRICE = 1000000;

// Returns true only for a number in 0 .. MAX_PRICE, both ends included. Zero is allowed, so an egg
// can be free.
bool Amount(engine::JsonFields& in, const json& object, const std::string& path, const char* key, int& out) {
  if (!in.Int(object, path, key, out, true)) return false;
  if (out >= 0 && out <= MAX_PRICE) return true;
  in.Error(engine::JsonFields::Join(path, key),
           "must be 0 to " + std::to_string(MAX_PRICE) + ", found " + std::to_string(out));
  return false;
}

void Price(engine::JsonFields& in, const json& doc, const char* key, EggBoxPrice& out) {
  const json* price = in.ObjectMember(doc, "", key, true);
  if (!price) return;
  in.OnlyKeys(*price, key, {"currency", "amount"});
  // Filled apart from `out`, so that a price with one bad field doesn't mix the new currency with
  // the old amount.
  EggBoxPrice read;
  int currency = 0;
  const bool currencyRead = in.Choice(*price, key, "currency", {"Leaves", "Gems"}, currency, true);
  const bool amountRead = Amount(in, *price, key, "amount", read.amount);
  // The cast needs the list of choices above to stay in the order of the enum's values: Leaves 0,
  // Gems 1.
  read.currency = static_cast<Currency>(currency);
  if (currencyRead && amountRead) out = read;
}

}  // namespace

EggBoxPrice EggBoxesConfig::GetEggBoxPrice(AccessoireRarity rarity, int ownedCommonAccessoires) const {
  switch (rarity) {
    case AccessoireRarity::Rare:
      return rareEggBoxPrice;
    case AccessoireRarity::Common:
      // With the defaults, owning 0, 1 or 2 common accessories gives 100 leaves, and from 3 on the
      // price is 300 leaves. A discount count of 0 turns the discount off.
      if (ownedCommonAccessoires < amountOfCommonEggsWithDiscount) return {Currency::Leaves, discountedPrice};
      return commonEggBoxPrice;
    default:
      return legendaryEggBoxPrice;
  }
}

std::string EggBoxesConfigResult::Message() const {
  std::string text;
  for (const std::string& e : errors) text += (text.empty() ? "" : "\n") + e;
  return text;
}

EggBoxesConfigResult EggBoxesConfigResult::Load(const std::filesystem::path& assetsDir) {
  std::string error;
  auto bytes = engine::ReadFileBytes(assetsDir / EggBoxesConfig::FILE, &error);
  if (!bytes) {
    EggBoxesConfigResult out;
    out.errors.push_back(std::string(EggBoxesConfig::FILE) + ": cannot be read (" + error + ")");
    return out;
  }
  return Parse(std::string(bytes->begin(), bytes->end()));
}

EggBoxesConfigResult EggBoxesConfigResult::Parse(const std::string& text, const std::string& fileName) {
  EggBoxesConfigResult out;
  engine::JsonFields in(fileName, out.errors);
  const std::optional<json> doc = in.Parse(text);
  if (!doc) return out;
  if (!doc->is_object()) {
    in.Error("", "expected an object, found " + engine::JsonTypeName(*doc));
    return out;
  }
  in.OnlyKeys(*doc, "", {"commonEggBoxPrice", "amountOfCommonEggsWithDiscount", "discountedPrice", "rareEggBoxPrice",
                         "legendaryEggBoxPrice"});
  // Starts with the defaults. Reading goes on after a bad field, so one run reports the problems
  // of all the prices.
  EggBoxesConfig read;
  Price(in, *doc, "commonEggBoxPrice", read.commonEggBoxPrice);
  Amount(in, *doc, "", "amountOfCommonEggsWithDiscount", read.amountOfCommonEggsWithDiscount);
  Amount(in, *doc, "", "discountedPrice", read.discountedPrice);
  Price(in, *doc, "rareEggBoxPrice", read.rareEggBoxPrice);
  Price(in, *doc, "legendaryEggBoxPrice", read.legendaryEggBoxPrice);
  if (out.errors.empty()) out.config = read;
  return out;
}

}  // namespace quimbly
