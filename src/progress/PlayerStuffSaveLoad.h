#pragma once
// Keeps the player's record in "player.dat" of the data folder (an MS-NRBF PlayerStuffData).
#include <filesystem>

#include "persistence/LoadedRecord.h"
#include "persistence/PlayerStuffData.h"

namespace quimbly {

class PlayerStuffSaveLoad {
 public:
  static constexpr const char* FILE_NAME = "player.dat";

  // The file of the data folder as it is now.
  PlayerStuffSaveLoad();
  explicit PlayerStuffSaveLoad(std::filesystem::path file) : file_(std::move(file)) {}

  const std::filesystem::path& FilePath() const { return file_; }
  // The stored record. No file: the first-launch record, nothing written. A file that cannot be
  // read is moved aside (logged) and the first-launch record is used.
  LoadedRecord<PlayerStuffData> LoadPlayerStuff() const;
  // Rewrites the whole file; false (and logged) when it cannot be written.
  bool SavePlayerStuff(const PlayerStuffData& data) const;

 private:
  std::filesystem::path file_;
};

}  // namespace quimbly
