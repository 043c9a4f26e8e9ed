#pragma once
// One shouted caption of the message queue: what it says, how it looks and sounds, and how it ends.
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

namespace quimbly {

enum class MessageSound : std::int32_t { None = 0, Standart = 1, Alternative = 2 };

enum class MessageAdditionalAnimation : std::int32_t { Default = 0, MetersCounter = 1 };

struct Message {
  std::string messageText;
  bool fadeEnabled = false;  // the dimming background
  glm::vec4 colour{1.0f};
  std::int32_t fontSize = 140;
  MessageSound sound = MessageSound::None;
  bool enableIcon = false;  // the no-TV icon
  float delay = 0.0f;       // seconds before an idle popup shows it
  MessageAdditionalAnimation messageAdditionalAnimation = MessageAdditionalAnimation::Default;
};

}  // namespace quimbly
