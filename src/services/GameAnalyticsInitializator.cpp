/*
 * Passes the scene's start on to the game-analytics SDK.
 */
#include "services/GameAnalyticsInitializator.h"

#include "platform/device/AnalyticsServices.h"

namespace quimbly {

void GameAnalyticsInitializator::Start() { engine::GameAnalytics::Initialize(); }

}  // namespace quimbly
