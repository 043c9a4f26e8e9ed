#pragma once
// The vertical stack of menu screens before a run: the start screen on top, the wardrobe one
// screen below it, the eggs two screens below. A vertical drag moves the whole stack (the three
// screens, the two deep backgrounds, the title logo and the start screen's bottom rock) with the
// finger; on release it glides to the chosen screen as if the camera dived into the ground.
// The drag is blocked outside the start state, during a glide and while popups or an egg that is
// being opened hold the scroll lock.
#include <array>
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class EggsScreen;

class CameraDivingTransitionController : public engine::Component {
 public:
  enum class ActiveScreen { StartScreen = 0, Wardrobe = 1, EggBoxes = 2 };

  static constexpr float DIVING_TIME = 0.15f;          // smoothing time of the glide
  static constexpr float SAFE_TRESHOLD_SHARE = 0.02f;  // of the screen height: the dead zone
  static constexpr float DIVE_TRESHOLD_SHARE = 0.075f;  // of the screen height: a release that dives
  static constexpr float ARRIVAL_DISTANCE = 10.0f;     // canvas units between the wardrobe and its target

  // What the wardrobe does for the dives; wired by the scene.
  struct WardrobeHooks {
    std::function<void()> init, reset, opened, closed, resetNewSkinAddedMark;
    std::function<bool()> horizontalSwipe;  // the wardrobe's pages are being dragged sideways
  };

  static CameraDivingTransitionController* Instance();

  // Activate once the game-flow hub exists and before the screens' switches are brought up.

  // Scene data.
  engine::Handle<engine::Camera> mainCamera;
  engine::Handle<engine::ui::RectTransform> startScreenRectTransform, wardrobeScreenRectTransform,
      eggsScreenRectTransform;
  engine::Handle<engine::GameObject> mainBackground, secondaryBackground, wormWholeLogo, startScreenBottomRock;
  engine::Handle<EggsScreen> eggsScreen;
  WardrobeHooks wardrobe;

  void Awake() override;
  void Start() override;
  void Update() override;

  void DiveIntoWardrobe(bool reset);
  void ReturnToStartScreen();
  void DiveToTheEggs();
  void BlockScreensScroll() { screensScrollBlocked = true; }
  // A running glide keeps its own hold until it arrives.
  void UnblockScreensScroll() { screensScrollBlocked = gliding; }
  // Blocks the swipe for a panel; true when the swipe was free, so the panel knows it holds it
  // and releases only a hold it took (not the run's, a glide's or the panel's under it).
  bool TakeScreensScroll() {
    const bool took = !screensScrollBlocked;
    screensScrollBlocked = true;
    return took;
  }
  void HandleBlockScrollAccordingToGameState();

  ActiveScreen CurrentActiveScreen() const { return currentActiveScreen; }
  bool ScreensScrollBlocked() const { return screensScrollBlocked; }
  bool Gliding() const { return gliding; }
  // The start screen's height in canvas units: one step of the stack.
  float StackStep() const { return screenHeight; }

 private:
  // The seven moved objects, in this order: three screens (canvas units), then the two
  // backgrounds, the logo and the rock (world units).
  static constexpr int SCREENS = 3;
  static constexpr int MOVED = 7;

  void Layout();
  void SaveDefaults();
  void SetTargets(int step);
  void StartGlide(std::function<void()> onFinished);
  engine::Routine Glide(std::function<void()> onFinished);
  void HandleDrag();
  void ApplyOffsets(glm::vec2 uiOffset, glm::vec2 objectOffset);
  void SetTapReceivers(bool on);
  engine::ui::RectTransform* ScreenRect(int index) const;  // one of the three screens, else null
  engine::Transform* MovedTransform(int index) const;
  glm::vec3 CurrentPosition(int index) const;
  void PlaceAt(int index, glm::vec3 position);
  float OrthographicSize() const;
  bool HorizontalSwipe() const { return wardrobe.horizontalSwipe && wardrobe.horizontalSwipe(); }

  ActiveScreen currentActiveScreen = ActiveScreen::StartScreen;
  std::array<glm::vec3, MOVED> defaults{};
  std::array<glm::vec3, MOVED> targets{};
  float defaultWormWholeLogoYPosition = 0.0f;
  float defaultBottomRockYPosition = 0.0f;
  glm::vec2 startPointerPosition{0.0f};
  float yDelta = 0.0f;
  float yDeltaSafeTreshold = 0.0f;
  float screenHeight = 0.0f;  // canvas units
  bool screensScrollBlocked = false;
  bool gliding = false;
  bool touchTracked = false;  // the first touch began while the drag was allowed
  bool moved = false;         // the stack followed this touch
  engine::RoutineId glideRoutine{};
};

}  // namespace quimbly
