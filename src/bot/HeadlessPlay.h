#pragma once
// The real main scene played by the bot and drawn by the software renderer into memory, one fixed
// 1/60 s frame at a time, as `quimbly --headless --bot` plays it: what the frame-cost benchmark,
// the picture comparison and the allocation count drive.
#include <memory>

#include <glm/vec2.hpp>

#include "platform/core/Scene.h"

namespace engine {
class RenderDevice;
}

namespace quimbly::bot {

class BotSystem;

class HeadlessPlay {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;

  // Seeds the random numbers with `seed`, then builds the scene. `error()` tells when it failed.
  explicit HeadlessPlay(unsigned seed = 1, glm::ivec2 size = {540, 960});
  // The same, drawn by `device` (a window's, say) instead of an off-screen software renderer.
  HeadlessPlay(unsigned seed, std::shared_ptr<engine::RenderDevice> device);
  ~HeadlessPlay();
  HeadlessPlay(const HeadlessPlay&) = delete;
  HeadlessPlay& operator=(const HeadlessPlay&) = delete;

  bool ok() const { return bot_ != nullptr; }
  void Tick(int frames = 1);
  // Ticks until the run is under way (the game state is Game); false if it never gets there.
  bool PlayUntilRunning(int maxFrames = 600);
  // From now on the level is dark and the water rises, as on a dark flooded level.
  void DarkenAndFlood();

  engine::Scene& scene() { return *scene_; }
  engine::RenderDevice& device() { return *device_; }
  BotSystem& bot() { return *bot_; }

 private:
  std::shared_ptr<engine::RenderDevice> device_;
  std::unique_ptr<engine::Scene> scene_;
  BotSystem* bot_ = nullptr;
};

}  // namespace quimbly::bot
