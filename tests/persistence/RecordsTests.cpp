// The three save records against the reference files, and the mapping rules: members found by
// name, missing ones defaulted, unknown ones skipped, anything malformed refused with its path.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "PersistenceTestUtil.h"
#include "persistence/DailyRewardData.h"
#include "persistence/NrbfReader.h"
#include "persistence/NrbfWriter.h"
#include "persistence/PlayerStuffData.h"
#include "persistence/QuestsData.h"
#include "persistence/RecordJson.h"

namespace quimbly {
namespace {

using nrbf::PrimitiveType;
using nrbf::Value;
using Json = nlohmann::ordered_json;

constexpr std::int32_t INT_MIN32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT_MAX32 = std::numeric_limits<std::int32_t>::max();

// Decodes a stream as the record its file name says and shows it as JSON; "error: ..." if refused.
std::string DecodeAs(const std::string& name, std::span<const std::uint8_t> bytes) {
  // Generic, since the three decoders return different result types. A refusal becomes plain text
  // that is not JSON, so it can never equal an expected object, and the broken-record cases can
  // search it for the member's path.
  auto show = [](const auto& r) { return r ? ToJson(r.value) : "error: " + r.error; };
  // The record is chosen by the start of the name alone, so "player", "player_typical.dat" and any
  // other name starting that way all decode as the player's record. A name with neither prefix is
  // decoded as quests.
  if (name.starts_with("player")) return show(DecodePlayerStuffData(bytes));
  if (name.starts_with("rewards")) return show(DecodeDailyRewardData(bytes));
  return show(DecodeQuestsData(bytes));
}

// Decodes and encodes again under the same name rule as DecodeAs. The decoded value is used
// without looking at its ok flag, so pass only bytes that decode; the test of expected values
// covers that for the reference files.
engine::Result<std::vector<std::uint8_t>> EncodeAs(const std::string& name, std::span<const std::uint8_t> bytes) {
  if (name.starts_with("player")) return EncodePlayerStuffData(DecodePlayerStuffData(bytes).value);
  if (name.starts_with("rewards")) return EncodeDailyRewardData(DecodeDailyRewardData(bytes).value);
  return EncodeQuestsData(DecodeQuestsData(bytes).value);
}

TEST(SaveRecords, ReferenceFilesDecodeToTheirExpectedValues) {
  for (const auto& name : test::ReferenceFileNames()) {
    // Both sides are parsed, so spacing does not matter here, but ordered_json keeps its keys in
    // sequence and a different key order still fails.
    EXPECT_EQ(Json::parse(DecodeAs(name, test::ReferenceFile(name))), Json::parse(test::ExpectedJson(name))) << name;
  }
}

// Our encoder writes what the reference serialiser wrote, byte for byte, for every file of the
// current record shape (two files carry an older and a newer shape on purpose).
TEST(SaveRecords, EncodingGivesTheReferenceBytes) {
  for (const auto& name : test::ReferenceFileNames()) {
    // Decoding fills in the missing member and drops the unknown ones, so encoding either of these
    // gives the current shape, which cannot match the bytes that were read.
    if (name == "player_missing_accessories.dat" || name == "player_extra_members.dat") continue;
    auto bytes = test::ReferenceFile(name);
    auto encoded = EncodeAs(name, bytes);
    ASSERT_TRUE(encoded.ok) << name << ": " << encoded.error;
    EXPECT_EQ(encoded.value, bytes) << name;
  }
}

TEST(SaveRecords, OlderAndNewerShapesDecode) {
  // No accessory list member at all: it takes its default, no list.
  auto older = DecodePlayerStuffData(test::ReferenceFile("player_missing_accessories.dat"));
  ASSERT_TRUE(older.ok) << older.error;
  EXPECT_FALSE(older.value.availableAccessoires.has_value());

  // A class with no members at all: every member takes its default.
  auto empty = test::StreamBuilder().Header().Library(2, "Quimbly, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null");
  // The fields are object id 1, the class name, a member count of 0 and library id 2, which must
  // be the id given to Library above. With no members there are no names, types or values to write
  // between the count and the library id.
  empty.Record(nrbf::RecordType::ClassWithMembersAndTypes).I32(1).Str("PlayerStuffData").I32(0).I32(2).End();
  auto defaults = DecodePlayerStuffData(empty.bytes);
  ASSERT_TRUE(defaults.ok) << defaults.error;
  // The defaults for absent members are those of an empty struct. They are separate from the
  // values a first launch starts with, which come from FirstLaunchPlayerStuffData.
  EXPECT_EQ(defaults.value, PlayerStuffData{});
}

TEST(SaveRecords, NewRecordsAreAsTheGameStartsThem) {
  // Compared as text, not as parsed JSON, so key order and spacing in ToJson must also stay
  // exactly as the expected file spells them.
  EXPECT_EQ(ToJson(FirstLaunchPlayerStuffData()), test::ExpectedJson("player_first_launch.dat"));
  EXPECT_EQ(ToJson(NewDailyRewardData()), test::ExpectedJson("rewards_new.dat"));
  EXPECT_EQ(ToJson(NewQuestsData()), test::ExpectedJson("quests_empty.dat"));
}

TEST(SaveRecords, RoundTripsEdgeValues) {
  // Int32 limits at both ends, with both lists present but empty. An empty list must come back as
  // a list, distinct from the absent lists of nullLists below.
  PlayerStuffData player{INT_MIN32, true, INT_MAX32, -1, INT_MAX32, INT_MIN32, std::vector<std::int32_t>{},
                         0, std::vector<std::int32_t>{}};
  std::vector<std::int32_t> many(1000);
  // The cast comes before the subtraction, so the arithmetic is signed: the first item is -5000
  // and the last is 999 * 7919 - 5000 = 7906081, well inside an Int32.
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<std::int32_t>(i * 7919) - 5000;
  PlayerStuffData longLists{1, false, 2, 3, 4, 5, many, 6, std::vector<std::int32_t>{INT_MIN32, 0, INT_MAX32, 4}};
  PlayerStuffData nullLists{};

  // The largest tick count together with a non-zero kind checks that the two do not disturb each
  // other when packed into one 64-bit value.
  DailyRewardData rewards{std::vector<bool>{true, false, true, false, true, true, true},
                          {DateTime::MAX_TICKS, DateTimeKind::Local}, {1, DateTimeKind::Utc}, INT_MIN32};
  // No status array at all here, against an array of length zero in noDays; the two must stay
  // distinct through the file and through JSON.
  DailyRewardData noStatuses{std::nullopt, {}, {}, INT_MAX32};
  DailyRewardData noDays{std::vector<bool>{}, {}, {}, 0};
  DailyRewardData pendingGems = NewDailyRewardData();
  pendingGems.pendingGiftGems = 10;
  pendingGems.pendingGiftWallet = INT_MAX32;
  DailyRewardData pendingEgg = NewDailyRewardData();
  // Accessory 0 is set while the gem fields stay as a new record has them, so a zero here has to
  // survive both the file and the JSON.
  pendingEgg.pendingGiftAccessoire = 0;

  std::vector<ActiveQuestData> active;
  // The cast wraps above 255, so entry 256 has type 0 and entry 299 has type 43. With 300 entries,
  // each byte value occurs at least once.
  for (int i = 0; i < 300; ++i) active.push_back({i, static_cast<std::uint8_t>(i), i % 2 == 0, INT_MAX32 - i});
  QuestsData quests{CompletedQuestsData{many}, active};
  // The completed-quests object exists but holds no id list, which must not collapse into an empty
  // list. The single active quest carries the largest byte and the smallest Int32 values.
  QuestsData nullIds{CompletedQuestsData{std::nullopt}, std::vector<ActiveQuestData>{{INT_MIN32, 255, true, INT_MIN32}}};
  QuestsData nothing{};

  for (const auto& d : {player, longLists, nullLists}) {
    auto back = DecodePlayerStuffData(EncodePlayerStuffData(d).value);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value, d) << ToJson(d);
  }
  for (const auto& d : {rewards, noStatuses, noDays, pendingGems, pendingEgg}) {
    auto back = DecodeDailyRewardData(EncodeDailyRewardData(d).value);
    ASSERT_TRUE(back.ok) << back.error;
    // DateTime equality ignores the kind, so comparing the records directly would let a lost or
    // changed kind pass.
    EXPECT_EQ(ToJson(back.value), ToJson(d));  // the JSON shows the kinds too
    // And the save tool's JSON carries a pending gift back into the file.
    auto fromJson = DailyRewardDataFromJson(ToJson(d));
    ASSERT_TRUE(fromJson.ok) << fromJson.error;
    EXPECT_EQ(fromJson.value, d) << ToJson(d);
  }
  for (const auto& d : {quests, nullIds, nothing}) {
    auto back = DecodeQuestsData(EncodeQuestsData(d).value);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.value, d) << ToJson(d);
  }
}

