#pragma once
// A desktop has no vibrator: pulses are only written to the debug log.
#include "platform/device/Vibrator.h"

namespace engine {

class DesktopVibrator final : public Vibrator {
 public:
  void Vibrate(long milliseconds) override;
  void Cancel() override;
  bool HasVibrator() const override { return false; }
};

}  // namespace engine
