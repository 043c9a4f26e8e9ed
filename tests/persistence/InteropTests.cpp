// Both directions against the reference serialiser (Mono's BinaryFormatter): the reference reads
// our files back to the values we wrote, and our reader reads its files, which are byte for byte
// what our writer produces. Needs mcs and mono (Debian's mono-mcs and mono-runtime).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "PersistenceTestUtil.h"
#include "persistence/RecordJson.h"

namespace quimbly {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Sends one table of records, each a kind with its JSON text, through this program's serialiser
// and the reference one, and compares the results. The suite compiles the C# program once; each
// test then starts mono a single time for the whole table and passes numbered files in table
// order. Reading back is matched by position, one output line for each case. Writing is compared
// twice, as values and as bytes. Without mcs or mono the tests are skipped.
struct InteropCase {
  const char* name;
  RecordKind kind;
  std::string json;
};

// Builds an arithmetic series as a JSON array: ListJson(3, 1, 2) gives [1,3,5], and a count of 0
// gives []. The comma goes before each item but the first, so none is left over at the end.
std::string ListJson(int count, int first, int step) {
  std::string s = "[";
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + std::to_string(first + i * step);
  return s + "]";
}

// Completed IDs run from 1, active ones from 0. The type wraps at 256 to stay within 0 to 255, and
// every third quest is a one-run quest: item 256 gets type 0, oneRun false and value 256000.
std::string QuestsJson(int count) {
  std::string s = R"({"completed":)" + ListJson(count, 1, 1) + R"(,"active":[)";
  for (int i = 0; i < count; ++i) {
    s += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"type":)" + std::to_string(i % 256) +
         R"(,"oneRun":)" + (i % 3 ? "false" : "true") + R"(,"value":)" + std::to_string(i * 1000) + "}";
  }
  return s + "]}";
}

// Mixes the records of the sample files with made-up ones at the limits: the smallest and largest
// 32-bit numbers, long lists, and empty lists beside null ones. Empty and null must stay distinct
// in both directions.
std::vector<InteropCase> Cases() {
  using K = RecordKind;
  return {
      {"player first launch", K::Player, test::ExpectedJson("player_first_launch.dat")},
      {"player typical", K::Player, test::ExpectedJson("player_typical.dat")},
      {"player boundaries", K::Player,
       R"({"leaves":-2147483648,"gotBonusLeaves":true,"gems":2147483647,"experience":-1,"bestRunScore":2147483647,)"
       R"("activeSkinID":-2147483648,"availableSkins":[-2147483648,2147483647,0],"activeAccessoireID":0,"availableAccessoires":null})"},
      {"player empty and null lists", K::Player,
       R"({"leaves":0,"gotBonusLeaves":false,"gems":0,"experience":0,"bestRunScore":0,"activeSkinID":0,)"
       R"("availableSkins":[],"activeAccessoireID":-1,"availableAccessoires":[]})"},
      {"player long lists", K::Player,
       R"({"leaves":1,"gotBonusLeaves":false,"gems":2,"experience":3,"bestRunScore":4,"activeSkinID":5,"availableSkins":)" +
           ListJson(1000, -500, 3) + R"(,"activeAccessoireID":6,"availableAccessoires":)" + ListJson(257, 7, 1) + "}"},
      {"player no lists", K::Player,
       R"({"leaves":7,"gotBonusLeaves":false,"gems":0,"experience":0,"bestRunScore":0,"activeSkinID":1,)"
       R"("availableSkins":null,"activeAccessoireID":-1,"availableAccessoires":null})"},
      {"rewards new", K::Rewards, test::ExpectedJson("rewards_new.dat")},
      {"rewards day 3", K::Rewards, test::ExpectedJson("rewards_day3.dat")},
      {"rewards boundaries", K::Rewards,
       R"({"statuses":[true,true,true,true,true],"nextTicks":3155378975999999999,"nextKind":"Utc",)"
       R"("pushTicks":1,"pushKind":"Local","pushRequestCounter":-2147483648})"},
      {"rewards no statuses", K::Rewards,
       R"({"statuses":null,"nextTicks":0,"nextKind":"Unspecified","pushTicks":0,"pushKind":"Unspecified","pushRequestCounter":2147483647})"},
      {"rewards no days", K::Rewards,
       R"({"statuses":[],"nextTicks":5,"nextKind":"Local","pushTicks":6,"pushKind":"Utc","pushRequestCounter":1})"},
      {"quests empty", K::Quests, test::ExpectedJson("quests_empty.dat")},
      {"quests three active", K::Quests, test::ExpectedJson("quests_three_active.dat")},
      {"quests long lists", K::Quests, QuestsJson(300)},
      {"quests boundaries", K::Quests,
       R"({"completed":[2147483647,-2147483648],"active":[{"id":-2147483648,"type":255,"oneRun":true,"value":2147483647},)"
       R"({"id":2147483647,"type":0,"oneRun":false,"value":-2147483648}]})"},
      {"quests nulls", K::Quests, R"({"completed":null,"active":null})"},
      {"quests five active", K::Quests, QuestsJson(5)},
  };
}

// Gives the word that the C# program takes for a kind on its command line. The switch has no
// default, so compilers that check enum switches can point out a kind that was added but not named
// here.
const char* KindName(RecordKind kind) {
  switch (kind) {
    case RecordKind::Player: return "player";
    case RecordKind::Rewards: return "rewards";
    case RecordKind::Quests: return "quests";
  }
  return "";
}

