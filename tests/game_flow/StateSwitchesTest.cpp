/*
 * Tests the components that show, hide or destroy objects as the game state changes or a run
 * restarts. Each test builds its objects in the fixture's scene, drives the shared manager through
 * launches, state changes and resets, then reads the objects' active flags. Two recording
 * subclasses count state checks and log initialisation calls before handing on to the real
 * behaviour or standing in for it. Mask tests call InitStateDetection themselves, while the
 * initializer test leaves that to the component under test.
 */
#include <string>
#include <vector>

#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/DestroyWithRestart.h"
#include "game_flow/DisableWithRestart.h"
#include "game_flow/EnableWithRestart.h"
#include "game_flow/GameFlowFixture.h"
#include "game_flow/ScreensInitializator.h"
#include "platform/ui/UIScreen.h"

namespace quimbly::test {
namespace {

using GS = GameState;

// Null means no logging. A test points it at a local vector and must set it back to null before
// that vector goes out of scope.
std::vector<std::string>* initLog = nullptr;

class CountingSwitch : public ActiveOnlyDuringSomeGameState {
 public:
  int checks = 0;
  void InitStateDetection() override {
    if (initLog) initLog->push_back("switch:" + gameObject().name);
    ActiveOnlyDuringSomeGameState::InitStateDetection();
  }
  void CheckGameState() override {
    ++checks;
    ActiveOnlyDuringSomeGameState::CheckGameState();
  }
};

class RecordingScreen : public engine::ui::UIScreen {
 public:
  void InitScreen() override {
    if (initLog) initLog->push_back("screen:" + gameObject().name);
  }
};

class StateSwitchesTest : public GameFlowTest {
 protected:
  // Mask and delay are assigned after the component is added, so a caller runs InitStateDetection,
  // directly or through an initializer, once they are in place.
  CountingSwitch* AddSwitch(const char* name, std::uint32_t mask, float delay = 0.0f, bool active = true) {
    engine::GameObject* object = scene.CreateGameObject(name);
    object->SetActive(active);
    auto* s = object->AddComponent<CountingSwitch>();
    s->activeGameState = mask;
    s->deactivationDelay = delay;
    return s;
  }
};

TEST_F(StateSwitchesTest, MaskShowsTheObjectExactlyInItsStates) {
  Launch();
  CountingSwitch* s = AddSwitch("Hud", StateBit(GS::Game) | StateBit(GS::Paused), 0.0f, false);
  s->InitStateDetection();
  // The mask decodes into ascending state numbers: the Game bit gives 1 and the Paused bit gives
  // 2.
  EXPECT_EQ(s->SelectedStates(), (std::vector<int>{1, 2}));
  for (int value = 0; value < GAME_STATE_COUNT; ++value) {
    const auto state = static_cast<GS>(value);
    // None is skipped because it stands for no state having been set yet; the next test covers it.
    if (state == GS::None) continue;
    manager->SetGameState(state);
    const bool shown = state == GS::Game || state == GS::Paused;
    EXPECT_EQ(s->gameObject().activeSelf(), shown) << "state " << value;
    EXPECT_EQ(s->IsActive(), shown) << "state " << value;
  }
}

TEST_F(StateSwitchesTest, NothingIsHiddenBeforeTheFirstState) {
  CountingSwitch* s = AddSwitch("Decoration", StateBit(GS::Shop));
  s->InitStateDetection();  // the state is still None
  EXPECT_TRUE(s->gameObject().activeSelf());
  Launch();  // PreGame
  EXPECT_FALSE(s->gameObject().activeSelf());
}

TEST_F(StateSwitchesTest, DelayedDeactivation) {
  Launch();
  // PostGame shows the popup and PostPostGame starts the 0.5 s wait. After 0.4 s it is still
  // active, and after 0.6 s in total it is gone.
  CountingSwitch* s = AddSwitch("Popup", StateBit(GS::PostGame), 0.5f);
  s->InitStateDetection();
  manager->SetGameState(GS::PostGame);
  manager->SetGameState(GS::PostPostGame);
  StepSeconds(0.4f);
  EXPECT_TRUE(s->gameObject().activeSelf());
  StepSeconds(0.2f);
  EXPECT_FALSE(s->gameObject().activeSelf());
  EXPECT_FALSE(s->IsActive());
}

TEST_F(StateSwitchesTest, InitStateDetectionTwiceDecodesAndSubscribesOnce) {
  Launch();
  CountingSwitch* s = AddSwitch("Twice", StateBit(GS::Game));
  s->InitStateDetection();
  s->InitStateDetection();
  EXPECT_EQ(s->SelectedStates(), (std::vector<int>{1}));
  // Counting starts here so that checks made during initialisation are left out. A double
  // subscription would then give 2 for one state change.
  s->checks = 0;
  manager->SetGameState(GS::Game);
  EXPECT_EQ(s->checks, 1);

  // Clearing also ends the subscription: the next state change leaves the count at 1.
  s->ClearSelectedStates();
  manager->SetGameState(GS::PreGame);
  EXPECT_EQ(s->checks, 1);
  EXPECT_TRUE(s->SelectedStates().empty());
}

TEST_F(StateSwitchesTest, ScreensInitializatorBringsUpSwitchesThenScreensInListOrder) {
  std::vector<std::string> log;
  initLog = &log;
  CountingSwitch* a = AddSwitch("A", StateBit(GS::Game), 0.0f, false);
  CountingSwitch* b = AddSwitch("B", StateBit(GS::PreGame), 0.0f, false);
  engine::GameObject* screenObject = scene.CreateGameObject("Screen");
  screenObject->SetActive(false);
  auto* screen = screenObject->AddComponent<RecordingScreen>();
  engine::GameObject* initializerObject = scene.CreateGameObject("Initializer");
  initializerObject->SetActive(false);
  auto* initializer = initializerObject->AddComponent<ScreensInitializator>();
  // The list order is the reverse of the creation order, so the log can only match if the list is
  // followed.
  initializer->stateSwitches = {b, a};
  initializer->screens = {screen};
  // The initializer stays inactive until both lists are filled, because activating it is what runs
  // them.
  initializerObject->SetActive(true);
  initLog = nullptr;
  EXPECT_EQ(log, (std::vector<std::string>{"switch:B", "switch:A", "screen:Screen"}));

  Launch();  // the inactive switches subscribed and now follow the first state
  EXPECT_TRUE(b->gameObject().activeSelf());
  EXPECT_FALSE(a->gameObject().activeSelf());
}

TEST_F(StateSwitchesTest, RestartSwitchesAfterExitAndAfterRestart) {
  engine::GameObject* enableObject = scene.CreateGameObject("EnableWithRestart");
  enableObject->AddComponent<EnableWithRestart>();
  engine::GameObject* disableObject = scene.CreateGameObject("DisableWithRestart");
  disableObject->AddComponent<DisableWithRestart>();
  Launch();
  Step();
  EXPECT_FALSE(enableObject->activeSelf());  // first launch: the start screen
  EXPECT_TRUE(disableObject->activeSelf());

  // The object hidden at the first launch has to come back here, so its component must keep
  // listening while its object is inactive.
  StartRun();
  manager->ResetGame(false);  // a restart
  EXPECT_TRUE(enableObject->activeSelf());
  EXPECT_FALSE(disableObject->activeSelf());

  manager->ExitGame();
  EXPECT_FALSE(enableObject->activeSelf());
  EXPECT_TRUE(disableObject->activeSelf());

  // A second round after the exit shows that the exit only resets the pair and does not end their
  // response to later restarts.
  manager->StartGame();
  manager->ResetGame(false);
  EXPECT_TRUE(enableObject->activeSelf());
  EXPECT_FALSE(disableObject->activeSelf());
}

TEST_F(StateSwitchesTest, DestroyWithRestartRemovesRunObjects) {
  Launch();
  engine::GameObject* blood = scene.CreateGameObject("Blood");
  blood->AddComponent<DestroyWithRestart>();
  Step();
  manager->ResetGame(false);
  // One frame runs between the reset and the lookup, so that the destruction has been carried out
  // when Find searches by name.
  Step();
  EXPECT_EQ(scene.Find("Blood"), nullptr);
  manager->ResetGame(false);  // its listener went with it
  Step();
}

}  // namespace
}  // namespace quimbly::test
