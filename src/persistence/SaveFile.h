#pragma once
// File handling shared by the three save records. Internal to persistence/.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "persistence/LoadedRecord.h"
#include "platform/core/Result.h"

namespace quimbly::records {

using Decoder = std::function<std::string(std::span<const std::uint8_t>)>;

// Where the previous good copy of a save file is kept: "<name>.previous" beside it.
std::filesystem::path PreviousCopyPath(const std::filesystem::path& path);

// Reads `path` and hands its bytes to `decode`, which returns "" on success or the reason it
// refused them. A file that cannot be read or decoded is moved aside and logged; with
// `usePreviousCopy`, its previous copy is then tried (Recovered, with a warning).
LoadInfo LoadSaveFile(const std::filesystem::path& path, const Decoder& decode, bool usePreviousCopy = false);

// Writes the encoded record atomically; logs and reports a failure. With `keepPrevious` (which
// checks bytes like a decoder), the file being replaced is first kept as its previous copy when it
// still reads.
bool SaveSaveFile(const std::filesystem::path& path, const engine::Result<std::vector<std::uint8_t>>& encoded,
                  std::string* error, const Decoder* keepPrevious = nullptr);

}  // namespace quimbly::records
