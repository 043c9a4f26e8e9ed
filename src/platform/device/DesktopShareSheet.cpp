#include "platform/device/DesktopShareSheet.h"

#include <system_error>

#include "platform/core/Log.h"

namespace engine {

Result<void> DesktopShareSheet::Share(const ShareRequest& request) {
  if (!request.file.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(request.file, ec)) {
      Result<void> failed = Error{"no file to attach at \"" + request.file.string() + "\""};
      Log::Error("Share sheet: " + failed.error);
      return failed;
    }
  }
  Log::Info("Share sheet: \"" + request.title + "\" / \"" + request.text + "\"" +
            (request.file.empty() ? std::string() : " with " + request.file.string()));
  return {};
}

}  // namespace engine
