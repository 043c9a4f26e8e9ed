/*
 * Checks the mixer from the arithmetic outwards: decibel conversion first, then the named
 * parameters that set group volumes, then what both do to a source routed through a group. The
 * routing tests look at two results, the source's computed effective volume and the volume
 * SDL_mixer holds for each playing channel. The second is read after a scene tick, which follows
 * each change to the mixer.
 */
#include <SDL_mixer.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "AudioFixture.h"
#include "platform/audio/AudioMixer.h"

using engine::AudioMixer;

namespace {

// The device volumes (0..128) of every channel now playing, lowest first.
std::vector<int> PlayingChannelVolumes() {
  std::vector<int> volumes;
  // A volume of -1 makes Mix_Volume report the channel's level without changing it.
  for (int ch = 0; ch < engine::AudioDevice::ChannelCount(); ++ch)
    if (Mix_Playing(ch)) volumes.push_back(Mix_Volume(ch, -1));
  // Sorting makes the result independent of which channels the voices were given.
  std::sort(volumes.begin(), volumes.end());
  return volumes;
}

// The gain is 10^(dB/20): -20 dB gives 0.1 and 6.0206 dB gives about 2. NaN must come out as 0, so
// that a bad level silences the sound.
TEST(AudioMixerMath, DecibelsToLinear) {
  struct Case {
    float db;
    float linear;
  } cases[] = {{0.0f, 1.0f},    {-6.0206f, 0.5f},
               {-20.0f, 0.1f},  {-40.0f, 0.01f},
               {6.0206f, 2.0f}, {-80.0f, 0.0f},
               {-120.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const Case& c : cases)
    EXPECT_NEAR(AudioMixer::DecibelsToLinear(c.db), c.linear, 1e-4f) << c.db;
  EXPECT_NEAR(AudioMixer::LinearToDecibels(0.5f), -6.0206f, 1e-3f);
  EXPECT_EQ(AudioMixer::LinearToDecibels(0.0f), AudioMixer::MIN_DB);
}

TEST(AudioMixerParameters, VolumeIsExposedOnTheMasterAndClamped) {
  AudioMixer mixer("base");
  float db = 1.0f;
  ASSERT_TRUE(mixer.GetFloat("Volume", db));
  EXPECT_EQ(db, 0.0f);
  EXPECT_TRUE(mixer.SetFloat("Volume", -80.0f));
  mixer.GetFloat("Volume", db);
  EXPECT_EQ(db, -80.0f);
  mixer.SetFloat("Volume", -500.0f);
  mixer.GetFloat("Volume", db);
  EXPECT_EQ(db, AudioMixer::MIN_DB);
  EXPECT_FALSE(mixer.SetFloat("Pitch", 3.0f));
  EXPECT_FALSE(mixer.GetFloat("volume", db));  // names are case-sensitive
}

using AudioMixerRouting = AudioFixture;

TEST_F(AudioMixerRouting, EffectiveVolumeFollowsTheGroupChain) {
  auto mixer = std::make_shared<AudioMixer>("inGame");
  auto obstacles = mixer->AddGroup("Obstacles");
  mixer->ExposeVolume("ObstaclesVolume", obstacles);
  engine::AudioSource* source = NewSource();
  source->SetVolume(0.5f);
  source->outputAudioMixerGroup = obstacles;

  // The expected value is the source's 0.5 times the gain of each group up to the master. With
  // both at -6.0206 dB that is 0.5 * 0.5 * 0.5 = 0.125; with the master at 20 dB it would be 0.5 *
  // 10 = 5, which is capped to 1.
  struct Case {
    float masterDb;
    float groupDb;
    bool mute;
    float expected;
  } cases[] = {{0.0f, 0.0f, false, 0.5f},
               {-6.0206f, 0.0f, false, 0.25f},
               {-6.0206f, -6.0206f, false, 0.125f},
               {-80.0f, 0.0f, false, 0.0f},
               {0.0f, -80.0f, false, 0.0f},
               {20.0f, 0.0f, false, 1.0f},  // never above 1
               {0.0f, 0.0f, true, 0.0f}};
  for (const Case& c : cases) {
    mixer->SetFloat("Volume", c.masterDb);
    mixer->SetFloat("ObstaclesVolume", c.groupDb);
    source->mute = c.mute;
    EXPECT_NEAR(source->EffectiveVolume(), c.expected, 1e-4f)
        << c.masterDb << " dB, " << c.groupDb << " dB, mute " << c.mute;
  }
}

TEST_F(AudioMixerRouting, MixerChangesReachVoicesAlreadyPlaying) {
  auto mixer = std::make_shared<AudioMixer>("base");
  engine::AudioSource* source = NewSource();
  source->outputAudioMixerGroup = mixer->master();
  source->loop = true;
  source->Play();
  source->PlayOneShot(longClip, 0.5f);
  ASSERT_EQ(source->VoiceCount(), 2);

  mixer->SetFloat("Volume", -80.0f);
  scene.Tick(1.0f / 60.0f);
  EXPECT_TRUE(source->isPlaying());  // silenced, not stopped
  EXPECT_EQ(PlayingChannelVolumes(), (std::vector<int>{0, 0}));

  // Back to 0 dB: the one-shot keeps its own scale.
  mixer->SetFloat("Volume", 0.0f);
  scene.Tick(1.0f / 60.0f);
  // The lower entry is the one-shot at 0.5 * 128 = 64, the higher one the looping main voice at
  // 128.
  EXPECT_EQ(PlayingChannelVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME}));
  source->Stop();
}

}  // namespace
