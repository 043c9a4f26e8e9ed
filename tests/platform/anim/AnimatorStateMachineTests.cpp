/*
 * Runs small state machines frame by frame and checks the current state, transition progress,
 * state time and the resulting x position. Clips made by HoldX keep x at one value, so during a
 * fade x shows directly how far the blend has come. Tests load a JSON controller with Use, change
 * parameters or call Play and CrossFade, and then step time with Frames. A frame is 0.125 s, which
 * makes the frame counts and expected fractions exact. Steps within a test build on each other, so
 * adding or removing a frame shifts the expectations after it.
 */
#include "AnimFixture.h"

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class AnimatorStateMachine : public AnimFixture {};

// Idle holds x = 0, Open holds x = 10; the trigger cross-fades over 0.5 s.
const std::string TRIGGERED = R"({
  "parameters": [{"name": "Open", "type": "trigger"}, {"name": "Close", "type": "bool"}],
  "clips": {"Idle": )" + HoldX(0) +
                              R"(, "Open": )" + HoldX(10) + R"(},
  "layers": [{"states": [
    {"name": "Idle", "clip": "Idle",
     "transitions": [{"to": "Open", "conditions": [{"parameter": "Open"}], "duration": 0.5}]},
    {"name": "Open", "clip": "Open",
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Close"}], "duration": 0.25}]}]}]})";

TEST_F(AnimatorStateMachine, TriggerCrossFadesWithGrowingWeightAndIsConsumed) {
  Use(TRIGGERED);
  Frames(1);
  EXPECT_EQ(State(), "Idle");
  animator->SetTrigger("Open");
  Frames(1);  // the transition starts this frame, at weight 0
  ASSERT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ(std::string(animator->GetNextAnimatorStateInfo(0).name), "Open");
  EXPECT_FALSE(animator->GetBool("Open"));  // consumed by the transition
  // Each frame adds 0.125 / 0.5 = 0.25 of the fade, and x moves from 0 to 10 with it. The fourth
  // frame completes the fade.
  const float expected[] = {2.5f, 5.0f, 7.5f};
  for (float x : expected) {
    Frames(1);
    EXPECT_FLOAT_EQ(animator->GetTransitionProgress(0), x / 10.0f);
    EXPECT_FLOAT_EQ(X(), x);
  }
  Frames(1);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(State(), "Open");
  EXPECT_FLOAT_EQ(X(), 10.0f);
  Frames(4);
  EXPECT_EQ(State(), "Open");  // no second fire without a new trigger
}

TEST_F(AnimatorStateMachine, BoolConditionHoldsWhileTrueAndResetTriggerCancels) {
  Use(TRIGGERED);
  animator->SetTrigger("Open");
  // Takes the trigger back before a frame has seen it, so no transition may start.
  animator->ResetTrigger("Open");
  Frames(2);
  EXPECT_EQ(State(), "Idle");

  animator->SetTrigger("Open");
  // One frame starts the fade and four carry it through; the sixth runs in Open.
  Frames(6);
  ASSERT_EQ(State(), "Open");
  animator->SetBool("Close", true);
  Frames(1);
  EXPECT_TRUE(animator->IsInTransition(0));
  // The 0.25 s fade takes two frames. Close is still true afterwards, since a bool is not used up,
  // but Idle has no transition that looks at it.
  Frames(2);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(AnimatorStateMachine, FloatAndIntConditions) {
  Use(R"({"parameters": [{"name": "Speed", "type": "float"}, {"name": "Step", "type": "int"}],
          "layers": [{"states": [
            {"name": "Stand", "transitions": [
              {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "greater", "value": 0.5}]},
              {"to": "Three", "conditions": [{"parameter": "Step", "mode": "equals", "value": 3}]}]},
            {"name": "Run", "transitions": [
              {"to": "Stand", "conditions": [{"parameter": "Speed", "mode": "less", "value": 0.1}]}]},
            {"name": "Three"}]}]})");
  // The state carries over from row to row. 0.5 is not greater than 0.5, so the first row stays.
  // 0.2 lies between the two thresholds and keeps Run, where Step is not looked at. In the fourth
  // row Step is already 3, but a frame makes one transition at most, so Three comes a frame later.
  // The transitions give no duration and finish in the frame they start.
  struct Step {
    float speed;
    int step;
    const char* state;
  } steps[] = {{0.5f, 0, "Stand"},
               {0.6f, 0, "Run"},
               {0.2f, 3, "Run"},
               {0.05f, 3, "Stand"},
               {0.05f, 3, "Three"}};
  for (const Step& s : steps) {
    animator->SetFloat("Speed", s.speed);
    animator->SetInteger("Step", s.step);
    Frames(1);
    EXPECT_EQ(State(), s.state) << s.speed << " " << s.step;
  }
}

// An exit time of 0.5 on a looping state comes round at 0.5, 1.5 and so on. The condition counts
// in the frame that crosses such a point; turning true later in the pass is too late.
TEST_F(AnimatorStateMachine, ExitTimeWaitsForTheClipAndLoopsRecheckEachPass) {
  Use(R"({"parameters": [{"name": "Go", "type": "bool"}],
          "clips": {"Once": )" +
      HoldX(1, 1.0f, false) + R"(, "Loop": )" + HoldX(2, 1.0f, true) + R"(},
          "layers": [{"states": [
            {"name": "Once", "clip": "Once", "transitions": [{"to": "Loop", "hasExitTime": true, "exitTime": 1}]},
            {"name": "Loop", "clip": "Loop", "transitions": [
              {"to": "Done", "hasExitTime": true, "exitTime": 0.5, "conditions": [{"parameter": "Go"}]}]},
            {"name": "Done"}]}]})");
  Frames(7);  // 0.875 s
  EXPECT_EQ(State(), "Once");
  Frames(1);  // reaches 1.0
  EXPECT_EQ(State(), "Loop");

  // Crosses 0.5 while Go is still false, so the first chance passes unused.
  Frames(6);  // Loop at 0.75: past this loop's exit point
  animator->SetBool("Go", true);
  Frames(1);
  EXPECT_EQ(State(), "Loop");  // waits for the next pass
  Frames(4);                   // 0.875 -> 1.375
  EXPECT_EQ(State(), "Loop");
  Frames(1);  // crosses 1.5
  EXPECT_EQ(State(), "Done");
}

TEST_F(AnimatorStateMachine, AnyStateTransitionsComeFirstAndDoNotRestartThemselves) {
  Use(R"({"parameters": [{"name": "Die", "type": "trigger"}, {"name": "Dead", "type": "bool"}],
          "clips": {"Walk": )" +
      HoldX(1) + R"(, "Die": )" + HoldX(5) + R"(},
          "layers": [{"states": [
            {"name": "Walk", "clip": "Walk", "transitions": [{"to": "Walk2", "hasExitTime": true, "exitTime": 0}]},
            {"name": "Walk2"},
            {"name": "Die", "clip": "Die"}],
           "anyState": [{"to": "Die", "conditions": [{"parameter": "Die"}]},
                        {"to": "Die", "conditions": [{"parameter": "Dead"}]}]}]})");
  // Walk's exit time of 0 is ready in the same frame, so both transitions could fire and the order
  // decides.
  animator->SetTrigger("Die");
  Frames(1);
  EXPECT_EQ(State(), "Die");  // ahead of Walk's own exit-time transition
  // Stays true on each frame. If the transition to Die could fire from Die itself, the state would
  // go back to its start again and again.
  animator->SetBool("Dead", true);
  Frames(3);
  EXPECT_EQ(State(), "Die");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime,
                  3 * FRAME);  // not restarted
}

