#pragma once
// The game's vibration pulses, through the device's vibrator and only while the vibration switch
// is on (SoundManager; a scene without one counts as on). A desktop has no vibrator.
#include <vector>

namespace quimbly {

struct Vibration {
  enum class Type { Death = 0, VibroBtnClick = 1, TailCut = 2, Eat = 3 };

  // The pulse of each type in milliseconds; 0 for a value outside the table.
  static long PulseLength(Type type);

  // One pulse of the type's length; a type outside the table does nothing.
  static void Vibrate(Type type);
  // One pulse of this length (a length that is not positive does nothing).
  static void Vibrate(long milliseconds);
  static void Cancel();
  static bool HasVibrator();

  // Pulse lengths handed to the device since the last clear (the last few hundred; tests).
  static const std::vector<long>& Pulses();
  static void ClearPulses();
};

}  // namespace quimbly
