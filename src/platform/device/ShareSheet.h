#pragma once
// The system's share sheet: a title, a text and at most one attached file.
#include <filesystem>
#include <string>

namespace engine {

struct ShareRequest {
  std::string title;
  std::string text;
  std::filesystem::path file;  // empty: nothing attached
};

struct ShareResult {
  bool ok = false;
  std::string error;
};

class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  virtual ShareResult Share(const ShareRequest& request) = 0;
};

}  // namespace engine
