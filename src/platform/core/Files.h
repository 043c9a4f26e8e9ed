#pragma once
// Whole-file reading and writing for save files and preferences.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Reads the whole file; nullopt (and `error` set) when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::string* error = nullptr);

// Writes to "<path>.tmp", flushes it to disk and renames it over `path`, so a crash during the
// write leaves either the old file or the new one. Creates missing parent folders.
bool WriteFileAtomic(const std::filesystem::path& path, const void* data, std::size_t size,
                     std::string* error = nullptr);
bool WriteFileAtomic(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes,
                     std::string* error = nullptr);

// Renames an unreadable file to "<name>.broken-<n>" (the first n not yet taken) so that it is kept
// for inspection and never overwritten. Returns the new path, or an empty path on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path);

}  // namespace engine
