#pragma once
// Runs the game's program (built with the same sanitizers, leak checking included) and hands back
// its exit code and everything it printed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace quimbly::test {

inline const std::filesystem::path QUIMBLY_PROGRAM = std::filesystem::path(QUIMBLY_BINARY_DIR) / "bin" / "quimbly";

struct ProgramRun {
  int code = -1;       // -1 when it did not exit by itself
  std::string output;  // stdout and stderr
};

// `prefix` goes before the program (environment changes, `cd DIR &&`). The output is collected in
// a file named after the running test, since ctest runs tests side by side.
inline ProgramRun RunQuimbly(const std::string& args, const std::string& prefix = "") {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
  for (char& c : name)
    if (c == '/') c = '_';
  const std::filesystem::path outputFile =
      std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "program-output" / (name + ".log");
  std::filesystem::create_directories(outputFile.parent_path());
  const std::string command = prefix + " \"" + QUIMBLY_PROGRAM.string() + "\" " + args + " > \"" +
                              outputFile.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(outputFile);
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

}  // namespace quimbly::test
