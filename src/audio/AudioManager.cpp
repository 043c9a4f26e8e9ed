#include "audio/AudioManager.h"

#include "audio/AudioLibrary.h"
#include "game_flow/GameManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"

namespace quimbly {

namespace {
engine::Handle<AudioManager> instanceCache;
constexpr std::size_t PLAYED_KEYS_KEPT = 256;
}  // namespace

AudioManager* AudioManager::Instance() { return engine::FindInstance(instanceCache); }

void AudioManager::Start() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  gm->GameRestartedAddListener(this, &AudioManager::StopNonLoopedSound);
  gm->GameRestartedAddListener(this, &AudioManager::StopLoopedSound);
  gm->GameStateChangedAddListener(this, &AudioManager::HandleMusicAccordingToGameState, true);
}

// ---- Effects ----

std::shared_ptr<engine::AudioClip> AudioManager::GetAudioClipFromLibraryByKey(std::string_view key) const {
  return audioLibrary ? audioLibrary->GetAudioClipByKey(key) : nullptr;
}

void AudioManager::PlayAudio(std::string_view key) {
  Remember(key);
  engine::AudioSource* source = nonLoopedAudioSource.Get();
  if (!source) return;
  if (auto clip = GetAudioClipFromLibraryByKey(key)) source->PlayOneShot(clip);
}

void AudioManager::PlayAudioLooped(std::string_view key) {
  Remember(key);
  engine::AudioSource* source = loopedAudioSource.Get();
  if (!source) return;
  source->clip = GetAudioClipFromLibraryByKey(key);
  source->Play();  // without a clip this only stops the effect that was looping
}

void AudioManager::StopNonLoopedSound() {
  if (engine::AudioSource* source = nonLoopedAudioSource.Get()) source->Stop();
}

void AudioManager::StopLoopedSound() {
  if (engine::AudioSource* source = loopedAudioSource.Get()) source->Stop();
}

void AudioManager::Remember(std::string_view key) {
  // Bounded: a long session must not grow it; dropping half at once keeps it cheap.
  if (playedKeys.size() >= PLAYED_KEYS_KEPT)
    playedKeys.erase(playedKeys.begin(), playedKeys.begin() + PLAYED_KEYS_KEPT / 2);
  playedKeys.emplace_back(key);
}

// ---- Music ----

void AudioManager::HandleMusicAccordingToGameState() {
  GameManager* gm = GameManager::Instance();
  engine::AudioSource* music = musicAudioSource.Get();
  if (!gm || !music) return;
  switch (gm->CurrentGameState()) {
    case GameState::PreGame:
      if (music->clip != mainMenuMusic) {
        StartFade(FadeIn());
        music->clip = mainMenuMusic;  // the fade-in plays the clip set here
      }
      break;
    case GameState::Game:
      // A tune already playing at full volume with no fade running goes on untouched.
      if (music->clip != inGameMusic || !music->isPlaying() || musicIsFading) {
        CancelFades();
        StartFade(FadeIn());
        music->clip = inGameMusic;
      }
      break;
    case GameState::PostGame:
      StartFade(FadeOut());
      break;
    default:
      break;  // pause, safe spot, shop, reward screens, rate-us, quests: the music goes on
  }
}

void AudioManager::OnApplicationPause(bool paused) {
  engine::AudioSource* music = musicAudioSource.Get();
  if (!music) return;
  if (paused) music->Pause();
  else StartFade(FadeIn());
}

void AudioManager::StartFade(engine::Routine routine) {
  // Two fades running together would pull the volume both ways for ever (a death during the
  // fade-in, or the menu right after a death), leaving the music half-loud or paused in the
  // menu; the newest wish wins instead.
  CancelFades();
  fade = StartCoroutine(std::move(routine));
}

void AudioManager::CancelFades() {
  StopCoroutine(fade);
  fade = {};
  musicIsFading = false;
}

engine::Routine AudioManager::FadeIn() {
  co_await engine::Seconds(FADE_STEP_SECONDS);
  engine::AudioSource* music = musicAudioSource.Get();
  if (!music) co_return;
  music->SetVolume(0.0f);
  music->Play();
  // The source caps its volume to [0, 1], so this ends after at most eleven steps.
  while ((music = musicAudioSource.Get()) && music->volume() != 1.0f) {
    music->SetVolume(music->volume() + FADE_STEP);
    co_await engine::Seconds(FADE_STEP_SECONDS);
  }
}

engine::Routine AudioManager::FadeOut() {
  musicIsFading = true;
  engine::AudioSource* music = nullptr;
  while ((music = musicAudioSource.Get()) && music->volume() != 0.0f) {
    music->SetVolume(music->volume() - FADE_STEP);
    co_await engine::Seconds(FADE_STEP_SECONDS);
  }
  if (music) music->Pause();
  musicIsFading = false;
}

}  // namespace quimbly
