/*
 * Walks two lists when enabled, setting up the state switches first and the screens after them,
 * and skips empty handles.
 */
#include "game_flow/ScreensInitializator.h"

#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "platform/ui/UIScreen.h"

namespace quimbly {

void ScreensInitializator::OnEnable() {
  for (const auto& stateSwitch : stateSwitches)
    if (stateSwitch) stateSwitch->InitStateDetection();
  for (const auto& screen : screens)
    if (screen) screen->InitScreen();
}

}  // namespace quimbly
