#pragma once
// Touches, pointer and keys of one scene. SDL events (Feed) and injected events (tests, the bot)
// are queued and applied once per frame, at the scene's input step, with edge detection:
// a touch is Began only in the frame it went down and Ended only in the frame it came up.
//
// Positions are game screen pixels with the origin at the bottom-left corner, y up. The window
// code tells where the game is drawn inside the window (SetViewport) and how many game pixels
// that area has (SetScreenSize), so letterboxing and window scaling are undone here.
//
// The mouse's left button is a touch like a finger. The primary button (GetMouseButton(0)) and
// the pointer position belong to one steering finger: the first to go down while no finger
// steers. Other fingers are touches too but never press, move or release the primary button; when
// the steering finger lifts, the button is up until a new finger goes down (a finger left resting
// on the glass does not take over). Without a touch the pointer is the mouse's. A press and a release of the same finger or key within one frame are spread
// over two frames, so that neither edge is lost.
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Scene.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

union SDL_Event;

namespace engine {

class InputSystem : public SceneSystem {
 public:
  InputSystem();

  // Window geometry, in window coordinates (as SDL reports the mouse).
  void SetWindowSize(int width, int height);
  void SetViewport(int x, int y, int width, int height);
  // The game's pixel size of the viewport; by default the viewport's own size.
  void SetScreenSize(int width, int height);
  glm::vec2 WindowToScreen(glm::vec2 windowPoint) const;

  // Queues an SDL event for the next input step. Events SDL synthesises (mouse from touch and
  // touch from mouse) are ignored, so one finger never counts twice.
  void Feed(const SDL_Event& event);

  // Injected events, in screen pixels, applied at the next input step. A Moved, Ended or
  // Canceled of a finger that is not down is ignored.
  void InjectTouch(int fingerId, TouchPhase phase, glm::vec2 screenPosition);
  void InjectTap(int fingerId, glm::vec2 screenPosition);  // down now, up one frame later
  void InjectPointerMove(glm::vec2 screenPosition);        // the mouse without a button
  void InjectKey(KeyCode key, bool down);
  void InjectBack();  // a press and release of the back key
  // Ends every touch as Canceled and releases every key (focus lost, app sent to background).
  void InjectCancelAll();

  // A session recording's view of the input: the events that came in for a frame, in their
  // order, handed to the hook when the frame takes them from the queue; QueueRecorded puts one
  // back for a replay (before the frame it was recorded in). Positions are screen pixels.
  struct RecordedEvent {
    std::uint8_t kind = 0;
    std::uint8_t source = 0;
    std::int64_t device = 0;
    std::int64_t id = 0;
    glm::vec2 position{0.0f};
  };
  static constexpr std::uint8_t RECORDED_KIND_COUNT = 8;
  static constexpr std::uint8_t RECORDED_SOURCE_COUNT = 3;
  using RecordHook = std::function<void(const std::vector<RecordedEvent>&)>;
  void SetRecordHook(RecordHook hook) { recordHook_ = std::move(hook); }
  // False (and nothing queued) for an event no input could have made.
  bool QueueRecorded(const RecordedEvent& event);

  // The scene's input step: applies the queue once per frame.
  void OnInput(Scene& scene) override;
  // Applies the queue now and starts a new input frame (for tests without a scene loop).
  void ProcessFrame();

  // This frame's state.
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<std::size_t>(index)]; }
  const std::vector<Touch>& touches() const { return touches_; }
  const Touch* FindTouch(int fingerId) const;
  glm::vec2 mousePosition() const;
  // Button 0 is the primary button (left mouse button or any finger); 1 is the right and 2 the
  // middle mouse button.
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool BackPressed() const { return GetKeyDown(KeyCode::Back); }

 private:
  enum class Source : std::uint8_t { Mouse, Finger, Injected };
  enum class Kind : std::uint8_t { Down, Move, Up, Cancel, KeyDown, KeyUp, PointerMove, CancelAll };
  struct Pending {
    Kind kind;
    Source source;
    std::int64_t device;  // SDL touch device, 0 otherwise
    std::int64_t id;      // finger, injected finger id or key/button code
    glm::vec2 position;   // screen pixels
  };
  struct Slot {  // a touch and where it comes from
    Source source;
    std::int64_t device;
    std::int64_t id;
    glm::vec2 framePosition;  // position at the start of the frame
    bool steering = false;    // holds the primary button
    bool maySteer = false;    // went down while no finger steered
  };
  // Held/down/up sets of keys and secondary mouse buttons, by code.
  struct Edges {
    std::vector<int> held, down, up;
    bool Has(const std::vector<int>& set, int code) const;
  };

  void Queue(Kind kind, Source source, std::int64_t device, std::int64_t id, glm::vec2 position);
  // False when the event has to wait for the next frame.
  bool Apply(const Pending& e);
  bool ApplyTouch(const Pending& e);
  bool ApplyTouchInContent(const Pending& e, int index);
  bool ContentSize(glm::vec2& size) const;  // false while the content's size is unknown
  bool ApplyKey(const Pending& e);
  int FindSlot(Source source, std::int64_t device, std::int64_t id) const;
  int FreeFingerId() const;
  int SteeringTouch();  // index of the finger holding the primary button, -1 when none
  glm::vec2 FingerToScreen(const SDL_Event& event) const;
  static int KeyIndex(KeyCode key) { return static_cast<int>(key); }
  static int ButtonCode(int button) { return -1 - button; }  // never collides with a key

  RecordHook recordHook_;
  std::vector<RecordedEvent> recorded_;
  std::vector<Pending> queue_;
  std::vector<Pending> deferred_;  // waiting for the next frame
  std::vector<Pending> scratch_;
  std::vector<Touch> touches_;
  std::vector<Slot> slots_;  // parallel to touches_
  Edges keys_;
  bool primaryHeld_ = false;
  bool primaryDown_ = false;
  bool primaryUp_ = false;
  glm::vec2 mousePosition_{0.0f};
  long processedFrame_ = -1;

  int windowWidth_ = 0, windowHeight_ = 0;
  int viewX_ = 0, viewY_ = 0, viewWidth_ = 0, viewHeight_ = 0;
  bool viewportSet_ = false;
  int screenWidth_ = 0, screenHeight_ = 0;
};

}  // namespace engine
