#pragma once
// The quest catalogue (assets/config/quests.json); its order is the order quests are handed out.
// A broken file yields every problem as "<file>: <field>: <problem>", so that the checker reports
// it and the game refuses to start.
#include <filesystem>
#include <string>
#include <vector>

#include "quests/Quest.h"

namespace quimbly {

struct QuestsLibrary {
  static constexpr const char* FILE = "config/quests.json";

  std::vector<Quest> quests;

  const Quest* Find(int id) const;

  struct Loaded;
  static Loaded Load(const std::filesystem::path& assetsDir);
  static Loaded Parse(const std::string& text, const std::filesystem::path& assetsDir = {});
};

struct QuestsLibrary::Loaded {
  QuestsLibrary library;
  std::vector<std::string> errors;

  explicit operator bool() const { return errors.empty(); }
  std::string Message() const;
};

}  // namespace quimbly
