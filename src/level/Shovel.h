#pragma once
// A spade's idle swing and its sound; spades of one module swing out of step, and only a spade
// on screen is heard.
#include <string_view>

#include "platform/core/Component.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

namespace quimbly {

class Shovel : public engine::Component {
 public:
  static constexpr const char* SHOVEL_IDLE_STATE = "ShovelIdle";

  void OnEnable() override;
  void OnBecameVisible() override { visible = true; }
  void OnBecameInvisible() override { visible = false; }
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  // Called by the swing animation.
  void PlaySpadeSound();
  bool Visible() const { return visible; }

 private:
  engine::AudioSource* soundSource = nullptr;
  bool visible = false;
};

}  // namespace quimbly
