#pragma once
// A scythe's sound, played by its swing animation over any swing still sounding.
#include <string_view>

#include "platform/core/Component.h"

namespace engine {
class AudioSource;
}

namespace quimbly {

class Scythe : public engine::Component {
 public:
  void Start() override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  void PlayScytheSound();

 private:
  engine::AudioSource* soundSource = nullptr;
};

}  // namespace quimbly
