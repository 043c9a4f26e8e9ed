#pragma once
// Logging through spdlog, without pulling spdlog's headers into every file.
#include <string>
#include <vector>

namespace engine {

struct Log {
  static void Info(const std::string& message);
  static void Warning(const std::string& message);
  static void Error(const std::string& message);
  static void Debug(const std::string& message);
  // Whether debug messages go anywhere: a message built per frame or per event is built only then.
  static bool DebugEnabled();
  static void SetLevel(const std::string& level);  // "debug", "info", "warn", "error", "off"
  // Tests: every message is also appended here while set ("warning: ..." style prefixes).
  static void Capture(std::vector<std::string>* sink);
};

}  // namespace engine