TEST(SaveRecords, DatesCompareByTicksAndKeepTheirKind) {
  DateTime local{100, DateTimeKind::Local}, utc{100, DateTimeKind::Utc}, later{101, DateTimeKind::Unspecified};
  EXPECT_EQ(local, utc);
  EXPECT_LT(utc, later);
  EXPECT_EQ(DateTime::FromBinaryRaw(local.ToBinaryRaw()).kind, DateTimeKind::Local);
  EXPECT_EQ(DateTime::FromBinaryRaw(utc.ToBinaryRaw()).kind, DateTimeKind::Utc);
  // The fourth kind value is a local time in a repeated DST hour.
  EXPECT_EQ(DateTime::FromBinaryRaw(100 | (3ull << 62)).kind, DateTimeKind::Local);
  // The kind sits in the top two bits of the raw value. With both set, the lower 62 bits must
  // still read as 100 ticks.
  EXPECT_EQ(DateTime::FromBinaryRaw(100 | (3ull << 62)).ticks, 100);

  DailyRewardData beyond = NewDailyRewardData();
  // One tick past the limit still fits in the 62 tick bits, so packing alone would not stop it.
  // The encoder has to check the range itself and refuse.
  beyond.pushRequestDateTime.ticks = DateTime::MAX_TICKS + 1;
  EXPECT_FALSE(EncodeDailyRewardData(beyond).ok);
}

