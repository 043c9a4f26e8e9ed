#include "platform/device/DesktopAnalytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace engine {

std::filesystem::path DesktopAnalytics::FilePath() { return DataFolder::Path() / FILE_NAME; }

std::string DesktopAnalytics::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json line;
  line["time"] = LocalClock::Current().Now().ToString();
  line["service"] = event.service;
  line["event"] = event.name;
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& p : event.parameters)
    std::visit([&](const auto& v) { parameters[p.key] = v; }, p.value);
  line["parameters"] = std::move(parameters);
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DesktopAnalytics::Send(const AnalyticsEvent& event) {
  const std::string line = ToJsonLine(event);
  Log::Debug("Analytics: " + line);
  const std::filesystem::path path = FilePath();
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << line << '\n';
  out.flush();
  if (!out) {
    // Fire and forget, but say once that nothing is being recorded.
    if (!reportedFailure_) Log::Error("Analytics: cannot append to " + path.string());
    reportedFailure_ = true;
    return;
  }
  reportedFailure_ = false;
}

}  // namespace engine
