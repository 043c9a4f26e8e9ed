#pragma once
// What the command line asks of the program. Later options add a field here and a line in
// CommandLine.cpp.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quimbly {

struct AppOptions {
  std::filesystem::path dataDir;    // empty: SDL_GetPrefPath
  std::filesystem::path assetsDir;  // empty: next to the program, then the source tree
  std::optional<std::uint32_t> seed;
  bool headless = false;
  bool draw = false;
  bool offline = false;  // no network: every web request fails at once, the same frame every run  // headless: draw every frame (otherwise only a frame a picture is taken of)
  long frames = 0;  // 0: until the window closes (one frame when headless)
  std::filesystem::path screenshot;
  bool demo = false;
  bool bot = false;                  // the game plays itself
  float botSkill = 1.0f;             // 0 a careless beginner .. 1 the bot at its best
  double seconds = 0.0;              // > 0: run this many seconds of game time (60 frames each)
  std::filesystem::path report;      // the session's figures as JSON, written at the end
  std::filesystem::path record;      // write the session down, to be replayed
  std::filesystem::path replay;      // play a recorded session again (headless, no bot)
  std::string logLevel = "info";
  int windowWidth = 0, windowHeight = 0;  // --window-size; 0: the default window
  bool openShop = false;             // open the shop from the start screen at once
  int wearSkinID = 0;                // --wear: > 0, wear this skin for the session (not owned, not given)
  int wearAccessoireID = -1;         //   and this accessory (-1: none)
  bool screenshotKey = false;        // Space saves a screenshot (a developer's aid; Space also plays)
  std::string safeArea;              // "left,top,right,bottom" insets in pixels: try a notch
  int clockOffsetDays = 0;           // the local clock the game reads runs this many days ahead
  bool openedFromNotification = false;  // as if the last notification shown had been tapped
  bool tutorialDone = false;         // start past the intro comic and the tutorial run
  // The level designer's tools; main() runs them before the game when they are given.
  bool checkAssets = false;
  std::string previewModule;
};

}  // namespace quimbly
