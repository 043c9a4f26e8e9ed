/*
 * Loads and saves a record file as raw bytes, leaving the format to a caller's decoder that
 * answers with an empty string for success. Loading tries the main file, moves an unreadable one
 * aside, then may fall back on the previous copy. Saving can refresh that copy from the outgoing
 * file before replacing it. Both directions accept a file only if it reads within the size limit
 * and decodes.
 */
#include "persistence/SaveFile.h"

#include <spdlog/spdlog.h>

#include "platform/core/Files.h"

namespace quimbly::records {

namespace fs = std::filesystem;

namespace {

std::string ReadAndDecode(const fs::path& path, const Decoder& decode) {
  std::string error;
  // A FIFO or a device would block or never end; only plain files are save files.
  auto bytes = engine::ReadSmallFile(path, MAX_SAVE_FILE_SIZE, &error);
  // An empty string means success to the callers, so a failed read without a message still needs
  // some text here.
  if (!bytes) return error.empty() ? std::string("read failed") : error;
  return decode(*bytes);
}

}  // namespace

fs::path PreviousCopyPath(const fs::path& path) {
  fs::path previous = path;
  previous += ".previous";
  return previous;
}

LoadInfo LoadSaveFile(const fs::path& path, const Decoder& decode, bool usePreviousCopy) {
  LoadInfo info;
  std::error_code ec;
  if (!engine::PathExists(path)) {
    info.status = LoadStatus::Missing;
    return info;
  }
  info.error = ReadAndDecode(path, decode);
  if (info.error.empty()) {
    info.status = LoadStatus::Loaded;
    return info;
  }
  // From here `info.error` keeps the main file's reason, even when the previous copy loads and the
  // status becomes Recovered.
  info.status = LoadStatus::Unreadable;
  // Never overwrite a file we could not read: it may be the player's only copy of their progress.
  info.movedAside = engine::MoveAside(path);
  const fs::path previous = PreviousCopyPath(path);
  if (usePreviousCopy && engine::PathExists(previous)) {
    const std::string previousError = ReadAndDecode(previous, decode);
    if (previousError.empty()) {
      info.status = LoadStatus::Recovered;
      info.recoveredFrom = previous;
      spdlog::warn("{} cannot be read ({}); kept it as {} and loaded the previous copy {}", path.string(), info.error,
                   info.movedAside.empty() ? std::string("it was") : info.movedAside.string(), previous.string());
      return info;
    }
    spdlog::warn("The previous copy {} cannot be read either ({})", previous.string(), previousError);
  }
  if (info.movedAside.empty()) {
    spdlog::error("{} cannot be read ({}) and could not be moved aside; starting a new record", path.string(),
                  info.error);
  } else {
    spdlog::warn("{} cannot be read ({}); kept it as {} and started a new record", path.string(), info.error,
                 info.movedAside.string());
  }
  return info;
}

namespace {
// Copies the file about to be replaced to its previous copy, when it is still a good one.
void KeepPreviousCopy(const fs::path& path, const Decoder& check) {
  // A file that no longer decodes is skipped, so a damaged main file can't replace a good previous
  // copy. Failing to write the copy only logs a warning, and the save goes on.
  std::error_code ec;
  if (!engine::PathExists(path)) return;
  std::string error;
  auto bytes = engine::ReadSmallFile(path, MAX_SAVE_FILE_SIZE, &error);
  if (bytes && check(*bytes).empty()) {
    if (!engine::WriteFileAtomic(PreviousCopyPath(path), *bytes, &error))
      spdlog::warn("Could not keep the previous copy of {}: {}", path.string(), error);
  }
}
}  // namespace

bool SaveSaveFile(const fs::path& path, const engine::Result<std::vector<std::uint8_t>>& encoded, std::string* error,
                  const Decoder* keepPrevious) {
  std::string reason;
  // Must run before the write below, which replaces the old bytes. A failed encoding skips both
  // steps and leaves the files as they were.
  if (encoded && keepPrevious) KeepPreviousCopy(path, *keepPrevious);
  if (!encoded) {
    reason = encoded.error;
  } else if (engine::WriteFileAtomic(path, encoded.value, &reason)) {
    return true;
  }
  spdlog::error("Could not save {}: {}", path.string(), reason);
  if (error) *error = reason;
  return false;
}

}  // namespace quimbly::records
