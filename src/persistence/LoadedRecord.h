#pragma once
// What a game loader hands back: always a usable record, plus how it was obtained.
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Files.h"

namespace quimbly {

// Save files hold a few dozen values; anything larger is not one of ours and is not read.
inline constexpr std::uintmax_t MAX_SAVE_FILE_SIZE = engine::MAX_SMALL_FILE_SIZE;

enum class LoadStatus : unsigned char {
  Loaded,      // read from the file
  Missing,     // no file: a new record
  Unreadable,  // the file could not be read: it was moved aside, and this is a new record
  Recovered,   // the file could not be read: it was moved aside, and this is its previous copy
};

struct LoadInfo {
  LoadStatus status = LoadStatus::Missing;
  std::string error;                  // why an unreadable file was refused
  std::filesystem::path movedAside;   // where it went; empty if it could not be moved
  std::filesystem::path recoveredFrom;  // Recovered: the previous copy that was loaded
};

template <typename T>
struct LoadedRecord {
  T record;
  LoadInfo info;
};

}  // namespace quimbly
