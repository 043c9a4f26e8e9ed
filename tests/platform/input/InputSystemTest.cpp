/*
 * Drives an InputSystem frame by frame and checks the touches, mouse buttons, pointer and keys it
 * shows the game. Events go in through Feed as SDL events in window pixels with y down, or through
 * the Inject calls in game pixels with y up. They take effect at the next ProcessFrame, after
 * which the state is read. Down and up edges last one frame, and a press and release arriving
 * together are spread over two. Later tests cover the window-to-game mapping, the static Input
 * facade over the active scene, and replaying recorded events into a differently sized window.
 */
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace engine {
namespace {

// A 540 x 960 window showing the whole game, frames applied by hand.
class InputTest : public ::testing::Test {
 protected:
  // Window and viewport have the same size, so one window pixel is one game pixel and just the y
  // axis is flipped.
  InputTest() {
    input.SetWindowSize(540, 960);
    input.SetViewport(0, 0, 540, 960);
  }
  void Frame() { input.ProcessFrame(); }
  // Looks up by place in the list, not by finger id; when an earlier touch leaves, the same index
  // can mean another finger.
  const Touch& T(int i = 0) { return input.GetTouch(i); }

  // Coordinates are window pixels from the top left. The which argument names the mouse:
  // SDL_TOUCH_MOUSEID marks the events SDL makes out of touches.
  static SDL_Event MouseButton(bool down, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  static SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
  }
  // SDL gives finger positions as fractions of the window, 0 to 1 from the top left. The default
  // device is an ordinary one, unlike SDL_MOUSE_TOUCHID, which marks touches made from the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // A non-zero repeat marks the key-downs SDL sends while a key is held.
  static SDL_Event Key(bool down, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
  }

  InputSystem input;
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesWithEdgesInTheirFramesOnly) {
  // Injected positions are already game pixels, so (100, 200) comes back unchanged.
  input.InjectTouch(3, TouchPhase::Began, {100, 200});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(T().fingerId, 3);
  EXPECT_EQ(T().phase, TouchPhase::Began);
  EXPECT_EQ(T().position, glm::vec2(100, 200));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));

  input.InjectTouch(3, TouchPhase::Moved, {110, 180});
  Frame();
  EXPECT_EQ(T().phase, TouchPhase::Moved);
  // The delta is measured from the last frame's position: (110 - 100, 180 - 200) = (10, -20). The
  // start position keeps the place of the press.
  EXPECT_EQ(T().deltaPosition, glm::vec2(10, -20));
  EXPECT_EQ(T().startPosition, glm::vec2(100, 200));
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(110, 180));

  Frame();  // nothing happened: resting
  EXPECT_EQ(T().phase, TouchPhase::Stationary);
  EXPECT_EQ(T().deltaPosition, glm::vec2(0));

  input.InjectTouch(3, TouchPhase::Moved, {110, 180});  // a move to the same place is no move
  Frame();
  EXPECT_EQ(T().phase, TouchPhase::Stationary);

  input.InjectTouch(3, TouchPhase::Ended, {120, 180});
  Frame();
  // A lifted finger stays in the list for the frame in which it ends, so game code can see the
  // Ended phase; the next frame drops it.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(T().phase, TouchPhase::Ended);
  EXPECT_EQ(T().position, glm::vec2(120, 180));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));

  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(120, 180));  // the pointer stays where it was left
}

