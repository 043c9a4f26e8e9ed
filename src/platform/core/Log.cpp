/*
 * Passes each message to spdlog as an argument of "{}", so braces in the text print as they stand,
 * then appends a prefixed copy to the capture sink while one is set.
 */
#include "platform/core/Log.h"

#include <spdlog/spdlog.h>

namespace engine {

namespace {
// Borrowed, not owned: the vector must stay alive until Capture(nullptr) or another sink replaces
// it.
std::vector<std::string>* captureSink = nullptr;

void Captured(const char* prefix, const std::string& message) {
  if (captureSink) captureSink->push_back(prefix + message);
}
}  // namespace

void Log::Info(const std::string& message) {
  spdlog::info("{}", message);
  Captured("info: ", message);
}

void Log::Warning(const std::string& message) {
  spdlog::warn("{}", message);
  Captured("warning: ", message);
}

void Log::Error(const std::string& message) {
  spdlog::error("{}", message);
  Captured("error: ", message);
}

void Log::Debug(const std::string& message) {
  spdlog::debug("{}", message);
  // Debug text is captured only when the level lets it through; the other three are captured at
  // whatever level.
  if (spdlog::should_log(spdlog::level::debug)) Captured("debug: ", message);
}

bool Log::DebugEnabled() { return spdlog::should_log(spdlog::level::debug); }

void Log::SetLevel(const std::string& level) {
  spdlog::set_level(level == "warning" ? spdlog::level::warn : spdlog::level::from_str(level));
}

void Log::Capture(std::vector<std::string>* sink) { captureSink = sink; }

}  // namespace engine
