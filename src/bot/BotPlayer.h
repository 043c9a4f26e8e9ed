#pragma once
// The bot's finger. Once a frame it looks at the game and touches the screen the way a player
// would, through the input system's injected touches: a tap on the start screen, a finger held
// where it steers the worm toward leaves and away from what kills, taps on the game-over buttons
// (a gem revive when the wallet pays for it, otherwise on to a new run), the back key out of the
// shop, and the close button of a video card.
#include <initializer_list>
#include <vector>

#include <glm/vec2.hpp>

#include "bot/ObstacleSensor.h"
#include "bot/SteeringPlanner.h"
#include "game_flow/GameState.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class InputSystem;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

namespace quimbly {
class GameManager;
class WormController;
}  // namespace quimbly

namespace quimbly::bot {

class BotPlayer {
 public:
  static constexpr int STEER_FINGER = 0;
  static constexpr int TAP_FINGER = 1;
  static constexpr float FINGER_DISTANCE = 3.0f;  // world units ahead of the head
  static constexpr float STATE_SETTLE = 0.5f;     // seconds in a state before tapping on it
  static constexpr float BUTTON_SETTLE = 1.0f;    // seconds a button is shown before it is pressed
  static constexpr float TAP_INTERVAL = 0.8f;     // seconds between two taps
  static constexpr int RESCAN_FRAMES = 10;        // frames between two looks for new obstacles

  explicit BotPlayer(engine::Scene& scene);

  // Once per frame; the touches it injects are applied at the next frame's input step.
  void Step();

  const SteeringChoice& LastChoice() const { return choice; }
  bool FingerDown() const { return fingerDown; }

 private:
  void Steer(WormController& worm);
  void OnGameOver(GameManager& manager);
  void OnStartScreen();
  bool CloseVideoCard();
  void ReleaseFinger();
  void HoldFinger(glm::vec2 screenPoint);
  bool Tap(glm::vec2 screenPoint);
  // Taps the button's centre when it is shown, takes touches and has been shown a while.
  bool TapButton(engine::ui::Button* button);
  // Screens the bot has no special knowledge of (the level-end rewards, the quests after a run):
  // a button whose name says it leads on, once it has been shown a while.
  bool TapButtonLeadingOn(std::initializer_list<const char*> names);
  bool OverInterface(glm::vec2 screenPoint) const;
  bool Reaches(glm::vec2 screenPoint, const engine::ui::Button& button) const;
  engine::Camera* WormCamera();
  double Now() const;

  engine::Scene& scene;
  engine::InputSystem* input = nullptr;
  engine::Handle<engine::Camera> camera;
  ObstacleSensor sensor;
  std::vector<SteeringObstacle> ahead;
  SteeringChoice choice;
  long frame = 0;

  bool fingerDown = false;
  glm::vec2 fingerPosition{0.0f};
  GameState state = GameState::None;
  double stateSince = 0.0;
  double nextTapAt = 0.0;
  // The buttons on the game-over panel and since when that set has been shown.
  std::vector<engine::Handle<engine::ui::Button>> shownButtons;
  double buttonsShownSince = 0.0;
  bool reviveTried = false;  // this death; a refused revive is not tried again
  engine::Handle<engine::ui::Button> waitingButton;  // shown since `waitingSince`
  double waitingSince = 0.0;
  bool keyHeld = false;
};

}  // namespace quimbly::bot
