#pragma once
// A recorded session (--record), enough to play it again exactly (--replay): the build it came
// from, the seed, the options that shape the game, the local clock and the save files at the
// start, every input event by the frame that took it, every web answer by the frame it came in,
// the frame times when they were not the fixed 1/60 s, and the session's figures at the end.
//
// The file is one header line, "quimbly-replay <version> <checksum>", then the JSON body; the
// checksum (FNV-1a, 64 bits, of the body) finds a damaged or cut file.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/InputSystem.h"

namespace quimbly::bot {

struct SessionRecord {
  static constexpr int FORMAT_VERSION = 1;
  static constexpr std::uintmax_t MAX_DATA_FILE_BYTES = 4u << 20;  // a save file larger is not a save file

  struct FrameInput {
    long frame = 0;
    std::vector<engine::InputSystem::RecordedEvent> events;
  };
  struct WebAnswer {
    long frame = 0;    // the frame whose device poll delivered it
    int request = 0;   // the how-manieth request of the session (0 first)
    int outcome = 0;   // engine::WebResponse::Outcome
    long status = 0;
    std::string body;
    std::string error;
  };
  struct DataFile {
    std::string name;
    std::string bytes;
  };

  std::string build;
  std::uint32_t seed = 0;
  nlohmann::json options = nlohmann::json::object();
  std::int64_t clockTicks = 0;  // the local clock at the start
  std::vector<DataFile> files;  // the data folder at the start
  long frames = 0;              // how many frames the session ran
  std::vector<float> steps;     // each frame's time when not fixed; empty: 1/60 s each
  std::vector<FrameInput> input;
  std::vector<WebAnswer> web;
  nlohmann::json result;        // the session's figures at the end, wall-clock times left out
};

bool SaveSessionRecord(const SessionRecord& record, const std::filesystem::path& file, std::string* error);
// Refuses (nullopt, `error` says why) a file that is not a recording, is damaged, or comes from
// another build than `expectedBuild`.
std::optional<SessionRecord> LoadSessionRecord(const std::filesystem::path& file, const std::string& expectedBuild,
                                               std::string* error);

// The build a recording belongs to: the program (its linker build id, else its bytes) and every
// asset file, hashed.
std::string BuildIdentity(const std::filesystem::path& program, const std::filesystem::path& assets);

// The data folder's files (not its sub-folders) and putting them back.
bool SnapshotDataFolder(const std::filesystem::path& folder, std::vector<SessionRecord::DataFile>& out,
                        std::string* error);
bool RestoreDataFolder(const std::filesystem::path& folder, const std::vector<SessionRecord::DataFile>& files,
                       std::string* error);

// A report's figures without what depends on the machine (frame times, speed-up).
nlohmann::json WithoutWallClock(nlohmann::json report);

}  // namespace quimbly::bot
