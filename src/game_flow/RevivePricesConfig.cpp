/*
 * Holds the revive price lookup and the reading of its table from JSON. Load fetches the text and
 * hands it to Parse, which checks the whole table before replacing the old one; GetRevivePrice
 * then picks an entry by the number of revives made.
 */
#include "game_flow/RevivePricesConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace quimbly {

namespace {
// Returns false in every case, so a caller can report and leave in one statement; a null error
// drops the message.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  return false;
}
}  // namespace

int RevivePricesConfig::GetRevivePrice(int numberOfRevives) const {
  if (revivePrices.empty()) {
    // An empty table is a broken asset: say so instead of reading outside the array.
    engine::Log::Error("RevivePricesConfig: revivePrices is empty");
    return 0;
  }
  const int last = static_cast<int>(revivePrices.size()) - 1;
  // With prices 10, 20, 40, 80, a count of 2 gives 40, 7 gives the last price 80, and a negative
  // count gives 10.
  return revivePrices[static_cast<std::size_t>(std::clamp(numberOfRevives, 0, last))];
}

bool RevivePricesConfig::Load(const std::string& path, RevivePricesConfig& out, std::string* error) {
  const std::optional<std::string> text = engine::ReadAssetText(path, error);
  // When reading fails, Parse is not run and out stays as it was.
  return text && Parse(*text, path, out, error);
}

bool RevivePricesConfig::Parse(const std::string& text, const std::string& fileName, RevivePricesConfig& out,
                               std::string* error) {
  // With exceptions turned off, broken JSON comes back as a discarded value, tested on the next
  // line.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return Fail(error, fileName + ": not a JSON object");
  const auto prices = root.find("revivePrices");
  if (prices == root.end() || !prices->is_array()) return Fail(error, fileName + ": revivePrices: missing or not an array");
  if (prices->empty()) return Fail(error, fileName + ": revivePrices: empty");
  std::vector<int> table;
  for (std::size_t i = 0; i < prices->size(); ++i) {
    const nlohmann::json& price = (*prices)[i];
    // The range is tested as long long, before the value is narrowed to int. A fraction such as
    // 10.5 or a quoted number is refused.
    if (!price.is_number_integer() || price.get<long long>() < 0 || price.get<long long>() > 1000000)
      return Fail(error, fileName + ": revivePrices[" + std::to_string(i) + "]: not a gem price (0 to 1000000)");
    table.push_back(price.get<int>());
  }
  // Reached only when every entry passed, so a failed parse leaves the earlier prices in place.
  out.revivePrices = std::move(table);
  return true;
}

}  // namespace quimbly
