#pragma once
// Shows its object exactly in a configured set of game states.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

namespace quimbly {

class ActiveOnlyDuringSomeGameState : public engine::Component {
 public:
  std::uint32_t activeGameState = 0;  // bit n set: shown in the state of value n
  float deactivationDelay = 0.0f;     // seconds before hiding; 0 hides at once

  virtual ~ActiveOnlyDuringSomeGameState() = default;

  // Called by the screens initializer; decodes the mask and subscribes once.
  virtual void InitStateDetection();
  void GetActiveStates();
  virtual void CheckGameState();
  void DeactivateObject();
  void ClearSelectedStates();

  const std::vector<int>& SelectedStates() const { return selectedStates; }
  bool IsActive() const { return isActive; }

 private:
  std::vector<int> selectedStates;
  bool isActive = false;
};

}  // namespace quimbly
