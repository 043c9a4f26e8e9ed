// The caption queue and its popup as the main scene builds them: one caption at a time in
// arrival order, the delay of an idle popup, the tight layout of short captions, the run message
// skipped after a special level, the special-level captions by rarity, the bonus metres flying
// into the score, and the shared scale animations.
#include <functional>
#include <string>
#include <vector>

#include "layout/GenericTweenAnimations.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "screens/ScreensFixture.h"

namespace quimbly::test {
namespace {

using GS = GameManager::GameState;

// Asks for captions through the messages object or the game state and watches the popup frame by
// frame. An idle popup takes a plain caption at once, within the call, so many checks need no step
// first; while it is busy, further captions wait in the queue. Tests that need an immediate
// caption therefore let the previous one finish, for which 1.2 s is enough. Two one-time flags,
// the skipped run message and the silent run sound, carry over from one request to the next, so
// the order of calls matters.
class MessagesTest : public ScreensTest {
 protected:
  // Steps until the popup is idle; records the caption of every frame it was showing.
  std::vector<std::string> WatchCaptions(float seconds) {
    std::vector<std::string> seen;
    for (int i = 0; i < static_cast<int>(seconds / FRAME); ++i) {
      Step();
      // Hidden frames are passed over, so a gap between two captions leaves no entry.
      if (!popup->gameObject().activeSelf()) continue;
      const std::string text = popup->messageText->text();
      // Only a change of text adds an entry: one caption over many frames gives one, but so would
      // the same caption shown twice in a row.
      if (seen.empty() || seen.back() != text) seen.push_back(text);
    }
    return seen;
  }
  bool Showing(const std::string& text) const {
    // The text alone is not enough, as a hidden popup can still hold its last caption.
    return popup->gameObject().activeSelf() && popup->messageText->text() == text;
  }
  glm::vec2 Anchored(const engine::Handle<engine::ui::Image>& image) const {
    return engine::ui::RectTransform::Of(image->gameObject())->anchoredPosition();
  }
};

TEST_F(MessagesTest, CaptionsQueuedTogetherShowOneAfterAnotherEachComplete) {
  Launch();
  StartRun();
  StepSeconds(2.0f);  // the run's own "run!" is over
  // With the popup still busy, the first caption below would queue too and the count would be 3,
  // not 2.
  ASSERT_FALSE(popup->PopUpInProgress());
  messages->ShowBestRunMessage();
  messages->ShowQuestCompleteMessage();
  messages->ShowRubyHunterMessage();
  EXPECT_TRUE(popup->PopUpInProgress());
  // The first caption has left the queue for the popup, so only the other two are waiting.
  EXPECT_EQ(messages->QueuedCount(), 2u);
  // Three captions of at most 1.2 s each take up to 3.6 s, which fits in the 4 s watched.
  EXPECT_EQ(WatchCaptions(4.0f), (std::vector<std::string>{"Best run!", "Quest complete!", "Ruby Hunter!"}));
  EXPECT_FALSE(popup->PopUpInProgress());
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_EQ(CountPlayed("best_run"), 3);
}

TEST_F(MessagesTest, EachCaptionHasItsTextSizeAndSound) {
  Launch();
  struct Case {
    std::function<void()> show;
    const char* text;
    float size;
    const char* sound;  // nullptr: silent
  };
  // A lambda cannot capture a member of the fixture by name, so the table captures this local copy
  // of the pointer.
  Messages* m = messages;
  const Case cases[] = {
      {[m] { m->ShowRunMessage(); }, "run!", 180.0f, "run"},
      {[m] { m->ShowBestRunMessage(); }, "Best run!", 140.0f, "best_run"},
      {[m] { m->ShowQuestCompleteMessage(); }, "Quest complete!", 140.0f, "best_run"},
      {[m] { m->ShowFastAndFranticMessage(); }, "Fast and frantic!", 140.0f, nullptr},
      {[m] { m->ShowHallelujahMessage(); }, "Hallelujah!", 120.0f, nullptr},
      {[m] { m->ShowIDontWatchTVMessage(); }, "I don't watch tv!", 140.0f, "best_run"},
      {[m] { m->ShowRubyHunterMessage(); }, "Ruby Hunter!", 140.0f, "best_run"},
  };
  for (const Case& c : cases) {
    // Counted anew for each case, since the list of played sounds keeps growing through the loop.
    const std::size_t played = audio->PlayedKeys().size();
    c.show();
    ASSERT_TRUE(Showing(c.text)) << c.text;
    EXPECT_FLOAT_EQ(popup->messageText->fontSize(), c.size) << c.text;
    if (c.sound) {
      ASSERT_EQ(audio->PlayedKeys().size(), played + 1) << c.text;
      EXPECT_EQ(audio->PlayedKeys().back(), c.sound) << c.text;
    } else {
      EXPECT_EQ(audio->PlayedKeys().size(), played) << c.text;
    }
    // The icon and background belong to one caption only. The "Ruby Hunter!" case after it also
    // proves that they are switched off again.
    const bool tv = std::string(c.text) == "I don't watch tv!";
    EXPECT_EQ(popup->iDontWatchTVIcon->activeSelf(), tv) << c.text;
    EXPECT_EQ(popup->backgroundImage->gameObject().activeSelf(), tv) << c.text;
    // The popup must be idle before the next case, or that caption would queue and Showing would
    // fail.
    StepSeconds(1.2f);
    ASSERT_FALSE(popup->PopUpInProgress()) << c.text;
  }
}

TEST_F(MessagesTest, LevelCompleteWaitsWhenIdleButNotBehindAnotherCaption) {
  Launch();
  messages->ShowLevelCompleteMessage();
  EXPECT_TRUE(popup->PopUpInProgress());  // busy from the moment it is scheduled
  // The two checks place the idle delay between 0.7 and 0.8 s.
  StepSeconds(0.7f);
  EXPECT_FALSE(popup->gameObject().activeSelf());
  StepSeconds(0.1f);
  EXPECT_TRUE(Showing("Level Complete!"));
  StepSeconds(1.2f);
  ASSERT_FALSE(popup->PopUpInProgress());

  messages->ShowBestRunMessage();
  messages->ShowLevelCompleteMessage();
  std::vector<std::string> seen;
  float bestRunEnded = -1.0f, levelCompleteStarted = -1.0f;
  for (int i = 0; i < 100; ++i) {
    Step();
    const bool level = Showing("Level Complete!");
    // Keeps the first frame of the level caption, while the next line is overwritten until the
    // last frame of "Best run!".
    if (level && levelCompleteStarted < 0.0f) levelCompleteStarted = static_cast<float>(i) * FRAME;
    // The + 1 gives the end of that frame. If "Best run!" is last seen at i = 40 and the other
    // caption first at i = 41, both times are 41 frames and the difference is 0.
    if (!level && Showing("Best run!")) bestRunEnded = static_cast<float>(i + 1) * FRAME;
  }
  ASSERT_GT(levelCompleteStarted, 0.0f);
  // One and a half frames allow a single empty frame between the captions, far less than the idle
  // delay.
  EXPECT_NEAR(levelCompleteStarted, bestRunEnded, FRAME * 1.5f) << "straight after, without its own delay";
}

TEST_F(MessagesTest, ShortCaptionsDrawTheRectanglesCloser) {
  Launch();
  messages->ShowRunMessage();  // "run!": 4 characters
  // Positions are read right after the request, before the burst moves the rectangles.
  const float tightLeft = Anchored(popup->rectangleLeftOne).x;
  const float tightRight = Anchored(popup->rectangleRightOne).x;
  StepSeconds(1.2f);
  messages->ShowBestRunMessage();  // 9 characters
  const float left = Anchored(popup->rectangleLeftOne).x;
  const float right = Anchored(popup->rectangleRightOne).x;
  // Closer means further right for the left rectangle and further left for the right one, hence
  // the swapped order in the two subtractions.
  EXPECT_FLOAT_EQ(tightLeft - left, popup->tightRectanglesOffset.x);
  EXPECT_FLOAT_EQ(right - tightRight, popup->tightRectanglesOffset.x);
  EXPECT_TRUE(MessagePopupController::IsTight("run!"));
  EXPECT_FALSE(MessagePopupController::IsTight("Best run!"));
  // The burst: out and up, turned, and faded out again.
  StepSeconds(0.6f);
  EXPECT_LT(Anchored(popup->rectangleLeftOne).x, left);
  EXPECT_GT(Anchored(popup->rectangleLeftOne).y, Anchored(popup->rectangleLeftTwo).y);
  EXPECT_NEAR(popup->rectangleLeftOne->transform().localEulerAngles().z, 100.0f, 0.5f);
  EXPECT_NEAR(popup->rectangleLeftOne->color.a, 0.0f, 1e-4f);
}

TEST_F(MessagesTest, SpecialLevelCaptionIsColouredByRarityAndSkipsTheNextRun) {
  Launch();
  struct Case {
    SpecialLevelRarity rarity;
    glm::vec4 colour;
  };
  for (Case c : {Case{SpecialLevelRarity::Common, glm::vec4(1.0f)}, Case{SpecialLevelRarity::Rare, messages->rareLevelColour},
                 Case{SpecialLevelRarity::Legendary, messages->legendaryLevelColour}}) {
    messages->ShowSpecialLevelMessage(c.rarity);
    ASSERT_TRUE(Showing("Egg<br> level!"));
    // Only red, green and blue are compared, which leaves the caption's alpha out of it.
    EXPECT_EQ(glm::vec3(popup->messageText->color), glm::vec3(c.colour));
    EXPECT_TRUE(messages->SkipRun());
    StepSeconds(1.2f);
  }
  // SkipRun is already set by the loop, so the checks below show that None neither adds a caption
  // nor clears the flag.
  const std::size_t asked = messages->ShownMessages().size();
  messages->ShowSpecialLevelMessage(SpecialLevelRarity::None);
  EXPECT_EQ(messages->ShownMessages().size(), asked);  // nothing for no rarity
  EXPECT_FALSE(popup->PopUpInProgress());
  EXPECT_TRUE(messages->SkipRun());

  // Entering the run after the announcement: no "run!" this time, the next time again.
  manager->SetCurrentSpecialLevelMessageRarity(SpecialLevelRarity::Rare);
  // Entering the game shows the egg caption from the rarity set above and uses up the skip flag.
  manager->SetGameState(GS::Game);
  EXPECT_TRUE(Showing("Egg<br> level!"));
  StepSeconds(1.5f);
  int runs = 0;
  for (const auto& m : messages->ShownMessages()) runs += m == "run!";
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(messages->SkipRun());
  // Setting the same state again still counts as entering the run, and with the flag used up
  // "run!" comes back.
  manager->SetGameState(GS::Game);
  StepSeconds(0.6f);
  EXPECT_TRUE(Showing("run!"));
}

TEST_F(MessagesTest, RunMessageAfterAReviveIsSilentOnce) {
  Launch();
  manager->DisableRunSound();
  messages->ShowRunMessage();
  EXPECT_TRUE(Showing("run!"));
  EXPECT_EQ(CountPlayed("run"), 0);
  // Showing the message clears the flag, so only one run is silent.
  EXPECT_FALSE(manager->HideNextRunSound());
  StepSeconds(1.2f);
  messages->ShowRunMessage();
  // The count covers the whole test: 0 from the first message plus 1 from this one.
  EXPECT_EQ(CountPlayed("run"), 1);
}

TEST_F(MessagesTest, BonusMetresFlyIntoTheScore) {
  Launch();
  StartRun();
  StepSeconds(2.0f);
  messages->ShowBonusMetersMessage(42);
  ASSERT_TRUE(Showing("M 00042"));
  StepSeconds(0.45f);
  engine::Transform& caption = popup->messageText->transform();
  // A copy of the world position, since caption and score are compared across the canvas; caption
  // is a reference and is read live after each wait.
  const glm::vec3 score = hud->gameScore->transform().position();
  StepSeconds(0.2f);
  // At the end of its flight, halfway to its size, just left of the score.
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_LT(caption.position().x, score.x);
  EXPECT_NEAR(caption.position().y, score.y, 60.0f);
  EXPECT_LT(caption.localScale().x, 0.75f);
  StepSeconds(0.2f);
  EXPECT_FALSE(popup->PopUpInProgress());
  // The caption must be back at its own origin, or the next one would start beside the score.
  EXPECT_EQ(caption.localPosition(), glm::vec3(0.0f));
}

TEST_F(MessagesTest, ScaleAnimationsSpringInAndShrinkAway) {
  Launch();
  engine::GameObject* object = scene.CreateGameObject("Button");
  int ended = 0;
  GenericTweenAnimations::ScaleAppearAnimation(object->transform(), 0.1f, [&] { ++ended; });
  // The scale drops to zero within the call, so the object does not show at full size during the
  // delay.
  EXPECT_EQ(object->transform().localScale(), glm::vec3(0.0f));
  float peak = 0.0f;
  for (int i = 0; i < 50; ++i) {  // 0.1 s delay + 0.8 s
    Step();
    peak = std::max(peak, object->transform().localScale().x);
    // i = 14 is the fifteenth step; at 0.02 s a step that is 0.3 s, the delay plus 0.2 s of
    // growth.
    if (i == 14) {
      EXPECT_GT(object->transform().localScale().x, 1.0f);  // 0.1 + 0.2 s: the overshoot
    }
  }
  // The peak is sampled once a frame and can miss the exact top, hence the tolerance.
  EXPECT_NEAR(peak, GenericTweenAnimations::APPEAR_OVERSHOOT, 0.01f);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 1.0f);
  EXPECT_EQ(ended, 1);

  GenericTweenAnimations::ScaleDisappearAnimation(object->transform(), 0.0f);  // no end action
  StepSeconds(0.7f);
  EXPECT_FLOAT_EQ(object->transform().localScale().x, 0.0f);
}

}  // namespace
}  // namespace quimbly::test
