// Whole-file reading and atomic writing of the files the game keeps, and the lock on its folder.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/DataFolderLock.h"
#include "platform/core/Files.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder named after it inside the build directory, so tests do not meet
// each other's files. The folder is cleared at the start and not at the end, so the files of the
// last run remain on disk.
class FilesTest : public ::testing::Test {
 protected:
  FilesTest() {
    folder = fs::path(QUIMBLY_BINARY_DIR) / "test-data" /
             ("files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  // The stream is a temporary that closes at the end of the statement, so the text is handed to
  // the system before Write returns.
  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // An unreadable file becomes a marker text, so a comparison fails with a clear message instead
  // of reading an empty optional.
  static std::string Read(const fs::path& path) {
    auto bytes = ReadFileBytes(path);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(unreadable)");
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before tests compare them
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path folder;
};

TEST_F(FilesTest, ALeftoverTemporaryPathNeverBlocksASaveNorIsWrittenThrough) {
  const fs::path file = folder / "player.dat";
  const fs::path victim = folder / "victim.txt";
  Write(victim, "keep me");
  // What an older version or a crash may have left at the temporary names.
  fs::create_directories(folder / "player.dat.tmp");
  // Opening this name for writing would follow the link and overwrite victim.txt, while the folder
  // above would make such an open fail. Both saves must therefore succeed without using either
  // name.
  fs::create_symlink(victim, folder / "prefs.json.tmp");
  std::string error;
  ASSERT_TRUE(WriteFileAtomic(file, std::vector<std::uint8_t>{'n', 'e', 'w'}, &error)) << error;
  ASSERT_TRUE(WriteFileAtomic(folder / "prefs.json", std::vector<std::uint8_t>{'{', '}'}, &error)) << error;
  EXPECT_EQ(Read(file), "new");
  EXPECT_EQ(Read(folder / "prefs.json"), "{}");
  EXPECT_EQ(Read(victim), "keep me");
  EXPECT_TRUE(fs::is_symlink(folder / "prefs.json.tmp"));
  // Each write had a temporary file of its own, and none is left.
  EXPECT_EQ(Names(), (std::vector<std::string>{"player.dat", "player.dat.tmp", "prefs.json", "prefs.json.tmp",
                                               "victim.txt"}));
}

TEST_F(FilesTest, StaleTemporaryFilesAreRemovedButNotWhatLinksPointTo) {
  Write(folder / "victim.txt", "keep me");
  Write(folder / "player.dat", "saved");
  Write(folder / "player.dat.tmp-a1B2c3", "half a save");
  Write(folder / "rewards.dat.tmp", "old-style leftover");
  fs::create_symlink(folder / "victim.txt", folder / "quests.dat.tmp-zzzzzz");
  fs::create_directories(folder / "prefs.json.tmp-folder");
  fs::create_directories(folder / "odd.tmp");
  Write(folder / "notes.tmp-too-long-a-suffix", "not ours");
  // The three are player.dat.tmp-a1B2c3, rewards.dat.tmp and the quests link, which goes while its
  // target stays. prefs.json.tmp-folder also ends in six characters but is kept as a directory,
  // and so is odd.tmp; the notes file is kept because its suffix is longer.
  EXPECT_EQ(RemoveStaleTemporaryFiles(folder), 3);
  EXPECT_EQ(Names(), (std::vector<std::string>{"notes.tmp-too-long-a-suffix", "odd.tmp", "player.dat",
                                               "prefs.json.tmp-folder", "victim.txt"}));
  EXPECT_EQ(Read(folder / "victim.txt"), "keep me");
  // A folder that does not exist counts as nothing to remove.
  EXPECT_EQ(RemoveStaleTemporaryFiles(folder / "missing"), 0);
}

TEST_F(FilesTest, SmallFilesAreReadOnlyWhenRegularAndWithinTheirLimit) {
  Write(folder / "ok", "12345");
  // A blocking open of a FIFO for reading waits for a writer, and none ever comes here, so a
  // reader that opened it that way would hang the test.
  ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
  // This device never reaches an end and reports no useful size, so a check of the size alone
  // would not stop the read.
  fs::create_symlink("/dev/zero", folder / "zero");
  fs::create_symlink(folder / "fifo", folder / "fifo-link");
  fs::create_directories(folder / "dir");
  Write(folder / "big", "");
  // 200 << 20 is 209715200 bytes, which is over the limit although the file takes up almost no
  // disk space.
  fs::resize_file(folder / "big", 200u << 20);  // sparse: nothing is written
  struct Case {
    const char* name;
    const char* error;  // empty: reads
  };
  const Case cases[] = {
      {"ok", ""},
      {"fifo", "not a regular file"},
      {"fifo-link", "not a regular file"},
      {"zero", "not a regular file"},
      {"dir", "not a regular file"},
      {"big", "too large"},
      {"missing", "No such file"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto bytes = ReadSmallFile(folder / c.name, MAX_SMALL_FILE_SIZE, &error);
    if (*c.error == '\0') {
      ASSERT_TRUE(bytes) << c.name << ": " << error;
      EXPECT_EQ(bytes->size(), 5u);
    } else {
      EXPECT_FALSE(bytes) << c.name;
      // The expected text only has to occur somewhere in the message, which leaves room for other
      // details around it.
      EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
  }
  // Five bytes against a limit of four: the file is refused, not cut short. The error argument can
  // be left out.
  EXPECT_FALSE(ReadSmallFile(folder / "ok", 4));
}

TEST_F(FilesTest, OneProcessAtATimeHoldsTheDataFolder) {
  using Outcome = DataFolderLock::Outcome;
  // Each outcome starts with a value other than the one expected first, so an Acquire that failed
  // to set it would be noticed.
  Outcome first = Outcome::Unavailable, second = Outcome::Locked;
  auto lock = DataFolderLock::Acquire(folder, first);
  ASSERT_TRUE(lock);
  EXPECT_EQ(first, Outcome::Locked);
  // A second holder (another open of the file, as another process would have) is refused.
  EXPECT_FALSE(DataFolderLock::Acquire(folder, second));
  EXPECT_EQ(second, Outcome::HeldByAnother);
  // Dropping the holder releases the lock, so the next attempt succeeds. The lock gained there is
  // a temporary and is given up within the same statement.
  lock.reset();
  EXPECT_TRUE(DataFolderLock::Acquire(folder, second));
  EXPECT_EQ(second, Outcome::Locked);
  // The lock file is never reached through a link.
  const fs::path other = folder / "other";
  fs::create_directories(other);
  // The link's target does not exist, so an open that creates files and follows links would make
  // it. The last check shows that nothing appeared there.
  fs::create_symlink(folder / "elsewhere", other / DataFolderLock::FILE_NAME);
  std::string error;
  EXPECT_FALSE(DataFolderLock::Acquire(other, second, &error));
  EXPECT_EQ(second, Outcome::Unavailable);
  EXPECT_FALSE(fs::exists(folder / "elsewhere"));
}

}  // namespace
}  // namespace engine::test
