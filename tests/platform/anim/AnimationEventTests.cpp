/*
 * Drives clips with timed events and checks which events reach a message receiver, how often and
 * in what order. A test loads a controller from JSON, moves time on by fixed frames or by chosen
 * steps, then reads the receiver's record of calls. Frames last 0.125 s, a value floats hold
 * exactly, so event times such as 0.5 fall right on a frame. Counts add up over a whole test, so
 * an expected number includes the earlier steps.
 */
#include "AnimFixture.h"

namespace {

class AnimationEvents : public AnimFixture {
 protected:
  // Builds a one-second clip with events at its start, middle and end. Start and End give no
  // arguments, which arrive as 0, 0 and empty text.
  void UseEvents(bool loop) {
    Use(R"({"clips": {"Clip": {"length": 1, "loop": )" + std::string(loop ? "true" : "false") + R"(,
              "events": [{"time": 0, "function": "Start"},
                         {"time": 0.5, "function": "Mid", "float": 2, "int": 3, "string": "x"},
                         {"time": 1, "function": "End"}]}},
            "layers": [{"states": [{"name": "Clip", "clip": "Clip"}]}]})");
  }
};

TEST_F(AnimationEvents, FireOncePerPassWithTheirArguments) {
  UseEvents(true);
  // Reaches 0.375. Start sits at time 0 and still fires, so the first interval includes its own
  // beginning.
  Frames(3);
  EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Start:0:0:"}));
  Frames(1);  // reaches 0.5
  EXPECT_EQ(receiver->calls.back(), "Mid:2:3:x");
  Frames(3);
  EXPECT_EQ(receiver->Count("Mid"), 1);
  EXPECT_EQ(receiver->Count("Start"), 1);
  Frames(1);  // reaches 1.0: the end of this pass and the start of the next
  EXPECT_EQ(receiver->Count("End"), 1);
  EXPECT_EQ(receiver->Count("Start"), 2);
  // Reaches 1.5, the second pass's Mid. Start had already fired for this pass at 1.0 and must not
  // fire again.
  Frames(4);
  EXPECT_EQ(receiver->Count("Mid"), 2);
  EXPECT_EQ(receiver->Count("Start"), 2);
}

TEST_F(AnimationEvents, FramesThatSkipPastEventsStillFireThemAndLoopWrapsFireAgain) {
  UseEvents(true);
  // The steps share one running animator. For the third, the starts at 2 and 3 raise Start from 2
  // to 4, and the middles at 1.5 and 2.5 raise Mid from 1 to 3. A zero step covers no time and
  // fires nothing.
  struct Step {
    float dt;
    int start;
    int mid;
  } steps[] = {
      {0.9f, 1, 1},  // [0, 0.9]: both, though no frame landed near 0.5
      {0.3f, 2, 1},  // (0.9, 1.2]: the wrap brings the start round again
      {2.0f, 4, 3},  // (1.2, 3.2]: two more passes
      {0.0f, 4, 3},
  };
  for (const Step& s : steps) {
    animator->Advance(s.dt);
    EXPECT_EQ(receiver->Count("Start"), s.start) << s.dt;
    EXPECT_EQ(receiver->Count("Mid"), s.mid) << s.dt;
  }
}

TEST_F(AnimationEvents, OnceClipFiresItsEndEventAndStateEndedOnce) {
  UseEvents(false);
  std::vector<std::string> ended;
  // Records the layer index followed by the state name, so "0Clip" is state Clip on layer 0.
  animator->stateEnded.AddListener(
      [&](int layer, const std::string& state) { ended.push_back(std::to_string(layer) + state); });
  Frames(7);
  EXPECT_EQ(receiver->Count("End"), 0);
  EXPECT_TRUE(ended.empty());
  Frames(1);
  EXPECT_EQ(receiver->Count("End"), 1);
  EXPECT_EQ(ended, (std::vector<std::string>{"0Clip"}));
  Frames(20);
  EXPECT_EQ(receiver->Count("End"), 1);
  EXPECT_EQ(receiver->Count("Start"), 1);
  EXPECT_EQ(ended.size(), 1u);
  // Time keeps counting past the end, here to 28 frames or 3.5. The end must therefore be found by
  // crossing 1; a plain "at or past 1" test would fire on each later frame.
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

  // Starting exactly on Mid counts as reaching it, and four frames then lead to 1.0, so Mid, End
  // and stateEnded each go up by one.
  animator->Play("Clip", -1, 0.5f);  // a new pass: from the mid event on
  Frames(4);
  EXPECT_EQ(receiver->Count("Mid"), 2);
  EXPECT_EQ(receiver->Count("End"), 2);
  EXPECT_EQ(ended.size(), 2u);
}

// Hides its object on "Hide"; the events after it in the same frame find nobody.
class Hider : public engine::Component {
 public:
  int hides = 0;
  bool HandleMessage(std::string_view name, const engine::MessageArg&) override {
    // Returning false marks the message as unheard, which is what brings the warning for "Nobody".
    if (name != "Hide") return false;
    ++hides;
    gameObject().SetActive(false);
    return true;
  }
};

TEST_F(AnimationEvents, HandlersMayDeactivateTheObjectAndMissingReceiversWarnOnce) {
  engine::GameObject* other = scene.CreateGameObject("other");
  auto* hider = other->AddComponent<Hider>();
  auto* anim = other->AddComponent<engine::Animator>();
  auto r = engine::AnimatorController::Parse(
      R"({"clips": {"C": {"length": 1, "loop": true, "events": [
            {"time": 0.25, "function": "Nobody"}, {"time": 0.5, "function": "Hide"},
            {"time": 0.5, "function": "After"}]}},
          "layers": [{"states": [{"name": "S", "clip": "C"}]}]})",
      "hide.json");
  ASSERT_TRUE(r) << r.error;
  anim->SetController(r.value);
  Frames(3);  // 0.375: "Nobody" went unheard
  EXPECT_EQ(Warnings("event \"Nobody\" of clip \"C\" has no receiver"), 1);
  // Reaches 0.5, where Hide and After share one time. Hide comes first in the list and switches
  // the object off before After is due.
  Frames(1);
  EXPECT_EQ(hider->hides, 1);
  EXPECT_FALSE(other->activeSelf());
  EXPECT_EQ(Warnings("\"After\""), 0);  // not sent to an inactive object, not an error
  other->SetActive(true);
  // Eight frames cover a full pass, so "Nobody" comes due again, yet the warning count stays at 1.
  Frames(8);
  EXPECT_EQ(Warnings("event \"Nobody\""), 1);
}

}  // namespace
