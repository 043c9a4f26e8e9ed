// The main() of every test program: a headless, silent SDL for every test, whatever the shell has,
// and an empty data folder of its own for every test.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

namespace {

// SDL's preference folder (the game's data folder) lives under XDG_DATA_HOME: pointing it into
// the build folder keeps tests away from the developer's own save files, and one folder per test
// keeps one test's saves out of the next.
class FreshDataFolder : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& info) override {
    std::string name = std::string(info.test_suite_name()) + "." + info.name();
    std::replace(name.begin(), name.end(), '/', '_');
    const std::filesystem::path home = std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "home" / name;
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshDataFolder);
  return RUN_ALL_TESTS();
}
