// Minimal stand-in until the message queue is built.
#include "screens/Messages.h"

#include <cstdio>

#include "game_flow/GameManager.h"
#include "platform/core/Log.h"

namespace quimbly {

void Messages::Queue(std::string text) {
  engine::Log::Info("message: " + text);
  // Kept for tests and the log; bounded so a long session does not grow it without end.
  constexpr std::size_t KEPT = 256;
  if (shownMessages.size() >= KEPT) shownMessages.erase(shownMessages.begin(), shownMessages.begin() + KEPT / 2);
  shownMessages.push_back(std::move(text));
}

void Messages::ShowRunMessage() {
  if (skipRun) {
    skipRun = false;
    return;
  }
  Queue("run!");
  if (GameManager* manager = GameManager::Instance()) manager->EnableRunSound();
}

void Messages::ShowBonusMetersMessage(int meters) {
  char text[32];
  std::snprintf(text, sizeof text, "M %05d", meters);
  Queue(text);
}

void Messages::ShowSpecialLevelMessage(SpecialLevelRarity rarity) {
  if (rarity == SpecialLevelRarity::Common || rarity == SpecialLevelRarity::Rare ||
      rarity == SpecialLevelRarity::Legendary)
    Queue("Egg<br> level!");
  skipRun = true;
}

}  // namespace quimbly
