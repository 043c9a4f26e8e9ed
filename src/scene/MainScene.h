#pragma once
// The main scene: every object of the game, wired together (what an editor would store).
#include <string>

#include "platform/core/Result.h"
#include "platform/core/Scene.h"
#include "rewards/RewardScreensBuilder.h"

namespace quimbly {

// Adds the main scene's objects (and the engine systems it needs that the scene lacks) to
// `scene`. The game opens at the start screen (PreGame) with the worm idling. Fails, saying why,
// when a configuration asset is broken (the level catalogue, say): the game must not start then.
engine::Result<void> BuildMainScene(engine::Scene& scene);

struct ScreensSet;
// What the reward screens need of the in-run screens around them: the canvas, the wallet bar, the
// HUD's counters and its hide and unhide.
RewardScreensLinks RewardLinks(const ScreensSet& screens);

// The worm a run is played with: root with controller, movement, body generator and springs.
engine::Template BuildWormTemplate();

}  // namespace quimbly