// Walk lasts 2 s, so a frame adds 0.125 / 2 = 0.0625 of normalised time. x is 20 times that time:
// from 0.5 one frame leads to 0.5625 and x = 11.25.
TEST_F(AnimatorStateMachine, PlayAtNormalisedTimeAndPlayWithoutTimeKeepsACurrentState) {
  Use(R"({"clips": {"Walk": {"length": 2, "loop": true,
                      "curves": [{"property": "localPosition.x", "keys": [[0, 0], [2, 20]]}]}},
          "layers": [{"states": [{"name": "Idle"}, {"name": "Walk", "clip": "Walk"}]}]})");
  animator->Play("Walk", -1, 0.5f);
  Frames(1);
  EXPECT_EQ(State(), "Walk");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + FRAME / 2);
  EXPECT_FLOAT_EQ(X(), 10.0f + 10.0f * FRAME);

  animator->Play("Walk");  // already current: goes on
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + FRAME);
  animator->Play("Walk", 0, 0.0f);  // an explicit time restarts
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, FRAME / 2);

  // An unknown name warns and leaves the running state alone.
  animator->Play("Run");
  EXPECT_EQ(Warnings("no state \"Run\""), 1);
  EXPECT_EQ(State(), "Walk");
}

TEST_F(AnimatorStateMachine, PlayOnEveryLayerHoldingTheState) {
  Use(R"({"layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "Shared"}]},
                     {"name": "Top", "states": [{"name": "B"}, {"name": "Shared"}]},
                     {"name": "Other", "states": [{"name": "C"}]}]})");
  // Layer -1 means each layer that has the state. The change shows at once, without a frame, and a
  // layer lacking the state keeps its own.
  animator->Play("Shared", -1, 0.25f);
  EXPECT_EQ(State(0), "Shared");
  EXPECT_EQ(State(1), "Shared");
  EXPECT_EQ(State(2), "C");
  // Naming a layer limits the search to it: layer 0 does have "A" but must not switch.
  animator->Play("A", 1);  // not in that layer
  EXPECT_EQ(State(0), "Shared");
  EXPECT_EQ(animator->GetLayerIndex("Top"), 1);
}