TEST_F(InputTest, APressAndReleaseInOneFrameAreSpreadOverTwoFrames) {
  // InjectTap queues a press and a release together. Applied in one frame, the Began phase would
  // be lost, so the release is held back to the next.
  input.InjectTap(0, {50, 60});
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(T().phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(T().phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TwoQuickTapsOfOneFingerInOneFrameGiveTwoTouchesInTurn) {
  input.InjectTap(1, {10, 10});
  input.InjectTap(1, {20, 20});
  std::vector<TouchPhase> phases;
  std::vector<glm::vec2> positions;
  // Two taps need four frames, Began and Ended for each; the fifth leaves room for a frame without
  // a touch.
  for (int i = 0; i < 5; ++i) {
    Frame();
    if (input.touchCount() == 1) {
      phases.push_back(T().phase);
      positions.push_back(T().position);
    }
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
  // Index 2 is the Began of the second tap, which must carry its own position and not that of the
  // first.
  EXPECT_EQ(positions[2], glm::vec2(20, 20));
}

TEST_F(InputTest, EventsOfOneFrameCombineIntoOnePhase) {
  input.InjectTouch(0, TouchPhase::Began, {0, 0});
  input.InjectTouch(0, TouchPhase::Moved, {5, 5});
  Frame();
  EXPECT_EQ(T().phase, TouchPhase::Began);  // began wins, at the latest position
  EXPECT_EQ(T().position, glm::vec2(5, 5));
  // A touch that has just begun has no earlier frame to measure from, so the move from (0, 0) to
  // (5, 5) gives no delta.
  EXPECT_EQ(T().deltaPosition, glm::vec2(0));

  input.InjectTouch(0, TouchPhase::Moved, {8, 8});
  // A cancel overrides the move queued before it and brings its own position. It also releases the
  // primary button, just as a normal lift does.
  input.InjectTouch(0, TouchPhase::Canceled, {9, 9});
  Frame();
  EXPECT_EQ(T().phase, TouchPhase::Canceled);
  EXPECT_EQ(T().position, glm::vec2(9, 9));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(InputTest, FingersAreIndependentAndOnlyTheFirstHoldsThePrimaryButton) {
  input.InjectTouch(0, TouchPhase::Began, {10, 10});
  Frame();
  input.InjectTouch(1, TouchPhase::Began, {30, 30});
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  // FindTouch searches by finger id, so these checks don't depend on the order of the list.
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Stationary);
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Began);
  EXPECT_FALSE(input.GetMouseButtonDown(0));  // already held by the first finger
  EXPECT_EQ(input.mousePosition(), glm::vec2(10, 10));

  input.InjectTouch(0, TouchPhase::Ended, {10, 10});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));  // the steering finger lifted; the other only rests
  EXPECT_FALSE(input.GetMouseButton(0));
  // Finger 0 showed its Ended phase in the frame before and is now removed, which moves finger 1
  // to index 0.
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(T().fingerId, 1);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(10, 10));  // where the steering finger left it

  input.InjectTouch(1, TouchPhase::Ended, {30, 30});
  Frame();
  // Finger 1 never held the primary button, so lifting it gives no release edge.
  EXPECT_FALSE(input.GetMouseButtonUp(0));
}

// A phone reports every finger: the primary button and the pointer must follow the first one
// through whatever the others do. Each step is one frame; "held" is GetMouseButton(0) after it.
struct FingerStep {
  // The finger, phase and position of the single event of this step; the fields after them are the
  // state expected once its frame is done.
  int finger;
  TouchPhase phase;
  glm::vec2 at;
  bool held, down, up;
  glm::vec2 pointer;
};
struct FingerCase {
  // Also becomes the name of the generated test, so it may hold just letters, digits and
  // underscores and must be unique.
  const char* name;
  std::vector<FingerStep> steps;
};

// Joins the InputTest fixture with a parameter, so each case starts from a new InputSystem with
// nothing pressed.
class MultiTouchTest : public InputTest, public ::testing::WithParamInterface<FingerCase> {};

TEST_P(MultiTouchTest, TheFirstFingerSteersWhateverTheOthersDo) {
  const std::vector<FingerStep>& steps = GetParam().steps;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const FingerStep& s = steps[i];
    // One event per frame keeps the rule for spreading a press and release over frames out of
    // these cases.
    input.InjectTouch(s.finger, s.phase, s.at);
    Frame();
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(input.GetMouseButton(0), s.held);
    EXPECT_EQ(input.GetMouseButtonDown(0), s.down);
    EXPECT_EQ(input.GetMouseButtonUp(0), s.up);
    EXPECT_EQ(input.mousePosition(), s.pointer);
  }
}

