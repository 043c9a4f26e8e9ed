/*
 * Moves the start screen, the wardrobe and the eggs screen as one vertical stack, together with
 * the backgrounds, logo and rock behind them. Layout places the stack and saves its rest
 * positions; a drag shifts everything from those, and its release picks a dive. A dive sets
 * `targets` for its step and starts Glide, which eases the objects there and saves the new rest
 * positions. `screensScrollBlocked` keeps drags and the back key out during a glide, outside the
 * PreGame state and while the eggs screen asks for it.
 */
#include "cosmetics/screens/CameraDivingTransitionController.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "cosmetics/screens/EggsScreen.h"
#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace quimbly {

namespace {
engine::Handle<CameraDivingTransitionController> instanceCache;

// A critically damped spring towards `target`: the glide slows into place without overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // Keeps the division below from being by zero.
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) for the spring's decay. With smoothTime 0.2 and deltaTime 0.02, omega is
  // 10, x is 0.2 and decay about 0.819. Going from 0 to 100 at rest, the first frame then reaches
  // only about 1.7, but leaves a velocity of about 164 for the next one.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never past the target.
  if ((target - current > 0.0f) == (result > target)) {
    result = target;
    velocity = deltaTime > 0.0f ? (result - target) / deltaTime : 0.0f;
  }
  return result;
}

float ScreenPixelsHigh() { return static_cast<float>(std::max(1, engine::Screen::height())); }
}  // namespace

CameraDivingTransitionController* CameraDivingTransitionController::Instance() {
  return engine::FindInstance(instanceCache);
}

void CameraDivingTransitionController::Awake() {
  // Before the screens' switches subscribe: a popup that a state change opens takes the lock
  // after this has set it for the state.
  if (GameManager* manager = GameManager::Instance())
    manager->GameStateChangedAddListener(this, &CameraDivingTransitionController::HandleBlockScrollAccordingToGameState,
                                         true);
}

void CameraDivingTransitionController::Start() { Layout(); }

// The wardrobe goes one screen height below the start screen and the eggs two. Both must be in
// place before SaveDefaults, since drags are measured from the saved positions.
void CameraDivingTransitionController::Layout() {
  engine::ui::RectTransform* start = startScreenRectTransform.Get();
  screenHeight = start ? start->rect().height : 1920.0f;
  if (engine::ui::RectTransform* w = wardrobeScreenRectTransform.Get()) w->SetAnchoredPosition({0.0f, -screenHeight});
  if (engine::ui::RectTransform* e = eggsScreenRectTransform.Get()) e->SetAnchoredPosition({0.0f, -2.0f * screenHeight});
  SaveDefaults();
  // Kept apart from `defaults`, which SaveDefaults overwrites after each finished glide.
  // SetTargets needs the heights the logo and rock have at the start screen, or their shifts would
  // add up from dive to dive.
  defaultWormWholeLogoYPosition = defaults[5].y;
  defaultBottomRockYPosition = defaults[6].y;
  currentActiveScreen = ActiveScreen::StartScreen;
  yDeltaSafeTreshold = SAFE_TRESHOLD_SHARE * ScreenPixelsHigh();
  if (wardrobe.init) wardrobe.init();
  if (EggsScreen* eggs = eggsScreen.Get())
    eggs->BindActionsWithEggsEvents([this] { BlockScreensScroll(); }, [this] { UnblockScreensScroll(); });
}

void CameraDivingTransitionController::HandleBlockScrollAccordingToGameState() {
  GameManager* manager = GameManager::Instance();
  screensScrollBlocked = !manager || manager->CurrentGameState() != GameState::PreGame;
}

// ---- The moved objects ----

engine::ui::RectTransform* CameraDivingTransitionController::ScreenRect(int index) const {
  switch (index) {
    case 0: return startScreenRectTransform.Get();
    case 1: return wardrobeScreenRectTransform.Get();
    case 2: return eggsScreenRectTransform.Get();
    default: return nullptr;
  }
}

// Indices into `defaults` and `targets`: 0 to 2 are the screens from top to bottom, 3 and 4 the
// backgrounds, 5 the logo and 6 the rock. An unset object gives null.
engine::Transform* CameraDivingTransitionController::MovedTransform(int index) const {
  if (index < SCREENS) {
    engine::ui::RectTransform* rect = ScreenRect(index);
    return rect ? &rect->transform() : nullptr;
  }
  engine::GameObject* object = nullptr;
  switch (index) {
    case 3: object = mainBackground.Get(); break;
    case 4: object = secondaryBackground.Get(); break;
    case 5: object = wormWholeLogo.Get(); break;
    case 6: object = startScreenBottomRock.Get(); break;
    default: break;
  }
  return object ? &object->transform() : nullptr;
}

// Screens are measured by anchoredPosition in canvas units, the other objects by localPosition in
// world units. PlaceAt writes the same kinds, so positions can be read, changed and put back.
glm::vec3 CameraDivingTransitionController::CurrentPosition(int index) const {
  if (index < SCREENS) {
    engine::ui::RectTransform* rect = ScreenRect(index);
    return rect ? glm::vec3(rect->anchoredPosition(), 0.0f) : glm::vec3(0.0f);
  }
  engine::Transform* t = MovedTransform(index);
  return t ? t->localPosition() : glm::vec3(0.0f);
}

