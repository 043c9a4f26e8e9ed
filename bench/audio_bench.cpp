// Audio: building the scene's sound objects cold (library, both tunes decoded), one effect
// played by key, and a frame of the music fade.
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "audio/AudioBuilder.h"
#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Scene.h"

namespace {

using namespace quimbly;

void Silent() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::AssetsFolder::SetOverride(QUIMBLY_ASSETS_DIR);
  engine::DataFolder::SetOverride(std::string(QUIMBLY_BINARY_DIR) + "/bench-data");
}

// What the main scene pays for its audio at start-up, nothing cached.
void BM_AudioBuildCold(benchmark::State& state) {
  Silent();
  for (auto _ : state) {
    engine::AudioClip::ClearCache();
    engine::Scene scene;
    AudioObjects built = BuildAudio(scene);
    benchmark::DoNotOptimize(built.audioManager);
  }
}
BENCHMARK(BM_AudioBuildCold)->Unit(benchmark::kMillisecond);

// One effect by key on the one-shot source (the clip decoded already), then stopped.
void BM_PlayAudioByKey(benchmark::State& state) {
  Silent();
  engine::Scene scene;
  AudioManager* audio = BuildAudio(scene).audioManager;
  audio->PlayAudio(AudioClipsKeys::SkillFilled);  // the last key of the library: the longest lookup
  for (auto _ : state) {
    audio->PlayAudio(AudioClipsKeys::SkillFilled);
    audio->StopNonLoopedSound();
  }
}
BENCHMARK(BM_PlayAudioByKey)->Unit(benchmark::kMicrosecond);

}  // namespace