// Short names that keep each step of the tables below on one row.
constexpr TouchPhase B = TouchPhase::Began, M = TouchPhase::Moved, E = TouchPhase::Ended, C = TouchPhase::Canceled;
// In the second case finger 0 lifts at step 2 while finger 1 is still down. At step 3 finger 1
// moves, but the button stays up and the pointer stays at (10, 10). Finger 2 presses at step 4 and
// takes over with a down edge at (50, 50), and finger 1 lifting at step 5 changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Fingers, MultiTouchTest,
    ::testing::Values(
        FingerCase{"SecondFingerDownMovesAndUpWhileTheFirstSteers",
                   {{0, B, {10, 10}, true, true, false, {10, 10}},
                    {1, B, {90, 90}, true, false, false, {10, 10}},
                    {1, M, {80, 80}, true, false, false, {10, 10}},
                    {0, M, {20, 10}, true, false, false, {20, 10}},
                    {1, E, {80, 80}, true, false, false, {20, 10}},
                    {0, M, {30, 10}, true, false, false, {30, 10}},
                    {0, E, {30, 10}, false, false, true, {30, 10}}}},
        FingerCase{"ARestingFingerDoesNotTakeOverButANewOneSteers",
                   {{0, B, {10, 10}, true, true, false, {10, 10}},
                    {1, B, {90, 90}, true, false, false, {10, 10}},
                    {0, E, {10, 10}, false, false, true, {10, 10}},
                    {1, M, {70, 70}, false, false, false, {10, 10}},
                    {2, B, {50, 50}, true, true, false, {50, 50}},
                    {1, E, {70, 70}, true, false, false, {50, 50}}}},
        FingerCase{"ACanceledSecondFingerLeavesTheFirstAlone",
                   {{0, B, {10, 10}, true, true, false, {10, 10}},
                    {1, B, {90, 90}, true, false, false, {10, 10}},
                    {1, C, {90, 90}, true, false, false, {10, 10}},
                    {0, E, {10, 10}, false, false, true, {10, 10}}}}),
    [](const ::testing::TestParamInfo<FingerCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, AFingerDownAsTheSteeringOneLiftsSteersFromTheNextFrame) {
  input.InjectTouch(0, TouchPhase::Began, {10, 10});
  Frame();
  input.InjectTouch(0, TouchPhase::Ended, {10, 10});
  // Finger 1 lands in the frame in which finger 0 lifts. That frame shows the release; the new
  // press edge follows one frame later, so game code sees the two in turn.
  input.InjectTouch(1, TouchPhase::Began, {60, 60});
  Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.mousePosition(), glm::vec2(60, 60));
}

TEST_F(InputTest, MovesAndEndsOfFingersThatAreNotDownAreIgnored) {
  // Neither finger has begun, so there is no touch to move or end, and the events must not create
  // one.
  input.InjectTouch(4, TouchPhase::Moved, {1, 1});
  input.InjectTouch(5, TouchPhase::Ended, {1, 1});
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_FALSE(input.GetMouseButton(0));
  EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(InputTest, TheBackKeyIsPressedForOneFrameAndReleasedTheNext) {
  input.InjectBack();
  Frame();
  EXPECT_TRUE(input.BackPressed());
  // The one injected press answers to both Escape and Back, so game code may ask for either.
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input.GetKey(KeyCode::Back));
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Back));
  Frame();
  EXPECT_FALSE(input.BackPressed());
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Back));
  EXPECT_FALSE(input.GetKey(KeyCode::Back));
  Frame();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Back));
}

TEST_F(InputTest, SdlKeysMapToTheGamesKeysAndRepeatsAreIgnored) {
  input.Feed(Key(true, SDLK_ESCAPE));
  input.Feed(Key(true, SDLK_SPACE));
  Frame();
  EXPECT_TRUE(input.BackPressed());
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Space));
  // The key is already down, so the repeat must not give a second press edge; the key still counts
  // as held.
  input.Feed(Key(true, SDLK_ESCAPE, 1));  // auto-repeat while held
  Frame();
  EXPECT_FALSE(input.BackPressed());
  EXPECT_TRUE(input.GetKey(KeyCode::Back));
  input.Feed(Key(false, SDLK_ESCAPE));
  input.Feed(Key(false, SDLK_SPACE));
  Frame();
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Back));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  // The earlier Escape was released first; otherwise this press would find Back already held and
  // there would be no new edge to see.
  input.Feed(Key(true, SDLK_AC_BACK));  // Android's back key
  Frame();
  EXPECT_TRUE(input.BackPressed());
  EXPECT_EQ(KeyCodeFromSdl(SDLK_F11), KeyCode::F11);
  EXPECT_EQ(KeyCodeFromSdl(SDLK_s), KeyCode::S);
  // A key the game has no use for maps to None.
  EXPECT_EQ(KeyCodeFromSdl(SDLK_CAPSLOCK), KeyCode::None);
}

