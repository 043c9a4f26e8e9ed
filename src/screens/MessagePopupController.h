#pragma once
// The popup that shows one caption of the message queue: the text fades in while it rises, four
// coloured rectangles burst out behind it, and it leaves upwards (or, for bonus metres, flies
// into the HUD's score). Busy from the moment a caption is scheduled until its ending is over.
#include <array>

#include <glm/vec2.hpp>

#include "platform/core/EventAccessors.h"
#include "platform/ui/UIScreen.h"
#include "platform/core/Event.h"
#include "screens/Message.h"

namespace engine::ui {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class MessagePopupController : public engine::ui::UIScreen {
 public:
  static constexpr float ANIMATION_STEP_DURATION = 0.3f;
  static constexpr float ANIMATION_DELAY_DURATION = 0.1f;
  static constexpr int TIGHT_TEXT_LENGTH = 6;  // captions shorter than this use the tight layout
  static constexpr float RISE_Y = 100.0f;
  static constexpr float LEAVE_Y = 200.0f;
  static constexpr float METERS_FLIGHT_DURATION = 0.4f;
  static constexpr float METERS_FLIGHT_SCALE = 0.5f;
  static constexpr float METERS_LEFT_OF_SCORE = 75.0f;

  // Scene data.
  engine::Handle<engine::ui::Image> backgroundImage;
  engine::Handle<engine::ui::TextLabel> messageText;
  engine::Handle<engine::ui::Image> rectangleLeftOne, rectangleLeftTwo, rectangleRightOne, rectangleRightTwo;
  engine::Handle<engine::GameObject> iDontWatchTVIcon;
  glm::vec2 tightRectanglesOffset{150.0f, 0.0f};

  void InitScreen() override;
  void ShowMessage(const Message& message);
  void MarkMessageStart() { popUpInProgress = true; }
  bool PopUpInProgress() const { return popUpInProgress; }

  QUIMBLY_EVENT_ACCESSORS(OnMessageFinished, onMessageFinished)

  // Whether a caption of this text uses the tight rectangle layout.
  static bool IsTight(const std::string& text);

 private:
  void ResetRectangles(const std::string& text, glm::vec4 colour);
  void Animate(MessageAdditionalAnimation animation);
  void BurstRectangles();
  void EndDefault();
  void EndMetersCounter();
  void Finish();
  void ResetCaptionPosition();

  engine::Event<> onMessageFinished;
  std::array<glm::vec2, 4> rectanglesDefaultPositions{};
  bool popUpInProgress = false;
};

}  // namespace quimbly
