#pragma once
// Minimal stand-in until the message queue is built: keeps the captions it was asked to show.
#include <string>
#include <vector>

#include "level/SpecialLevelRarity.h"
#include "platform/core/Component.h"

namespace quimbly {

class Messages : public engine::Component {
 public:
  void ShowRunMessage();
  void ShowBonusMetersMessage(int meters);
  void ShowSpecialLevelMessage(SpecialLevelRarity rarity);
  void SkipNextRunMessage() { skipRun = true; }

  // Every caption queued so far, oldest first.
  const std::vector<std::string>& ShownMessages() const { return shownMessages; }

 private:
  void Queue(std::string text);

  std::vector<std::string> shownMessages;
  bool skipRun = false;
};

}  // namespace quimbly