class ReferenceSerialiser : public ::testing::Test {
 protected:
  // Runs once per process, before the first test, and leaves its outcome in the static fields.
  // SetUp turns that outcome into a skip or a failure for each test.
  static void SetUpTestSuite() {
    fs::path mcs = test::FindProgram("mcs");
    mono = test::FindProgram("mono");
    if (mcs.empty() || mono.empty()) {
      skipReason = "mcs and mono are not installed (Debian: mono-mcs, mono-runtime); cannot check against the "
                   "reference serialiser";
      return;
    }
    // ctest runs test cases as separate processes, perhaps at once: compile once, under a lock.
    fs::path dir = fs::path(QUIMBLY_BINARY_DIR) / "persistence-csharp";
    fs::create_directories(dir);
    exe = dir / "Quimbly.exe";
    // The lock is on a file of its own, because the program itself is replaced during a build.
    // O_CLOEXEC keeps programs started meanwhile from inheriting the descriptor.
    int lock = ::open((dir / ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0);
    ::flock(lock, LOCK_EX);
    std::error_code ec;
    // Checked only once the lock is held: a process that waited for another's build finds a fresh
    // program and does not compile again. The file times are compared only if the program exists.
    bool stale = !fs::exists(exe) || fs::last_write_time(exe, ec) < fs::last_write_time(QUIMBLY_CSHARP_SOURCE, ec);
    if (stale) {
      // mcs names the assembly after the output file, and the streams record that name: build
      // Quimbly.exe in a scratch folder, then move it into place.
      fs::path scratch = dir / ("build-" + std::to_string(::getpid()));
      fs::create_directories(scratch);
      auto built = test::RunCommand(test::ShellQuote(mcs.string()) + " -nologo -nowarn:169,414,649 -out:" +
                                    test::ShellQuote((scratch / "Quimbly.exe").string()) + " " +
                                    test::ShellQuote(QUIMBLY_CSHARP_SOURCE));
      // The move happens only after a successful build and within one folder, so a half-written
      // program never stands under the final name.
      if (built.exitCode == 0) fs::rename(scratch / "Quimbly.exe", exe, ec);
      fs::remove_all(scratch, ec);
      compileError = built.exitCode == 0 ? "" : built.out + built.err;
    }
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }

  // The skip comes first, since without the tools nothing was compiled and there is no program to
  // run.
  void SetUp() override {
    if (!skipReason.empty()) GTEST_SKIP() << skipReason;
    ASSERT_TRUE(compileError.empty()) << compileError;
  }

  // The arguments go into the command as they are, so callers must quote their paths themselves.
  test::ProcessResult Mono(const std::string& args) {
    return test::RunCommand(test::ShellQuote(mono.string()) + " " + test::ShellQuote(exe.string()) + " " + args);
  }

  static inline fs::path mono, exe;
  static inline std::string skipReason, compileError;
  // Not static, unlike the fields above: each test gets a fresh folder, so the numbered files of
  // the two tests do not mix.
  test::TempDir dir;
};

TEST_F(ReferenceSerialiser, ReadsOurFilesBackToTheValuesWeWrote) {
  auto cases = Cases();
  std::string args = "read";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto bytes = RecordBytesFromJson(cases[i].kind, cases[i].json);
    ASSERT_TRUE(bytes.ok) << cases[i].name << ": " << bytes.error;
    fs::path file = dir / (std::to_string(i) + ".dat");
    test::WriteBytes(file, bytes.value);
    args += " " + test::ShellQuote(file.string());
  }
  auto run = Mono(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::istringstream lines(run.out);
  std::string line;
  // The program prints one line per file in the order of the arguments, so a missing line is
  // pinned to the first case without one.
  for (const auto& c : cases) {
    ASSERT_TRUE(std::getline(lines, line)) << c.name;
    // Parsing without exceptions turns a malformed line into a discarded value, which equals
    // nothing, so the case fails with its text shown. The ordered JSON type also compares the
    // order of the keys.
    EXPECT_EQ(Json::parse(line, nullptr, false), Json::parse(c.json)) << c.name << "\nreference read: " << line;
  }
}

TEST_F(ReferenceSerialiser, WritesWhatOurWriterWritesAndOurReaderReads) {
  auto cases = Cases();
  std::string args = "write";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    fs::path in = dir / (std::to_string(i) + ".json");
    test::WriteText(in, cases[i].json);
    // Three arguments per case: kind, input and output, as in "write player 0.json 0.dat", and so
    // on through the table.
    args += std::string(" ") + KindName(cases[i].kind) + " " + test::ShellQuote(in.string()) + " " +
            test::ShellQuote((dir / (std::to_string(i) + ".dat")).string());
  }
  auto run = Mono(args);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    auto reference = test::ReadBytes(dir / (std::to_string(i) + ".dat"));
    auto shown = RecordBytesToJson(reference);
    // Our reader is not told the kind; it has to find it in the bytes.
    ASSERT_TRUE(shown.ok) << cases[i].name << ": " << shown.error;
    EXPECT_EQ(Json::parse(shown.value), Json::parse(cases[i].json)) << cases[i].name;
    // Equal values are not enough: our writer must produce the same bytes as the reference from
    // the same JSON.
    EXPECT_EQ(RecordBytesFromJson(cases[i].kind, cases[i].json).value, reference) << cases[i].name;
  }
}

}  // namespace
}  // namespace quimbly