// Mutates the graph of a reference file; the result is written and decoded again.
struct BrokenRecord {
  const char* name;
  const char* file;  // decoded as the record its name says, unless `as` says otherwise
  // May be null, in which case the file is decoded unchanged, as a record of another kind named by
  // `as`.
  std::function<void(nrbf::Graph&)> change;
  // Looked for anywhere in the decoder's message, so a case may give just the part that matters to
  // it.
  const char* error;
  const char* as = nullptr;
};

nrbf::Object& Root(nrbf::Graph& g) { return *g.Find(g.rootId); }

// A class's member names and an object's values run in parallel, so the index of the name in the
// class picks the value. A negative index turns into a huge one in the cast, and at() then throws
// instead of touching another member.
Value& Member(nrbf::Graph& g, nrbf::Object& o, const char* name) {
  const nrbf::ClassInfo* info = g.ClassOf(o);
  return o.values.at(static_cast<std::size_t>(info->MemberIndex(name)));
}

// The value must be a reference to an object that exists in the graph; the result of Find is
// dereferenced unchecked.
nrbf::Object& Deref(nrbf::Graph& g, const Value& v) { return *g.Find(v.ReferenceId()); }

// Changes the declared type and the stored value together, so that the graph stays consistent and
// can be written. The class layout is shared by every object with the same classIndex, so when
// there are several, each of them needs its member retyped too.
void Retype(nrbf::Graph& g, nrbf::Object& o, const char* member, PrimitiveType type, std::uint64_t bits) {
  auto& info = g.classes.at(static_cast<std::size_t>(o.classIndex));
  info.memberTypes.at(static_cast<std::size_t>(info.MemberIndex(member))).primitive = type;
  Member(g, o, member) = Value::Primitive(type, bits);
}

