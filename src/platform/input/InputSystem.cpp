/*
 * Turns SDL, injected and recorded events into per-frame touch, key and mouse state. Feed and the
 * Inject methods only queue events; OnInput applies them once per frame, and the getters read the
 * result. An event that would hide a begin or an end within the same frame is deferred to the next
 * one, so a fast tap or key press is still seen. touches_ and slots_ are parallel: index i in both
 * is the same finger, so they must grow and shrink together. Mouse button 0 is not stored as a
 * button but follows one "steering" touch.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>

#include <SDL.h>
#include <glm/common.hpp>

namespace engine {

namespace {
// Depends on these four kinds keeping the values 0 to 3.
bool IsTouchKind(std::uint8_t k) { return k <= 3; }  // Down, Move, Up, Cancel
}  // namespace

bool InputSystem::Edges::Has(const std::vector<int>& set, int code) const {
  return std::find(set.begin(), set.end(), code) != set.end();
}

InputSystem::InputSystem() {
  // Starting capacities, not limits: a busier frame simply grows the vectors.
  queue_.reserve(64);
  deferred_.reserve(16);
  scratch_.reserve(64);
  touches_.reserve(10);
  slots_.reserve(10);
  keys_.held.reserve(16);
  keys_.down.reserve(16);
  keys_.up.reserve(16);
}

void InputSystem::SetWindowSize(int width, int height) {
  windowWidth_ = width;
  windowHeight_ = height;
}

// In window coordinates, y down. Once set, it replaces the window size in WindowToScreen, so the
// caller has to update it when the window is resized.
void InputSystem::SetViewport(int x, int y, int width, int height) {
  viewX_ = x;
  viewY_ = y;
  viewWidth_ = width;
  viewHeight_ = height;
  viewportSet_ = true;
}

void InputSystem::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

// Maps window coordinates (y down) to screen coordinates (y up). With a viewport of 800x600 at
// (100, 0) and a 1600x1200 screen, the window point (500, 150) gives x = 400 * 1600 / 800 = 800
// and y = 1200 - 150 * 1200 / 600 = 900. Points outside the viewport give values outside the
// screen; ApplyTouch deals with those.
glm::vec2 InputSystem::WindowToScreen(glm::vec2 p) const {
  float vx = 0.0f, vy = 0.0f;
  float vw = static_cast<float>(windowWidth_), vh = static_cast<float>(windowHeight_);
  if (viewportSet_) {
    vx = static_cast<float>(viewX_);
    vy = static_cast<float>(viewY_);
    vw = static_cast<float>(viewWidth_);
    vh = static_cast<float>(viewHeight_);
  }
  if (vw <= 0.0f || vh <= 0.0f) return p;  // nothing known about the window yet
  // Without a screen size the scale is 1 and only the offset and the flip remain.
  const float sw = screenWidth_ > 0 ? static_cast<float>(screenWidth_) : vw;
  const float sh = screenHeight_ > 0 ? static_cast<float>(screenHeight_) : vh;
  return {(p.x - vx) * sw / vw, sh - (p.y - vy) * sh / vh};
}

glm::vec2 InputSystem::FingerToScreen(const SDL_Event& event) const {
  // Finger positions come normalised to the window.
  int w = windowWidth_, h = windowHeight_;
  // Before any window size is known, SDL is asked for it; the screen size is the last resort.
  if (w <= 0 || h <= 0) {
    if (SDL_Window* window = SDL_GetWindowFromID(event.tfinger.windowID)) SDL_GetWindowSize(window, &w, &h);
  }
  if (w <= 0 || h <= 0) {
    w = screenWidth_;
    h = screenHeight_;
  }
  return WindowToScreen({event.tfinger.x * static_cast<float>(w), event.tfinger.y * static_cast<float>(h)});
}

// Positions are already in screen coordinates here. No getter changes until the next ProcessFrame.
void InputSystem::Queue(Kind kind, Source source, std::int64_t device, std::int64_t id, glm::vec2 position) {
  queue_.push_back(Pending{kind, source, device, id, position});
}

bool InputSystem::QueueRecorded(const RecordedEvent& e) {
  static_assert(static_cast<int>(Kind::CancelAll) + 1 == RECORDED_KIND_COUNT);
  static_assert(static_cast<int>(Source::Injected) + 1 == RECORDED_SOURCE_COUNT);
  // Checked before the casts, so a damaged recording cannot produce a Kind or Source that does not
  // exist. The assertions above stop the build if either enum grows without its count.
  if (e.kind >= RECORDED_KIND_COUNT || e.source >= RECORDED_SOURCE_COUNT) return false;
  Queue(static_cast<Kind>(e.kind), static_cast<Source>(e.source), e.device, e.id, e.position);
  return true;
}

void InputSystem::Feed(const SDL_Event& event) {
  // Mouse pixels are sampled at their centres.
  auto mouseAt = [this](int x, int y) {
    // At scale 1 in a window 600 high, pixel row 0 becomes 0.5 and lands at y = 599.5, inside the
    // top edge.
    return WindowToScreen({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
  };
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      // SDL also reports touches as mouse events; taking both would count one finger twice. The
      // finger cases drop the reverse kind.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      const glm::vec2 p = mouseAt(event.motion.x, event.motion.y);
      // Two events: the first moves the pointer even with no button held, the second drags the
      // touch of a held left button and is ignored when there is none.
      Queue(Kind::PointerMove, Source::Mouse, 0, 0, p);
      Queue(Kind::Move, Source::Mouse, 0, 0, p);
      return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      const glm::vec2 p = mouseAt(event.button.x, event.button.y);
      Queue(Kind::PointerMove, Source::Mouse, 0, 0, p);
      if (event.button.button == SDL_BUTTON_LEFT) {
        Queue(down ? Kind::Down : Kind::Up, Source::Mouse, 0, 0, p);
      } else if (event.button.button == SDL_BUTTON_RIGHT || event.button.button == SDL_BUTTON_MIDDLE) {
        // These buttons go through the key sets under codes of their own, right as 1 and middle as
        // 2, and so get the same one-change-per-frame treatment as keys. The left button is a
        // touch instead.
        const int button = event.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        Queue(down ? Kind::KeyDown : Kind::KeyUp, Source::Injected, 0, ButtonCode(button), p);
      }
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      const Kind kind = event.type == SDL_FINGERDOWN ? Kind::Down
                        : event.type == SDL_FINGERUP ? Kind::Up
                                                     : Kind::Move;
      Queue(kind, Source::Finger, event.tfinger.touchId, event.tfinger.fingerId, FingerToScreen(event));
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Auto-repeat carries nothing new: the key stays in the held set until its release.
      if (event.key.repeat) return;
      const KeyCode key = KeyCodeFromSdl(event.key.keysym.sym);
      if (key == KeyCode::None) return;
      Queue(event.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, Source::Injected, 0, KeyIndex(key), {});
      return;
    }
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        SetWindowSize(event.window.data1, event.window.data2);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // The release of a held finger or key may never reach this window, so everything held is
        // ended now.
        InjectCancelAll();
      }
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      InjectCancelAll();
      return;
    default:
      return;
  }
}

// Takes screen coordinates, so the window mapping is bypassed. The touch keeps `fingerId` as its
// public id.
void InputSystem::InjectTouch(int fingerId, TouchPhase phase, glm::vec2 screenPosition) {
  Kind kind = Kind::Move;
  switch (phase) {
    case TouchPhase::Began: kind = Kind::Down; break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: kind = Kind::Move; break;
    case TouchPhase::Ended: kind = Kind::Up; break;
    case TouchPhase::Canceled: kind = Kind::Cancel; break;
  }
  Queue(kind, Source::Injected, 0, fingerId, screenPosition);
}

// Both events are queued together, yet the tap spans two frames: the end of a touch that began
// this frame is held back until the next.
void InputSystem::InjectTap(int fingerId, glm::vec2 screenPosition) {
  InjectTouch(fingerId, TouchPhase::Began, screenPosition);
  InjectTouch(fingerId, TouchPhase::Ended, screenPosition);
}

void InputSystem::InjectPointerMove(glm::vec2 screenPosition) {
  Queue(Kind::PointerMove, Source::Mouse, 0, 0, screenPosition);
  Queue(Kind::Move, Source::Mouse, 0, 0, screenPosition);
}

void InputSystem::InjectKey(KeyCode key, bool down) {
  if (key == KeyCode::None) return;
  Queue(down ? Kind::KeyDown : Kind::KeyUp, Source::Injected, 0, KeyIndex(key), {});
}

void InputSystem::InjectBack() {
  InjectKey(KeyCode::Back, true);
  InjectKey(KeyCode::Back, false);
}

void InputSystem::InjectCancelAll() { Queue(Kind::CancelAll, Source::Injected, 0, 0, {}); }

void InputSystem::OnInput(Scene& scene) {
  const long frame = scene.time().frameCount;
  // A second run in the same frame would clear the begin and end states before everyone had read
  // them.
  if (frame == processedFrame_) return;
  processedFrame_ = frame;
  ProcessFrame();
}

int InputSystem::FindSlot(Source source, std::int64_t device, std::int64_t id) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].source == source && slots_[i].device == device && slots_[i].id == id) return static_cast<int>(i);
  return -1;
}

// The lowest id not in use: with 0 and 1 down and 0 gone, the next finger gets 0. A touch that
// ended this frame is still listed and keeps its id until the next ProcessFrame.
int InputSystem::FreeFingerId() const {
  for (int candidate = 0;; ++candidate) {
    bool used = false;
    for (const Touch& t : touches_) used = used || t.fingerId == candidate;
    if (!used) return candidate;
  }
}

bool InputSystem::ContentSize(glm::vec2& size) const {
  const int w = screenWidth_ > 0 ? screenWidth_ : (viewportSet_ ? viewWidth_ : 0);
  const int h = screenHeight_ > 0 ? screenHeight_ : (viewportSet_ ? viewHeight_ : 0);
  // With neither a screen nor a viewport size there are no bounds, and positions pass unclamped.
  if (w <= 0 || h <= 0) return false;
  size = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

// False means the event cannot be shown this frame and has to be deferred; true means it is used
// up, even if it was ignored. The other Apply methods follow the same rule.
bool InputSystem::ApplyTouch(const Pending& e) {
  const int index = FindSlot(e.source, e.device, e.id);
  // Only the content is the game's screen: a press in the letterbox bars beside it (or on a
  // window's edge past it) is no touch at all, and a finger dragged out of it stays on its edge.
  glm::vec2 content{0.0f};
  const bool bounded = ContentSize(content);
  const auto outside = [&](glm::vec2 p) { return p.x < 0.0f || p.y < 0.0f || p.x > content.x || p.y > content.y; };
  if (bounded && e.kind == Kind::Down && index < 0 && outside(e.position)) return true;
  Pending clamped = e;
  if (bounded) clamped.position = glm::clamp(e.position, glm::vec2(0.0f), content);
  return ApplyTouchInContent(clamped, index);
}

bool InputSystem::ApplyTouchInContent(const Pending& e, int index) {
  if (e.kind == Kind::Down) {
    if (index >= 0) {
      Touch& t = touches_[static_cast<std::size_t>(index)];
      if (!t.IsActive()) return false;  // it came up this frame: the new press starts next frame
      t.position = e.position;          // a repeated down is a move
      return true;
    }
    Touch t;
    t.fingerId = e.source == Source::Injected ? static_cast<int>(e.id) : FreeFingerId();
    t.position = t.startPosition = e.position;
    t.phase = TouchPhase::Began;
    touches_.push_back(t);
    // Pushed right after the touch to keep both vectors aligned.
    slots_.push_back(Slot{e.source, e.device, e.id, e.position});
    return true;
  }
  // A move or an end with no touch behind it, such as that of a press dropped in the bars.
  if (index < 0) return true;
  Touch& t = touches_[static_cast<std::size_t>(index)];
  if (!t.IsActive()) return true;
  if (e.kind == Kind::Move) {
    t.position = e.position;
    // A touch that moves in its first frame stays Began, or the begin would be lost. Otherwise the
    // comparison is with the start of the frame: 10 to 14 and back to 10 ends as Stationary.
    if (t.phase != TouchPhase::Began)
      t.phase = t.position != slots_[static_cast<std::size_t>(index)].framePosition ? TouchPhase::Moved
                                                                                     : TouchPhase::Stationary;
    return true;
  }
  if (t.phase == TouchPhase::Began) return false;  // went down this frame: it ends next frame
  t.position = e.position;
  t.phase = e.kind == Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
  return true;
}

// A key changes at most once per frame. Press, release and press again arriving together are
// spread over three frames: down, up, down. Pressing a held key or releasing one that is not held
// does nothing.
bool InputSystem::ApplyKey(const Pending& e) {
  const int code = static_cast<int>(e.id);
  if (e.kind == Kind::KeyDown) {
    if (keys_.Has(keys_.held, code)) return true;
    if (keys_.Has(keys_.up, code)) return false;  // released this frame: pressed again next frame
    keys_.held.push_back(code);
    keys_.down.push_back(code);
    return true;
  }
  if (!keys_.Has(keys_.held, code)) return true;
  if (keys_.Has(keys_.down, code)) return false;  // pressed this frame: released next frame
  keys_.held.erase(std::find(keys_.held.begin(), keys_.held.end(), code));
  keys_.up.push_back(code);
  return true;
}

bool InputSystem::Apply(const Pending& e) {
  switch (e.kind) {
    case Kind::PointerMove:
      mousePosition_ = e.position;
      return true;
    case Kind::KeyDown:
    case Kind::KeyUp:
      return ApplyKey(e);
    case Kind::CancelAll:
      return true;  // expanded by ProcessFrame
    default:
      return ApplyTouch(e);
  }
}

void InputSystem::ProcessFrame() {
  // Last frame's ended touches go; the rest rest until an event moves them.
  for (std::size_t i = touches_.size(); i-- > 0;) {
    // Walking from the end keeps the remaining indices valid while both vectors lose the same
    // element.
    if (!touches_[i].IsActive()) {
      touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
      slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (std::size_t i = 0; i < touches_.size(); ++i) {
    touches_[i].phase = TouchPhase::Stationary;
    touches_[i].deltaPosition = glm::vec2(0.0f);
    // The position at the start of the frame, from which the phase and deltaPosition are worked
    // out below.
    slots_[i].framePosition = touches_[i].position;
  }
  keys_.down.clear();
  keys_.up.clear();
  // Read before SteeringTouch picks this frame's finger; the down and up edges of button 0 come
  // from comparing the two.
  const bool wasHeld = primaryHeld_;

  // Only newly queued events are recorded. Deferred ones were recorded in the frame they arrived,
  // and a replay defers them again by itself.
  if (recordHook_ && !queue_.empty()) {
    recorded_.clear();
    for (const Pending& e : queue_)
      recorded_.push_back(RecordedEvent{static_cast<std::uint8_t>(e.kind), static_cast<std::uint8_t>(e.source), e.device,
                                        e.id, e.position});
    recordHook_(recorded_);
  }
  // Older deferred events go first. The loop reads from this copy because it refills deferred_ as
  // it goes.
  scratch_.clear();
  scratch_.insert(scratch_.end(), deferred_.begin(), deferred_.end());
  scratch_.insert(scratch_.end(), queue_.begin(), queue_.end());
  deferred_.clear();
  queue_.clear();

  // Once an event of a finger or key waits, every later event of it waits too (order is kept).
  auto waiting = [this](const Pending& e) {
    for (const Pending& d : deferred_) {
      const bool touch = IsTouchKind(static_cast<std::uint8_t>(e.kind));
      // Keys are matched by code alone, touches also by source and device, so a finger and a key
      // with the same number do not block each other.
      if (IsTouchKind(static_cast<std::uint8_t>(d.kind)) != touch || d.id != e.id) continue;
      if (!touch || (d.source == e.source && d.device == e.device)) return true;
    }
    return false;
  };
  for (const Pending& e : scratch_) {
    if (e.kind == Kind::CancelAll) {
      // Cancel-all becomes one cancel per touch and one release per held key. Those that began
      // this frame are deferred like any other end, so their begin is still seen.
      for (std::size_t i = 0; i < slots_.size(); ++i) {
        const Pending cancel{Kind::Cancel, slots_[i].source, slots_[i].device, slots_[i].id, touches_[i].position};
        if (waiting(cancel) || !ApplyTouch(cancel)) deferred_.push_back(cancel);
      }
      // A copy, because ApplyKey erases from the held set during the loop.
      const std::vector<int> held = keys_.held;
      for (int code : held) {
        const Pending release{Kind::KeyUp, Source::Injected, 0, code, {}};
        if (waiting(release) || !ApplyKey(release)) deferred_.push_back(release);
      }
      continue;
    }
    // Pointer moves never wait: they only set a position and have no begin or end to protect.
    if (e.kind != Kind::PointerMove && waiting(e)) {
      deferred_.push_back(e);
      continue;
    }
    if (!Apply(e)) deferred_.push_back(e);
  }

  // Computed once after all events, so several moves add up: 10 to 12 to 15 gives a delta of 5. It
  // needs the frame's start position, which ApplyTouch leaves alone.
  for (std::size_t i = 0; i < touches_.size(); ++i)
    touches_[i].deltaPosition =
        touches_[i].phase == TouchPhase::Began ? glm::vec2(0.0f) : touches_[i].position - slots_[i].framePosition;
  const int steering = SteeringTouch();
  // In the frame it lifts, the steering touch is still found but no longer active, which is what
  // raises the button's up edge.
  primaryHeld_ = steering >= 0 && touches_[static_cast<std::size_t>(steering)].IsActive();
  primaryDown_ = primaryHeld_ && !wasHeld;
  primaryUp_ = !primaryHeld_ && wasHeld;
  // Overrides any pointer move of this frame, and the position stays where the finger left it
  // after it lifts.
  if (steering >= 0) mousePosition_ = touches_[static_cast<std::size_t>(steering)].position;
}

int InputSystem::SteeringTouch() {
  int steering = -1;
  // The present steering finger is looked for first, even one that has just ended, so no other
  // finger takes over in that same frame.
  for (std::size_t i = 0; i < slots_.size() && steering < 0; ++i)
    if (slots_[i].steering) steering = static_cast<int>(i);
  // A finger that goes down while another steers stays a bystander for good; one that goes down
  // as the steering finger lifts (in the same frame) steers from the next frame.
  const bool steered = steering >= 0 && touches_[static_cast<std::size_t>(steering)].IsActive();
  for (std::size_t i = 0; i < touches_.size(); ++i)
    if (touches_[i].phase == TouchPhase::Began && !steered) slots_[i].maySteer = true;
  for (std::size_t i = 0; i < touches_.size() && steering < 0; ++i) {
    // If two fingers go down in the same frame with nobody steering, both may steer: the earlier
    // slot does, and when it lifts the other takes over in the next frame.
    if (slots_[i].maySteer && touches_[i].IsActive()) {
      slots_[i].steering = true;
      steering = static_cast<int>(i);
    }
  }
  return steering;
}

// Points into touches_, so it must not be kept past the next ProcessFrame. A touch is still found
// in the frame it ends.
const Touch* InputSystem::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

glm::vec2 InputSystem::mousePosition() const { return mousePosition_; }

// Button 0 covers the left mouse button and fingers alike, since both arrive as touches; the
// others are looked up among the key codes.
bool InputSystem::GetMouseButton(int button) const {
  if (button == 0) return primaryHeld_;
  return keys_.Has(keys_.held, ButtonCode(button));
}

bool InputSystem::GetMouseButtonDown(int button) const {
  if (button == 0) return primaryDown_;
  return keys_.Has(keys_.down, ButtonCode(button));
}

bool InputSystem::GetMouseButtonUp(int button) const {
  if (button == 0) return primaryUp_;
  return keys_.Has(keys_.up, ButtonCode(button));
}

// Keys and the buttons other than 0 share these sets, told apart by their codes alone, so KeyIndex
// and ButtonCode must not overlap.
bool InputSystem::GetKey(KeyCode key) const { return keys_.Has(keys_.held, KeyIndex(key)); }
bool InputSystem::GetKeyDown(KeyCode key) const { return keys_.Has(keys_.down, KeyIndex(key)); }
bool InputSystem::GetKeyUp(KeyCode key) const { return keys_.Has(keys_.up, KeyIndex(key)); }

}  // namespace engine
