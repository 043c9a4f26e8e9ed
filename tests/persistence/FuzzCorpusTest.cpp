// Every input the fuzzer has kept (its findings among them) goes through the reader again, so a
// fixed finding stays fixed.
#include <algorithm>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "NrbfRoundTrip.h"
#include "persistence/LoadedRecord.h"
#include "platform/core/Files.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryKeptInputPassesTheReaderChecks) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(QUIMBLY_FUZZ_CORPUS))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no corpus in " << QUIMBLY_FUZZ_CORPUS;
  for (const fs::path& file : files) {
    std::string error;
    auto bytes = engine::ReadFileBytes(file, &error);
    ASSERT_TRUE(bytes) << error;
    // The fuzzer never makes inputs longer than the loader reads.
    EXPECT_LE(bytes->size(), MAX_SAVE_FILE_SIZE) << file.filename();
    EXPECT_EQ(fuzz::CheckReaderRoundTrip(*bytes), "") << file.filename();
  }
}

}  // namespace
}  // namespace quimbly::test