// Each change must leave a graph that WriteGraph accepts, because the test asserts that writing
// succeeds. The refusal then comes from decoding the stream as a record.
std::vector<BrokenRecord> BrokenRecords() {
  return {
      {"an Int64 where an Int32 belongs", "player_typical.dat",
       [](nrbf::Graph& g) { Retype(g, Root(g), "leaves", PrimitiveType::Int64, 5); },
       "PlayerStuffData.leaves: expected an Int32, found an Int64"},
      {"list size beyond its array", "player_typical.dat",
       [](nrbf::Graph& g) { Member(g, Deref(g, Member(g, Root(g), "availableSkins")), "_size") = Value::Int32(9); },
       "PlayerStuffData.availableSkins._size: 9 does not fit the 8 slots of _items"},
      {"negative list size", "player_typical.dat",
       [](nrbf::Graph& g) { Member(g, Deref(g, Member(g, Root(g), "availableSkins")), "_size") = Value::Int32(-1); },
       "availableSkins._size: -1 does not fit"},
      {"a list member pointing back at the record", "player_typical.dat",
       [](nrbf::Graph& g) { Member(g, Root(g), "availableSkins") = Value::Reference(g.rootId); },
       "PlayerStuffData.availableSkins: cyclic reference to object 1"},
      {"list items that are not Int32", "player_typical.dat",
       [](nrbf::Graph& g) {
         // Two steps from the record: the member refers to a list object, and that object's _items
         // refers to the array holding the values.
         auto& items = Deref(g, Member(g, Deref(g, Member(g, Root(g), "availableSkins")), "_items"));
         items.array.element.primitive = PrimitiveType::Int64;
         // The element type is held by the array and again by each value, so both change. The loop
         // covers all the slots of _items, including spare ones beyond _size.
         for (auto& v : items.values) v.type = PrimitiveType::Int64;
       },
       "PlayerStuffData.availableSkins._items: expected an Int32 array"},
      {"another record", "rewards_new.dat", nullptr,
       "PlayerStuffData: expected a PlayerStuffData from assembly 'Quimbly', found a DailyRewardData", "player"},
      {"a class of another assembly", "player_typical.dat",
       [](nrbf::Graph& g) { g.libraries[0] = "Cheats, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null"; },
       "found a PlayerStuffData from assembly 'Cheats"},
      {"statuses of the wrong element type", "rewards_day3.dat",
       [](nrbf::Graph& g) {
         // The statuses are an array directly under the record, with no list object between them,
         // so a single Deref reaches the values.
         auto& statuses = Deref(g, Member(g, Root(g), "<DailyRewardsStatuses>k__BackingField"));
         statuses.array.element.primitive = PrimitiveType::Byte;
         for (auto& v : statuses.values) v.type = PrimitiveType::Byte;
       },
       "DailyRewardData.<DailyRewardsStatuses>k__BackingField: expected a Boolean array"},
      {"a date stored as a number", "rewards_day3.dat",
       [](nrbf::Graph& g) { Retype(g, Root(g), "nextRewardDateTime", PrimitiveType::Int64, 5); },
       "DailyRewardData.nextRewardDateTime: expected a DateTime, found an Int64"},
      {"a null active quest", "quests_three_active.dat",
       [](nrbf::Graph& g) {
         auto& list = Deref(g, Member(g, Root(g), "activeQuestsData"));
         // A default Value is null. Slot 1 lies within the list's size, so it is read as a quest
         // and the error names index 1.
         Deref(g, Member(g, list, "_items")).values[1] = Value{};
       },
       "QuestsData.activeQuestsData[1]: null entry"},
      {"a quest list holding itself", "quests_three_active.dat",
       [](nrbf::Graph& g) {
         auto& list = Deref(g, Member(g, Root(g), "activeQuestsData"));
         Deref(g, Member(g, list, "_items")).values[0] = Value::Reference(list.id);
       },
       "QuestsData.activeQuestsData[0]: cyclic reference"},
      {"completed quests pointing back at the root", "quests_three_active.dat",
       [](nrbf::Graph& g) { Member(g, Root(g), "completedQuestsData") = Value::Reference(g.rootId); },
       "QuestsData.completedQuestsData: cyclic reference to object 1"},
      {"a quest type stored as Int32", "quests_three_active.dat",
       [](nrbf::Graph& g) {
         // The three entries share one layout, so all of them change.
         auto& list = Deref(g, Member(g, Root(g), "activeQuestsData"));
         for (const auto& entry : Deref(g, Member(g, list, "_items")).values) {
           // Spare slots of _items are null and have no object to change. Retyping the shared
           // layout again for each entry sets the same type, and the error names entry 0 because
           // it is the first one decoded.
           if (!entry.IsNull()) Retype(g, Deref(g, entry), "type", PrimitiveType::Int32, 3);
         }
       },
       "QuestsData.activeQuestsData[0].type: expected a Byte, found an Int32"},
      {"a quest entry of another class", "quests_three_active.dat",
       [](nrbf::Graph& g) {
         auto& list = Deref(g, Member(g, Root(g), "activeQuestsData"));
         // Copies the reference, not the object, so the completed quests are now reached from two
         // places. The reference itself resolves; only the class behind it is wrong for a quest
         // entry.
         Deref(g, Member(g, list, "_items")).values[2] = Member(g, Root(g), "completedQuestsData");
       },
       "QuestsData.activeQuestsData[2]: expected an ActiveQuestData from assembly 'Quimbly', found a CompletedQuestsData"},
  };
}