TEST_F(InputTest, TheMouseIsTheFirstTouchAndThePointer) {
  input.Feed(MouseMotion(100, 100));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);  // hovering is no touch
  // A mouse position stands for the centre of its pixel: x is 100 + 0.5, and y is 960 - 100.5 =
  // 859.5 once flipped.
  EXPECT_EQ(input.mousePosition(), glm::vec2(100.5f, 859.5f));
  EXPECT_FALSE(input.GetMouseButton(0));

  input.Feed(MouseButton(true, 100, 100));
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(T().fingerId, 0);
  EXPECT_EQ(T().phase, TouchPhase::Began);
  EXPECT_TRUE(input.GetMouseButtonDown(0));

  input.Feed(MouseMotion(100, 90));
  Frame();
  EXPECT_EQ(T().phase, TouchPhase::Moved);
  EXPECT_EQ(T().deltaPosition, glm::vec2(0, 10));  // up the window is up the screen

  input.Feed(MouseButton(false, 100, 90));
  Frame();
  EXPECT_EQ(T().phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));

  // The left button's Ended touch leaves the list in this same frame, so a count of 0 also shows
  // that the right button added none.
  input.Feed(MouseButton(true, 5, 5, SDL_BUTTON_RIGHT));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);  // only the left button is a finger
  EXPECT_TRUE(input.GetMouseButtonDown(1));
  EXPECT_FALSE(input.GetMouseButton(0));
}

TEST_F(InputTest, SdlFingersAreTouchesAndTheMouseSdlMakesOfThemIsIgnored) {
  // Half of 540 is x 270; a quarter of 960 is 240 from the top, which flips to y 720. Fingers get
  // no half-pixel offset, unlike the mouse.
  input.Feed(Finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f));
  // SDL's mouse copy of the same touch, at the same spot. If it were taken as a real mouse, the
  // finger would count twice.
  input.Feed(MouseButton(true, 270, 240, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(T().fingerId, 0);  // small ids, whatever SDL calls the finger
  EXPECT_EQ(T().position, glm::vec2(270, 720));

  // The bottom left corner of the window is the origin of the game's screen, and this finger gets
  // the next small id, 1.
  input.Feed(Finger(SDL_FINGERDOWN, 901, 0.0f, 1.0f));
  Frame();
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.GetTouch(1).fingerId, 1);
  EXPECT_EQ(input.GetTouch(1).position, glm::vec2(0, 0));

  input.Feed(Finger(SDL_FINGERMOTION, 900, 0.5f, 0.5f));
  input.Feed(MouseMotion(270, 480, SDL_TOUCH_MOUSEID));
  input.Feed(Finger(SDL_FINGERUP, 901, 0.0f, 1.0f));
  Frame();
  EXPECT_EQ(input.FindTouch(0)->phase, TouchPhase::Moved);
  EXPECT_EQ(input.FindTouch(0)->position, glm::vec2(270, 480));
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);

  // Touches SDL makes of the mouse are ignored: the mouse itself is already one.
  input.Feed(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  // Finger 901 ended in the last frame and is dropped here, so the one touch left is finger 900.
  Frame();
  EXPECT_EQ(input.touchCount(), 1);
}

// One window layout and one point in it: window is in window pixels from the top left, expected in
// game pixels from the bottom left.
struct MappingCase {
  const char* name;
  int windowW, windowH;
  int viewX, viewY, viewW, viewH;
  int screenW, screenH;  // 0: the viewport's own size
  glm::vec2 window;
  glm::vec2 expected;
};

class InputMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(InputMappingTest, WindowPointsLandInTheGamesScreenPixels) {
  const MappingCase& c = GetParam();
  InputSystem input;
  input.SetWindowSize(c.windowW, c.windowH);
  input.SetViewport(c.viewX, c.viewY, c.viewW, c.viewH);
  // Without this call the game's screen takes the size of the viewport, as in the rows with a
  // screen size of 0.
  if (c.screenW) input.SetScreenSize(c.screenW, c.screenH);
  const glm::vec2 p = input.WindowToScreen(c.window);
  EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
}

