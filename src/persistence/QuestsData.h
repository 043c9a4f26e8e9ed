#pragma once
// The quests save record ("quests.dat"): completed quest IDs and the active quests' progress.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "persistence/LoadedRecord.h"
#include "platform/core/Result.h"

namespace quimbly {

struct CompletedQuestsData {
  std::optional<std::vector<std::int32_t>> completedQuestsIds;  // nullopt: null or absent

  bool operator==(const CompletedQuestsData&) const = default;
};

struct ActiveQuestData {
  std::int32_t id = 0;
  std::uint8_t type = 0;  // a QuestType value
  bool oneRun = false;
  std::int32_t value = 0;

  bool operator==(const ActiveQuestData&) const = default;
};

// Members default as .NET's do when a file lacks them (null object, no list).
struct QuestsData {
  std::optional<CompletedQuestsData> completedQuestsData;
  std::optional<std::vector<ActiveQuestData>> activeQuestsData;

  bool operator==(const QuestsData&) const = default;
};

// The empty state: no completed quests, no active ones (both lists present and empty).
QuestsData NewQuestsData();

engine::Result<std::vector<std::uint8_t>> EncodeQuestsData(const QuestsData& data);
// Strict: an error for anything but a readable QuestsData stream (a null entry in the active
// list counts as unreadable).
engine::Result<QuestsData> DecodeQuestsData(std::span<const std::uint8_t> bytes);

// For the game. No file: the empty state. An unreadable file is moved aside and logged, and the
// empty state is used.
LoadedRecord<QuestsData> LoadQuestsData(const std::filesystem::path& path);
// Replaces the file atomically (temporary file, flush, rename); false and logged on failure.
bool SaveQuestsData(const std::filesystem::path& path, const QuestsData& data, std::string* error = nullptr);

}  // namespace quimbly
