#pragma once
// Sits on an object that is active at scene start and brings up the state switches and screens
// that start inactive, so they subscribe to GameManager before the first state is set.
#include <vector>

#include "platform/core/Component.h"

namespace engine::ui {
class UIScreen;
}  // namespace engine::ui

namespace quimbly {

class ActiveOnlyDuringSomeGameState;

class ScreensInitializator : public engine::Component {
 public:
  std::vector<engine::Handle<ActiveOnlyDuringSomeGameState>> stateSwitches;
  std::vector<engine::Handle<engine::ui::UIScreen>> screens;

  void OnEnable() override;
};

}  // namespace quimbly
