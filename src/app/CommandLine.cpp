/*
 * Turns the argument list into a filled AppOptions, or into an exit code when the program should
 * not go on. AddOptions binds CLI11 options to the fields of the caller's AppOptions, and the
 * small checks return an empty string for good text or a complaint, which CLI11 raises as a parse
 * error. The two comma pairs go through the same parser twice: first in a check, into throwaway
 * integers, then in the callback that stores them. The check runs first, so the callback can
 * ignore the parser's verdict.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/ui/SafeAreaSetting.h"

namespace quimbly {

namespace {

// CLI11's own range checks accept NaN and print the whole range of a double; these say plainly
// what is wanted.
std::string WholeNumberAtLeastOne(const std::string& text) {
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old ERANGE left here would refuse
  // good text.
  errno = 0;
  const long long n = std::strtoll(text.c_str(), &end, 10);
  // The conversion stops at the first character it cannot use: "12x" leaves end at the x and is
  // refused, while "-3" converts fully and fails on n < 1.
  if (text.empty() || *end != '\0' || errno == ERANGE || n < 1)
    return "\"" + text + "\" is not a whole number of 1 or more";
  return {};
}

// strtod also reads "nan" and "inf", and "1e999" overflows to infinity. A NaN would slip past v <=
// 0.0, which is false for it, so isfinite has to refuse these.
std::string FinitePositiveNumber(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !std::isfinite(v) || v <= 0.0)
    return "\"" + text + "\" is not a number greater than 0";
  return {};
}

std::string NotEmpty(const std::string& text) {
  // An empty folder name would quietly fall back to the player's real data folder.
  return text.empty() ? std::string("needs a folder name, not an empty one") : std::string();
}

// "W,H": two whole numbers of pixels, each 100 to 8192.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const auto number = [](const std::string& part, int& out) {
    // Five digits at most keep stoi from throwing, since 99999 fits an int. Signs, spaces and a
    // second comma are not digits and fail too.
    if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(part);
    return out >= 100 && out <= 8192;
  };
  // A false result can leave numbers behind: "50,600" stores 50 in width before the range refuses
  // it. Use the outputs only after true.
  return number(text.substr(0, comma), width) && number(text.substr(comma + 1), height);
}

// "SKIN,ACC": a skin ID (1 or more) and an accessory ID (-1: none).
bool ParseWear(const std::string& text, int& skin, int& accessoire) {
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return false;
  const auto number = [](const std::string& part, int& out) {
    // The sign is taken off first, so "-1" is checked as "1" and negated afterwards; a lone "-"
    // leaves no digits and is refused. Six digits at most keep stoi in range.
    const bool negative = !part.empty() && part[0] == '-';
    const std::string digits = negative ? part.substr(1) : part;
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    out = negative ? -std::stoi(digits) : std::stoi(digits);
    return true;
  };
  // "3,-1" is skin 3 without an accessory; "0,2" holds two good numbers but fails here. RunApp
  // applies the look only for a skin ID above 0.
  return number(text.substr(0, comma), skin) && number(text.substr(comma + 1), accessoire) && skin >= 1 &&
         accessoire >= -1;
}

// CLI11 keeps references to the fields of o, so o must live until parsing is over. A field whose
// option is not given keeps the value it came with.
void AddOptions(CLI::App& app, AppOptions& o) {
  app.add_option("--data-dir", o.dataDir, "Folder of save files and preferences")->check(NotEmpty);
  app.add_option("--assets", o.assetsDir, "Folder of the game's assets")->check(NotEmpty)->check(CLI::ExistingDirectory);
  app.add_option("--seed", o.seed, "Seed of the random numbers (default: from the clock)");
  app.add_flag("--headless", o.headless,
               "No display: offscreen video, software renderer, dummy audio, fixed 1/60 s frames");
  app.add_flag("--draw", o.draw,
               "Headless: draw every frame (by default a headless run only simulates, and draws "
               "just the frame --screenshot saves)");
  app.add_flag("--offline", o.offline,
               "No network: every web request fails at once (the same in every run; for simulations)");
  app.add_option("--frames", o.frames, "Run this many frames, then exit (headless: 1 unless given)")->check(WholeNumberAtLeastOne);
  app.add_option("--screenshot", o.screenshot, "Write the last drawn frame to this PNG file");
  app.add_flag("--demo", o.demo, "Show the engine demo scene");
  app.add_flag("--bot", o.bot, "The game plays itself: steers toward leaves and away from what kills");
  app.add_option("--bot-skill", o.botSkill,
                 "How well the bot plays: 0 a careless beginner (late, off aim, lapses) .. 1 its best (default)")
      ->check(CLI::Range(0.0f, 1.0f));
  app.add_option("--seconds", o.seconds, "Run this many seconds of game time (60 frames each), then exit")
      ->check(FinitePositiveNumber);
  app.add_option("--report", o.report, "At the end, write the session's figures to this JSON file");
  // Kept in a variable because --replay and --wear below exclude it; CLI11 applies an exclusion
  // both ways, whichever option comes first.
  CLI::Option* record = app.add_option(
      "--record", o.record, "Write the session down (seed, options, save files, every input by frame) to FILE");
  app.add_option("--replay", o.replay,
                 "Play a recorded session again, headless and without the bot: the same report, save files and "
                 "--screenshot; --frames stops it early")
      ->excludes(record);
  app.add_option("--log-level", o.logLevel, "debug, info, warn, error or off")
      ->check(CLI::IsMember({"debug", "info", "warn", "error", "off"}));
  app.add_option("--safe-area", o.safeArea,
                 "Insets \"left,top,right,bottom\" in pixels, to try a layout with a notch "
                 "(also QUIMBLY_SAFE_AREA)")
      ->check([](const std::string& text) {
        // The insets are parsed here only to be judged; the text itself is stored, and RunApp
        // parses it again. When the parse fails, && skips the second check, so error keeps the
        // parser's message.
        engine::ui::SafeAreaInsets insets;
        std::string error;
        return engine::ui::ParseSafeAreaInsets(text, insets, &error) && engine::ui::CheckSafeAreaInsets(insets, &error)
                   ? std::string()
                   : error;
      });
  app.add_option_function<std::string>(
         "--window-size",
         [&o](const std::string& text) { ParseWindowSize(text, o.windowWidth, o.windowHeight); },
         "The window's (or the headless screen's) size \"W,H\" in pixels, to try other screen shapes")
      ->check([](const std::string& text) {
        int w = 0, h = 0;
        return ParseWindowSize(text, w, h) ? std::string() : "\"" + text + "\" is not W,H in pixels (100 to 8192 each)";
      });
  app.add_flag("--open-shop", o.openShop,
               "Open the shop from the start screen at once (to try it); refused in the tutorial run");
  app.add_option_function<std::string>(
         "--wear",
         [&o](const std::string& text) { ParseWear(text, o.wearSkinID, o.wearAccessoireID); },
         "Wear skin SKIN and accessory ACC (-1: none) for this session, to look at them in play; they are "
         "not given, but a save writes them as worn: use a throwaway --data-dir")
      ->type_name("SKIN,ACC")
      ->excludes(record)
      ->check([](const std::string& text) {
        int skin = 0, accessoire = 0;
        return ParseWear(text, skin, accessoire) ? std::string() : "\"" + text + "\" is not SKIN,ACC (IDs)";
      });
  app.add_flag("--screenshot-key", o.screenshotKey,
               "Releasing Space saves the screen as Screenshot<n>_<W>x<H>.png in the data folder (for store pictures)");
  app.add_option("--clock-offset-days", o.clockOffsetDays,
                 "Move the game's local clock by this many days (negative: back), to try the daily gift")
      ->check(CLI::Range(-36500, 36500));
  app.add_flag("--opened-from-notification", o.openedFromNotification,
               "Start as if the last notification shown had been tapped");
  app.add_flag("--tutorial-done", o.tutorialDone,
               "Start as a player who has finished the tutorial: no intro comic, no tutorial run (stores the "
               "\"tutorial\" preference in the data folder)");
  // The level designer's tools run before the game's options are read (see main.cpp); they are
  // listed here so that --help shows them.
  app.add_flag("--check-assets", o.checkAssets, "Check every configuration asset and level module, then exit");
  app.add_option("--preview-module", o.previewModule, "Draw one level module (with --screenshot), then exit");
}

}  // namespace

// The two literals are joined at compile time, so QUIMBLY_VERSION must be a macro for a string
// literal. The pointer stays valid for the whole run.
const char* VersionText() { return "quimbly " QUIMBLY_VERSION; }

// Options are stored one by one during the parse, so a refused command line can leave some fields
// already changed; use them only when nothing is returned.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, AppOptions& options,
                                    std::ostream& out, std::ostream& err) {
  CLI::App app{"Quimbly: a soft worm digs up an endless column of soil.", "quimbly"};
  app.set_version_flag("--version", VersionText());
  AddOptions(app, options);
  // CLI11 reports through exceptions; they stay inside this function.
  try {
    // Help and version requests are ParseErrors too in CLI11, so their handlers must come before
    // the general one, or --help would end with code 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::CallForVersion&) {
    out << VersionText() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    err << "quimbly: " << e.what() << "\n\n" << app.help();
    return 2;
  }
  return std::nullopt;
}

}  // namespace quimbly
