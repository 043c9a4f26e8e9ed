#include "platform/device/DesktopAnalytics.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Clock.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/device/AnalyticsUploader.h"
#include "platform/device/DeviceSettings.h"

namespace engine {

DesktopAnalytics::DesktopAnalytics() = default;

DesktopAnalytics::DesktopAnalytics(const std::string& uploadUrl) : settingsRead_(true) { StartUploads(uploadUrl); }

DesktopAnalytics::~DesktopAnalytics() = default;

std::filesystem::path DesktopAnalytics::FilePath() { return DataFolder::Path() / FILE_NAME; }

std::string DesktopAnalytics::ToJsonLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json line;
  line["time"] = LocalClock::Current().Now().ToString();
  line["sink"] = event.sink;
  line["kind"] = event.kind;
  line["name"] = event.name;
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (const AnalyticsParameter& p : event.parameters)
    std::visit([&](const auto& v) { parameters[p.key] = v; }, p.value);
  line["parameters"] = std::move(parameters);
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void DesktopAnalytics::StartUploads(const std::string& uploadUrl) {
  if (uploadUrl.empty()) return;
  uploader_ = std::make_unique<AnalyticsUploader>(uploadUrl, DataFolder::Path() / OUTBOX_NAME);
  Log::Info("Analytics: sending to " + uploadUrl);
}

void DesktopAnalytics::Send(const AnalyticsEvent& event) {
  if (!settingsRead_) {
    // Read on first use, like the other devices' settings; a broken file means no uploads.
    settingsRead_ = true;
    Result<ServicesSettings> settings = ServicesSettings::Load();
    if (settings) StartUploads(settings.value.analyticsUploadUrl);
  }
  const std::string line = ToJsonLine(event);
  if (uploader_ && !uploader_->Enqueue(line) && !reportedFailure_) Log::Error("Analytics: cannot write the outbox");
  Append(line);
}

AnalyticsEvent DesktopAnalytics::StartUpRecord(const AnalyticsStartUp& startUp) {
  AnalyticsEvent record{startUp.sink, "startUp", startUp.call, startUp.settings};
  // Only whether a key was given: the key itself stays out of every file and log.
  if (!startUp.developerKey.empty()) record.parameters.push_back({"developerKeyGiven", std::string("yes")});
  return record;
}

void DesktopAnalytics::StartUp(const AnalyticsStartUp& startUp) {
  // The desktop's services are this file: starting one is noted there, and never uploaded.
  Append(ToJsonLine(StartUpRecord(startUp)));
}

void DesktopAnalytics::Append(const std::string& line) {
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
