/*
 * Turns quest progress into the bytes of a .NET binary object graph and back, and loads or saves
 * those bytes as a file. Encoding declares the classes and adds the objects through one
 * RecordBuilder, then has the finished graph written out. Decoding reads a graph and walks it from
 * the root with MemberReaders that share one DecodeErrors, looked at once more before the record
 * is returned. Load and save wrap these two in the common save-file helpers.
 */
#include "persistence/QuestsData.h"

#include "persistence/NrbfReader.h"
#include "persistence/NrbfWriter.h"
#include "persistence/RecordMapping.h"
#include "persistence/SaveFile.h"

namespace quimbly {

using nrbf::PrimitiveType;
using nrbf::Value;
using records::RecordBuilder;

namespace {
// When the list is read back, ObjectList requires the name to begin with List`1[[ActiveQuestData,
// Quimbly, so that part must stay as it is.
constexpr const char* ACTIVE_LIST_CLASS =
    "System.Collections.Generic.List`1[[ActiveQuestData, Quimbly, Version=0.0.0.0, Culture=neutral, "
    "PublicKeyToken=null]]";
}

QuestsData NewQuestsData() {
  QuestsData d;
  d.completedQuestsData = CompletedQuestsData{std::vector<std::int32_t>{}};
  d.activeQuestsData = std::vector<ActiveQuestData>{};
  return d;
}

engine::Result<std::vector<std::uint8_t>> EncodeQuestsData(const QuestsData& d) {
  RecordBuilder b;
  auto int32 = RecordBuilder::Primitive(PrimitiveType::Int32);
  int questsClass = b.AddGameClass("QuestsData", {{"completedQuestsData", b.GameClass("CompletedQuestsData")},
                                                  {"activeQuestsData", RecordBuilder::SystemClass(ACTIVE_LIST_CLASS)}});
  // The values given to AddObject further down must follow the member order declared here.
  int completedClass =
      b.AddGameClass("CompletedQuestsData", {{"completedQuestsIds", RecordBuilder::SystemClass(records::INT32_LIST_CLASS)}});
  int activeClass = b.AddGameClass("ActiveQuestData", {{"id", int32},
                                                       {"type", RecordBuilder::Primitive(PrimitiveType::Byte)},
                                                       {"oneRun", RecordBuilder::Primitive(PrimitiveType::Boolean)},
                                                       {"value", int32}});
  // A default Value is null, so a missing optional is written as a null member, while an empty
  // list becomes a real list object.
  Value completed;
  if (d.completedQuestsData) {
    completed = b.AddObject(completedClass, {b.Int32List(d.completedQuestsData->completedQuestsIds)});
  }
  Value active;
  if (d.activeQuestsData) {
    std::vector<Value> entries;
    entries.reserve(d.activeQuestsData->size());
    for (const auto& q : *d.activeQuestsData) {
      entries.push_back(b.AddObject(activeClass, {Value::Int32(q.id), Value::Byte(q.type), Value::Boolean(q.oneRun),
                                                  Value::Int32(q.value)}));
    }
    active = b.ObjectList(ACTIVE_LIST_CLASS, "ActiveQuestData", entries);
  }
  Value root = b.AddObject(questsClass, {completed, active});
  return nrbf::WriteGraph(b.Finish(root));
}

engine::Result<QuestsData> DecodeQuestsData(std::span<const std::uint8_t> bytes) {
  auto graph = nrbf::ReadGraph(bytes);
  if (!graph) return engine::Error{graph.error};
  records::DecodeErrors errors;
  auto r = records::MemberReader::ForClass(graph.value, *graph.value.Root(), "QuestsData", "QuestsData", errors);
  if (!r) return engine::Error{errors.first};
  QuestsData d;
  // Nested gives nullopt both for a null member and for an object of the wrong class; only
  // `errors` tells them apart.
  if (auto completed = r->Nested("completedQuestsData", "CompletedQuestsData")) {
    d.completedQuestsData = CompletedQuestsData{completed->Int32List("completedQuestsIds")};
  }
  if (auto active = r->ObjectList("activeQuestsData", "ActiveQuestData")) {
    std::vector<ActiveQuestData> entries;
    entries.reserve(active->size());
    for (auto& q : *active) entries.push_back({q.Int32("id"), q.Byte("type"), q.Boolean("oneRun"), q.Int32("value")});
    d.activeQuestsData = std::move(entries);
  }
  // Readers give defaults after an error and carry on, so without this check a half-filled record
  // would be returned as a good one.
  if (!errors.first.empty()) return engine::Error{errors.first};
  return d;
}

LoadedRecord<QuestsData> LoadQuestsData(const std::filesystem::path& path) {
  LoadedRecord<QuestsData> loaded{NewQuestsData(), {}};
  loaded.info = records::LoadSaveFile(path, [&](std::span<const std::uint8_t> bytes) {
    auto decoded = DecodeQuestsData(bytes);
    // Replaced only by a successful decode; otherwise the empty state set above stays.
    if (decoded) loaded.record = std::move(decoded.value);
    return decoded.error;
  });
  return loaded;
}

bool SaveQuestsData(const std::filesystem::path& path, const QuestsData& data, std::string* error) {
  // The Result is handed over unopened, so an encoding error reaches SaveSaveFile too.
  return records::SaveSaveFile(path, EncodeQuestsData(data), error);
}

}  // namespace quimbly
