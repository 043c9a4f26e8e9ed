/*
 * Plays one caption as a chain of tweens. ShowMessage fills in the text, puts the rectangles back
 * and starts the rise; when the rise completes, one of two endings takes over, and both lead to
 * Finish, which hides the popup and raises the finished event. A listener may show the next
 * caption from inside that event, so the endings check popUpInProgress before they put the caption
 * back. InitScreen has to run before the first caption, because the rectangles return to the
 * positions it records.
 */
#include "screens/MessagePopupController.h"

#include <string>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "screens/GameScreen.h"

namespace quimbly {

namespace {
constexpr float RECTANGLE_ALPHA = 0.75f;
constexpr float RECTANGLE_FADE = 0.15f;
constexpr float RECTANGLE_TURN = 100.0f;
constexpr float DEFAULT_END_DELAY = 0.2f;

// Null in gives null out, so callers can pass an unset part and check the result once.
engine::ui::RectTransform* RectOf(engine::Component* c) { return c ? engine::ui::RectTransform::Of(c->gameObject()) : nullptr; }

// Counts UTF-8 characters instead of bytes: continuation bytes have the form 10xxxxxx and are
// skipped, so a two-byte letter adds one, not two.
int CodePoints(const std::string& text) {
  int n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

// The limit itself is not tight: "run!" has 4 characters and is tight, while a text of 6 is not.
// Markup such as <br> is counted too.
bool MessagePopupController::IsTight(const std::string& text) { return CodePoints(text) < TIGHT_TEXT_LENGTH; }

void MessagePopupController::InitScreen() {
  // The order matters: ResetRectangles lists the images the same way and takes indices 0 and 1 as
  // the left pair.
  engine::ui::Image* rectangles[4] = {rectangleLeftOne.Get(), rectangleLeftTwo.Get(), rectangleRightOne.Get(),
                                      rectangleRightTwo.Get()};
  for (int i = 0; i < 4; ++i)
    if (engine::ui::RectTransform* rect = RectOf(rectangles[i])) rectanglesDefaultPositions[i] = rect->anchoredPosition();
  gameObject().SetActive(false);
}

void MessagePopupController::ShowMessage(const Message& message) {
  engine::ui::TextLabel* caption = messageText.Get();
  if (caption) {
    caption->SetText(message.messageText);
    caption->color = message.colour;
    caption->SetFontSize(static_cast<float>(message.fontSize));
  }
  if (engine::ui::Image* background = backgroundImage.Get()) background->gameObject().SetActive(message.fadeEnabled);
  // Has to come before Animate, because the burst moves each rectangle from wherever it stands at
  // that moment.
  ResetRectangles(message.messageText, message.colour);
  if (engine::GameObject* icon = iDontWatchTVIcon.Get()) icon->SetActive(message.enableIcon);
  if (AudioManager* audio = AudioManager::Instance()) {
    if (message.sound == MessageSound::Standart) audio->PlayAudio(AudioClipsKeys::Run);
    else if (message.sound == MessageSound::Alternative) audio->PlayAudio(AudioClipsKeys::BestRun);
  }
  Animate(message.messageAdditionalAnimation);
}

void MessagePopupController::ResetRectangles(const std::string& text, glm::vec4 colour) {
  const bool tight = IsTight(text);
  engine::ui::Image* rectangles[4] = {rectangleLeftOne.Get(), rectangleLeftTwo.Get(), rectangleRightOne.Get(),
                                      rectangleRightTwo.Get()};
  for (int i = 0; i < 4; ++i) {
    engine::ui::Image* image = rectangles[i];
    engine::ui::RectTransform* rect = RectOf(image);
    if (!rect) continue;
    // The move, the turn and the fade run on three different targets, so each is stopped
    // separately. A tween left over from the last caption would otherwise pull the rectangle away
    // from the values set below.
    engine::KillTweens(rect);
    engine::KillTweens(&rect->transform());
    engine::KillTweens(image);
    const bool left = i < 2;
    glm::vec2 position = rectanglesDefaultPositions[static_cast<std::size_t>(i)];
    // Both sides move towards the middle for a short text. With the default offset of 150, a left
    // rectangle at x -300 goes to -150 and its right partner from 300 to 150.
    if (tight) position += left ? tightRectanglesOffset : -tightRectanglesOffset;
    rect->SetAnchoredPosition(position);
    rect->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    // Takes the caption's colour but starts fully transparent, so the rectangle stays unseen until
    // its delayed fade begins.
    image->color = glm::vec4(glm::vec3(colour), 0.0f);
  }
}

void MessagePopupController::ResetCaptionPosition() {
  if (engine::ui::RectTransform* rect = RectOf(messageText.Get())) rect->SetAnchoredPosition({0.0f, 0.0f});
}

void MessagePopupController::Animate(MessageAdditionalAnimation animation) {
  engine::ui::TextLabel* caption = messageText.Get();
  engine::ui::RectTransform* rect = RectOf(caption);
  gameObject().SetActive(true);
  if (!caption || !rect) {
    // Even with nothing to animate the caption has to end properly, or the popup would stay busy
    // and the queue would never move on.
    Finish();
    return;
  }
  // A caption that follows another one straight away starts from the middle again.
  engine::KillTweens(caption);
  engine::KillTweens(rect);
  engine::KillTweens(&rect->transform());
  ResetCaptionPosition();
  caption->SetAlpha(0.0f);
  rect->transform().SetLocalScale(glm::vec3(1.0f));

  engine::ui::TweenFade(*caption, 1.0f, ANIMATION_STEP_DURATION);
  // Fade and rise take equally long, so the end of the rise stands for both. The animation kind is
  // captured by value because the callback runs after this call has returned.
  engine::ui::TweenAnchorPosY(*rect, RISE_Y, ANIMATION_STEP_DURATION).OnComplete([this, animation] {
    if (animation == MessageAdditionalAnimation::MetersCounter) EndMetersCounter();
    else EndDefault();
  });
  BurstRectangles();
}

void MessagePopupController::BurstRectangles() {
  struct Burst {
    engine::ui::Image* image;
    glm::vec2 move;
    float moveDuration;
    float turn;
    float delay;
  };
  // The upper pair starts after 0.1 s and the lower pair after 0.2 s.
  const float start = ANIMATION_DELAY_DURATION;
  const float later = ANIMATION_DELAY_DURATION * 2.0f;
  const Burst bursts[4] = {
      {rectangleLeftOne.Get(), {-100.0f, 120.0f}, ANIMATION_STEP_DURATION, RECTANGLE_TURN, start},
      {rectangleRightOne.Get(), {100.0f, 120.0f}, ANIMATION_STEP_DURATION, -RECTANGLE_TURN, start},
      {rectangleLeftTwo.Get(), {-100.0f, 50.0f}, ANIMATION_STEP_DURATION, RECTANGLE_TURN, later},
      {rectangleRightTwo.Get(), {100.0f, 50.0f}, 0.1f, -RECTANGLE_TURN, later},
  };
  for (const Burst& b : bursts) {
    engine::ui::RectTransform* rect = RectOf(b.image);
    if (!rect) continue;
    // The target is worked out now, not when the delay ends. For a tight caption the upper left
    // rectangle goes from (-150, 60) to (-250, 180) with the built layout.
    engine::ui::TweenAnchorPos(*rect, rect->anchoredPosition() + b.move, b.moveDuration).SetDelay(b.delay);
    engine::TweenLocalRotate(rect->transform(), {0.0f, 0.0f, b.turn}, ANIMATION_STEP_DURATION).SetDelay(b.delay);
    // Two yoyo loops go up to 0.75 in 0.15 s and back to 0 in another 0.15 s, so the rectangle
    // ends invisible without any clean-up.
    engine::ui::TweenFade(*b.image, RECTANGLE_ALPHA, RECTANGLE_FADE).SetLoops(2, engine::LoopType::Yoyo).SetDelay(b.delay);
  }
}

void MessagePopupController::EndDefault() {
  engine::ui::TextLabel* caption = messageText.Get();
  engine::ui::RectTransform* rect = RectOf(caption);
  if (!caption || !rect) return Finish();
  // The rise ends at 0.3 s, the caption holds for 0.2 s and leaves for 0.3 s, so a default caption
  // lasts about 0.8 s. The fade, not the move, ends the message.
  engine::ui::TweenFade(*caption, 0.0f, ANIMATION_STEP_DURATION).SetDelay(DEFAULT_END_DELAY).OnComplete([this] { Finish(); });
  engine::ui::TweenAnchorPosY(*rect, LEAVE_Y, ANIMATION_STEP_DURATION).SetDelay(DEFAULT_END_DELAY).OnComplete([this] {
    // The next caption may already be rising; it has put the position back itself.
    if (!popUpInProgress) ResetCaptionPosition();
  });
}

void MessagePopupController::EndMetersCounter() {
  engine::ui::TextLabel* caption = messageText.Get();
  engine::ui::RectTransform* rect = RectOf(caption);
  if (!caption || !rect) return Finish();
  engine::Transform& t = rect->transform();
  // Without a HUD score the target stays the present position, and the caption only shrinks in
  // place.
  glm::vec3 target = t.localPosition();
  GameScreen* hud = GameScreen::Instance();
  if (engine::ui::TextLabel* score = hud ? hud->gameScore.Get() : nullptr) {
    engine::Transform* parent = t.parent();
    // The move works in the parent's local space, so the score's world position is converted
    // first. With no parent, local and world positions are the same.
    const glm::vec3 scoreLocal = parent ? parent->InverseTransformPoint(score->transform().position())
                                        : score->transform().position();
    target = scoreLocal - glm::vec3(METERS_LEFT_OF_SCORE, 0.0f, 0.0f);
  }
  engine::TweenScale(t, METERS_FLIGHT_SCALE, METERS_FLIGHT_DURATION);
  engine::TweenLocalMove(t, target, METERS_FLIGHT_DURATION).OnComplete([this] {
    // The metres are added on arrival and before Finish, so the score has them before the next
    // caption can start.
    if (GameScreen* screen = GameScreen::Instance()) screen->AddBonusMeters();
    Finish();
    // True again here if a listener has just started the next caption; resetting then would
    // disturb its rise.
    if (!popUpInProgress) {
      ResetCaptionPosition();
      if (engine::ui::RectTransform* r = RectOf(messageText.Get())) r->transform().SetLocalScale(glm::vec3(1.0f));
    }
  });
}

void MessagePopupController::Finish() {
  // Hiding and clearing the flag come before the event. The other way round, a caption started by
  // a listener would be hidden at once and the popup wrongly marked idle.
  gameObject().SetActive(false);
  popUpInProgress = false;
  onMessageFinished.Invoke();
}

}  // namespace quimbly
