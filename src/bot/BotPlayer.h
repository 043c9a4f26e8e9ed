#pragma once
// The bot's finger. Once a frame it looks at the game and touches the screen the way a player
// would, through the input system's injected touches: a tap on the start screen, a finger held
// where it steers the worm toward leaves and away from what kills, taps on the game-over buttons
// (a gem revive when the wallet pays for it, otherwise on to a new run), the back key out of the
// shop, and the close button of a video card.
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>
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

// How well the bot plays, from 0 (a careless beginner) to 1 (sees everything at once and aims
// true). Below 1 it reacts late, aims off and now and then holds its finger still too long.
struct BotSkill {
  float reactionSeconds = 0.0f;    // the world as it was this long ago
  float aimNoise = 0.0f;           // standard deviation of the aim, world units
  float lapsesPerSecond = 0.0f;    // how often the finger stays put when it should move
  float lapseSeconds[2] = {0.0f, 0.0f};  // how long such a lapse lasts (uniform between)

  static BotSkill Of(float skill);
  bool Perfect() const { return reactionSeconds <= 0.0f && aimNoise <= 0.0f && lapsesPerSecond <= 0.0f; }
};

class BotPlayer {
 public:
  static constexpr int STEER_FINGER = 0;
  static constexpr int TAP_FINGER = 1;
  static constexpr float FINGER_DISTANCE = 3.0f;  // world units ahead of the head
  static constexpr float STATE_SETTLE = 0.5f;     // seconds in a state before tapping on it
  static constexpr float BUTTON_SETTLE = 1.0f;    // seconds a button is shown before it is pressed
  static constexpr float TAP_INTERVAL = 0.8f;     // seconds between two taps
  static constexpr int RESCAN_FRAMES = 10;        // frames between two looks for new obstacles

  static constexpr float AIM_NOISE_PERIOD = 0.4f;  // seconds one aim error lasts

  // `skill` in [0, 1]; the bot's own draws come from `seed`, so they never change the game's.
  explicit BotPlayer(engine::Scene& scene, float skill = 1.0f, std::uint32_t seed = 0);

  // Once per frame; the touches it injects are applied at the next frame's input step.
  void Step();

  const SteeringChoice& LastChoice() const { return choice; }
  bool FingerDown() const { return fingerDown; }

 private:
  void Steer(WormController& worm);
  // Where a player of this skill aims, given where a perfect one would.
  float HumanAim(float perfectX, float headX, float laneHalfWidth);
  void OnGameOver(GameManager& manager);
  void OnStartScreen();
  // The menu stack below the start screen: an affordable egg is bought through its button and
  // tapped open, the accessory it gave is put on in the wardrobe, then back up to play.
  void OnEggsScreen();
  void OnWardrobe();
  // The level-end rewards: a ready video is taken (a longer tail, doubled chests or rubies),
  // then the chests are opened and the screens left by their ways on.
  void OnLevelEnd();
  bool TapNamed(const char* name);  // true while the button is shown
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
  std::vector<engine::ui::Button*> buttons;  // scratch of the button searches, kept for its room
  SteeringChoice choice;
  long frame = 0;

  BotSkill skill;
  std::mt19937 random;
  struct Seen {
    double time;
    float targetX;
  };
  std::deque<Seen> seen;  // the perfect aims of the last reaction time
  float aimError = 0.0f;
  double nextAimErrorAt = 0.0;
  bool lapsing = false;
  double lapseEndsAt = 0.0;
  float lapseX = 0.0f;
  float seenX = 0.0f;  // where a perfect aim was, as the bot has taken it in
  float aimX = 0.0f;   // where the bot aims, its error and lapses included
  long lastSteerFrame = -10;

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
  int accessoireToWear = 0;  // out of the egg the bot opened; worn in the wardrobe
};

}  // namespace quimbly::bot
