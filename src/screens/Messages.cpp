/*
 * Turns game events into captions and feeds them to the popup one at a time. A caption goes
 * through AddNewMessageToQueue, which starts it when the popup is idle and otherwise leaves it
 * waiting; the popup's finished event then calls ShowNextMessage for the next one. The popup's
 * busy flag keeps the two in step and covers the wait before a delayed caption as well. The
 * skipRun flag works once: a special level or a wormhole run sets it, and the next run caption is
 * dropped.
 */
#include "screens/Messages.h"

#include "game_flow/GameManager.h"
#include "level/LevelSkiper.h"
#include "level/SpecialLevelsRandomizer.h"
#include "platform/core/Scene.h"
#include "screens/GameScreen.h"
#include "screens/MessagePopupController.h"
#include "services/AdsController.h"

namespace quimbly {

namespace {
engine::Handle<Messages> instanceCache;
}  // namespace

Messages* Messages::Instance() { return engine::FindInstance(instanceCache); }

void Messages::SubscribeTo(GameManager& manager) {
  manager.SpecialLevelAnnouncedAddListener(this, &Messages::ShowSpecialLevelMessage);
  manager.WormholeRunStartedAddListener(this, &Messages::SkipNextRunMessage);
}

// The bonus is read when the skip happens, not now. The listener keeps a reference to the manager,
// which therefore has to outlive the subscription.
void Messages::SubscribeTo(LevelSkiper& skiper, const GameManager& manager) {
  skiper.LevelsSkipTriggeredAddListener([this, &manager] { ShowBonusMetersMessage(manager.WormholeBonusMeters()); },
                                        this);
}

void Messages::SubscribeTo(AdsController& ads) {
  ads.DontWatchTVUsedAddListener(this, &Messages::ShowIDontWatchTVMessage);
}

Message Messages::Caption(std::string text, int fontSize, MessageSound sound) {
  Message message;
  message.messageText = std::move(text);
  message.fontSize = fontSize;
  message.sound = sound;
  return message;
}

void Messages::Start() { Popup(); }

// Used wherever the popup is needed, so one that is set after Start still gets connected.
// Comparing with subscribedPopup prevents a second subscription, which would advance the queue
// twice for each caption.
MessagePopupController* Messages::Popup() {
  MessagePopupController* popup = messagePopupController.Get();
  // The queue follows the popup from the moment both exist: each finished caption brings the next.
  if (popup && subscribedPopup.Get() != popup) {
    popup->OnMessageFinishedAddListener(this, &Messages::ShowNextMessage);
    subscribedPopup = popup;
  }
  return popup;
}

void Messages::Remember(const std::string& text) {
  constexpr std::size_t KEPT = 256;
  // Drops the older half at once: with 256 texts stored, 128 go and the new one makes 129. The
  // costly shift of the vector is then needed only once in 128 captions.
  if (shownMessages.size() >= KEPT) shownMessages.erase(shownMessages.begin(), shownMessages.begin() + KEPT / 2);
  shownMessages.push_back(text);
}

bool Messages::NextSpecialLevelIsGemLevel() {
  if (!specialLevelsRandomizer) specialLevelsRandomizer = scene().FindObjectOfType<SpecialLevelsRandomizer>(true);
  SpecialLevelsRandomizer* randomizer = specialLevelsRandomizer.Get();
  // With no randomizer in the scene the answer is false, and the egg caption is used.
  return randomizer && randomizer->NextSpecialLevelIsGemLevel();
}

void Messages::ShowRunMessage() {
  if (skipRun) {
    // Cleared on use, so only one run caption is dropped.
    skipRun = false;
    return;
  }
  GameManager* manager = GameManager::Instance();
  const bool silent = manager && manager->HideNextRunSound();
  AddNewMessageToQueue(Caption("run!", RUN_FONT_SIZE, silent ? MessageSound::None : MessageSound::Standart));
  // The mute covers this one caption, which still shows. Being silent implies a manager, so the
  // pointer needs no check here.
  if (silent) manager->EnableRunSound();
}

void Messages::ShowBestRunMessage() { AddNewMessageToQueue(Caption("Best run!", CAPTION_FONT_SIZE, MessageSound::Alternative)); }

void Messages::ShowQuestCompleteMessage() {
  AddNewMessageToQueue(Caption("Quest complete!", CAPTION_FONT_SIZE, MessageSound::Alternative));
}

void Messages::ShowFastAndFranticMessage() {
  AddNewMessageToQueue(Caption("Fast and frantic!", CAPTION_FONT_SIZE, MessageSound::None));
}

void Messages::ShowHallelujahMessage() {
  AddNewMessageToQueue(Caption("Hallelujah!", HALLELUJAH_FONT_SIZE, MessageSound::None));
}

void Messages::ShowIDontWatchTVMessage() {
  Message message = Caption("I don't watch tv!", CAPTION_FONT_SIZE, MessageSound::Alternative);
  message.fadeEnabled = true;
  message.enableIcon = true;
  AddNewMessageToQueue(std::move(message));
}

void Messages::ShowRubyHunterMessage() {
  AddNewMessageToQueue(Caption("Ruby Hunter!", CAPTION_FONT_SIZE, MessageSound::Alternative));
}

void Messages::ShowLevelCompleteMessage() {
  Message message = Caption("Level Complete!", CAPTION_FONT_SIZE, MessageSound::Alternative);
  // The delay counts only when the popup is idle. Behind another caption, this one follows as soon
  // as that one ends.
  message.delay = LEVEL_COMPLETE_DELAY;
  AddNewMessageToQueue(std::move(message));
}

void Messages::ShowBonusMetersMessage(int meters) {
  Message message = Caption(GameScreen::MetersText(meters), CAPTION_FONT_SIZE, MessageSound::None);
  // This ending flies the caption to the HUD score and adds the bonus metres there.
  message.messageAdditionalAnimation = MessageAdditionalAnimation::MetersCounter;
  AddNewMessageToQueue(std::move(message));
}

void Messages::ShowSpecialLevelMessage(SpecialLevelRarity rarity) {
  // Set before the rarity is looked at, so a value that shows no caption still suppresses the next
  // run caption.
  skipRun = true;
  glm::vec4 colour{1.0f};
  switch (rarity) {
    case SpecialLevelRarity::Common: break;
    case SpecialLevelRarity::Rare: colour = rareLevelColour; break;
    case SpecialLevelRarity::Legendary: colour = legendaryLevelColour; break;
    default: return;
  }
  Message message = Caption(NextSpecialLevelIsGemLevel() ? "Super<br> ruby!" : "Egg<br> level!", CAPTION_FONT_SIZE,
                            MessageSound::Alternative);
  message.colour = colour;
  AddNewMessageToQueue(std::move(message));
}

void Messages::AddNewMessageToQueue(Message message) {
  // Recorded before the popup check, so the list also holds captions that could not be shown.
  Remember(message.messageText);
  MessagePopupController* popup = Popup();
  if (!popup) return;  // nothing to show captions with: keep no backlog
  messagesQueue.push_back(std::move(message));
  if (popup->PopUpInProgress()) return;  // it waits its turn
  // Marked busy now and not when the caption appears. Otherwise a second caption arriving during a
  // 0.75 s delay would find the popup idle and start the queue too early.
  popup->MarkMessageStart();
  const float delay = messagesQueue.front().delay;
  if (delay > 0.0f) Invoke("ShowNextMessage", delay, [this] { ShowNextMessage(); });
  else ShowNextMessage();
}

void Messages::ShowNextMessage() {
  MessagePopupController* popup = Popup();
  // An empty queue ends the chain; Finish has already marked the popup idle, so the next caption
  // added starts by itself.
  if (!popup || messagesQueue.empty()) return;
  Message message = std::move(messagesQueue.front());
  // Removed before it is shown, because a popup without a caption label finishes at once and calls
  // this method again from inside ShowMessage.
  messagesQueue.pop_front();
  popup->MarkMessageStart();
  popup->ShowMessage(message);
}

}  // namespace quimbly