void CameraDivingTransitionController::PlaceAt(int index, glm::vec3 position) {
  if (index < SCREENS) {
    if (engine::ui::RectTransform* rect = ScreenRect(index)) rect->SetAnchoredPosition({position.x, position.y});
    return;
  }
  if (engine::Transform* t = MovedTransform(index)) t->SetLocalPosition(position);
}

void CameraDivingTransitionController::SaveDefaults() {
  for (int i = 0; i < MOVED; ++i) defaults[static_cast<std::size_t>(i)] = CurrentPosition(i);
}

float CameraDivingTransitionController::OrthographicSize() const {
  if (const engine::Camera* camera = mainCamera.Get()) return camera->orthographicSize;
  return 10.0f;
}

// Step 0 is the start screen, 1 the wardrobe, 2 the eggs. At step 1 with a height of 1920, the
// screens go to y = 1920, 0 and -1920, so the wardrobe fills the view. The world objects rise by
// twice the orthographic size per step, which is the camera's full view height: 20 units for a
// size of 10.
void CameraDivingTransitionController::SetTargets(int step) {
  const float h = screenHeight, o = OrthographicSize();
  const float s = static_cast<float>(step);
  for (int i = 0; i < SCREENS; ++i) targets[static_cast<std::size_t>(i)] = {0.0f, (s - static_cast<float>(i)) * h, 0.0f};
  for (int i = 3; i <= 4; ++i) {
    const float z = CurrentPosition(i).z;
    targets[static_cast<std::size_t>(i)] = {0.0f, s * 2.0f * o, z};
  }
  const glm::vec3 logo = CurrentPosition(5), rock = CurrentPosition(6);
  targets[5] = {logo.x, defaultWormWholeLogoYPosition + s * 2.0f * o, logo.z};
  targets[6] = {rock.x, defaultBottomRockYPosition + s * 2.0f * o, rock.z};
}

// Turned off once a drag moves the stack, so that the screens take no taps under the moving
// finger. Glide or the end of a plain tap turns it on again.
void CameraDivingTransitionController::SetTapReceivers(bool on) {
  for (int i = 0; i < SCREENS; ++i) {
    engine::Transform* t = MovedTransform(i);
    engine::ui::CanvasGroup* group = t ? t->gameObject().GetComponent<engine::ui::CanvasGroup>() : nullptr;
    if (group) group->blocksRaycasts = on;
  }
}

// ---- Dives ----

void CameraDivingTransitionController::ReturnToStartScreen() {
  SetTargets(0);
  // Also called when a short drag on the start screen glides home, so it can come without the
  // wardrobe having been open.
  if (wardrobe.closed) wardrobe.closed();
  StartGlide(nullptr);
  currentActiveScreen = ActiveScreen::StartScreen;
}

void CameraDivingTransitionController::DiveIntoWardrobe(bool reset) {
  SetTargets(1);
  // `opened` waits until the stack has arrived, whereas `reset` below is called without waiting
  // for that.
  StartGlide(wardrobe.opened);
  if (reset && wardrobe.reset) wardrobe.reset();
  currentActiveScreen = ActiveScreen::Wardrobe;
}

void CameraDivingTransitionController::DiveToTheEggs() {
  SetTargets(2);
  if (wardrobe.closed) wardrobe.closed();
  if (wardrobe.resetNewSkinAddedMark) wardrobe.resetNewSkinAddedMark();
  StartGlide(nullptr);
  currentActiveScreen = ActiveScreen::EggBoxes;
}

void CameraDivingTransitionController::StartGlide(std::function<void()> onFinished) {
  if (glideRoutine) StopCoroutine(glideRoutine);  // a new dive takes over from where the stack is
  glideRoutine = StartCoroutine(Glide(std::move(onFinished)));
}

engine::Routine CameraDivingTransitionController::Glide(std::function<void()> onFinished) {
  screensScrollBlocked = true;
  gliding = true;
  std::array<glm::vec3, MOVED> velocity{};
  // Without a wardrobe to measure by, the start screen tells the distance.
  const auto far = [this] {
    // One object is enough to measure by, as the screens are moved by equal offsets and eased with
    // the same time.
    const std::size_t measured = wardrobeScreenRectTransform ? 1 : 0;
    const glm::vec3 d = CurrentPosition(static_cast<int>(measured)) - targets[measured];
    return glm::dot(d, d) > ARRIVAL_DISTANCE * ARRIVAL_DISTANCE;
  };
  while (far()) {
    const float dt = engine::Time::deltaTime();
    for (int i = 0; i < MOVED; ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      glm::vec3 p = CurrentPosition(i);
      for (int axis = 0; axis < 3; ++axis) p[axis] = SmoothDamp(p[axis], targets[k][axis], velocity[k][axis], DIVING_TIME, dt);
      PlaceAt(i, p);
    }
    co_await engine::NextFrame{};
  }
  // The loop stops within ARRIVAL_DISTANCE of the target, so the rest of the way is closed here.
  // Without it, small leftovers would be saved as rest positions.
  for (int i = 0; i < MOVED; ++i) PlaceAt(i, targets[static_cast<std::size_t>(i)]);
  SetTapReceivers(true);
  if (onFinished) onFinished();
  // Must follow the final placing: the next drag adds its offsets to these positions.
  SaveDefaults();
  if (EggsScreen* eggs = eggsScreen.Get()) eggs->ResetEggs();
  gliding = false;
  glideRoutine = {};
  screensScrollBlocked = false;
}

