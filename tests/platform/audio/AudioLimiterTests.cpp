// The end of the mix: whatever overlaps, the output stays under full scale; a single sound goes
// out at the fixed headroom, untouched by the limiter; after a loud moment the gain comes back.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "AudioTestFiles.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioLimiter.h"

namespace engine {
namespace {

constexpr int RATE = 44100;
constexpr int BLOCK = 1024;  // frames, as the device asks for them

// `voices` full-scale sines of different pitches summed, as the mixer would add them.
std::vector<float> Sum(int voices, float amplitude, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
  for (int f = 0; f < frames; ++f)
    for (int v = 0; v < voices; ++v) {
      const float s = amplitude * std::sin(2.0f * 3.14159265f * (220.0f + 110.0f * v) * f / RATE);
      out[static_cast<std::size_t>(f) * 2] += s;
      out[static_cast<std::size_t>(f) * 2 + 1] += s;
    }
  return out;
}

float Peak(const std::vector<float>& s) {
  float p = 0.0f;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}

TEST(AudioLimiterTest, NothingReachesFullScaleWhateverOverlaps) {
  struct Case {
    int voices;
    float amplitude;
    float expectedPeak;  // the output's, within 2 %
  };
  // One quiet or loud sound: only the headroom. Many loud ones: held at the ceiling.
  for (const Case c : {Case{1, 0.5f, 0.25f}, Case{1, 1.0f, 0.5f}, Case{2, 0.8f, 0.8f},
                       Case{4, 1.0f, AudioLimiter::CEILING}, Case{12, 1.0f, AudioLimiter::CEILING}}) {
    SCOPED_TRACE(testing::Message() << c.voices << " voices at " << c.amplitude);
    AudioLimiter limiter(RATE);
    std::vector<float> mix = Sum(c.voices, c.amplitude, RATE);  // a second
    const float in = Peak(mix);
    for (std::size_t at = 0; at < mix.size(); at += BLOCK * 2)
      limiter.Process(mix.data() + at, static_cast<int>(std::min<std::size_t>(BLOCK * 2, mix.size() - at)), 2);
    EXPECT_LE(Peak(mix), AudioLimiter::CEILING);
    EXPECT_NEAR(Peak(mix), std::min(in * AudioLimiter::HEADROOM, c.expectedPeak), 0.02f);
  }
}

TEST(AudioLimiterTest, TheGainComesBackAfterALoudMoment) {
  AudioLimiter limiter(RATE);
  std::vector<float> loud = Sum(8, 1.0f, BLOCK);
  limiter.Process(loud.data(), static_cast<int>(loud.size()), 2);
  EXPECT_LT(limiter.Gain(), 0.5f);
  std::vector<float> quiet = Sum(1, 0.2f, BLOCK);
  for (int i = 0; i < RATE / BLOCK; ++i) {  // a second of quiet
    quiet = Sum(1, 0.2f, BLOCK);
    limiter.Process(quiet.data(), static_cast<int>(quiet.size()), 2);
  }
  EXPECT_FLOAT_EQ(limiter.Gain(), 1.0f);
  EXPECT_NEAR(Peak(quiet), 0.2f * AudioLimiter::HEADROOM, 0.01f);
}

// The real device on SDL's disk driver: four full-scale clips at once, mixed by the device and
// written to a file, which must hold no sample at full scale.
TEST(AudioDiskOutputTest, LoudClipsTogetherStayUnderFullScale) {
  audiotest::TempFolder folder;
  const std::filesystem::path output = folder.path() / "mix.raw";
  AudioDevice::Shutdown();
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  const std::string previousDriver = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  const bool opened = AudioDevice::Open(false);
  if (opened) {
    const std::vector<std::uint8_t> wav = audiotest::MakeWav(1.0f, 1.0f);
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < 4; ++i) {
      clips.push_back(AudioClip::FromMemory("loud" + std::to_string(i), wav.data(), wav.size()));
      AudioDevice::Play(*clips.back(), false, 1.0f);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
  }
  int frequency = 0, bytesPerFrame = 0;
  const bool queried = AudioDevice::QuerySpec(frequency, bytesPerFrame);
  AudioDevice::Shutdown();
  setenv("SDL_AUDIODRIVER", previousDriver.empty() ? "dummy" : previousDriver.c_str(), 1);
  ASSERT_TRUE(opened) << "the disk driver did not open: " << SDL_GetError();
  ASSERT_TRUE(queried) << "the open device gave no format";
  ASSERT_TRUE(bytesPerFrame == 8 || bytesPerFrame == 4) << "two channels of floats or of 16-bit samples";

  // The file holds the device's own format: floats, or 16-bit samples.
  std::ifstream in(output, std::ios::binary);
  std::vector<float> samples;
  const std::size_t bytes = std::filesystem::file_size(output);
  if (bytesPerFrame == 8) {
    samples.resize(bytes / sizeof(float));
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  } else {
    std::vector<std::int16_t> pcm(bytes / sizeof(std::int16_t));
    in.read(reinterpret_cast<char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * sizeof(std::int16_t)));
    for (std::int16_t v : pcm) samples.push_back(static_cast<float>(v) / 32767.0f);
  }
  ASSERT_GT(samples.size(), static_cast<std::size_t>(RATE / 4)) << "too little was written";
  const float peak = Peak(samples);
  EXPECT_GT(peak, 0.5f) << "the clips were heard";
  EXPECT_LE(peak, AudioLimiter::CEILING + 1e-4f) << "the mix reached full scale";
}

}  // namespace
}  // namespace engine
