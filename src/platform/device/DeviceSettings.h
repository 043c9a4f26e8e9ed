#pragma once
// Settings of the platform services, read from configuration assets. A relative path is taken
// under the assets folder. A broken file gives an error naming the file and the field.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace engine {

// The rewarded-video SDK: its key and ad unit, and how the desktop's built-in player behaves.
struct RewardedVideoSettings {
  static constexpr const char* ASSET = "config/ads.json";

  std::string sdkKey;            // required
  std::string rewardedAdUnitId;  // required
  float fillRate = 1.0f;         // chance that a load succeeds, 0..1
  float initDelaySeconds = 0.5f;
  float loadDelaySeconds = 1.0f;  // until a load succeeds or fails
  float videoSeconds = 5.0f;      // the countdown before the close button appears
  std::string rewardLabel = "Reward";
  int rewardAmount = 1;
  std::optional<std::uint32_t> seed;  // fixed load outcomes; drawn from the clock otherwise

  static Result<RewardedVideoSettings> Parse(std::string_view json, const std::string& fileName);
  static Result<RewardedVideoSettings> Load(const std::filesystem::path& file = ASSET);
};

// Outside services the game reaches: the page the connectivity check asks for, the store link,
// the collecting server of the analytics (none: they are only written down), and what the
// attribution SDK is started with.
struct ServicesSettings {
  static constexpr const char* ASSET = "config/services.json";

  std::string connectivityCheckUrl;  // required, http(s)
  float timeoutSeconds = 2.0f;
  std::string storeLink;             // required, http(s)
  std::string rateUsLink;            // the store page the rate-us popup opens; storeLink when absent
  std::string analyticsUploadUrl;    // optional, http(s): where the analytics batches are posted
  std::string packageIdentifier;     // the application's id, told to the attribution SDK
  // Optional: the attribution SDK's developer key; without it attribution is not started. A
  // secret: never logged, and not written into any record.
  std::string attributionDevKey;
  static constexpr std::size_t ATTRIBUTION_KEY_LENGTH = 22;

  static Result<ServicesSettings> Parse(std::string_view json, const std::string& fileName);
  static Result<ServicesSettings> Load(const std::filesystem::path& file = ASSET);
};

}  // namespace engine
