/*
 * Checks that preferences survive a reload, that a bad preferences file never stops the start, and
 * where the data and asset folders are found. Preferences, the folders and the log are reached
 * through static calls, so their state is shared by the whole program; the tests point them at a
 * folder under the build directory and reset them afterwards. Calling Load again stands in for a
 * restart, as it reads the values back from disk.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() {
    // Named after the running test, so tests don't see each other's files.
    folder = fs::path(QUIMBLY_BINARY_DIR) / "test-data" /
             ("prefs-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removes what an earlier run left. An old file would bring back its values, and old
    // ".broken-" files would shift the numbers expected below.
    fs::remove_all(folder);
    DataFolder::SetOverride(folder);
    Log::Capture(&messages);
  }
  ~PreferencesTest() override {
    // The log holds the address of the messages member, so capturing has to end before that member
    // is destroyed.
    Log::Capture(nullptr);
    DataFolder::ClearOverride();
  }
  void WriteRaw(const std::string& text) {
    // The fixture removed the folder, and an output stream creates a file but not its directory.
    fs::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before Load is called.
    std::ofstream(folder / "prefs.json") << text;
  }
  fs::path folder;
  std::vector<std::string> messages;
};

TEST_F(PreferencesTest, ValuesSurviveAReload) {
  Preferences::Load();
  EXPECT_FALSE(Preferences::HasKey("sound"));
  EXPECT_EQ(Preferences::GetInt("sound", 1), 1);
  // Nothing asks for a save here. The reload further down finds the changes, so setting and
  // deleting write the file themselves.
  Preferences::SetInt("sound", 0);
  Preferences::SetInt("tutorial", 1);
  Preferences::SetInt("RateUs", -5);
  Preferences::DeleteKey("tutorial");
  EXPECT_EQ(Preferences::FilePath(), folder / "prefs.json");
  // No temporary file may be left beside the real one after saving.
  EXPECT_FALSE(fs::exists(folder / "prefs.json.tmp"));

  Preferences::Load();
  EXPECT_EQ(Preferences::GetInt("sound", 1), 0);
  // A key that exists needs no default, and a negative number survives the trip.
  EXPECT_EQ(Preferences::GetInt("RateUs"), -5);
  EXPECT_FALSE(Preferences::HasKey("tutorial"));
  Preferences::DeleteAll();
  Preferences::Load();
  EXPECT_FALSE(Preferences::HasKey("sound"));
  EXPECT_TRUE(messages.empty());
}

TEST_F(PreferencesTest, UnreadableFileIsMovedAsideWithAWarning) {
  // Broken syntax, a top level that is no object, a text, a fraction, and a number too large for a
  // 32-bit int. The last three are valid JSON and fail on the value alone.
  for (const char* text : {"{ not json", "[1, 2]", "{\"sound\": \"on\"}", "{\"sound\": 1.5}",
                           "{\"sound\": 99999999999}"}) {
    // Keeps the count at one warning for each file, not a running total.
    messages.clear();
    WriteRaw(text);
    Preferences::Load();
    EXPECT_FALSE(Preferences::HasKey("sound")) << text;
    ASSERT_EQ(messages.size(), 1u) << text;
    EXPECT_THAT(messages[0], HasSubstr("warning: "));
    EXPECT_THAT(messages[0], HasSubstr("prefs.json"));
    EXPECT_FALSE(fs::exists(folder / "prefs.json")) << text;
  }
  // Every broken file was kept, none overwritten.
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(fs::exists(folder / ("prefs.json.broken-" + std::to_string(n))));
  // After the bad files, saving starts over in a new file.
  Preferences::SetInt("sound", 1);
  Preferences::Load();
  EXPECT_EQ(Preferences::GetInt("sound"), 1);
}

TEST_F(PreferencesTest, OnlyASmallRegularFileIsReadTheRestIsKeptAsideWithDefaults) {
  // A FIFO would hang the start, a link to /dev/zero never end, a huge file be read whole.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"200 MB", [](const fs::path& p) {
         // Begins with readable JSON that sets "sound" to 0. The check below expects the default
         // 1, so it shows that the file was refused for its size.
         std::ofstream(p) << "{\"sound\": 0}";
         // Grows the file to 200 * 2^20 bytes without writing them, so the test stays quick and
         // takes little disk space.
         fs::resize_file(p, 200u << 20);  // sparse
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(folder);
    c.make(folder / "prefs.json");
    messages.clear();
    Preferences::Load();
    EXPECT_EQ(Preferences::GetInt("sound", 1), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr("warning: "));
    EXPECT_THAT(messages[0], HasSubstr("using defaults"));
    // The folder is not emptied between the cases, so the numbers go on: the FIFO becomes 1, the
    // link 2 and the large file 3.
    const fs::path aside = folder / ("prefs.json.broken-" + std::to_string(++n));
    EXPECT_THAT(messages[0], HasSubstr(aside.filename().string()));
    // symlink_status looks at the link itself. Following it would report on /dev/zero and say
    // nothing about whether the link was moved.
    EXPECT_EQ(fs::symlink_status(aside).type() == fs::file_type::not_found, false);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "prefs.json")));
  }
  // The game goes on saving into a fresh file.
  Preferences::SetInt("sound", 0);
  Preferences::Load();
  EXPECT_EQ(Preferences::GetInt("sound", 1), 0);
}

TEST(Folders, OverridesWinAndTheDataFolderIsCreated) {
  fs::path folder = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "folders" / "data";
  // Removes the parent as well, so the data folder can exist afterwards only if Path() created it,
  // with the levels above it.
  fs::remove_all(folder.parent_path());
  DataFolder::SetOverride(folder);
  EXPECT_EQ(DataFolder::Path(), folder);
  EXPECT_TRUE(fs::is_directory(folder));
  DataFolder::ClearOverride();

  // Without an override the assets are found from the program's place or the source tree.
  EXPECT_TRUE(fs::is_directory(AssetsFolder::Path() / "config"));
  AssetsFolder::SetOverride(folder);
  EXPECT_EQ(AssetsFolder::Path(), folder);
  AssetsFolder::ClearOverride();
}

TEST(Folders, RelativeOverridesAreResolvedOnceWhenSet) {
  // A path built from a relative folder and made absolute later would carry the prefix twice.
  AssetsFolder::SetOverride("assets_e/");
  // Resolved against the current directory, and the trailing slash is dropped.
  EXPECT_EQ(AssetsFolder::Path(), fs::current_path() / "assets_e");
  EXPECT_TRUE(AssetsFolder::Path().is_absolute());
  AssetsFolder::ClearOverride();
  // The ".." is folded away, so "folders/../relative-data" ends up as "relative-data" beside
  // "folders".
  DataFolder::SetOverride(fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "folders" / ".." / "relative-data");
  EXPECT_EQ(DataFolder::Path(), fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "relative-data");
  DataFolder::ClearOverride();
}

TEST(Folders, DefaultDataFolderIsTheSystemPreferenceFolder) {
  fs::path home = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "xdg";
  // Starts without the folder, so that finding it below proves it was created.
  fs::remove_all(home);
  ::setenv("XDG_DATA_HOME", home.c_str(), 1);  // where SDL puts the preference folder on Linux
  // An override would win over the system folder and hide what is tested here.
  DataFolder::ClearOverride();
  EXPECT_EQ(DataFolder::Path(), home / "Quimbly" / "Quimbly");
  EXPECT_TRUE(fs::is_directory(home / "Quimbly" / "Quimbly"));
}

}  // namespace
}  // namespace engine::test
