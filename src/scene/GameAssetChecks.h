#pragma once
// Adds the checks of the configuration files owned above the level world (skills, revive prices,
// the audio library, animations, device settings, tail scales) to `quimbly --check-assets`, which
// the game also runs at start. Call once before the checker runs; calling again adds nothing.
namespace quimbly {

void RegisterGameAssetChecks();

}  // namespace quimbly
