#pragma once
// Desktop analytics: every call becomes one JSON line appended to "analytics.jsonl" in the data
// folder (and a debug log line), so a developer or a test can read what was reported:
// {"time": "2026-03-03 20:00:00", "sink": ..., "kind": ..., "name": ..., "parameters": {key: value}}.
// When the services' settings give an analyticsUploadUrl, the lines are also posted there in
// batches (AnalyticsUploader, its outbox "analytics-outbox.jsonl" beside the log).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/device/AnalyticsSink.h"

namespace engine {

class AnalyticsUploader;

class DesktopAnalytics final : public AnalyticsSink {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";
  static constexpr const char* OUTBOX_NAME = "analytics-outbox.jsonl";

  DesktopAnalytics();
  // `uploadUrl` empty: no uploads. Otherwise the settings file is not read.
  explicit DesktopAnalytics(const std::string& uploadUrl);
  ~DesktopAnalytics() override;

  void Send(const AnalyticsEvent& event) override;
  // Written to the file (with only whether a developer key was given), not uploaded.
  void StartUp(const AnalyticsStartUp& startUp) override;

  // The file of the current data folder.
  static std::filesystem::path FilePath();
  // The line written for an event (invalid UTF-8 is replaced, never an error).
  static std::string ToJsonLine(const AnalyticsEvent& event);
  // The line's event for a start-up call.
  static AnalyticsEvent StartUpRecord(const AnalyticsStartUp& startUp);
  AnalyticsUploader* Uploader() { return uploader_.get(); }

 private:
  void StartUploads(const std::string& uploadUrl);
  void Append(const std::string& line);

  bool settingsRead_ = false;
  bool reportedFailure_ = false;
  std::unique_ptr<AnalyticsUploader> uploader_;
};

}  // namespace engine
