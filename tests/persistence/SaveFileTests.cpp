// The game's loaders and savers: missing file -> new record; unreadable file -> kept aside, logged,
// new record; saves replace the file atomically.
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <functional>
#include <sstream>

#include "PersistenceTestUtil.h"
#include "persistence/DailyRewardData.h"
#include "persistence/PlayerStuffData.h"
#include "persistence/QuestsData.h"
#include "persistence/RecordJson.h"

namespace quimbly {
namespace {

namespace fs = std::filesystem;

// One save file kind, seen through JSON so that the three can share one table of cases.
struct SaveKind {
  const char* file;
  const char* referenceFile;  // a valid file of this kind, not the new record
  std::function<LoadedRecord<std::string>(const fs::path&)> load;
  std::function<bool(const fs::path&, const std::string& json, std::string* error)> save;
  std::string newRecord;
};

template <typename T, typename Load, typename Save, typename FromJson>
SaveKind MakeKind(const char* file, const char* reference, Load load, Save save, FromJson fromJson, T fresh) {
  return {file, reference,
          [load](const fs::path& p) {
            auto loaded = load(p);
            return LoadedRecord<std::string>{ToJson(loaded.record), loaded.info};
          },
          [save, fromJson](const fs::path& p, const std::string& json, std::string* error) {
            return save(p, fromJson(json).value, error);
          },
          ToJson(fresh)};
}

std::vector<SaveKind> Kinds() {
  return {MakeKind("player.dat", "player_typical.dat", LoadPlayerStuffData, SavePlayerStuffData,
                   PlayerStuffDataFromJson, FirstLaunchPlayerStuffData()),
          MakeKind("rewards.dat", "rewards_day3.dat", LoadDailyRewardData, SaveDailyRewardData,
                   DailyRewardDataFromJson, NewDailyRewardData()),
          MakeKind("quests.dat", "quests_three_active.dat", LoadQuestsData, SaveQuestsData, QuestsDataFromJson,
                   NewQuestsData())};
}

class SaveFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = spdlog::default_logger();
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));
  }
  void TearDown() override { spdlog::set_default_logger(previous); }

  std::vector<std::string> FilesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::TempDir dir;
  std::ostringstream log;
  std::shared_ptr<spdlog::logger> previous;
};

TEST_F(SaveFiles, MissingFileGivesANewRecordAndWritesNothing) {
  for (const auto& kind : Kinds()) {
    auto loaded = kind.load(dir / kind.file);
    EXPECT_EQ(loaded.info.status, LoadStatus::Missing) << kind.file;
    EXPECT_EQ(loaded.record, kind.newRecord) << kind.file;
  }
  EXPECT_TRUE(FilesInDir().empty());
  EXPECT_TRUE(log.str().empty()) << log.str();
}

TEST_F(SaveFiles, SavedRecordsLoadBack) {
  for (const auto& kind : Kinds()) {
    std::string json = test::ExpectedJson(kind.referenceFile);
    std::string error;
    ASSERT_TRUE(kind.save(dir / "deeper" / kind.file, json, &error)) << error;
    auto loaded = kind.load(dir / "deeper" / kind.file);
    EXPECT_EQ(loaded.info.status, LoadStatus::Loaded) << kind.file << ": " << loaded.info.error;
    EXPECT_EQ(loaded.record, json);
    // Saving again replaces the file, and leaves no temporary file behind.
    ASSERT_TRUE(kind.save(dir / "deeper" / kind.file, kind.newRecord, &error)) << error;
    EXPECT_EQ(kind.load(dir / "deeper" / kind.file).record, kind.newRecord);
  }
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(dir / "deeper")) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  // The player's record keeps the file it replaced as its previous copy.
  EXPECT_EQ(files, (std::vector<std::string>{"player.dat", "player.dat.previous", "quests.dat", "rewards.dat"}));
}

TEST_F(SaveFiles, ThePlayersPreviousGoodFileStandsInForAnUnreadableOne) {
  const fs::path path = dir / "player.dat";
  const fs::path previous = dir / "player.dat.previous";
  const SaveKind kind = Kinds()[0];
  // A file as .NET's serialiser wrote it: kept byte for byte when the game saves over it.
  const std::vector<std::uint8_t> reference = test::ReferenceFile("player_typical.dat");
  test::WriteBytes(path, reference);
  ASSERT_TRUE(kind.save(path, kind.newRecord, nullptr));
  EXPECT_EQ(test::ReadBytes(previous), reference);

  // The current file breaks: it is kept aside, and the previous copy is loaded with a warning.
  const std::vector<std::uint8_t> garbage{'h', 'e', 'l', 'l', 'o'};
  test::WriteBytes(path, garbage);
  log.str("");
  auto loaded = kind.load(path);
  EXPECT_EQ(loaded.info.status, LoadStatus::Recovered);
  EXPECT_EQ(loaded.record, test::ExpectedJson("player_typical.dat"));
  EXPECT_EQ(loaded.info.recoveredFrom, previous);
  EXPECT_EQ(test::ReadBytes(dir / "player.dat.broken-1"), garbage);
  EXPECT_NE(log.str().find("loaded the previous copy"), std::string::npos) << log.str();
  EXPECT_EQ(test::ReadBytes(previous), reference) << "the copy stays for the next time";

  // A broken file is never taken as the previous copy.
  ASSERT_TRUE(kind.save(path, kind.newRecord, nullptr));
  test::WriteBytes(path, garbage);
  ASSERT_TRUE(kind.save(path, kind.newRecord, nullptr));
  EXPECT_EQ(test::ReadBytes(previous), reference);

  // Both unreadable: a new record, and both kept.
  test::WriteBytes(path, garbage);
  test::WriteBytes(previous, garbage);
  log.str("");
  loaded = kind.load(path);
  EXPECT_EQ(loaded.info.status, LoadStatus::Unreadable);
  EXPECT_EQ(loaded.record, kind.newRecord);
  EXPECT_NE(log.str().find("cannot be read either"), std::string::npos) << log.str();
  EXPECT_EQ(test::ReadBytes(previous), garbage);
}

