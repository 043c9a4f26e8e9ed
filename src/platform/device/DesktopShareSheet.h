#pragma once
// Desktop sharing: there is no share sheet, so the request is written to the log. It succeeds
// when the attached file (if any) is there to be shared.
#include "platform/device/ShareSheet.h"

namespace engine {

class DesktopShareSheet final : public ShareSheet {
 public:
  Result<void> Share(const ShareRequest& request) override;
};

}  // namespace engine
