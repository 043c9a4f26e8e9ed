#include <iostream>

// On Android this turns main into the SDL_main that SDL's activity calls; elsewhere it does nothing.
#include <SDL_main.h>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "level/tools/LevelTools.h"
#include "platform/core/HeapSettings.h"
#include "scene/GameAssetChecks.h"

int main(int argc, char** argv) {
  engine::ReturnLargeBlocksToTheSystem();
  // --check-assets and --preview-module are the level designer's tools, not a game run.
  quimbly::RegisterGameAssetChecks();
  quimbly::RegisterAnimationBindings();
  if (auto code = quimbly::RunLevelTools(argc, argv, std::cout, std::cerr)) return *code;
  quimbly::AppOptions options;
  if (auto code = quimbly::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) return *code;
  return quimbly::RunApp(options);
}