// ---- Drag ----

void CameraDivingTransitionController::Update() {
  // The back key leads from the wardrobe and the eggs back up to the start screen.
  if (!screensScrollBlocked && currentActiveScreen != ActiveScreen::StartScreen && engine::Input::BackPressed()) {
    ReturnToStartScreen();
    return;
  }
  HandleDrag();
}

void CameraDivingTransitionController::ApplyOffsets(glm::vec2 uiOffset, glm::vec2 objectOffset) {
  SetTapReceivers(false);
  moved = true;
  for (int i = 0; i < SCREENS; ++i)
    PlaceAt(i, defaults[static_cast<std::size_t>(i)] + glm::vec3(uiOffset, 0.0f));
  for (int i = 3; i <= 4; ++i) {
    // Both backgrounds take x and y from entry 3, matching SetTargets, which gives them the same x
    // and y. Each keeps its own z.
    const glm::vec3 base = defaults[3];
    PlaceAt(i, glm::vec3(base.x + objectOffset.x, base.y + objectOffset.y, CurrentPosition(i).z));
  }
  for (int i = 5; i < MOVED; ++i) PlaceAt(i, defaults[static_cast<std::size_t>(i)] + glm::vec3(objectOffset, 0.0f));
}

void CameraDivingTransitionController::HandleDrag() {
  if (screensScrollBlocked) {
    touchTracked = false;  // a touch that began on a popup or during a glide is not a drag
    return;
  }
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  const float pixelsHigh = ScreenPixelsHigh();
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      startPointerPosition = touch.position;
      yDelta = 0.0f;
      touchTracked = true;
      moved = false;
      return;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary: {
      if (!touchTracked || HorizontalSwipe()) return;
      yDelta = touch.position.y - startPointerPosition.y;
      if ((yDelta > 0.0f && currentActiveScreen == ActiveScreen::EggBoxes) ||
          (yDelta < 0.0f && currentActiveScreen == ActiveScreen::StartScreen) || std::abs(yDelta) < yDeltaSafeTreshold)
        return;
      // Takes the dead zone off the distance, so the stack starts moving from zero instead of
      // jumping when the threshold is passed.
      const float d = yDelta > 0.0f ? yDelta - yDeltaSafeTreshold : yDelta + yDeltaSafeTreshold;
      // Screen pixels to canvas units, so that the stack stays under the finger on any screen.
      const float share = d / pixelsHigh;
      // On a screen 2000 pixels high, a drag of 300 with a threshold of 100 gives d = 200 and a
      // share of 0.1. The screens then move 192 of 1920 canvas units and the world objects 2 units
      // at an orthographic size of 10, a tenth of the view for both.
      ApplyOffsets({0.0f, share * screenHeight}, {0.0f, OrthographicSize() * share * 2.0f});
      return;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled: {
      if (!touchTracked) return;
      touchTracked = false;
      const float diveTreshold = DIVE_TRESHOLD_SHARE * pixelsHigh;
      const bool sideways = HorizontalSwipe();
      // Uses the `yDelta` of the last move, as the release doesn't measure again. A negative one
      // leads one screen up the stack, a positive one further down one screen; a sideways swipe
      // never changes the screen.
      if (yDelta < -diveTreshold && !sideways && currentActiveScreen != ActiveScreen::StartScreen) {
        if (currentActiveScreen == ActiveScreen::Wardrobe) ReturnToStartScreen();
        else DiveIntoWardrobe(true);
        return;
      }
      if (yDelta > diveTreshold && !sideways && currentActiveScreen != ActiveScreen::EggBoxes) {
        if (currentActiveScreen == ActiveScreen::StartScreen) DiveIntoWardrobe(true);
        else DiveToTheEggs();
        return;
      }
      // A stack left off its place (the finger went back, or past the end of the stack) glides
      // home; a touch that moved nothing was a tap.
      if (!moved) {
        SetTapReceivers(true);
        return;
      }
      // Diving to the screen that is already active sets its own place as the target. The wardrobe
      // is not reset here because the player never left it, though `opened` still runs on arrival.
      switch (currentActiveScreen) {
        case ActiveScreen::StartScreen: ReturnToStartScreen(); break;
        case ActiveScreen::Wardrobe: DiveIntoWardrobe(false); break;
        case ActiveScreen::EggBoxes: DiveToTheEggs(); break;
      }
      return;
    }
  }
}

}  // namespace quimbly