struct Unreadable {
  const char* name;
  std::function<void(const fs::path&, const SaveKind&)> make;
};

TEST_F(SaveFiles, UnreadableFileIsKeptAsideAndLogged) {
  auto writeBytes = [](std::vector<std::uint8_t> bytes) {
    return [bytes](const fs::path& p, const SaveKind&) { test::WriteBytes(p, bytes); };
  };
  auto reference = test::ReferenceFile("player_typical.dat");
  std::vector<Unreadable> cases{
      {"empty", writeBytes({})},
      {"garbage", writeBytes({'h', 'e', 'l', 'l', 'o'})},
      {"truncated", writeBytes(std::vector<std::uint8_t>(reference.begin(), reference.begin() + 300))},
      {"another record", [](const fs::path& p, const SaveKind& kind) {
         // A valid stream of the wrong kind: rewards for the others, player for rewards.
         std::string other = std::string(kind.file) == "rewards.dat" ? "player_typical.dat" : "rewards_day3.dat";
         test::WriteBytes(p, test::ReferenceFile(other));
       }},
      {"too large", writeBytes(std::vector<std::uint8_t>((1 << 20) + 1, 0))},
      {"a folder", [](const fs::path& p, const SaveKind&) { fs::create_directories(p / "inside"); }},
  };
  for (const auto& c : cases) {
    for (const auto& kind : Kinds()) {
      SCOPED_TRACE(std::string(c.name) + " " + kind.file);
      test::TempDir scratch;
      fs::path path = scratch / kind.file;
      c.make(path, kind);
      std::vector<std::uint8_t> before = fs::is_regular_file(path) ? test::ReadBytes(path) : std::vector<std::uint8_t>{};
      log.str("");

      auto loaded = kind.load(path);
      EXPECT_EQ(loaded.info.status, LoadStatus::Unreadable);
      EXPECT_FALSE(loaded.info.error.empty());
      EXPECT_EQ(loaded.record, kind.newRecord);
      EXPECT_EQ(loaded.info.movedAside, scratch / (std::string(kind.file) + ".broken-1"));
      EXPECT_FALSE(fs::exists(path));
      if (fs::is_regular_file(loaded.info.movedAside)) {
        EXPECT_EQ(test::ReadBytes(loaded.info.movedAside), before);
      }
      EXPECT_NE(log.str().find("cannot be read"), std::string::npos) << log.str();
      EXPECT_NE(log.str().find(loaded.info.movedAside.filename().string()), std::string::npos) << log.str();

      // The next save writes a fresh file and never touches the one kept aside; a second
      // unreadable file goes next to the first instead of replacing it.
      ASSERT_TRUE(kind.save(path, loaded.record, nullptr));
      EXPECT_EQ(kind.load(path).info.status, LoadStatus::Loaded);
      test::WriteBytes(path, {1, 2, 3});
      EXPECT_EQ(kind.load(path).info.movedAside, scratch / (std::string(kind.file) + ".broken-2"));
      EXPECT_TRUE(fs::exists(loaded.info.movedAside));
    }
  }
}

TEST_F(SaveFiles, FailedSaveIsReportedAndLogged) {
  test::WriteBytes(dir / "not-a-folder", {1});
  for (const auto& kind : Kinds()) {
    std::string error;
    EXPECT_FALSE(kind.save(dir / "not-a-folder" / kind.file, kind.newRecord, &error)) << kind.file;
    EXPECT_FALSE(error.empty());
  }
  EXPECT_NE(log.str().find("Could not save"), std::string::npos) << log.str();

  DailyRewardData outOfRange = NewDailyRewardData();
  outOfRange.nextRewardDateTime.ticks = -1;
  std::string error;
  EXPECT_FALSE(SaveDailyRewardData(dir / "rewards.dat", outOfRange, &error));
  EXPECT_NE(error.find("nextRewardDateTime"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "rewards.dat"));
}

}  // namespace
}  // namespace quimbly
