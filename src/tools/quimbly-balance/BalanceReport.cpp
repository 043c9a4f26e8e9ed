/*
 * Condenses the reports of many bot sessions into one JSON summary and renders that summary as an
 * HTML page with its charts drawn as inline SVG. Summarise tallies the sessions' records in maps
 * keyed by number, block or name, and the sorted order of those maps becomes the order of the
 * rows. CatalogueModules supplies module names, so that modules no session met can get a row too.
 * RenderHtml sees only the summary and relies on the key names Summarise writes, so the two must
 * change together.
 */
#include "tools/quimbly-balance/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace quimbly::balance {

namespace {

// Counts tries and passes for one level number, block or module.
struct Tally {
  int attempts = 0;
  int passed = 0;
  // A set, so a seed counts once: a session that passes the same level four times adds 4 to passed
  // and 1 here.
  std::set<int> seedsPassed;
  double Rate() const { return attempts > 0 ? static_cast<double>(passed) / attempts : 0.0; }
};

// Divides by 1 / unit instead of multiplying by unit, so the result is the double nearest the
// decimal and prints short: 0.66667 with unit 0.001 becomes 667 / 1000 = 0.667.
double Round(double v, double unit) { return std::round(v / unit) / (1.0 / unit); }

nlohmann::json TallyJson(const Tally& t) {
  return {{"attempts", t.attempts}, {"passed", t.passed}, {"passRate", Round(t.Rate(), 0.001)},
          {"seedsPassed", t.seedsPassed.size()}};
}

// Block 0, which is also the default for a record with no block, and negative blocks share the
// name "special".
std::string BlockName(int block) { return block > 0 ? std::to_string(block) : "special"; }

// Returns a reference into the report, so the report must outlive the result. A missing or
// mistyped part yields the shared empty array, and the caller's loop simply does not run.
const nlohmann::json& Part(const nlohmann::json& report, const char* key) {
  static const nlohmann::json empty = nlohmann::json::array();
  // The contains tests must come first: reading a missing key with [] on a const json is
  // undefined.
  if (!report.is_object() || !report.contains("balance") || !report["balance"].is_object()) return empty;
  const nlohmann::json& b = report["balance"];
  return b.contains(key) && b[key].is_array() ? b[key] : empty;
}

// ---- HTML ----

std::string Escape(const std::string& text) {
  // Goes character by character over the input, so the & of an entity just written is not escaped
  // again. The double quote is covered because titles also land in an attribute; the single quote
  // is not, so attributes must use double quotes.
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Number(double v, int decimals = 1) {
  // Text beyond 63 characters would be cut, not overflow the buffer.
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

struct Bar {
  std::string label;
  double value = 0.0;
  std::string text;  // shown after the bar
  bool warn = false;
};

// A horizontal bar chart; `maximum` 0: the largest value.
std::string BarChart(const std::string& title, const std::vector<Bar>& bars, double maximum = 0.0) {
  // With no fixed maximum the largest bar fills the width. If all the values are 0, the scale
  // falls back to 1 so that the division below stays defined.
  if (maximum <= 0.0)
    for (const Bar& b : bars) maximum = std::max(maximum, b.value);
  if (maximum <= 0.0) maximum = 1.0;
  const int rowHeight = 22, labelWidth = 190, barWidth = 420, top = 8;
  // Leaves room for one row even without bars, for the "nothing recorded" line.
  const int height = top + rowHeight * static_cast<int>(std::max<std::size_t>(bars.size(), 1)) + 8;
  std::ostringstream svg;
  svg << "<figure><figcaption>" << Escape(title) << "</figcaption>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
      << labelWidth + barWidth + 120 << "\" height=\"" << height << "\" role=\"img\" aria-label=\"" << Escape(title)
      << "\">\n";
  int y = top;
  for (const Bar& b : bars) {
    // With a maximum of 1, a value of 0.5 gives a bar of 210 pixels, and its text starts at 190 +
    // 210 + 6 = 406. Negative values draw no bar; a value above the maximum runs past the chart's
    // width.
    const double w = std::max(0.0, b.value / maximum) * barWidth;
    svg << "<text x=\"" << labelWidth - 6 << "\" y=\"" << y + 15 << "\" text-anchor=\"end\">" << Escape(b.label)
        << "</text><rect x=\"" << labelWidth << "\" y=\"" << y + 3 << "\" width=\"" << Number(w) << "\" height=\""
        << rowHeight - 6 << "\" fill=\"" << (b.warn ? "#c0392b" : "#6a994e") << "\"/><text x=\""
        << labelWidth + static_cast<int>(w) + 6 << "\" y=\"" << y + 15 << "\">" << Escape(b.text) << "</text>\n";
    y += rowHeight;
  }
  if (bars.empty()) svg << "<text x=\"10\" y=\"22\">nothing recorded</text>\n";
  svg << "</svg></figure>\n";
  return svg.str();
}

std::string Percent(double rate) { return Number(rate * 100.0, 0) + " %"; }

}  // namespace

// Lists each module ID of the level catalogue once, sorted by name. On failure it returns an empty
// list and fills error if one was given; an empty list alone may also mean a catalogue without
// modules.
std::vector<std::string> CatalogueModules(const std::filesystem::path& levelsJson, std::string* error) {
  std::ifstream in(levelsJson);
  // Parsing without exceptions: a file that can't be opened gives a discarded value just as broken
  // JSON does, so one test below covers both.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> modules;
  if (j.is_discarded() || !j.contains("levels") || !j["levels"].is_object()) {
    if (error) *error = "Cannot read the level catalogue \"" + levelsJson.string() + "\"";
    return modules;
  }
  std::set<std::string> seen;
  for (const auto& [name, level] : j["levels"].items()) {
    if (!level.contains("levelModules") || !level["levelModules"].is_array()) continue;
    for (const nlohmann::json& m : level["levelModules"])
      if (m.contains("moduleID") && m["moduleID"].is_string() && seen.insert(m["moduleID"].get<std::string>()).second)
        modules.push_back(m["moduleID"].get<std::string>());
  }
  std::sort(modules.begin(), modules.end());
  return modules;
}

// Runs in two halves: first every session's records are added up, then the totals are written out.
// Means are taken only in the second half, over the sums of all sessions, so a session with more
// records weighs more.
nlohmann::json Summarise(const std::vector<Session>& sessions, const std::vector<std::string>& catalogue,
                         const ReportSettings& settings) {
  std::map<int, Tally> byNumber, byBlock;
  std::map<std::string, Tally> byModule;
  // Looking a name up creates an empty tally, so a catalogue module that was never met still gets
  // a row with 0 attempts and appears under modulesNeverPassed.
  for (const std::string& m : catalogue) byModule[m];
  std::map<int, std::pair<double, double>> pickups;  // by level number: leaves, gems (sums)
  std::map<std::string, int> deathsByObstacle, deathsByModule;
  nlohmann::json deaths = nlohmann::json::array();
  double runSeconds = 0.0, runScore = 0.0;
  int runsEnded = 0, runsAll = 0;
  double allSeconds = 0.0, allScore = 0.0;
  std::map<int, std::pair<double, int>> calmBottom, calmTop;  // by block: sum, count (modules with hazards)
  int sessionDeaths = 0;

  for (const Session& s : sessions) {
    for (const nlohmann::json& l : Part(s.report, "levels")) {
      const int number = l.value("number", 0), block = l.value("block", 0);
      const bool passed = l.value("passed", false);
      // The same record counts once under its level number and once under its block.
      for (Tally* t : {&byNumber[number], &byBlock[block]}) {
        ++t->attempts;
        if (passed) {
          ++t->passed;
          t->seedsPassed.insert(s.seed);
        }
      }
      // Pickups are added for failed levels too, which is why the mean further down divides by
      // attempts and not by passes.
      pickups[number].first += l.value("leaves", 0);
      pickups[number].second += l.value("gems", 0);
    }
    for (const nlohmann::json& m : Part(s.report, "modules")) {
      // Modules missing from the catalogue get their row here; a record without a name goes to
      // "?".
      Tally& t = byModule[m.value("module", std::string("?"))];
      ++t.attempts;
      if (m.value("passed", false)) {
        ++t.passed;
        t.seedsPassed.insert(s.seed);
      }
    }
    for (const nlohmann::json& d : Part(s.report, "deaths")) {
      ++sessionDeaths;
      const std::string obstacle = d.value("obstacle", std::string("unknown"));
      const std::string module = d.value("module", std::string("?"));
      ++deathsByObstacle[obstacle];
      ++deathsByModule[module];
      const long frame = d.value("frame", 0L);
      // Works on a copy, since the sessions are const. The added seed, replay path and command
      // make each death repeatable: a death at frame 100 gives --frames 102.
      nlohmann::json entry = d;
      entry["seed"] = s.seed;
      entry["replay"] = s.replay.string();
      // One frame past the death: the picture shows the worm hit.
      entry["reproduce"] = (settings.game.empty() ? std::string("quimbly") : settings.game) + " --replay \"" +
                           s.replay.string() + "\" --frames " + std::to_string(frame + 2) +
                           " --screenshot death.png";
      deaths.push_back(std::move(entry));
    }
    for (const nlohmann::json& r : Part(s.report, "runs")) {
      // Two sets of sums are kept, because only after the last session is it known whether any run
      // ended. Runs cut off by the session's end would otherwise pull the mean down.
      ++runsAll;
      allSeconds += r.value("seconds", 0.0);
      allScore += r.value("score", 0);
      if (!r.value("ended", false)) continue;
      ++runsEnded;
      runSeconds += r.value("seconds", 0.0);
      runScore += r.value("score", 0);
    }
    for (const nlohmann::json& c : Part(s.report, "calm")) {
      // Modules without hazards are left out, as their calm stretches would raise the mean without
      // saying anything about difficulty.
      if (c.value("hazards", 0) <= 0) continue;
      const int block = c.value("block", 0);
      calmBottom[block].first += c.value("bottom", 0.0);
      ++calmBottom[block].second;
      calmTop[block].first += c.value("top", 0.0);
      ++calmTop[block].second;
    }
  }

  nlohmann::json j;
  j["settings"] = {{"seeds", settings.seeds}, {"seconds", settings.seconds}, {"skill", settings.skill},
                   {"sessions", sessions.size()}};
  j["levelsByNumber"] = nlohmann::json::array();
  for (const auto& [number, t] : byNumber) {
    nlohmann::json row = TallyJson(t);
    row["level"] = number;
    const double n = std::max(1, t.attempts);
    // The pickups are sums over all tries: 7 leaves in 3 attempts give 2.333, rounded to 2.3.
    row["leavesPerLevel"] = Round(pickups[number].first / n, 0.1);
    row["gemsPerLevel"] = Round(pickups[number].second / n, 0.1);
    j["levelsByNumber"].push_back(std::move(row));
  }
  j["blocks"] = nlohmann::json::array();
  for (const auto& [block, t] : byBlock) {
    nlohmann::json row = TallyJson(t);
    row["block"] = BlockName(block);
    // A block with no hazard module has a count of 0 and gets 0.0 instead of a division by zero,
    // so 0 in the report can also mean that nothing was measured.
    auto mean = [](const std::pair<double, int>& p) { return p.second > 0 ? Round(p.first / p.second, 0.01) : 0.0; };
    row["calmBottom"] = mean(calmBottom[block]);
    row["calmTop"] = mean(calmTop[block]);
    j["blocks"].push_back(std::move(row));
  }
  j["modules"] = nlohmann::json::array();
  nlohmann::json neverPassed = nlohmann::json::array();
  for (const auto& [module, t] : byModule) {
    nlohmann::json row = TallyJson(t);
    row["module"] = module;
    // Asks with count first, because [] alone would insert a zero entry for every module into
    // deathsByModule, which is written out below.
    row["deaths"] = deathsByModule.count(module) ? deathsByModule[module] : 0;
    j["modules"].push_back(std::move(row));
    // Judged by seeds passed, so a module that was never tried is listed along with those that
    // were tried and failed.
    if (t.seedsPassed.empty()) neverPassed.push_back(module);
  }
  j["modulesNeverPassed"] = neverPassed;
  j["deathsByObstacle"] = deathsByObstacle;
  j["deathsByModule"] = deathsByModule;
  j["deaths"] = deaths;
  j["deathCount"] = sessionDeaths;
  // Runs cut short by the end of a session are only counted when no run ended at all.
  j["meanRun"] = runsEnded > 0
                     ? nlohmann::json{{"runs", runsEnded}, {"seconds", Round(runSeconds / runsEnded, 0.1)},
                                      {"score", Round(runScore / runsEnded, 0.1)}, {"endedOnly", true}}
                     : nlohmann::json{{"runs", runsAll}, {"seconds", runsAll ? Round(allSeconds / runsAll, 0.1) : 0.0},
                                      {"score", runsAll ? Round(allScore / runsAll, 0.1) : 0.0}, {"endedOnly", false}};
  return j;
}

// Expects a summary as Summarise builds it: the top-level keys are read with [] on a const json
// and must exist, while fields inside the rows fall back to defaults through value.
std::string RenderHtml(const nlohmann::json& summary) {
  std::ostringstream html;
  const nlohmann::json& settings = summary["settings"];
  html << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Quimbly balance report</title>\n"
       << "<style>body{font-family:sans-serif;margin:2em;color:#2b2118;background:#fbf7f0}"
       << "svg text{font-size:13px;fill:#2b2118}figure{margin:1.5em 0}figcaption{font-weight:bold;margin-bottom:.3em}"
       << "table{border-collapse:collapse;margin:1em 0}td,th{border:1px solid #c9b99a;padding:.25em .6em;text-align:right}"
       << "th{background:#efe4d0}td:first-child,th:first-child{text-align:left}code{font-size:12px}"
       << ".warn{color:#c0392b;font-weight:bold}</style></head><body>\n";
  html << "<h1>Quimbly balance report</h1>\n<p>" << settings.value("sessions", 0) << " headless bot sessions (seeds 1 to "
       << settings.value("seeds", 0) << "), " << Number(settings.value("seconds", 0.0), 0)
       << " s of play each, bot skill " << Number(settings.value("skill", 0.0), 2) << ". Mean run: "
       << Number(summary["meanRun"].value("seconds", 0.0)) << " s, " << Number(summary["meanRun"].value("score", 0.0))
       << " m (" << summary["meanRun"].value("runs", 0) << " runs). Deaths: " << summary.value("deathCount", 0)
       << ".</p>\n";

  std::vector<Bar> blocks;
  html << "<h2>Blocks</h2>\n<table><tr><th>block</th><th>levels tried</th><th>passed</th><th>pass rate</th>"
       << "<th>calm at module bottom (units)</th><th>calm at module top (units)</th></tr>\n";
  for (const nlohmann::json& b : summary["blocks"]) {
    const double rate = b.value("passRate", 0.0);
    html << "<tr><td>" << Escape(b.value("block", std::string())) << "</td><td>" << b.value("attempts", 0) << "</td><td>"
         << b.value("passed", 0) << "</td><td>" << Percent(rate) << "</td><td>" << Number(b.value("calmBottom", 0.0), 2)
         << "</td><td>" << Number(b.value("calmTop", 0.0), 2) << "</td></tr>\n";
    blocks.push_back(Bar{"block " + b.value("block", std::string()), rate, Percent(rate), false});
  }
  // The fixed maximum of 1.0 makes a full bar mean 100 %, so the pass-rate charts can be compared
  // with each other. The leaves and gems charts below scale to their own largest value.
  html << "</table>\n" << BarChart("Pass rate by block", blocks, 1.0);

  std::vector<Bar> numbers, leaves, gems;
  for (const nlohmann::json& l : summary["levelsByNumber"]) {
    const std::string label = "level " + std::to_string(l.value("level", 0));
    const double rate = l.value("passRate", 0.0);
    numbers.push_back(Bar{label, rate, Percent(rate) + " of " + std::to_string(l.value("attempts", 0)), false});
    leaves.push_back(Bar{label, l.value("leavesPerLevel", 0.0), Number(l.value("leavesPerLevel", 0.0)), false});
    gems.push_back(Bar{label, l.value("gemsPerLevel", 0.0), Number(l.value("gemsPerLevel", 0.0)), false});
  }
  html << "<h2>Levels</h2>\n" << BarChart("Pass rate by level number in a run", numbers, 1.0)
       << BarChart("Leaves per level", leaves) << BarChart("Gems per level", gems);

  std::vector<Bar> modules, moduleDeaths;
  for (const nlohmann::json& m : summary["modules"]) {
    const double rate = m.value("passRate", 0.0);
    // Drives both the red bar and the words after it, by the same rule that fills
    // modulesNeverPassed.
    const bool never = m.value("seedsPassed", 0) == 0;
    modules.push_back(Bar{m.value("module", std::string()), rate,
                          Percent(rate) + " of " + std::to_string(m.value("attempts", 0)) + (never ? ", never passed" : ""),
                          never});
    // Only modules with deaths enter this chart, so it stays short even for a large catalogue.
    if (m.value("deaths", 0) > 0)
      moduleDeaths.push_back(
          Bar{m.value("module", std::string()), static_cast<double>(m.value("deaths", 0)), std::to_string(m.value("deaths", 0)), false});
  }
  // Deadliest first. The sort is not stable, so modules with equal counts come in no fixed order;
  // the pass-rate chart keeps the order by name.
  std::sort(moduleDeaths.begin(), moduleDeaths.end(), [](const Bar& a, const Bar& b) { return a.value > b.value; });
  html << "<h2>Modules</h2>\n";
  if (!summary["modulesNeverPassed"].empty()) {
    html << "<p class=\"warn\">Never passed in any session:";
    for (const nlohmann::json& m : summary["modulesNeverPassed"]) html << " " << Escape(m.get<std::string>());
    html << "</p>\n";
  }
  html << BarChart("Pass rate per module", modules, 1.0);

  std::vector<Bar> obstacles;
  // Walks an object and not an array: the key is the obstacle's name and the value its number of
  // deaths.
  for (const auto& [name, count] : summary["deathsByObstacle"].items())
    obstacles.push_back(Bar{name, count.get<double>(), std::to_string(count.get<int>()), false});
  std::sort(obstacles.begin(), obstacles.end(), [](const Bar& a, const Bar& b) { return a.value > b.value; });
  html << "<h2>Deaths</h2>\n" << BarChart("Deaths by obstacle class", obstacles) << BarChart("Deaths by module", moduleDeaths);

  html << "<h3>Every death, and how to see it again</h3>\n<table><tr><th>seed</th><th>frame</th><th>level</th>"
       << "<th>block</th><th>module</th><th>obstacle</th><th>replay</th></tr>\n";
  // These rows are the sessions' own death records plus the added fields, so names are escaped and
  // a field a session left out shows its default.
  for (const nlohmann::json& d : summary["deaths"])
    html << "<tr><td>" << d.value("seed", 0) << "</td><td>" << d.value("frame", 0L) << "</td><td>"
         << Escape(d.value("levelName", std::string())) << " (" << d.value("level", 0) << ")</td><td>"
         << BlockName(d.value("block", 0)) << "</td><td>" << Escape(d.value("module", std::string())) << "</td><td>"
         << Escape(d.value("obstacle", std::string())) << "</td><td><code>" << Escape(d.value("reproduce", std::string()))
         << "</code></td></tr>\n";
  html << "</table>\n</body></html>\n";
  return html.str();
}

}  // namespace quimbly::balance
