#pragma once
// A headless scene for the audio components: fixed 0.02 s frames, a game manager whose state the
// test sets, fake devices, a fresh preference store in a folder of the test's own, and small
// generated WAV clips (a library of three keys, two music tunes).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/AudioLibrary.h"
#include "game_flow/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceFakes.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace quimbly {
class AudioManager;
class SoundManager;
}  // namespace quimbly

namespace quimbly::test {

// 16-bit mono PCM at 22050 Hz: a quiet tone of `seconds`.
std::vector<std::uint8_t> MakeWav(float seconds);

class AudioTestScene : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;
  // Library keys of the tests.
  static constexpr const char* BLIP = "blip";
  static constexpr const char* HUM = "hum";
  static constexpr const char* WHOOSH = "whoosh";

  AudioTestScene();
  ~AudioTestScene() override;

  // The test's folder under the build tree (wiped at the start); also the assets folder of the
  // generated clips.
  const std::filesystem::path& Folder() const { return folder; }
  std::string WriteFile(const std::string& relative, const std::string& text) const;
  std::string WriteWav(const std::string& relative, float seconds) const;

  // The game manager: created and raised to PreGame by Launch.
  void Launch();
  void SetState(GameState state) { manager->SetGameState(state); }
  // The sound manager as the scene builds it (mixers in place before it wakes).
  SoundManager* AddSoundManager();
  AudioManager* AddAudioManager();

  void Step(int frames = 1);
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / FRAME + 0.5f)); }

  std::filesystem::path folder;
  engine::FakeDevices devices;
  engine::Scene scene;
  engine::GameObject* managerObject = nullptr;
  GameManager* manager = nullptr;
  std::shared_ptr<AudioLibrary> library;
  std::shared_ptr<engine::AudioClip> menuTune;
  std::shared_ptr<engine::AudioClip> gameTune;
};

}  // namespace quimbly::test
