#pragma once
// Minimal stand-in until haptics are built: records the pulses instead of buzzing a device.
#include <vector>

namespace quimbly {

struct Vibration {
  enum class Type { Death = 0, VibroBtnClick = 1, TailCut = 2, Eat = 3 };

  static void Vibrate(Type type);
  static void Vibrate(long milliseconds);
  // Pulse lengths asked for since the last clear (tests).
  static const std::vector<long>& Pulses();
  static void ClearPulses();
};

}  // namespace quimbly
