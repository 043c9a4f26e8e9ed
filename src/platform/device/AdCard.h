#pragma once
// The full-screen card of the built-in video player: the title "Video", a countdown and, once the
// countdown is over, a close button in the top-right corner. It is drawn as a render overlay
// above everything (the interface included) and, in a scene with a UI system, a transparent
// canvas above every other canvas takes the touches, so nothing underneath is pressed.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/Painter.h"

namespace engine {

class Scene;

// Where the card's parts are, in content pixels (origin top-left, y down).
struct AdCardLayout {
  RectF screen, title, video, progress, close;
  static AdCardLayout For(glm::vec2 size);
};

class AdCard {
 public:
  static constexpr int OVERLAY_ORDER = 1'000'000;      // above every other overlay
  static constexpr int BLOCKER_SORTING_ORDER = 32767;  // above every other canvas
  static constexpr const char* TITLE = "Video";

  explicit AdCard(float seconds);
  ~AdCard();  // takes the card off its scene
  AdCard(const AdCard&) = delete;
  AdCard& operator=(const AdCard&) = delete;

  struct Frame {
    bool clicked = false;       // a touch on the card that was not on the close button
    bool closePressed = false;  // a touch that began and ended on the shown close button
  };
  // Counts down; with a scene, puts the card on it (once) and reads this frame's touches.
  Frame Update(Scene* scene, float unscaledDeltaTime);

  float remainingSeconds() const;
  bool closeButtonShown() const;
  // The close button's centre in screen pixels (origin bottom-left, as touches are).
  glm::vec2 CloseButtonScreenPosition() const;

  struct Shared;  // what the overlay draws, shared with it

 private:
  struct Press {
    int fingerId;
    bool onClose;
  };
  void Attach(Scene& scene);
  void Detach();

  std::shared_ptr<Shared> shared_;
  Handle<GameObject> anchor_;
  std::vector<Press> presses_;
};

}  // namespace engine
