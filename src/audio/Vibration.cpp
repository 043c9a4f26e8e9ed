/*
 * Turns a pulse type or a length in milliseconds into one call on the device vibrator. The type
 * overload hands its length to the other, which drops non-positive lengths and switched-off
 * vibration before logging, so the log holds only pulses passed on.
 */
#include "audio/Vibration.h"

#include "audio/SoundManager.h"
#include "platform/device/Devices.h"
#include "platform/device/Vibrator.h"

namespace quimbly {

namespace {
constexpr std::size_t PULSES_KEPT = 256;

std::vector<long>& PulseLog() {
  static std::vector<long> pulses;
  return pulses;
}

// Read at every pulse, so a switch flipped a moment ago counts.
bool VibrationOn() {
  SoundManager* sound = SoundManager::Instance();
  return !sound || sound->VibroEnabled();
}
}  // namespace

long Vibration::PulseLength(Type type) {
  switch (type) {
    case Type::Death: return 400;
    case Type::VibroBtnClick: return 75;
    case Type::TailCut: return 150;
    case Type::Eat: return 30;
  }
  return 0;
}

void Vibration::Vibrate(Type type) {
  if (const long length = PulseLength(type); length > 0) Vibrate(length);
}

void Vibration::Vibrate(long milliseconds) {
  if (milliseconds <= 0 || !VibrationOn()) return;
  std::vector<long>& log = PulseLog();
  // At 256 entries the oldest 128 go, leaving 129 after the push; dropping half at once avoids
  // shifting the whole vector at every further pulse.
  if (log.size() >= PULSES_KEPT) log.erase(log.begin(), log.begin() + PULSES_KEPT / 2);
  log.push_back(milliseconds);
  engine::Devices::Vibrator().Vibrate(milliseconds);
}

void Vibration::Cancel() { engine::Devices::Vibrator().Cancel(); }

bool Vibration::HasVibrator() { return engine::Devices::Vibrator().HasVibrator(); }

const std::vector<long>& Vibration::Pulses() { return PulseLog(); }
void Vibration::ClearPulses() { PulseLog().clear(); }

}  // namespace quimbly
