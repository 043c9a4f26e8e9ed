#pragma once
// The physics and scene layer of the worm's root, body segments and their pieces; the level's
// obstacles collide with this layer only.
namespace quimbly {

inline constexpr int WORM_LAYER = 8;

}  // namespace quimbly
