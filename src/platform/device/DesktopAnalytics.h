#pragma once
// Desktop analytics: every event becomes one JSON line appended to "analytics.jsonl" in the data
// folder (and a debug log line), so a developer or a test can read what would have been sent:
// {"time": "2026-03-03 20:00:00", "service": ..., "event": ..., "parameters": {key: value, ...}}.
#include <filesystem>

#include "platform/device/AnalyticsSink.h"

namespace engine {

class DesktopAnalytics final : public AnalyticsSink {
 public:
  static constexpr const char* FILE_NAME = "analytics.jsonl";

  void Send(const AnalyticsEvent& event) override;

  // The file of the current data folder.
  static std::filesystem::path FilePath();
  // The line written for an event (invalid UTF-8 is replaced, never an error).
  static std::string ToJsonLine(const AnalyticsEvent& event);

 private:
  bool reportedFailure_ = false;
};

}  // namespace engine
