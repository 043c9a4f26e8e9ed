#pragma once
// The device's vibrator.
namespace engine {

class Vibrator {
 public:
  virtual ~Vibrator() = default;
  // One pulse of this length.
  virtual void Vibrate(long milliseconds) = 0;
  virtual void Cancel() = 0;
  virtual bool HasVibrator() const = 0;
};

}  // namespace engine
