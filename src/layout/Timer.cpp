/*
 * Counts down by frame time, refreshes the label and then runs a stored action. SetUpTimer arms it
 * and replaces any earlier countdown.
 */
#include "layout/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/TextLabel.h"

namespace quimbly {

void Timer::SetUpTimer(float seconds, std::function<void()> endAction, bool show) {
  stopped = false;
  showTime = show;
  secondsRemained = seconds;
  action = std::move(endAction);
  ShowText();
}

std::string Timer::TimeText() const {
  if (!showTime) return {};
  // 4.2 seconds shows as 05; more than 99 shows as 99 while the real count goes on.
  const int seconds = std::clamp(static_cast<int>(std::ceil(secondsRemained)), 0, 99);
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "00:%02d", seconds);
  return buffer;
}

void Timer::Update() {
  // A finished countdown stops here, as does one set up with zero seconds, whose action is not
  // run.
  if (stopped || secondsRemained <= 0.0f) return;
  secondsRemained -= engine::Time::deltaTime();
  ShowText();
  if (secondsRemained <= 0.0f) {
    secondsRemained = 0.0f;
    // Moved out first: the action may set the timer up again.
    std::function<void()> run = std::move(action);
    // A moved-from function has no guaranteed state, so it is emptied explicitly.
    action = nullptr;
    if (run) run();
  }
}

void Timer::ShowText() {
  if (!text) text = gameObject().GetComponent<engine::ui::TextLabel>();
  if (engine::ui::TextLabel* label = text.Get()) label->SetText(TimeText());
}

}  // namespace quimbly