TEST_F(AnimatorStateMachine, SpeedScalesTimeAndZeroFreezesExitTimes) {
  Use(R"({"parameters": [{"name": "Mult", "type": "float", "default": 1}],
          "clips": {"A": )" +
      HoldX(1, 1.0f, false) + R"(},
          "layers": [{"states": [
            {"name": "A", "clip": "A", "speedParameter": "Mult",
             "transitions": [{"to": "B", "hasExitTime": true, "exitTime": 1}]},
            {"name": "B"}]}]})");
  // The animator's speed and the state's parameter multiply: 2 * 1 makes two frames count as four.
  // With Mult at 0.5 the product is 1, so the next two add two, six in total.
  animator->speed = 2.0f;
  Frames(2);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 4 * FRAME);
  animator->SetFloat("Mult", 0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 6 * FRAME);
  // The reported speed is the state's own 0.5, without the animator's factor of 2.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speed, 0.5f);

  animator->speed = 0.0f;
  // Five seconds of frames at speed 0 must neither move the state's time nor reach the exit time.
  Frames(40);
  EXPECT_EQ(State(), "A");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 6 * FRAME);
  animator->speed = 1.0f;
  animator->SetFloat("Mult", 1.0f);
  // From 0.75, two frames at full speed reach exactly 1.0, the exit time.
  Frames(2);
  EXPECT_EQ(State(), "B");
}

TEST_F(AnimatorStateMachine, CrossFadeDurationIsAFractionOfTheCurrentStateAndStartsAtTheOffset) {
  Use(R"({"clips": {"Idle": )" + HoldX(0, 2.0f) + R"(, "Wind": {"length": 1, "loop": true,
            "curves": [{"property": "localPosition.y", "keys": [[0, 0], [1, 1]]}]}},
          "layers": [{"states": [{"name": "Idle", "clip": "Idle"}, {"name": "Wind", "clip": "Wind"}]}]})");
  animator->CrossFade("Wind", 0.25f, -1, 0.5f);  // a quarter of Idle's 2 s
  // A fade asked for by a call already advances in its first frame, unlike one started by a
  // condition, which begins at weight 0. Progress is 0.125 / 0.5 = 0.25.
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetTransitionProgress(0), FRAME / 0.5f);
  EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.5f + FRAME);
  // The fourth frame completes the 0.5 s. Wind has been running since the fade began, so it keeps
  // its time of 1.0 and does not start over when it becomes current.
  Frames(3);
  EXPECT_EQ(State(), "Wind");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 4 * FRAME);

  // Here 0.25 is in seconds, so one frame makes half of the fade.
  animator->CrossFadeInFixedTime("Idle", 0.25f);
  Frames(1);
  EXPECT_FLOAT_EQ(animator->GetTransitionProgress(0), 0.5f);
}

