/*
 * Builds the sound objects of a scene and returns pointers to them. The mixers come first, since
 * the three sources are routed to the base mixer's master group. The music is loaded next and the
 * effects library last, so a broken library leaves its messages in the result while the objects
 * and the music are still set up.
 */
#include "audio/AudioBuilder.h"

#include <memory>

#include "audio/AudioLibrary.h"
#include "audio/AudioManager.h"
#include "audio/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace quimbly {

namespace {
constexpr const char* MAIN_MENU_MUSIC = "audio/music/main_menu.ogg";
constexpr const char* IN_GAME_MUSIC = "audio/music/in_game.ogg";

// With playOnAwake off, the source waits for an explicit play call.
engine::AudioSource* AddSource(engine::GameObject& object, bool loop,
                               const std::shared_ptr<engine::AudioMixerGroup>& output) {
  auto* source = object.AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  source->outputAudioMixerGroup = output;
  return source;
}
}  // namespace

AudioObjects BuildAudio(engine::Scene& scene) {
  AudioObjects out;

  // The switches first: created inactive so the mixers are in place when it applies them.
  engine::GameObject* soundObject = scene.CreateGameObject("SoundManager");
  soundObject->SetActive(false);
  out.soundManager = soundObject->AddComponent<SoundManager>();
  out.soundManager->baseMixer = std::make_shared<engine::AudioMixer>("baseMixer");
  out.soundManager->inGameMixer = std::make_shared<engine::AudioMixer>("inGameMixer");
  soundObject->SetActive(true);
  const auto base = out.soundManager->baseMixer->master();

  engine::GameObject* audioObject = scene.CreateGameObject("AudioManager");
  AudioManager* audio = audioObject->AddComponent<AudioManager>();
  out.audioManager = audio;
  // Each kind of sound has its own source, so stopping a looped effect cuts off neither the
  // one-shot effects nor the music.
  audio->nonLoopedAudioSource = AddSource(*audioObject, false, base);
  audio->loopedAudioSource = AddSource(*audioObject, true, base);
  audio->musicAudioSource = AddSource(*audioObject, true, base);
  audio->mainMenuMusic = engine::AudioClip::Load(MAIN_MENU_MUSIC);
  audio->inGameMusic = engine::AudioClip::Load(IN_GAME_MUSIC);

  AudioLibraryResult library = AudioLibrary::LoadOrError();
  // On failure audioLibrary stays unset, and AudioManager then finds no clip for any key and plays
  // no effect.
  if (library) audio->audioLibrary = std::move(library.library);
  else out.error = library.Message();
  return out;
}

}  // namespace quimbly
