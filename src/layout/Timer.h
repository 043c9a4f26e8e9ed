#pragma once
// A reusable countdown label: "00:" and the remaining whole seconds (rounded up) as two digits,
// or nothing when the time is hidden; runs its action once when the time is up.
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace engine::ui {
class TextLabel;
}

namespace quimbly {

class Timer : public engine::Component {
 public:
  engine::Handle<engine::ui::TextLabel> text;  // the label on the same object when not set

  void SetUpTimer(float seconds, std::function<void()> action, bool showTime);
  void StopTimer() { stopped = true; }

  float SecondsRemained() const { return secondsRemained; }
  bool Stopped() const { return stopped; }
  // The label's text for the current time ("00:05", or "" with the time hidden).
  std::string TimeText() const;

  void Update() override;

 private:
  void ShowText();

  float secondsRemained = 0.0f;
  bool stopped = true;
  bool showTime = true;
  std::function<void()> action;
};

}  // namespace quimbly
