// Effects by key on the one-shot and looped sources, and the music following the game state.
#include <gmock/gmock.h>

#include "AudioTestScene.h"
#include "audio/AudioBuilder.h"
#include "audio/AudioManager.h"
#include "audio/OnBecameVisibleAudioSourceVolumeController.h"
#include "audio/OnBecameVisibleSoundActivator.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace quimbly::test {
namespace {

using GS = GameState;
using ::testing::ElementsAre;

class AudioManagerTest : public AudioTestScene {
 protected:
  AudioManagerTest() : audio(AddAudioManager()) {}

  engine::AudioSource& OneShots() const { return *audio->nonLoopedAudioSource; }
  engine::AudioSource& Loop() const { return *audio->loopedAudioSource; }
  engine::AudioSource& Music() const { return *audio->musicAudioSource; }

  AudioManager* audio;
};

TEST_F(AudioManagerTest, OneShotsOverlapWhileANewLoopReplacesTheOldOne) {
  audio->PlayAudio(BLIP);
  audio->PlayAudioClipByKey(BLIP);
  EXPECT_EQ(OneShots().VoiceCount(), 2);

  audio->PlayAudioLooped(HUM);
  EXPECT_EQ(Loop().clip, library->GetAudioClipByKey(HUM));
  EXPECT_TRUE(Loop().isPlaying());
  audio->PlayLoopedAudioClipByKey(WHOOSH);
  EXPECT_EQ(Loop().clip, library->GetAudioClipByKey(WHOOSH));
  EXPECT_EQ(Loop().VoiceCount(), 1);
  EXPECT_EQ(OneShots().VoiceCount(), 2);  // the loop never touches the one-shots

  EXPECT_EQ(audio->GetAudioClipFromLibraryByKey(HUM), library->GetAudioClipByKey(HUM));
  EXPECT_THAT(audio->PlayedKeys(), ElementsAre(BLIP, BLIP, HUM, WHOOSH));

  audio->StopLoopedSound();
  EXPECT_FALSE(Loop().isPlaying());
  audio->StopNonLoopedSound();
  EXPECT_EQ(OneShots().VoiceCount(), 0);
}

TEST_F(AudioManagerTest, AnUnknownKeyPlaysSilence) {
  audio->PlayAudio("no_such_key");
  EXPECT_EQ(OneShots().VoiceCount(), 0);
  EXPECT_EQ(audio->GetAudioClipFromLibraryByKey("no_such_key"), nullptr);

  audio->PlayAudioLooped(HUM);
  audio->PlayAudioLooped("no_such_key");
  EXPECT_EQ(Loop().clip, nullptr);  // the looped source is left without a clip
  EXPECT_FALSE(Loop().isPlaying());

  // Without a library or sources every call is silent and harmless.
  audio->audioLibrary.reset();
  audio->PlayAudio(BLIP);
  audio->nonLoopedAudioSource.Reset();
  audio->loopedAudioSource.Reset();
  audio->PlayAudio(BLIP);
  audio->PlayAudioLooped(HUM);
  audio->StopNonLoopedSound();
  audio->StopLoopedSound();
}

TEST_F(AudioManagerTest, ARestartStopsTheEffectsButNotTheMusic) {
  Launch();
  StepSeconds(1.3f);
  audio->PlayAudio(BLIP);
  audio->PlayAudioLooped(HUM);
  manager->ResetGame(false);
  EXPECT_EQ(OneShots().VoiceCount(), 0);
  EXPECT_FALSE(Loop().isPlaying());
  EXPECT_TRUE(Music().isPlaying());
}

TEST_F(AudioManagerTest, TheMusicFollowsTheGameStateWithItsFades) {
  Launch();
  // The menu tune: set at once, played from silence after 0.1 s, up by 0.1 every 0.1 s.
  EXPECT_EQ(Music().clip, menuTune);
  EXPECT_FALSE(Music().isPlaying());
  StepSeconds(0.16f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_GT(Music().volume(), 0.0f);
  EXPECT_LT(Music().volume(), 0.35f);
  StepSeconds(1.2f);
  EXPECT_EQ(Music().volume(), 1.0f);

  SetState(GS::Game);
  EXPECT_EQ(Music().clip, gameTune);
  StepSeconds(0.16f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_LT(Music().volume(), 0.35f);  // the in-game tune starts from silence
  StepSeconds(1.2f);
  EXPECT_EQ(Music().volume(), 1.0f);

  // Entering Game again while the tune plays at full volume restarts nothing.
  SetState(GS::Game);
  StepSeconds(0.3f);
  EXPECT_EQ(Music().volume(), 1.0f);

  for (GS state : {GS::Paused, GS::SafeSpot, GS::Shop, GS::TailScale, GS::PostLevelReward, GS::RateUs,
                   GS::PostPostGame, GS::Game}) {
    SetState(state);
    StepSeconds(0.3f);
    EXPECT_EQ(Music().clip, gameTune) << static_cast<int>(state);
    EXPECT_EQ(Music().volume(), 1.0f) << static_cast<int>(state);
    EXPECT_TRUE(Music().isPlaying()) << static_cast<int>(state);
  }

  // Death: down by 0.1 every 0.1 s, then paused.
  SetState(GS::PostGame);
  EXPECT_TRUE(audio->MusicIsFading());
  StepSeconds(0.5f);
  EXPECT_GT(Music().volume(), 0.0f);
  EXPECT_LT(Music().volume(), 0.8f);
  StepSeconds(0.8f);
  EXPECT_EQ(Music().volume(), 0.0f);
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_FALSE(audio->MusicIsFading());

  // A revive finds the tune paused and fades it in again.
  SetState(GS::Game);
  StepSeconds(1.4f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(Music().volume(), 1.0f);

  // Back in the menus the menu tune returns.
  SetState(GS::PreGame);
  StepSeconds(1.4f);
  EXPECT_EQ(Music().clip, menuTune);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(Music().volume(), 1.0f);
}

TEST_F(AudioManagerTest, EnteringGameDuringTheFadeOutFadesTheTuneBackIn) {
  Launch();
  SetState(GS::Game);
  StepSeconds(1.4f);
  SetState(GS::PostGame);
  StepSeconds(0.4f);
  ASSERT_TRUE(audio->MusicIsFading());
  SetState(GS::Game);  // the fade-out is cancelled: it never pauses the revived run's music
  EXPECT_FALSE(audio->MusicIsFading());
  StepSeconds(2.0f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(Music().volume(), 1.0f);
}

// Two fades pulling both ways would leave the game-over music half loud for ever, or pause the
// menu tune once the older fade-out reached zero.
TEST_F(AudioManagerTest, AFadeStartedWhileAnotherRunsReplacesIt) {
  Launch();
  SetState(GS::Game);
  StepSeconds(0.5f);  // the in-game fade-in is half way
  SetState(GS::PostGame);
  StepSeconds(1.5f);
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_EQ(Music().volume(), 0.0f);

  SetState(GS::Game);
  StepSeconds(1.4f);
  SetState(GS::PostGame);
  StepSeconds(0.3f);  // the fade-out is under way
  SetState(GS::PostPostGame);
  SetState(GS::PreGame);
  StepSeconds(2.0f);
  EXPECT_EQ(Music().clip, menuTune);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(Music().volume(), 1.0f);
}

TEST_F(AudioManagerTest, TheMusicPausesInTheBackgroundAndFadesInOnReturn) {
  Launch();
  StepSeconds(1.4f);
  scene.NotifyApplicationPause(true);
  EXPECT_FALSE(Music().isPlaying());
  scene.NotifyApplicationPause(false);
  StepSeconds(0.06f);
  EXPECT_FALSE(Music().isPlaying());  // after the fade-in's first wait
  StepSeconds(1.4f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_EQ(Music().volume(), 1.0f);
}

TEST_F(AudioManagerTest, SourcesFollowTheirObjectOnScreen) {
  engine::GameObject* drill = scene.CreateGameObject("Drill");
  auto* hum = drill->AddComponent<engine::AudioSource>();
  hum->playOnAwake = false;
  hum->clip = library->GetAudioClipByKey(HUM);
  auto* activator = drill->AddComponent<OnBecameVisibleSoundActivator>();
  auto* volume = drill->AddComponent<OnBecameVisibleAudioSourceVolumeController>();
  volume->targetAudioSource = hum;
  hum->SetVolume(0.5f);
  Step();
  EXPECT_TRUE(hum->loop);  // set at start

  activator->OnBecameVisible();
  volume->OnBecameVisible();
  EXPECT_TRUE(hum->isPlaying());
  EXPECT_EQ(hum->volume(), 1.0f);
  activator->OnBecameInvisible();
  volume->OnBecameInvisible();
  EXPECT_FALSE(hum->isPlaying());
  EXPECT_EQ(hum->volume(), 0.0f);

  // A source that is gone is left alone.
  volume->targetAudioSource.Reset();
  volume->OnBecameVisible();
}

TEST_F(AudioManagerTest, TheSceneBuilderWiresEverySourceThroughTheBaseMixer) {
  AudioObjects built = BuildAudio(scene);
  ASSERT_TRUE(built.audioManager && built.soundManager);
  EXPECT_TRUE(built.error.empty()) << built.error;
  AudioManager* game = built.audioManager;
  ASSERT_TRUE(game->audioLibrary);
  for (engine::AudioSource* source :
       {game->nonLoopedAudioSource.Get(), game->loopedAudioSource.Get(), game->musicAudioSource.Get()}) {
    ASSERT_TRUE(source);
    EXPECT_EQ(source->outputAudioMixerGroup, built.soundManager->baseMixer->master());
    EXPECT_FALSE(source->playOnAwake);
  }
  EXPECT_FALSE(game->nonLoopedAudioSource->loop);
  EXPECT_TRUE(game->loopedAudioSource->loop);
  EXPECT_TRUE(game->musicAudioSource->loop);
  ASSERT_TRUE(game->mainMenuMusic && game->inGameMusic);
  EXPECT_FALSE(game->mainMenuMusic->IsSilent());
  EXPECT_FALSE(game->inGameMusic->IsSilent());
  EXPECT_EQ(SoundManager::InGameOutput(), built.soundManager->inGameMixer->master());
  EXPECT_EQ(SoundManager::BaseOutput(), built.soundManager->baseMixer->master());
}

}  // namespace
}  // namespace quimbly::test
