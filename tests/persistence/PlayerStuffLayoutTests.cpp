// The direct player writer and reader against the general graph writer and reader: the same bytes
// out, the same record (or a refusal the graph reader then decides) in, for the reference files,
// randomised players and damaged streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "PersistenceTestUtil.h"
#include "persistence/PlayerStuffData.h"
#include "persistence/PlayerStuffLayout.h"
#include "persistence/RecordJson.h"

namespace quimbly {
namespace {

using Ids = std::optional<std::vector<std::int32_t>>;

bool IsPlayerFile(const std::string& name) { return name.starts_with("player"); }

// Lists of the sizes where the array's capacity steps (0, 4, 8, ...) and the null list.
std::vector<Ids> ListShapes() {
  std::vector<Ids> shapes = {std::nullopt};
  for (int n : {0, 1, 4, 5, 8, 9, 300}) {
    std::vector<std::int32_t> ids(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) ids[static_cast<std::size_t>(i)] = i * 37 - 100;
    shapes.emplace_back(std::move(ids));
  }
  return shapes;
}

PlayerStuffData RandomPlayer(std::mt19937& rng) {
  std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max());
  std::uniform_int_distribution<int> length(-1, 12);  // -1: a null list
  auto list = [&]() -> Ids {
    int n = length(rng);
    if (n < 0) return std::nullopt;
    std::vector<std::int32_t> ids(static_cast<std::size_t>(n));
    for (auto& id : ids) id = any(rng);
    return ids;
  };
  PlayerStuffData d;
  d.leaves = any(rng);
  d.gotBonusLeaves = (any(rng) & 1) != 0;
  d.gems = any(rng);
  d.experience = any(rng);
  d.bestRunScore = any(rng);
  d.activeSkinID = any(rng);
  d.availableSkins = list();
  d.activeAccessoireID = any(rng);
  d.availableAccessoires = list();
  return d;
}

// Every record the tests put through both paths.
std::vector<PlayerStuffData> Players() {
  std::vector<PlayerStuffData> players = {FirstLaunchPlayerStuffData(), PlayerStuffData{}};
  for (const auto& name : test::ReferenceFileNames()) {
    if (IsPlayerFile(name)) players.push_back(DecodePlayerStuffDataGraph(test::ReferenceFile(name)).value);
  }
  for (const auto& skins : ListShapes()) {
    for (const auto& accessories : ListShapes()) {
      PlayerStuffData d = FirstLaunchPlayerStuffData();
      d.availableSkins = skins;
      d.availableAccessoires = accessories;
      players.push_back(d);
    }
  }
  std::mt19937 rng(12);
  for (int i = 0; i < 300; ++i) players.push_back(RandomPlayer(rng));
  return players;
}

// The direct reader may decline, but what it reads must be what the graph reader reads.
void ExpectAgreement(std::span<const std::uint8_t> bytes, const std::string& what) {
  auto direct = records::ReadPlayerStuffLayout(bytes);
  if (!direct) return;
  auto graph = DecodePlayerStuffDataGraph(bytes);
  ASSERT_TRUE(graph.ok) << what << ": the direct reader took a stream the graph reader refuses: " << graph.error;
  EXPECT_EQ(*direct, graph.value) << what;
}

TEST(PlayerStuffLayout, WritesTheGraphWritersBytes) {
  for (const auto& d : Players()) {
    auto graph = EncodePlayerStuffDataGraph(d);
    ASSERT_TRUE(graph.ok) << graph.error;
    EXPECT_EQ(records::WritePlayerStuffLayout(d), graph.value) << ToJson(d);
    EXPECT_EQ(EncodePlayerStuffData(d).value, graph.value) << ToJson(d);
  }
}

TEST(PlayerStuffLayout, ReadsWhatItWritesDirectly) {
  for (const auto& d : Players()) {
    auto bytes = records::WritePlayerStuffLayout(d);
    auto direct = records::ReadPlayerStuffLayout(bytes);
    ASSERT_TRUE(direct.has_value()) << ToJson(d);
    EXPECT_EQ(*direct, d);
  }
}

// The reference serialiser's files: those of the game's own shape are read directly; the older
// and newer shapes go to the graph reader, and the answer is the same either way.
TEST(PlayerStuffLayout, ReferenceFilesReadTheSameEitherWay) {
  for (const auto& name : test::ReferenceFileNames()) {
    if (!IsPlayerFile(name)) continue;
    auto bytes = test::ReferenceFile(name);
    bool otherShape = name == "player_missing_accessories.dat" || name == "player_extra_members.dat";
    EXPECT_EQ(records::ReadPlayerStuffLayout(bytes).has_value(), !otherShape) << name;
    ExpectAgreement(bytes, name);
    auto decoded = DecodePlayerStuffData(bytes);
    ASSERT_TRUE(decoded.ok) << name << ": " << decoded.error;
    EXPECT_EQ(ToJson(decoded.value), test::ExpectedJson(name)) << name;
  }
}

// A list changed after it was filled has another _version, and one that grew and shrank holds
// stale items past _size: both are still the fixed layout.
TEST(PlayerStuffLayout, ListVersionAndSpareItemsAreIgnored) {
  PlayerStuffData d = FirstLaunchPlayerStuffData();
  d.availableSkins = std::vector<std::int32_t>{1, 3, 7, 12, 5};
  auto bytes = records::WritePlayerStuffLayout(d);
  // The skins list's values: a reference to its array (id 5), _size 5, _version 5.
  const std::vector<std::uint8_t> values = {9, 5, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0};
  auto at = std::search(bytes.begin(), bytes.end(), values.begin(), values.end());
  ASSERT_NE(at, bytes.end());
  at[9] = 42;   // _version
  at[5] = 3;    // _size: items 12 and 5 are now spare slots
  auto direct = records::ReadPlayerStuffLayout(bytes);
  ASSERT_TRUE(direct.has_value());
  EXPECT_EQ(direct->availableSkins, (std::vector<std::int32_t>{1, 3, 7}));
  ExpectAgreement(bytes, "changed version and size");
}

// Every byte changed and every truncation of a few layouts: wherever the direct reader still
// answers, it answers as the graph reader does; what it declines still decodes or fails as before.
TEST(PlayerStuffLayout, DamagedStreamsNeverReadDifferently) {
  PlayerStuffData typical = DecodePlayerStuffDataGraph(test::ReferenceFile("player_typical.dat")).value;
  PlayerStuffData bothEmpty = FirstLaunchPlayerStuffData();
  bothEmpty.availableSkins = std::vector<std::int32_t>{};
  PlayerStuffData oneNull = FirstLaunchPlayerStuffData();
  oneNull.availableSkins.reset();
  for (const auto& d : {typical, bothEmpty, oneNull}) {
    const auto bytes = records::WritePlayerStuffLayout(d);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      for (int change : {1, 0x80, 0xFF}) {
        auto damaged = bytes;
        damaged[i] = static_cast<std::uint8_t>(damaged[i] + change);
        ExpectAgreement(damaged, "byte " + std::to_string(i) + " + " + std::to_string(change) + " of " + ToJson(d));
        if (!records::ReadPlayerStuffLayout(damaged)) {
          EXPECT_EQ(DecodePlayerStuffData(damaged).error, DecodePlayerStuffDataGraph(damaged).error);
        }
      }
      std::span<const std::uint8_t> cut(bytes.data(), i);
      EXPECT_FALSE(records::ReadPlayerStuffLayout(cut).has_value()) << "cut at " << i;
    }
  }
}

}  // namespace
}  // namespace quimbly
