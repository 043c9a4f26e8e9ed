#include "persistence/SaveFile.h"

#include <spdlog/spdlog.h>

#include "platform/core/Files.h"

namespace quimbly::records {

namespace fs = std::filesystem;

namespace {

std::string ReadAndDecode(const fs::path& path,
                          const std::function<std::string(std::span<const std::uint8_t>)>& decode) {
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (ec) return ec.message();
  // A FIFO or a device would block or never end; only plain files are save files.
  if (!fs::is_regular_file(status)) return "not a regular file";
  std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return ec.message();
  if (size > MAX_SAVE_FILE_SIZE) return std::to_string(size) + " bytes is too large for a save file";
  std::string error;
  auto bytes = engine::ReadFileBytes(path, &error);
  if (!bytes) return error.empty() ? std::string("read failed") : error;
  return decode(*bytes);
}

}  // namespace

LoadInfo LoadSaveFile(const fs::path& path, const std::function<std::string(std::span<const std::uint8_t>)>& decode) {
  LoadInfo info;
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) {
    info.status = LoadStatus::Missing;
    return info;
  }
  info.error = ReadAndDecode(path, decode);
  if (info.error.empty()) {
    info.status = LoadStatus::Loaded;
    return info;
  }
  info.status = LoadStatus::Unreadable;
  // Never overwrite a file we could not read: it may be the player's only copy of their progress.
  info.movedAside = engine::MoveAside(path);
  if (info.movedAside.empty()) {
    spdlog::error("{} cannot be read ({}) and could not be moved aside; starting a new record", path.string(),
                  info.error);
  } else {
    spdlog::warn("{} cannot be read ({}); kept it as {} and started a new record", path.string(), info.error,
                 info.movedAside.string());
  }
  return info;
}

bool SaveSaveFile(const fs::path& path, const Result<std::vector<std::uint8_t>>& encoded, std::string* error) {
  std::string reason;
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
