#pragma once
// The bot in a scene: the finger that plays (--bot) and the recorder of the session's figures
// (--report). A scene system, so it runs at the start of every frame, before the game's own
// updates, and measures the wall time of each whole frame from one start to the next.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bot/RunRecorder.h"
#include "platform/core/Scene.h"

namespace quimbly::bot {

class BotPlayer;

struct BotOptions {
  bool play = true;    // false: only record what a person does
  float skill = 1.0f;  // 0 a careless beginner .. 1 the bot at its best (see BotSkill)
  std::uint32_t seed = 0;  // of the bot's own draws (aim, reaction, lapses)
};

class BotSystem : public engine::SceneSystem {
 public:
  BotSystem(engine::Scene& scene, BotOptions options);
  ~BotSystem() override;

  void OnInput(engine::Scene& scene) override;

  // The figures so far; the frame in progress counts as ended now.
  RunSummary Summary() const;
  bool WriteReport(const std::filesystem::path& file, std::string* error) const;

  BotPlayer* player() const { return player_.get(); }

 private:
  using Clock = std::chrono::steady_clock;
  engine::Scene& scene_;
  RunRecorder recorder_;
  BalanceTracker balance_;
  std::unique_ptr<BotPlayer> player_;
  Clock::time_point frameStart_{};
  bool started_ = false;
};

// Adds the bot to a scene whose main scene is built (the game manager must exist).
BotSystem* InstallBot(engine::Scene& scene, BotOptions options = {});

}  // namespace quimbly::bot