TEST_F(AnimatorStateMachine, RebindRestoresPoseStatesAndParameters) {
  // Set before the controller is loaded, so that x = 3 is the pose to come back to; the clips
  // write other values over it.
  rig->transform().SetLocalPosition({3.0f, 4.0f, 0.0f});
  Use(TRIGGERED);
  animator->SetTrigger("Open");
  animator->SetBool("Close", false);
  Frames(8);
  ASSERT_EQ(State(), "Open");
  ASSERT_FLOAT_EQ(X(), 10.0f);
  animator->SetTrigger("Open");  // pending, unconsumed

  // Takes effect without a frame: the original x, the default state at time 0 and cleared
  // parameters.
  animator->Rebind();
  EXPECT_FLOAT_EQ(X(), 3.0f);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
  EXPECT_FALSE(animator->GetBool("Open"));
  // The clip takes over x again, and the state stays Idle because the pending trigger is gone.
  Frames(1);
  EXPECT_EQ(State(), "Idle");
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(AnimatorStateMachine, DisablingResetsUnlessKeptAndCallsWhileDisabledStay) {
  Use(TRIGGERED);
  animator->SetTrigger("Open");
  Frames(8);
  ASSERT_EQ(State(), "Open");

  // The reset happens on switching off, not on switching back on. That is why a trigger set in
  // between survives and starts the transition later.
  rig->SetActive(false);
  EXPECT_EQ(State(), "Idle");
  animator->SetTrigger("Open");  // while inactive: kept for the next run
  Frames(3);
  EXPECT_EQ(State(), "Idle");  // inactive animators do not run
  rig->SetActive(true);
  Frames(1);
  EXPECT_TRUE(animator->IsInTransition(0));

  // Lets the fade finish, so the state is Open before it is switched off again.
  Frames(8);
  animator->keepStateOnDisable = true;
  animator->SetEnabled(false);
  animator->SetEnabled(true);
  EXPECT_EQ(State(), "Open");
}

TEST_F(AnimatorStateMachine, UnknownParametersAndWrongTypesWarnOnce) {
  Use(TRIGGERED);
  animator->SetBool("Opne", true);
  animator->SetBool("Opne", true);
  animator->SetFloat("Close", 1.0f);
  EXPECT_EQ(Warnings("no parameter \"Opne\""), 1);
  EXPECT_EQ(Warnings("parameter \"Close\" is a bool, not a float"), 1);
  // A call with the wrong type changes nothing; Close keeps its false.
  EXPECT_FALSE(animator->GetBool("Close"));
}

// The second layer is mixed over the result of the first by its weight: 0 + (10 - 0) * 0.5 = 5.
// Weight 1 hides the lower layer and weight 0 leaves it untouched.
TEST_F(AnimatorStateMachine, LayerWeightBlendsOverLowerLayers) {
  Use(R"({"clips": {"Base": )" + HoldX(0) + R"(, "Top": )" + HoldX(10) + R"(},
          "layers": [{"states": [{"name": "Base", "clip": "Base"}]},
                     {"weight": 0.5, "states": [{"name": "Top", "clip": "Top"}]}]})");
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 5.0f);
  animator->SetLayerWeight(1, 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 10.0f);
  animator->SetLayerWeight(1, 0.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(X(), 0.0f);
}

}  // namespace
