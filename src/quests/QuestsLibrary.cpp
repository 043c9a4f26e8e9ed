/*
 * Reads the quest catalogue from JSON and checks it field by field, collecting the problems
 * instead of stopping at the first bad field. Loading fetches the bytes and hands them to the
 * parser, which builds quests in file order. The result carries both the catalogue and the errors,
 * and counts as good only while the error list is empty.
 */
#include "quests/QuestsLibrary.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/JsonFields.h"
#include "platform/core/Files.h"

namespace quimbly {

using nlohmann::json;

const Quest* QuestsLibrary::Find(int id) const {
  // A linear search; the pointer aims into the vector, so it goes stale once the list is changed
  // or destroyed.
  for (const Quest& quest : quests)
    if (quest.id == id) return &quest;
  return nullptr;
}

std::string QuestsLibrary::Loaded::Message() const {
  std::string text;
  for (const auto& e : errors) text += (text.empty() ? "" : "\n") + e;
  return text;
}

QuestsLibrary::Loaded QuestsLibrary::Load(const std::filesystem::path& assetsDir) {
  std::string error;
  auto bytes = engine::ReadFileBytes(assetsDir / FILE, &error);
  if (!bytes) {
    Loaded out;
    out.errors.push_back(std::string(FILE) + ": cannot be read (" + error + ")");
    return out;
  }
  return Parse(std::string(bytes->begin(), bytes->end()), assetsDir);
}

QuestsLibrary::Loaded QuestsLibrary::Parse(const std::string& text, const std::filesystem::path& assetsDir) {
  Loaded out;
  engine::JsonFields in(FILE, out.errors);
  const auto root = in.Parse(text);
  if (!root) return out;
  const json* list = in.Array(*root, "", "quests", true);
  if (!list) return out;
  std::set<int> ids;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::string at = engine::JsonFields::Index("quests", i);
    const json& entry = (*list)[i];
    if (!entry.is_object()) {
      in.Error(at, "expected an object, found " + engine::JsonTypeName(entry));
      continue;
    }
    // Remembers the error count so that the entry is kept only if none of its own fields adds to
    // it; errors of earlier entries don't matter here.
    const std::size_t before = in.errorCount();
    Quest quest;
    // An id is taken even when its entry fails on another field, so a later entry with the same id
    // is still reported.
    if (in.Int(entry, at, "id", quest.id, true) && !ids.insert(quest.id).second)
      in.Error(engine::JsonFields::Join(at, "id"), "quest id " + std::to_string(quest.id) + " is used twice");
    std::string type;
    if (in.String(entry, at, "type", type, true)) {
      if (auto value = QuestTypeFromName(type)) quest.type = *value;
      else in.Error(engine::JsonFields::Join(at, "type"), "unknown quest type \"" + type + "\"");
    }
    in.String(entry, at, "description", quest.description, true);
    in.Bool(entry, at, "oneRunCondition", quest.oneRunCondition, true);
    if (in.Int(entry, at, "valueToComplete", quest.valueToComplete, true) && quest.valueToComplete < 1)
      in.Error(engine::JsonFields::Join(at, "valueToComplete"), "must be at least 1");
    if (in.Int(entry, at, "rewardCount", quest.rewardCount, true) && quest.rewardCount < 0)
      in.Error(engine::JsonFields::Join(at, "rewardCount"), "must not be negative");
    // With an empty assets directory, the default, the picture's existence isn't checked, so text
    // can be parsed without the assets at hand.
    if (in.String(entry, at, "icon", quest.icon, true) && !assetsDir.empty()) {
      if (!engine::IsFile(assetsDir / quest.icon))
        in.Error(engine::JsonFields::Join(at, "icon"), "no such picture: " + quest.icon);
    }
    if (in.errorCount() == before) out.library.quests.push_back(std::move(quest));
  }
  // One bad entry empties the whole catalogue: of three quests with the second asking for a
  // valueToComplete of 0, the first and third are added above, then dropped here.
  if (!out.errors.empty()) out.library.quests.clear();
  return out;
}

}  // namespace quimbly
