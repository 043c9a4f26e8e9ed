#pragma once
// The queue of shouted captions ("run!", "Best run!", skill names, bonus metres, special
// levels): one at a time through the popup, first in first out.
#include <deque>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "game_flow/SpecialLevelRarity.h"
#include "platform/core/Component.h"
#include "screens/Message.h"

namespace quimbly {

class AdsController;
class GameManager;
class LevelSkiper;
class MessagePopupController;
class SpecialLevelsRandomizer;

class Messages : public engine::Component {
 public:
  static constexpr int RUN_FONT_SIZE = 180;
  static constexpr int CAPTION_FONT_SIZE = 140;
  static constexpr int HALLELUJAH_FONT_SIZE = 120;
  static constexpr float LEVEL_COMPLETE_DELAY = 0.75f;

  // Scene data.
  engine::Handle<SpecialLevelsRandomizer> specialLevelsRandomizer;  // found in the scene when not set
  engine::Handle<MessagePopupController> messagePopupController;
  glm::vec4 rareLevelColour{0.45f, 0.82f, 1.0f, 1.0f};
  glm::vec4 legendaryLevelColour{1.0f, 0.78f, 0.22f, 1.0f};

  static Messages* Instance();

  // The captions the hub, the level skip and the ads controller ask for. Call before the hub's
  // object is activated.
  void SubscribeTo(GameManager& manager);
  void SubscribeTo(LevelSkiper& skiper, const GameManager& manager);
  void SubscribeTo(AdsController& ads);

  void Start() override;

  void ShowRunMessage();
  void ShowBestRunMessage();
  void ShowQuestCompleteMessage();
  void ShowFastAndFranticMessage();
  void ShowHallelujahMessage();
  void ShowIDontWatchTVMessage();
  void ShowRubyHunterMessage();
  void ShowLevelCompleteMessage();
  void ShowBonusMetersMessage(int meters);
  void ShowSpecialLevelMessage(SpecialLevelRarity rarity);
  void SkipNextRunMessage() { skipRun = true; }

  void AddNewMessageToQueue(Message message);
  void ShowNextMessage();

  bool SkipRun() const { return skipRun; }
  std::size_t QueuedCount() const { return messagesQueue.size(); }
  // Every caption asked for so far, oldest first (the last few hundred).
  const std::vector<std::string>& ShownMessages() const { return shownMessages; }

 private:
  static Message Caption(std::string text, int fontSize, MessageSound sound);
  void Remember(const std::string& text);
  MessagePopupController* Popup();
  bool NextSpecialLevelIsGemLevel();

  std::deque<Message> messagesQueue;
  std::vector<std::string> shownMessages;
  bool skipRun = false;
  engine::Handle<MessagePopupController> subscribedPopup;
};

}  // namespace quimbly