// Each point is taken relative to the viewport, scaled to the screen size and flipped. For the
// letterboxed centre, x is (500 - 230) * 1080 / 540 = 540. The left bar gives (0 - 230) * 2 =
// -460: WindowToScreen doesn't clamp, so points in the bars fall outside the screen. In the last
// row 1080 lies 960 below the viewport's top, its lower edge, so y is 0.
INSTANTIATE_TEST_SUITE_P(
    Windows, InputMappingTest,
    ::testing::Values(
        MappingCase{"same_size_top_left", 540, 960, 0, 0, 540, 960, 0, 0, {0, 0}, {0, 960}},
        MappingCase{"same_size_bottom_right", 540, 960, 0, 0, 540, 960, 0, 0, {540, 960}, {540, 0}},
        // A wide window with bars left and right; the game drawn at 1080 x 1920 inside it.
        MappingCase{"letterboxed_centre", 1000, 960, 230, 0, 540, 960, 1080, 1920, {500, 480}, {540, 960}},
        MappingCase{"letterboxed_left_bar", 1000, 960, 230, 0, 540, 960, 1080, 1920, {0, 0}, {-460, 1920}},
        // A tall window with bars above and below.
        MappingCase{"bars_above_and_below", 540, 1200, 0, 120, 540, 960, 0, 0, {270, 1080}, {270, 0}}),
    [](const ::testing::TestParamInfo<MappingCase>& info) { return std::string(info.param.name); });

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesKeys) {
  input.Feed(MouseButton(true, 10, 10));
  // Pressed without a release, so the key stays held until the loss of focus lets it go.
  input.InjectKey(KeyCode::Space, true);
  Frame();
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  input.Feed(focus);
  Frame();
  // The canceled touch is still listed for this frame, so game code can tell a cancel from a touch
  // that was never there.
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(T().phase, TouchPhase::Canceled);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
  Frame();
  EXPECT_EQ(input.touchCount(), 0);
  // The button's release that arrives later changes nothing.
  input.Feed(MouseButton(false, 10, 10));
  Frame();
  EXPECT_FALSE(input.GetMouseButtonUp(0));
}

// A system that reads the input in its own input step, before the input system's turn.
class EarlyReader : public SceneSystem {
 public:
  void OnInput(Scene& scene) override {
    InputSystem* input = scene.GetSystem<InputSystem>();
    // Runs the input step ahead of its turn so the touches read below belong to this frame. The
    // scene then calls it again, and that second call must not advance the frame.
    input->OnInput(scene);
    // Stationary also means that there is no touch; the test below expects Began and Ended, so the
    // two cannot be confused.
    seen = input->touchCount() ? input->GetTouch(0).phase : TouchPhase::Stationary;
  }
  TouchPhase seen = TouchPhase::Stationary;
};

TEST(InputFacadeTest, GameCodeReadsTheActiveScenesInputOncePerFrame) {
  Scene scene;
  scene.MakeActive();
  // Added before the InputSystem so that its input step comes first.
  EarlyReader* early = scene.AddSystem<EarlyReader>();
  InputSystem* input = scene.AddSystem<InputSystem>();
  // A tap makes a double step visible: if the second OnInput in a tick advanced the frame, the
  // first tick would already show Ended.
  input->InjectTap(0, {10, 20});
  scene.Tick(0.02f);
  EXPECT_EQ(early->seen, TouchPhase::Began);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);  // the second input step changed nothing
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  scene.Tick(0.02f);
  EXPECT_EQ(early->seen, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An index past the end gives a plain Touch instead of failing, so callers may read without
  // checking the count.
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
}

TEST(InputFacadeTest, WithoutAnInputSystemNothingIsPressed) {
  Scene scene;
  scene.MakeActive();
  // The active scene has no InputSystem, so the facade itself must answer with "nothing pressed".
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::BackPressed());
}

// What a frame shows the game, to compare a session with its replay.
std::string Describe(const InputSystem& input) {
  // Two frames are equal when their texts are. Positions are written with six decimals, so the
  // replay has to land on the same game pixel, fractions included.
  std::string out;
  for (const Touch& t : input.touches())
    out += std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
           std::to_string(t.position.x) + "," + std::to_string(t.position.y) + " ";
  out += input.GetMouseButton(0) ? "held " : "";
  out += input.GetKeyDown(KeyCode::Back) ? "back " : "";
  out += input.GetKey(KeyCode::P) ? "P " : "";
  return out;
}

