#pragma once
// Gem prices of the revives of one run (assets/config/revive_prices.json).
#include <string>
#include <vector>

namespace quimbly {

struct RevivePricesConfig {
  static constexpr const char* ASSET = "config/revive_prices.json";

  // The asset's table replaces this one; kept in step with it for scenes built without assets.
  std::vector<int> revivePrices{10, 20, 40, 80};

  // The price of the revive after `numberOfRevives` revives; past the table's end the last price.
  int GetRevivePrice(int numberOfRevives) const;

  // Reads the table; false (and `error` naming the file and the field) when it is broken. A
  // relative path is taken under the assets folder.
  static bool Load(const std::string& path, RevivePricesConfig& out, std::string* error = nullptr);
  static bool Parse(const std::string& text, const std::string& fileName, RevivePricesConfig& out,
                    std::string* error = nullptr);
};

}  // namespace quimbly
