// The recording file: what goes in comes back, and a file that cannot be trusted is refused
// with a reason a person can act on.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "bot/BotPlayer.h"
#include "bot/SessionRecord.h"

namespace quimbly::bot {
namespace {

// Saves session records, loads them back and compares the fields, then checks that records with
// impossible content or from another build are refused with a fitting reason. It also takes a
// snapshot of a data folder and restores it elsewhere, and checks how the bot's clumsiness follows
// its skill. The tests work in this one folder under the build directory, each with file names of
// its own. Sample() is the valid record from which the save and load tests start.
const std::filesystem::path DIR = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "session-record";

// Builds a valid record with values that are easily lost on the way through a file: a seed above
// the largest signed 32-bit number (2147483647), ticks that need 64 bits, bytes that are not text,
// and floats without an exact decimal form. The input frames rise (3, then 50) and stay below the
// 120 frames of the session, as the loader demands.
SessionRecord Sample() {
  SessionRecord r;
  r.build = "00ff00ff00ff00ff";
  r.seed = 4000000000u;
  r.options = {{"headless", true}, {"offline", true}, {"safeArea", "0,80,0,0"}};
  r.clockTicks = 639000000000000000;
  // The length is given explicitly because the content starts with a zero byte, at which a plain C
  // string would already end.
  r.files = {{"player.dat", std::string("\x00\x01\xff\n binary", 10)}, {"prefs.json", "{\"sound\": 1}"}};
  r.frames = 120;
  r.steps = {0.016f, 0.0171f};
  engine::InputSystem::RecordedEvent down{0, 2, 0, 1, {270.25f, 1.0f / 3.0f}};
  engine::InputSystem::RecordedEvent key{4, 2, 0, 17, {0.0f, 0.0f}};
  r.input = {{3, {down}}, {50, {key, down}}};
  r.web = {{7, 0, 1, 0, "", "offline"}, {90, 1, 0, 204, "ok", ""}};
  r.result = {{"deaths", 2}, {"frames", 120}};
  return r;
}

// Reads the whole file in binary, so that no byte is translated. A file that cannot be opened
// gives an empty string, which then fails the caller's comparison.
std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SessionRecord, WhatIsWrittenComesBackExactly) {
  std::filesystem::create_directories(DIR);
  const SessionRecord r = Sample();
  std::string error;
  ASSERT_TRUE(SaveSessionRecord(r, DIR / "sample.replay", &error)) << error;
  const std::optional<SessionRecord> back = LoadSessionRecord(DIR / "sample.replay", r.build, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->seed, r.seed);
  EXPECT_EQ(back->options, r.options);
  EXPECT_EQ(back->clockTicks, r.clockTicks);
  ASSERT_EQ(back->files.size(), 2u);
  EXPECT_EQ(back->files[0].bytes, r.files[0].bytes);
  EXPECT_EQ(back->steps, r.steps);
  ASSERT_EQ(back->input.size(), 2u);
  EXPECT_EQ(back->input[1].frame, 50);
  ASSERT_EQ(back->input[1].events.size(), 2u);
  EXPECT_EQ(back->input[1].events[0].id, 17);
  EXPECT_EQ(back->input[0].events[0].position.y, 1.0f / 3.0f) << "floats survive the text exactly";
  ASSERT_EQ(back->web.size(), 2u);
  EXPECT_EQ(back->web[1].body, "ok");
  EXPECT_EQ(back->result, r.result);

  // The same intact file is refused when the caller names a different build, and the reason must
  // say so instead of calling the file damaged.
  const std::optional<SessionRecord> other = LoadSessionRecord(DIR / "sample.replay", "1111111111111111", &error);
  EXPECT_FALSE(other);
  EXPECT_NE(error.find("another build"), std::string::npos) << error;
}

TEST(SessionRecord, ContentNoRecordingCouldHoldIsDamage) {
  // Well-formed files (the checksum holds) whose content no recording makes.
  struct Case {
    const char* name;
    void (*spoil)(SessionRecord&);
  };
  // Each entry breaks one rule of the valid sample. Frames count from 0, so with 120 frames the
  // number 120 is the first one past the end. Setting the second input frame to 2 puts it before
  // the first, which is at 3.
  const Case cases[] = {
      {"a save file outside its folder", [](SessionRecord& r) { r.files[0].name = "../player.dat"; }},
      {"an input frame past the end", [](SessionRecord& r) { r.input[1].frame = r.frames; }},
      {"input frames out of order", [](SessionRecord& r) { r.input[1].frame = 2; }},
      {"an event no input makes", [](SessionRecord& r) { r.input[0].events[0].kind = 200; }},
  };
  for (const Case& c : cases) {
    // A fresh sample for each case, so that one case's damage does not carry over and hide whether
    // the next is noticed.
    SessionRecord r = Sample();
    c.spoil(r);
    std::string error;
    // Saving must succeed even with the spoilt content: the refusal under test belongs to loading.
    ASSERT_TRUE(SaveSessionRecord(r, DIR / "spoilt.replay", &error)) << error;
    EXPECT_FALSE(LoadSessionRecord(DIR / "spoilt.replay", r.build, &error)) << c.name;
    EXPECT_NE(error.find("damaged"), std::string::npos) << c.name << ": " << error;
  }
}

TEST(SessionRecord, ASnapshotOfTheDataFolderIsRestoredElsewhere) {
  const std::filesystem::path from = DIR / "from", to = DIR / "to";
  // Leftovers of an earlier run would change both the file count and the check that no Looks
  // folder appears. Restoring must also cope with a target folder that does not exist yet.
  std::filesystem::remove_all(from);
  std::filesystem::remove_all(to);
  std::filesystem::create_directories(from / "Looks");
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the snapshot is taken.
  std::ofstream(from / "player.dat", std::ios::binary) << std::string("\x00\x01\x02", 3);
  std::ofstream(from / "Looks" / "look.png") << "pictures are not part of a session";
  std::vector<SessionRecord::DataFile> files;
  std::string error;
  ASSERT_TRUE(SnapshotDataFolder(from, files, &error)) << error;
  ASSERT_EQ(files.size(), 1u);
  ASSERT_TRUE(RestoreDataFolder(to, files, &error)) << error;
  EXPECT_EQ(Read(to / "player.dat"), std::string("\x00\x01\x02", 3));
  EXPECT_FALSE(std::filesystem::exists(to / "Looks"));
  // The list still holds player.dat from the first snapshot, so this also shows that a snapshot
  // replaces the old content instead of adding to it.
  ASSERT_TRUE(SnapshotDataFolder(DIR / "missing", files, &error)) << "no folder yet: nothing to keep";
  EXPECT_TRUE(files.empty());
}

TEST(BotSkill, ClumsinessGrowsAsTheSkillFalls) {
  const BotSkill best = BotSkill::Of(1.0f), casual = BotSkill::Of(0.5f), beginner = BotSkill::Of(0.0f);
  EXPECT_TRUE(best.Perfect()) << "skill 1 is the bot as it always played";
  EXPECT_FALSE(casual.Perfect());
  EXPECT_LT(casual.reactionSeconds, beginner.reactionSeconds);
  EXPECT_LT(casual.aimNoise, beginner.aimNoise);
  EXPECT_LT(casual.lapsesPerSecond, beginner.lapsesPerSecond);
  // The two numbers are the shortest and the longest lapse, so they must not be the wrong way
  // round.
  EXPECT_LE(beginner.lapseSeconds[0], beginner.lapseSeconds[1]);
  EXPECT_TRUE(BotSkill::Of(7.0f).Perfect()) << "out of range is clamped";
  EXPECT_EQ(BotSkill::Of(-3.0f).aimNoise, beginner.aimNoise);
}

}  // namespace
}  // namespace quimbly::bot
