/*
 * Feeds argument lists to ParseCommandLine inside the test process and checks what comes back: the
 * exit code, the printed text and the filled options. An empty code means the program should carry
 * on, 0 that it printed what was asked for, and 2 that the arguments were refused. One test walks
 * a table of exits, the other reads accepted options back and then checks the defaults.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace quimbly {
namespace {

struct Parsed {
  std::optional<int> code;
  AppOptions options;
  std::string out, err;
};

// Takes the list by value because it puts the program name in front, where a parser expects
// argv[0]: {"--frames", "0"} goes in with a count of 3. No null pointer follows the last argument,
// so the count alone marks the end.
Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "quimbly");
  Parsed p;
  std::ostringstream out, err;
  p.code = ParseCommandLine(static_cast<int>(args.size()), args.data(), p.options, out, err);
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CommandLine, ExitCodesAndUsage) {
  struct Case {
    std::vector<const char*> args;
    std::optional<int> code;
    const char* printed;  // on stdout for 0, on stderr for 2
  };
  // "nan" and "inf" are texts that C++ number parsing accepts as doubles, so they need refusing on
  // their own, beside the plain 0.
  const Case cases[] = {
      {{}, std::nullopt, ""},
      {{"--help"}, 0, "--headless"},
      {{"-h"}, 0, "--screenshot"},
      {{"--version"}, 0, "quimbly 0.1.0"},
      {{"--bogus"}, 2, "Usage"},
      {{"extra"}, 2, "Usage"},
      {{"--frames", "0"}, 2, "not a whole number of 1 or more"},
      {{"--frames", "-5"}, 2, "not a whole number of 1 or more"},
      {{"--frames", "ten"}, 2, "--frames"},
      {{"--frames"}, 2, "--frames"},
      {{"--seed", "-3"}, 2, "--seed"},
      {{"--assets", "/no/such/folder"}, 2, "--assets"},
      {{"--log-level", "loud"}, 2, "--log-level"},
      {{"--seconds", "nan"}, 2, "not a number greater than 0"},
      {{"--seconds", "inf"}, 2, "not a number greater than 0"},
      {{"--seconds", "0"}, 2, "not a number greater than 0"},
      {{"--data-dir", ""}, 2, "--data-dir: needs a folder name"},
      {{"--assets", ""}, 2, "--assets"},
      {{"--safe-area", "100000,0,0,100000"}, 2, "leave too little of the screen"},
      {{"--safe-area", "200,0,100,0"}, 2, "leave too little of the screen"},
      {{"--clock-offset-days", "soon"}, 2, "--clock-offset-days"},
      {{"--clock-offset-days", "99999999"}, 2, "--clock-offset-days"},
      {{"--wear", "3"}, 2, "is not SKIN,ACC"},
      {{"--wear", "0,-1"}, 2, "is not SKIN,ACC"},
      {{"--wear", "2,-2"}, 2, "is not SKIN,ACC"},
      {{"--wear", "2,hat"}, 2, "is not SKIN,ACC"},
      {{"--wear", "2,1", "--record", "x.rec"}, 2, "--wear"},
  };
  for (const Case& c : cases) {
    const Parsed p = Parse(c.args);
    const std::string what = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(p.code, c.code) << what;
    // An empty optional never equals 0, so the row without arguments is checked for its code
    // alone.
    if (c.code == 0) {
      EXPECT_NE(p.out.find(c.printed), std::string::npos) << what << ": " << p.out;
    }
    if (c.code == 2) {
      EXPECT_NE(p.err.find(c.printed), std::string::npos) << what << ": " << p.err;
      EXPECT_NE(p.err.find("Usage"), std::string::npos) << what;
      // The message names what is wanted, not CLI11's full range of a double.
      EXPECT_EQ(p.err.find("1797693"), std::string::npos) << what << ": " << p.err;
    }
  }
}

TEST(CommandLine, OptionsReachTheirFields) {
  const Parsed p = Parse({"--headless", "--draw", "--offline", "--frames", "30", "--screenshot", "out/shot.png", "--seed", "42",
                          "--data-dir", "/tmp/q", "--demo", "--assets", "/tmp", "--log-level", "warn",
                          "--clock-offset-days", "-3", "--opened-from-notification"});
  ASSERT_EQ(p.code, std::nullopt) << p.err;
  EXPECT_TRUE(p.options.headless);
  EXPECT_TRUE(p.options.draw);
  EXPECT_TRUE(p.options.offline);
  EXPECT_EQ(p.options.frames, 30);
  EXPECT_EQ(p.options.screenshot, "out/shot.png");
  // Must stop the test when empty: the next line dereferences the optional.
  ASSERT_TRUE(p.options.seed);
  EXPECT_EQ(*p.options.seed, 42u);
  EXPECT_EQ(p.options.dataDir, "/tmp/q");
  EXPECT_EQ(p.options.assetsDir, "/tmp");
  EXPECT_TRUE(p.options.demo);
  EXPECT_EQ(p.options.logLevel, "warn");
  EXPECT_EQ(p.options.clockOffsetDays, -3);
  EXPECT_TRUE(p.options.openedFromNotification);
  // The accessory may be -1, while the table above has -2 refused, and skin 0 as well.
  const Parsed notch = Parse({"--safe-area", "0,120,0,60", "--seconds", "2.5", "--wear", "12,-1"});
  EXPECT_EQ(notch.code, std::nullopt) << notch.err;
  EXPECT_EQ(notch.options.seconds, 2.5);
  EXPECT_EQ(notch.options.wearSkinID, 12);
  EXPECT_EQ(notch.options.wearAccessoireID, -1);
  // The defaults of 0 for frames and skin are values the command line itself refuses, so they
  // cannot be mistaken for a given option.
  const Parsed none = Parse({});
  EXPECT_EQ(none.options.clockOffsetDays, 0);
  EXPECT_FALSE(none.options.openedFromNotification);
  EXPECT_FALSE(none.options.headless);
  EXPECT_FALSE(none.options.draw);
  EXPECT_FALSE(none.options.offline);
  EXPECT_FALSE(none.options.seed);
  EXPECT_EQ(none.options.frames, 0);
  EXPECT_EQ(none.options.wearSkinID, 0);  // nothing worn but what the save says
}

}  // namespace
}  // namespace quimbly
