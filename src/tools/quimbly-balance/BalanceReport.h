#pragma once
// The balance report: the figures of many headless bot sessions (each a --report JSON with its
// "balance" part) added up for a level designer, as JSON and as one HTML page with its charts
// drawn as inline SVG (no script, nothing fetched).
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quimbly::balance {

struct Session {
  int seed = 0;
  std::filesystem::path replay;  // its recording, to reproduce a death
  nlohmann::json report;
};

struct ReportSettings {
  int seeds = 0;
  double seconds = 0.0;
  double skill = 0.0;
  std::string game;  // the program the sessions ran, for the replay commands
};

// Every module the level catalogue (config/levels.json) names, so modules no session reached
// still show; empty with `error` when the catalogue cannot be read.
std::vector<std::string> CatalogueModules(const std::filesystem::path& levelsJson, std::string* error);

// The summary: pass rates by level number, block and module, deaths by obstacle class and
// module (each with the command that replays it), run lengths, leaves and gems per level, calm
// stretches at the module edges by block.
nlohmann::json Summarise(const std::vector<Session>& sessions, const std::vector<std::string>& modules,
                         const ReportSettings& settings);

std::string RenderHtml(const nlohmann::json& summary);

}  // namespace quimbly::balance
