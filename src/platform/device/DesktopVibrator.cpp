/*
 * Turns vibration calls into debug log lines; the pulse's text is built only when debug logging is
 * on.
 */
#include "platform/device/DesktopVibrator.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {

void DesktopVibrator::Vibrate(long milliseconds) {
  if (Log::DebugEnabled())
    Log::Debug("Vibrator: pulse of " + std::to_string(milliseconds) + " ms (no vibrator on this device)");
}

void DesktopVibrator::Cancel() { Log::Debug("Vibrator: cancel"); }

}  // namespace engine
