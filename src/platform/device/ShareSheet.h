#pragma once
// The system's share sheet: a title, a text and at most one attached file.
#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace engine {

struct ShareRequest {
  std::string title;
  std::string text;
  std::filesystem::path file;  // empty: nothing attached
};


class ShareSheet {
 public:
  virtual ~ShareSheet() = default;
  // Fails (with the reason) when the attached file is missing.
  virtual Result<void> Share(const ShareRequest& request) = 0;
};

}  // namespace engine
