#pragma once
// Adds the checks of the configuration files owned above the level world (skills, quests) to
// `quimbly --check-assets`. Call once before the checker runs; calling again adds nothing.
namespace quimbly {

void RegisterGameAssetChecks();

}  // namespace quimbly
