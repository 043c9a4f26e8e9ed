// The sound switch and the game state decide what a player hears: with sound off nothing in the
// scene may be audible, and the sounds of the level (spades, scythes, drills, water) fall silent
// whenever the game is not being played.
#include "e2e/MainSceneRun.h"

#include <string>

#include "audio/SoundManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Preferences.h"

namespace quimbly::test {
namespace {

class LevelSoundTest : public MainSceneRun {
 protected:
  // The switch is a stored preference: the next test starts with it on again.
  LevelSoundTest() : MainSceneRun(true) {}
  ~LevelSoundTest() override { engine::Preferences::DeleteKey(SoundManager::SOUND_KEY); }

  // Names of the sources that sound (playing, with a volume above silence).
  std::string AudibleSources() const {
    std::string audible;
    for (engine::AudioSource* source : scene.FindObjectsOfType<engine::AudioSource>())
      if (source->isPlaying() && source->EffectiveVolume() > 0.0f) audible += source->gameObject().name + " ";
    return audible;
  }
  // The worm stops (immortal) and the water catches up: its sound starts once it is on screen.
  bool WaitForTheWater(float seconds) {
    Release();
    worm()->MakeWormImmortal(seconds + 60.0f);
    for (float t = 0.0f; t < seconds; t += FRAME) {
      Step();
      if (water->waterAudioSource->isPlaying()) return true;
    }
    return false;
  }
  bool LevelSourcePlaying() const {
    for (engine::AudioSource* source : scene.FindObjectsOfType<engine::AudioSource>())
      if (source->isPlaying() && source->outputAudioMixerGroup == SoundManager::InGameOutput()) return true;
    return false;
  }
  float InGameDb() const {
    float db = 0.0f;
    EXPECT_TRUE(SoundManager::Instance()->inGameMixer->GetFloat(SoundManager::VOLUME_PARAMETER, db));
    return db;
  }
};

// Routing needs no picture: the plain, faster run.
using LevelSoundRoutingTest = MainSceneRun;

TEST_F(LevelSoundRoutingTest, EveryLevelSourceGoesThroughTheInGameMixer) {
  ASSERT_EQ(built.error, "");
  StartRun();
  const auto inGame = SoundManager::InGameOutput();
  ASSERT_NE(inGame, nullptr);
  // Every source met while digging through two levels: the modules' tools and the water go
  // through the in-game mixer, everything else at least through the base mixer.
  int levelSources = 0;
  auto check = [&] {
    for (engine::AudioSource* source : scene.FindObjectsOfType<engine::AudioSource>(true)) {
      const std::string& name = source->gameObject().name;
      if (source->transform().root() == spawner->transform().root() || source->gameObject().GetComponent<Water>()) {
        ++levelSources;
        ASSERT_EQ(source->outputAudioMixerGroup, inGame) << name;
      } else {
        ASSERT_NE(source->outputAudioMixerGroup, nullptr) << name << " bypasses both mixers";
      }
    }
  };
  for (int frame = 0; frame < 60 * 40 && manager->CurrentLevel() < 3; ++frame) {
    if (!worm()->IsImmortal()) worm()->MakeWormImmortal(60.0f);
    if (state() == GameState::Game) {
      HoldAhead();
    } else {
      Release();
      LeaveLevelEndScreens();  // the tail strips' sounds are checked on the way
    }
    Step();
    if (frame % 10 == 0) check();
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(levelSources, 1);
}

TEST_F(LevelSoundTest, WithSoundOffNothingIsAudibleInPlayOrPause) {
  ASSERT_EQ(built.error, "");
  SoundManager::Instance()->ToggleSound();
  ASSERT_FALSE(SoundManager::Instance()->SoundEnabled());
  StartRun();
  ASSERT_TRUE(WaitForTheWater(20.0f));
  for (int frame = 0; frame < 100; ++frame) {
    Step();
    ASSERT_EQ(AudibleSources(), "") << "frame " << frame;
  }
  manager->PauseGame();
  Step();
  EXPECT_EQ(AudibleSources(), "");
}

TEST_F(LevelSoundTest, InGameMixerFollowsTheGameState) {
  ASSERT_EQ(built.error, "");
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_LE(InGameDb(), engine::AudioMixer::MIN_DB) << "under the title";
  StartRun();
  EXPECT_EQ(InGameDb(), 0.0f);
  ASSERT_TRUE(WaitForTheWater(20.0f));
  Step();
  Step();
  EXPECT_GT(water->waterAudioSource->EffectiveVolume(), 0.0f) << "heard in play";
  manager->PauseGame();
  Step();
  EXPECT_LE(InGameDb(), engine::AudioMixer::MIN_DB) << "paused";
  for (engine::AudioSource* source : scene.FindObjectsOfType<engine::AudioSource>()) {
    if (source->outputAudioMixerGroup == SoundManager::InGameOutput()) {
      EXPECT_EQ(source->EffectiveVolume(), 0.0f) << source->gameObject().name << " heard in pause";
    }
  }

  // Sound switched off and on again in the pause menu: still silent until play resumes.
  SoundManager::Instance()->ToggleSound();
  SoundManager::Instance()->ToggleSound();
  EXPECT_LE(InGameDb(), engine::AudioMixer::MIN_DB);
  manager->SetGameState(GameState::Game);
  EXPECT_EQ(InGameDb(), 0.0f);
  worm()->DiscardImmortality();
  worm()->Die(false);
  Step();
  EXPECT_LE(InGameDb(), engine::AudioMixer::MIN_DB) << "after death";
}

}  // namespace
}  // namespace quimbly::test
