#pragma once
// File handling shared by the three save records. Internal to persistence/.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "persistence/LoadedRecord.h"
#include "persistence/Result.h"

namespace quimbly::records {

// Reads `path` and hands its bytes to `decode`, which returns "" on success or the reason it
// refused them. A file that cannot be read or decoded is moved aside and logged.
LoadInfo LoadSaveFile(const std::filesystem::path& path,
                      const std::function<std::string(std::span<const std::uint8_t>)>& decode);

// Writes the encoded record atomically; logs and reports a failure.
bool SaveSaveFile(const std::filesystem::path& path, const Result<std::vector<std::uint8_t>>& encoded,
                  std::string* error);

}  // namespace quimbly::records
