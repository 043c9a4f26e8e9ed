/*
 * Applies the sound and vibration switches to two mixers and the preference store. Awake reads the
 * stored values and sends them through the same methods the toggles use, so flags, mixer levels
 * and stored values change together. Start then subscribes to game state changes, which move only
 * the in-game mixer and only while sound is on.
 */
#include "audio/SoundManager.h"

#include "game_flow/GameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "platform/core/Scene.h"

namespace quimbly {

namespace {
engine::Handle<SoundManager> instanceCache;

// Absent counts as on; any stored value other than 1 counts as off.
bool StoredSwitch(const char* key) {
  // The value is read only if the key exists, so a first launch never depends on what GetInt
  // returns for an absent key.
  return !engine::Preferences::HasKey(key) || engine::Preferences::GetInt(key) == 1;
}
}  // namespace

SoundManager* SoundManager::Instance() { return engine::FindInstance(instanceCache); }

std::shared_ptr<engine::AudioMixerGroup> SoundManager::InGameOutput() {
  SoundManager* manager = Instance();
  return manager && manager->inGameMixer ? manager->inGameMixer->master() : nullptr;
}

std::shared_ptr<engine::AudioMixerGroup> SoundManager::BaseOutput() {
  SoundManager* manager = Instance();
  return manager && manager->baseMixer ? manager->baseMixer->master() : nullptr;
}

void SoundManager::Awake() {
  // Writing the value back also turns a stray value (2, -1) into a clean 0 or 1.
  if (StoredSwitch(SOUND_KEY)) EnableSound(true);
  else MuteSound(true);
  if (StoredSwitch(VIBRATION_KEY)) EnableVibration();
  else DisableVibration();
}

void SoundManager::Start() {
  // Subscribed here rather than in Awake: the game manager is created after this object.
  if (GameManager* gm = GameManager::Instance())
    gm->GameStateChangedAddListener(this, &SoundManager::HandleInGameSoundsAccordingToGameState, true);
}

void SoundManager::EnableSound(bool save) {
  SetVolume(baseMixer.get(), VOLUME_ON_DB);
  // Opened whatever the game state, which is why ToggleSound runs the state handler afterwards.
  SetVolume(inGameMixer.get(), VOLUME_ON_DB);
  soundEnabled = true;
  // Without save the switch changes for this session only; the stored value stays.
  if (save) engine::Preferences::SetInt(SOUND_KEY, 1);
}

void SoundManager::MuteSound(bool save) {
  SetVolume(baseMixer.get(), VOLUME_OFF_DB);
  SetVolume(inGameMixer.get(), VOLUME_OFF_DB);
  soundEnabled = false;
  if (save) engine::Preferences::SetInt(SOUND_KEY, 0);
}

void SoundManager::EnableVibration() {
  vibroEnabled = true;
  engine::Preferences::SetInt(VIBRATION_KEY, 1);
}

void SoundManager::DisableVibration() {
  vibroEnabled = false;
  engine::Preferences::SetInt(VIBRATION_KEY, 0);
}

void SoundManager::ToggleSound() {
  if (soundEnabled) {
    MuteSound(true);
  } else {
    EnableSound(true);
    HandleInGameSoundsAccordingToGameState();  // the level's sounds stay off outside Game
  }
}

void SoundManager::ToggleVibro() {
  if (vibroEnabled) DisableVibration();
  else EnableVibration();
}

void SoundManager::HandleInGameSoundsAccordingToGameState() {
  // While muted both mixers sit at -80 dB; without this return, entering Game would raise the
  // in-game one to 0 dB.
  if (!soundEnabled) return;
  GameManager* gm = GameManager::Instance();
  // A scene without a game manager counts as outside Game.
  const bool inGame = gm && gm->CurrentGameState() == GameState::Game;
  SetVolume(inGameMixer.get(), inGame ? VOLUME_ON_DB : VOLUME_OFF_DB);
}

void SoundManager::SetVolume(engine::AudioMixer* mixer, float decibels) {
  if (mixer && !mixer->SetFloat(VOLUME_PARAMETER, decibels))
    engine::Log::Warning("Mixer \"" + mixer->name() + "\" exposes no \"" + VOLUME_PARAMETER + "\"");
}

}  // namespace quimbly
