#pragma once
// The game's top-level states. The values matter: state switches store a set of states as a bit
// mask in which bit n stands for the state of value n.
#include <cstdint>

namespace quimbly {

enum class GameState : std::int32_t {
  PreGame = 0,
  Game = 1,
  Paused = 2,
  SafeSpot = 3,
  PostGame = 4,
  Shop = 5,
  TailScale = 6,
  PostLevelReward = 7,
  RateUs = 8,
  BonusChest = 9,  // kept for its value; nothing enters it
  None = 10,
  PostPostGame = 11,
};

inline constexpr int GAME_STATE_COUNT = 12;

// The mask bit of one state, for building state masks in the scene.
constexpr std::uint32_t StateBit(GameState state) { return 1u << static_cast<std::uint32_t>(state); }

}  // namespace quimbly
