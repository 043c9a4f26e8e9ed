/*
 * Loads clips from files written into a per-test folder and checks both outcomes: a good WAV gives
 * an audible clip that is cached by path, while a missing or damaged file gives a silent clip that
 * can still be handed to a source. The fixture captures the log in a vector, so a test can count
 * how many errors name one path, even after a second load.
 */
#include <algorithm>

#include "AudioFixture.h"
#include "platform/core/Log.h"

using engine::AudioClip;

namespace {

class AudioClipTest : public AudioFixture {
 protected:
  void SetUp() override {
    AudioFixture::SetUp();
    engine::Log::Capture(&log);
  }
  // The capture was given a pointer to log, so it is ended before that member is destroyed.
  void TearDown() override { engine::Log::Capture(nullptr); }

  int ErrorsNaming(const std::string& file) const {
    // rfind with position 0 can match only at the start, so a message with "error: " further in is
    // not counted.
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& m) {
      return m.rfind("error: ", 0) == 0 && m.find(file) != std::string::npos;
    }));
  }

  std::vector<std::string> log;
  audiotest::TempFolder folder;
};

TEST_F(AudioClipTest, LoadsWavWithItsLengthAndCachesByPath) {
  std::string path = folder.Write("tone.wav", audiotest::MakeWav(0.5f));
  auto clip = AudioClip::Load(path);
  ASSERT_FALSE(clip->IsSilent()) << clip->error();
  EXPECT_NEAR(clip->length(), 0.5f, 0.01f);
  EXPECT_EQ(AudioClip::Load(path), clip);
}

TEST_F(AudioClipTest, MissingAndBrokenFilesGiveSilentClipsWithOneErrorEach) {
  std::string missing = (folder.path() / "no_such_clip.ogg").string();
  std::string broken = folder.Write("broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
  std::string truncatedOgg = folder.Write("cut.ogg", {'O', 'g', 'g', 'S', 0, 2});
  for (const std::string& path : {missing, broken, truncatedOgg}) {
    auto clip = AudioClip::Load(path);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsSilent()) << path;
    EXPECT_FALSE(clip->error().empty());
    AudioClip::Load(path);  // cached: reported once
    EXPECT_EQ(ErrorsNaming(path), 1) << path;

    // Playing it is silence, not a crash.
    engine::AudioSource* source = NewSource();
    source->clip = clip;
    source->Play();
    source->PlayOneShot(clip);
    EXPECT_FALSE(source->isPlaying());
  }
}

}  // namespace
