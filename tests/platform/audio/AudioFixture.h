#pragma once
// A scene on the dummy sound driver with a long clip (2 s) and a short one (20 ms).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "AudioTestFiles.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"

// Closes the device and SDL at the end, so SDL's per-thread error text is freed before the
// leak check runs.
class AudioEnvironment : public ::testing::Environment {
 public:
  void TearDown() override;
};

class AudioFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // CTest sets it; a direct run stays quiet too
  }

  void SetUp() override {
    ASSERT_TRUE(engine::AudioDevice::Open());
    longClip = engine::AudioClip::FromMemory("long", longWav.data(), longWav.size());
    shortClip = engine::AudioClip::FromMemory("short", shortWav.data(), shortWav.size());
    ASSERT_FALSE(longClip->IsSilent()) << longClip->error();
    ASSERT_FALSE(shortClip->IsSilent()) << shortClip->error();
  }

  engine::AudioSource* NewSource(const char* name = "source") {
    auto* source = scene.CreateGameObject(name)->AddComponent<engine::AudioSource>();
    source->clip = longClip;
    return source;
  }

  std::vector<std::uint8_t> longWav = audiotest::MakeWav(2.0f);
  std::vector<std::uint8_t> shortWav = audiotest::MakeWav(0.02f);
  engine::Scene scene;
  std::shared_ptr<engine::AudioClip> longClip;
  std::shared_ptr<engine::AudioClip> shortClip;
};
