// Minimal stand-in until haptics are built.
#include "audio/Vibration.h"

namespace quimbly {

namespace {
std::vector<long>& PulseLog() {
  static std::vector<long> pulses;
  return pulses;
}
}  // namespace

void Vibration::Vibrate(Type type) {
  switch (type) {
    case Type::Death: Vibrate(400L); break;
    case Type::VibroBtnClick: Vibrate(75L); break;
    case Type::TailCut: Vibrate(150L); break;
    case Type::Eat: Vibrate(30L); break;
  }
}

void Vibration::Vibrate(long milliseconds) {
  // Bounded: a test or a long session must not grow it without end.
  if (PulseLog().size() < 1024) PulseLog().push_back(milliseconds);
}

const std::vector<long>& Vibration::Pulses() { return PulseLog(); }
void Vibration::ClearPulses() { PulseLog().clear(); }

}  // namespace quimbly
