#pragma once
// Desktop sharing: there is no share sheet, so what would be shared is kept in the "postcards"
// folder of the data folder (the attached file under its own name, the title and text beside it
// in "<name>.txt"; a later share of the same name replaces both) and the log says where. It
// fails when the attached file (if any) is missing or cannot be copied.
#include "platform/device/ShareSheet.h"

namespace engine {

class DesktopShareSheet final : public ShareSheet {
 public:
  static constexpr const char* FOLDER = "postcards";

  Result<void> Share(const ShareRequest& request) override;
};

}  // namespace engine