TEST_F(InputTest, RecordedEventsPlayBackToTheSameFramesOnAnyWindow) {
  std::vector<std::vector<InputSystem::RecordedEvent>> recorded;
  // The hook writes into the newest entry, so a frame in which it isn't called keeps an empty
  // list.
  input.SetRecordHook([&](const std::vector<InputSystem::RecordedEvent>& events) { recorded.back() = events; });
  std::vector<std::string> seen;
  auto frame = [&] {
    // Must come before Frame, as the hook runs during it and writes to recorded.back().
    recorded.emplace_back();
    Frame();
    seen.push_back(Describe(input));
  };
  input.Feed(MouseButton(true, 100, 200));
  input.Feed(Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f));
  frame();
  input.Feed(MouseMotion(120, 220));
  input.InjectTap(9, {10, 20});
  input.InjectKey(KeyCode::P, true);
  frame();
  frame();  // a frame with nothing new: no events, and the tap's release comes by itself
  input.Feed(MouseButton(false, 120, 220));
  input.Feed(Finger(SDL_FINGERUP, 4, 0.5f, 0.5f));
  input.InjectBack();
  input.InjectKey(KeyCode::P, false);
  frame();
  frame();
  // The tap's delayed release in the third frame isn't recorded as an event. The replay has to
  // delay its own tap in the same way, or the frames would differ.
  ASSERT_TRUE(recorded[2].empty());

  // Played into another window (letterboxed, half the size): recorded positions are the game's.
  InputSystem replay;
  // The content is 338 pixels wide with bars of 231 on both sides, 800 in all. If window positions
  // were recorded, they would land elsewhere here.
  replay.SetWindowSize(800, 600);
  replay.SetViewport(231, 0, 338, 600);
  replay.SetScreenSize(540, 960);
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    // QueueRecorded returns false for an event it refuses, so each recorded one must be accepted.
    for (const InputSystem::RecordedEvent& e : recorded[i]) EXPECT_TRUE(replay.QueueRecorded(e));
    replay.ProcessFrame();
    EXPECT_EQ(Describe(replay), seen[i]) << "frame " << i;
  }
  InputSystem::RecordedEvent impossible;
  // The count is one past the last valid kind, the smallest value that must be refused.
  impossible.kind = InputSystem::RECORDED_KIND_COUNT;
  EXPECT_FALSE(replay.QueueRecorded(impossible));
  // Back to a valid kind, so that the source alone is the reason for the refusal.
  impossible.kind = 0;
  impossible.source = InputSystem::RECORDED_SOURCE_COUNT;
  EXPECT_FALSE(replay.QueueRecorded(impossible));
}

// A landscape window shows the 9:16 content between two bars: a press in a bar is no touch, and a
// finger dragged out of the content stays on its edge, so it never steers past the screen.
TEST_F(InputTest, PressesInTheLetterboxBarsAreIgnoredAndDragsStopAtTheContentEdge) {
  input.SetWindowSize(1920, 1080);
  // The content spans x 656 up to 1264, and its 608 pixels map to 540 game pixels.
  input.SetViewport(656, 0, 608, 1080);
  input.SetScreenSize(540, 960);
  struct Case {
    const char* name;
    int x;
    bool touches;
  };
  for (const Case c : {Case{"left bar", 100, false}, Case{"right bar", 1800, false}, Case{"content", 960, true},
                       Case{"content's left edge", 656, true}}) {
    SCOPED_TRACE(c.name);
    input.Feed(MouseButton(true, c.x, 540));
    Frame();
    EXPECT_EQ(input.touchCount(), c.touches ? 1 : 0);
    EXPECT_EQ(input.GetMouseButton(0), c.touches);
    input.Feed(MouseButton(false, c.x, 540));
    Frame();
    // The first frame after the release shows the Ended touch and the second removes it, so the
    // next case starts empty.
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
  }

  // Starts inside the content: a touch that began there is kept when it leaves, unlike a press
  // made in a bar.
  input.Feed(MouseButton(true, 960, 540));
  Frame();
  input.Feed(MouseMotion(20, 540));  // far into the left bar
  Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_FLOAT_EQ(T().position.x, 0.0f);
  // About 1105 game pixels across before the limit, so x stops at the right edge, 540. The height
  // is still inside the content, about 4 pixels above the bottom.
  input.Feed(MouseMotion(1900, 1075));
  Frame();
  EXPECT_FLOAT_EQ(T().position.x, 540.0f);
  EXPECT_GE(T().position.y, 0.0f);
  // Released over the right bar: the touch must still end, or it would stay down for good, and its
  // position stays on the edge.
  input.Feed(MouseButton(false, 1900, 1075));
  Frame();
  EXPECT_EQ(T().phase, TouchPhase::Ended);
  EXPECT_FLOAT_EQ(T().position.x, 540.0f);
}

}  // namespace
}  // namespace engine