TEST(SaveRecords, RefusesMalformedRecordsNamingTheMember) {
  for (const auto& c : BrokenRecords()) {
    // The file is read afresh for each case, so one case's change cannot leak into the next.
    auto graph = nrbf::ReadGraph(test::ReferenceFile(c.file));
    ASSERT_TRUE(graph.ok) << c.name;
    if (c.change) c.change(graph.value);
    auto bytes = nrbf::WriteGraph(graph.value);
    ASSERT_TRUE(bytes.ok) << c.name << ": " << bytes.error;
    std::string decoded = DecodeAs(c.as ? c.as : c.file, bytes.value);
    EXPECT_NE(decoded.find(c.error), std::string::npos) << c.name << ": " << decoded;
  }
}

TEST(SaveRecords, JsonIsStrictAboutShapeAndRange) {
  // The json pointers are borrowed. The edited texts below are named locals for that reason: they
  // must outlive the loop over the cases.
  struct Case {
    RecordKind kind;
    const char* json;
    const char* error;
  };
  const std::string player = test::ExpectedJson("player_typical.dat");
  // Edits a copy of the valid player JSON at the first match, so each case differs from a good
  // record in one place. The searched text must occur in it; otherwise replace gets npos as its
  // position and throws.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = player;
    return s.replace(s.find(from), from.size(), to);
  };
  // One above the largest Int32, so a reader that narrowed the number without checking would wrap
  // it to -2147483648.
  std::string tooBig = replaced("\"leaves\":1234", "\"leaves\":2147483648");
  // leaves keeps a valid value, so the unknown key is the only thing left to refuse.
  std::string extra = replaced("\"leaves\":1234", "\"leaves\":1,\"cheat\":1");
  // The comma goes with the member; otherwise the text would fail as invalid JSON before the
  // missing key was noticed.
  std::string missing = replaced("\"leaves\":1234,", "");
  std::string floaty = replaced("\"gems\":56", "\"gems\":5.5");
  std::string badItem = replaced("[2,4,9]", "[2,\"4\",9]");
  for (const auto& c : std::vector<Case>{
           {RecordKind::Player, "{", "not valid JSON"},
           {RecordKind::Player, "[]", "player: expected an object"},
           {RecordKind::Player, tooBig.c_str(), "player.leaves: expected an integer from -2147483648 to 2147483647"},
           {RecordKind::Player, extra.c_str(), "player.cheat: unknown key"},
           {RecordKind::Player, missing.c_str(), "player.leaves: missing"},
           {RecordKind::Player, floaty.c_str(), "player.gems: expected an integer"},
           {RecordKind::Player, badItem.c_str(), "player.availableAccessoires[1]: expected an integer"},
           {RecordKind::Rewards, R"({"statuses":[1],"nextTicks":0,"nextKind":"Local","pushTicks":0,"pushKind":"Utc","pushRequestCounter":0})",
            "rewards.statuses[0]: expected true or false"},
           {RecordKind::Rewards, R"({"statuses":null,"nextTicks":-1,"nextKind":"Local","pushTicks":0,"pushKind":"Utc","pushRequestCounter":0})",
            "rewards.nextTicks: expected an integer from 0 to 3155378975999999999"},
           {RecordKind::Rewards, R"({"statuses":null,"nextTicks":0,"nextKind":"local","pushTicks":0,"pushKind":"Utc","pushRequestCounter":0})",
            "rewards.nextKind: expected \"Unspecified\", \"Utc\" or \"Local\""},
           {RecordKind::Rewards, R"({"statuses":null,"nextTicks":0,"nextKind":"Local","pushTicks":0,"pushKind":"Utc","pushRequestCounter":0,"pendingGift":{"gems":1,"wallet":2}})",
            "rewards.pendingGift.accessoire: missing"},
           {RecordKind::Quests, R"({"completed":[],"active":[{"id":1,"type":256,"oneRun":false,"value":0}]})",
            "quests.active[0].type: expected an integer from 0 to 255"},
           {RecordKind::Quests, R"({"completed":[],"active":[{"id":1,"type":2,"value":0}]})", "quests.active[0].oneRun: missing"},
       }) {
    auto bytes = RecordBytesFromJson(c.kind, c.json);
    EXPECT_FALSE(bytes.ok) << c.json;
    EXPECT_NE(bytes.error.find(c.error), std::string::npos) << c.json << ": " << bytes.error;
  }
}

}  // namespace
}  // namespace quimbly
