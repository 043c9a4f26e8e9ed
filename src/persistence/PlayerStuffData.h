#pragma once
// The player's save record ("player.dat"): wallet, progress and owned cosmetics.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "persistence/LoadedRecord.h"
#include "platform/core/Result.h"

namespace quimbly {

// Members default as .NET's do when a file lacks them (0, false, no list).
struct PlayerStuffData {
  std::int32_t leaves = 0;
  bool gotBonusLeaves = false;
  std::int32_t gems = 0;
  std::int32_t experience = 0;
  std::int32_t bestRunScore = 0;
  std::int32_t activeSkinID = 0;
  std::optional<std::vector<std::int32_t>> availableSkins;  // nullopt: null or absent in the file
  std::int32_t activeAccessoireID = 0;
  std::optional<std::vector<std::int32_t>> availableAccessoires;

  bool operator==(const PlayerStuffData&) const = default;
};

// The first-launch record: wearing and owning skin 1 only, no accessory.
PlayerStuffData FirstLaunchPlayerStuffData();

engine::Result<std::vector<std::uint8_t>> EncodePlayerStuffData(const PlayerStuffData& data);
// Strict: an error for anything but a readable PlayerStuffData stream.
engine::Result<PlayerStuffData> DecodePlayerStuffData(std::span<const std::uint8_t> bytes);

// The same through the general object graph, for every shape of the record; the two above take a
// direct path for the layout the game writes and must always agree with these.
engine::Result<std::vector<std::uint8_t>> EncodePlayerStuffDataGraph(const PlayerStuffData& data);
engine::Result<PlayerStuffData> DecodePlayerStuffDataGraph(std::span<const std::uint8_t> bytes);

// For the game. No file: the first-launch record. An unreadable file is moved aside and logged,
// and the first-launch record is used.
LoadedRecord<PlayerStuffData> LoadPlayerStuffData(const std::filesystem::path& path);
// Replaces the file atomically (temporary file, flush, rename); false and logged on failure.
bool SavePlayerStuffData(const std::filesystem::path& path, const PlayerStuffData& data,
                         std::string* error = nullptr);

}  // namespace quimbly
