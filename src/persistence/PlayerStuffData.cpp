/*
 * Converts the player record to and from save file bytes, and loads and saves it. Encoding takes
 * the fixed layout path; decoding tries that path first and falls back to the object graph, which
 * also supplies the error text. The graph versions build or read the same nine members by name.
 * Load and Save both hand a callback around DecodePlayerStuffData to the shared save file
 * functions, so they judge a file by the same rules.
 */
#include "persistence/PlayerStuffData.h"

#include "persistence/NrbfReader.h"
#include "persistence/NrbfWriter.h"
#include "persistence/PlayerStuffLayout.h"
#include "persistence/RecordMapping.h"
#include "persistence/SaveFile.h"

namespace quimbly {

using nrbf::PrimitiveType;
using records::RecordBuilder;

PlayerStuffData FirstLaunchPlayerStuffData() {
  PlayerStuffData d;
  d.activeSkinID = 1;
  d.availableSkins = std::vector<std::int32_t>{1};
  d.activeAccessoireID = -1;
  // An empty list, not nullopt: it is saved as a list without items, whereas nullopt is saved as
  // null.
  d.availableAccessoires = std::vector<std::int32_t>{};
  return d;
}

engine::Result<std::vector<std::uint8_t>> EncodePlayerStuffData(const PlayerStuffData& d) {
  return records::WritePlayerStuffLayout(d);
}

engine::Result<PlayerStuffData> DecodePlayerStuffData(std::span<const std::uint8_t> bytes) {
  // An empty result here only means that the bytes differ from the fixed layout, for example when
  // both members hold one list; it is not yet an error.
  if (auto direct = records::ReadPlayerStuffLayout(bytes)) return std::move(*direct);
  return DecodePlayerStuffDataGraph(bytes);
}

engine::Result<std::vector<std::uint8_t>> EncodePlayerStuffDataGraph(const PlayerStuffData& d) {
  RecordBuilder b;
  auto int32 = RecordBuilder::Primitive(PrimitiveType::Int32);
  auto list = RecordBuilder::SystemClass(records::INT32_LIST_CLASS);
  int cls = b.AddGameClass("PlayerStuffData", {{"leaves", int32},
                                               {"gotBonusLeaves", RecordBuilder::Primitive(PrimitiveType::Boolean)},
                                               {"gems", int32},
                                               {"experience", int32},
                                               {"bestRunScore", int32},
                                               {"activeSkinID", int32},
                                               {"availableSkins", list},
                                               {"activeAccessoireID", int32},
                                               {"availableAccessoires", list}});
  nrbf::Value skins = b.Int32List(d.availableSkins);
  nrbf::Value accessories = b.Int32List(d.availableAccessoires);
  // The values carry no names, so they must follow the member order given to AddGameClass.
  nrbf::Value root = b.AddObject(cls, {nrbf::Value::Int32(d.leaves), nrbf::Value::Boolean(d.gotBonusLeaves),
                                       nrbf::Value::Int32(d.gems), nrbf::Value::Int32(d.experience),
                                       nrbf::Value::Int32(d.bestRunScore), nrbf::Value::Int32(d.activeSkinID), skins,
                                       nrbf::Value::Int32(d.activeAccessoireID), accessories});
  return nrbf::WriteGraph(b.Finish(root));
}

engine::Result<PlayerStuffData> DecodePlayerStuffDataGraph(std::span<const std::uint8_t> bytes) {
  auto graph = nrbf::ReadGraph(bytes);
  if (!graph) return engine::Error{graph.error};
  records::DecodeErrors errors;
  auto r = records::MemberReader::ForClass(graph.value, *graph.value.Root(), "PlayerStuffData", "PlayerStuffData",
                                           errors);
  if (!r) return engine::Error{errors.first};
  PlayerStuffData d;
  d.leaves = r->Int32("leaves");
  d.gotBonusLeaves = r->Boolean("gotBonusLeaves");
  d.gems = r->Int32("gems");
  d.experience = r->Int32("experience");
  d.bestRunScore = r->Int32("bestRunScore");
  d.activeSkinID = r->Int32("activeSkinID");
  d.availableSkins = r->Int32List("availableSkins");
  d.activeAccessoireID = r->Int32("activeAccessoireID");
  d.availableAccessoires = r->Int32List("availableAccessoires");
  // The reads above do not stop at a bad member; a message left in errors is checked once here,
  // and the partly filled record is dropped.
  if (!errors.first.empty()) return engine::Error{errors.first};
  return d;
}

LoadedRecord<PlayerStuffData> LoadPlayerStuffData(const std::filesystem::path& path) {
  // Starts as the first-launch record, which stays in place when no decode succeeds.
  LoadedRecord<PlayerStuffData> loaded{FirstLaunchPlayerStuffData(), {}};
  // The player's progress is what a lost file hurts most: its previous copy stands in for it.
  loaded.info = records::LoadSaveFile(
      path,
      [&](std::span<const std::uint8_t> bytes) {
        auto decoded = DecodePlayerStuffData(bytes);
        if (decoded) loaded.record = std::move(decoded.value);
        return decoded.error;
      },
      true);
  return loaded;
}

bool SavePlayerStuffData(const std::filesystem::path& path, const PlayerStuffData& data, std::string* error) {
  // The same decoder as for loading. It is a local passed by address, so it can be used only until
  // the call returns.
  const records::Decoder reads = [](std::span<const std::uint8_t> bytes) { return DecodePlayerStuffData(bytes).error; };
  return records::SaveSaveFile(path, EncodePlayerStuffData(data), error, &reads);
}

}  // namespace quimbly
