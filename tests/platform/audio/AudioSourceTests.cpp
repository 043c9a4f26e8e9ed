/*
 * Follows a source's voices from start to release: overlapping, pausing, deactivation, destruction
 * and reaching the end of a clip. A source has one main voice, started by Play, and any number of
 * one-shots, and each voice occupies a device channel until it stops or ends. The device stays
 * open from one test to the next, so tests that check for released channels compare with a count
 * taken beforehand.
 */
#include <SDL.h>

#include <cmath>
#include <limits>

#include "AudioFixture.h"
#include "platform/audio/AudioMixer.h"

using engine::AudioDevice;
using engine::AudioSource;

namespace {

using AudioSourceTest = AudioFixture;

TEST_F(AudioSourceTest, VolumeIsCappedToUnitRange) {
  // NaN compares false with both bounds, so a plain clamp would pass it on; here it must become 0.
  struct Case {
    float set;
    float expected;
  } cases[] = {{-0.5f, 0.0f},
               {0.0f, 0.0f},
               {0.3f, 0.3f},
               {1.0f, 1.0f},
               {1.7f, 1.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f},
               {std::numeric_limits<float>::infinity(), 1.0f}};
  AudioSource* source = NewSource();
  for (const Case& c : cases) {
    source->SetVolume(c.set);
    EXPECT_EQ(source->volume(), c.expected) << "set " << c.set;
  }
}

// Music fades step by 0.1 until the volume is exactly 1 (or 0); the cap makes them end.
TEST_F(AudioSourceTest, FadeStepsOfATenthLandExactlyOnTheBounds) {
  AudioSource* source = NewSource();
  source->SetVolume(0.0f);
  int steps = 0;
  // 0.1f is not exact in binary, so ten steps may end just beside the bound. An eleventh then
  // overshoots and is capped to exactly 1, which is why up to 11 steps are accepted. The limit of
  // 100 ends the loop if the bound is never met.
  while (source->volume() != 1.0f && steps < 100) {
    source->SetVolume(source->volume() + 0.1f);
    ++steps;
  }
  EXPECT_LE(steps, 11);
  steps = 0;
  while (source->volume() != 0.0f && steps < 100) {
    source->SetVolume(source->volume() - 0.1f);
    ++steps;
  }
  EXPECT_LE(steps, 11);
}

TEST_F(AudioSourceTest, OneShotsOverlapWhilePlayRestartsTheMainVoice) {
  AudioSource* source = NewSource();
  source->playOnAwake = false;
  const int before = AudioDevice::ChannelsInUse();

  source->PlayOneShot(longClip);
  source->PlayOneShot(longClip);
  EXPECT_EQ(source->VoiceCount(), 2);
  EXPECT_EQ(AudioDevice::ChannelsInUse(), before + 2);

  source->loop = true;
  source->Play();
  source->Play();  // restarts, never stacks
  // Two one-shots and a single main voice, although Play was called twice.
  EXPECT_EQ(source->VoiceCount(), 3);
  EXPECT_EQ(AudioDevice::ChannelsInUse(), before + 3);
  EXPECT_TRUE(source->isPlaying());

  source->Stop();  // one-shots too
  EXPECT_EQ(source->VoiceCount(), 0);
  EXPECT_EQ(AudioDevice::ChannelsInUse(), before);
}

TEST_F(AudioSourceTest, MoreOneShotsThanChannelsGrowTheChannelPool) {
  AudioSource* source = NewSource();
  // Eight more than the initial number of channels, so the long clips cannot all sound unless the
  // pool grows.
  const int wanted = AudioDevice::INITIAL_CHANNELS + 8;
  for (int i = 0; i < wanted; ++i) source->PlayOneShot(longClip, 0.1f);
  EXPECT_EQ(source->VoiceCount(), wanted);
  EXPECT_GE(AudioDevice::ChannelCount(), wanted);
  source->Stop();
}

TEST_F(AudioSourceTest, PauseUnPauseAndStopState) {
  AudioSource* source = NewSource();
  source->loop = true;
  source->Play();
  source->PlayOneShot(longClip);
  ASSERT_TRUE(source->isPlaying());

  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->VoiceCount(), 2);  // paused voices keep their channels
  // A frame passes while paused, to show that the update neither resumes the voices nor lets the
  // source count as playing.
  scene.Tick(1.0f / 60.0f);
  EXPECT_FALSE(source->isPlaying());

  source->UnPause();
  EXPECT_TRUE(source->isPlaying());

  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  source->UnPause();  // nothing left to resume
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutClipOrWithNullOneShotIsSilent) {
  AudioSource* source = NewSource();
  source->clip = nullptr;
  source->Play();
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->VoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheObjectIsActivated) {
  // The clip is assigned while the template builds the object, because playOnAwake needs it by the
  // time the object becomes active.
  engine::Template tmpl{"music", [this](engine::GameObject& root) {
                          auto* s = root.AddComponent<AudioSource>();
                          s->clip = longClip;
                          s->loop = true;
                        }};
  engine::GameObject* object = scene.Instantiate(tmpl);
  auto* source = object->GetComponent<AudioSource>();
  EXPECT_TRUE(source->isPlaying());

  object->SetActive(false);  // disabling stops and gives the channel back
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->VoiceCount(), 0);

  object->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceFreesItsChannels) {
  const int before = AudioDevice::ChannelsInUse();
  AudioSource* source = NewSource();
  source->PlayOneShot(longClip);
  source->PlayOneShot(longClip);
  scene.Destroy(&source->gameObject());
  // Destruction completes at the end of the frame, so the channels are counted after a tick.
  scene.Tick(1.0f / 60.0f);
  EXPECT_EQ(AudioDevice::ChannelsInUse(), before);
}

TEST_F(AudioSourceTest, FinishedClipStopsPlayingAndItsChannelIsReusedSafely) {
  AudioSource* first = NewSource("first");
  first->clip = shortClip;
  first->Play();
  ASSERT_TRUE(first->isPlaying());
  // Waits at most 200 * 10 ms = 2 s for a 20 ms clip, so a stalled driver fails the test instead
  // of hanging it.
  for (int i = 0; i < 200 && first->isPlaying(); ++i)
    SDL_Delay(10);  // the driver runs in real time
  ASSERT_FALSE(first->isPlaying());

  // The freed channel goes to another source; the first one must not reach it any more.
  AudioSource* second = NewSource("second");
  second->Play();
  ASSERT_TRUE(second->isPlaying());
  first->Pause();
  first->Stop();
  first->SetVolume(0.0f);
  EXPECT_TRUE(second->isPlaying());
  EXPECT_EQ(second->VoiceCount(), 1);
  second->Stop();
}

}  // namespace
