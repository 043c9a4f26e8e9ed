/*
 * Builds the scene that the audio tests share. The constructor wipes a folder named after the
 * running test, points the preference store and the devices at test doubles, writes the generated
 * clips and parses a library that refers to them. The game manager waits on an inactive object
 * until Launch, so a test chooses whether sound components join before or after it.
 * AddSoundManager and AddAudioManager wire up the component under test, and Step moves the scene
 * on in fixed frames.
 */
#include "AudioTestScene.h"

#include <cmath>
#include <fstream>

#include "audio/AudioManager.h"
#include "audio/SoundManager.h"
#include "audio/Vibration.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/device/Devices.h"

namespace quimbly::test {

namespace fs = std::filesystem;

namespace {
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  // Least significant byte first, as RIFF files need whatever the machine's own order: 22050 is
  // 0x5622 and is stored as 22 56 00 00.
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }
}  // namespace

std::vector<std::uint8_t> MakeWav(float seconds) {
  const std::uint32_t rate = 22050;
  const auto frames = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::uint8_t> b;
  PutTag(b, "RIFF");
  // The RIFF size leaves out its own tag and size field: 4 bytes for WAVE, 24 for the fmt chunk
  // and 8 for the data header make 36. Half a second has 11025 frames, so 36 + 22050 = 22086.
  Put32(b, 36 + frames * 2);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, rate);
  Put32(b, rate * 2);
  Put16(b, 2);
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, frames * 2);
  // A step of 0.125 rad per sample is about 439 Hz. The cast through a signed 16-bit value keeps
  // the negative half of the wave, since converting a negative double straight to unsigned is
  // undefined.
  for (std::uint32_t i = 0; i < frames; ++i)
    Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(800.0 * std::sin(0.125 * i))));
  return b;
}

AudioTestScene::AudioTestScene() {
  folder = fs::path(QUIMBLY_BINARY_DIR) / "test-data" /
           ("audio-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The override has to come before Load, or the preferences would be read from outside the test's
  // folder.
  engine::DataFolder::SetOverride(folder / "data");
  engine::Preferences::Load();
  devices = engine::InstallFakeDevices();
  // The pulse record belongs to Vibration, not to the scene, so it would carry over from an
  // earlier test.
  Vibration::ClearPulses();

  const std::string text = R"({"audioClips": [
      {"key": "blip", "clip": "sfx/blip.wav"},
      {"key": "hum", "clip": "sfx/hum.wav"},
      {"key": "whoosh", "clip": "sfx/whoosh.wav"}]})";
  WriteWav("sfx/blip.wav", 1.0f);
  WriteWav("sfx/hum.wav", 0.5f);
  WriteWav("sfx/whoosh.wav", 0.5f);
  AudioLibraryResult loaded = AudioLibrary::Parse(text, "audio_library.json", folder);
  EXPECT_TRUE(loaded) << loaded.Message();
  library = loaded.library;
  menuTune = engine::AudioClip::Load(WriteWav("music/menu.wav", 0.5f));
  gameTune = engine::AudioClip::Load(WriteWav("music/game.wav", 0.5f));

  managerObject = scene.CreateGameObject("GameManager");
  managerObject->SetActive(false);
  manager = managerObject->AddComponent<GameManager>();
}

AudioTestScene::~AudioTestScene() {
  engine::Devices::Reset();
  engine::DataFolder::ClearOverride();
}

std::string AudioTestScene::WriteFile(const std::string& relative, const std::string& text) const {
  const fs::path path = folder / relative;
  fs::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

std::string AudioTestScene::WriteWav(const std::string& relative, float seconds) const {
  const std::vector<std::uint8_t> bytes = MakeWav(seconds);
  return WriteFile(relative, std::string(bytes.begin(), bytes.end()));
}

void AudioTestScene::Launch() {
  managerObject->SetActive(true);
  Step();
}

SoundManager* AudioTestScene::AddSoundManager() {
  engine::GameObject* object = scene.CreateGameObject("SoundManager");
  object->SetActive(false);
  auto* sound = object->AddComponent<SoundManager>();
  sound->baseMixer = std::make_shared<engine::AudioMixer>("baseMixer");
  sound->inGameMixer = std::make_shared<engine::AudioMixer>("inGameMixer");
  object->SetActive(true);
  return sound;
}

AudioManager* AudioTestScene::AddAudioManager() {
  engine::GameObject* object = scene.CreateGameObject("AudioManager");
  auto* audio = object->AddComponent<AudioManager>();
  audio->audioLibrary = library;
  for (auto* slot : {&audio->nonLoopedAudioSource, &audio->loopedAudioSource, &audio->musicAudioSource}) {
    auto* source = object->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    // Only the slot for one-shot sounds is left unlooped; the other two sources repeat.
    source->loop = slot != &audio->nonLoopedAudioSource;
    *slot = source;
  }
  audio->mainMenuMusic = menuTune;
  audio->inGameMusic = gameTune;
  return audio;
}

void AudioTestScene::Step(int frames) {
  for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
}

}  // namespace quimbly::test
