/*
 * Opens SDL_mixer, hands out its channels as generation-checked voices and limits the final mix.
 * Open must succeed before Play gives a voice; the voice calls then check the id against the
 * channel's current generation before touching the mixer. Opening falls back from the default
 * driver to the dummy one, and then to a silent state that lasts until Shutdown. The bookkeeping
 * is shared static state without locks, while the limiter runs in the mixer's audio callback.
 */
#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioLimiter.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr int FREQUENCY = 44100;
constexpr int CHUNK_SIZE = 1024;  // about 23 ms of latency

// Silent records a failed opening, so later Open calls return false without trying the drivers
// again; Closed means no attempt has been made since the start or the last Shutdown.
enum class DeviceState { Closed, Open, Silent };

DeviceState state = DeviceState::Closed;
// Indexed by channel number; its size is the number of channels allocated and must grow together
// with Mix_AllocateChannels.
std::vector<std::uint32_t> generations;
bool suspended = false;
std::vector<int> suspendedChannels;  // paused by Suspend, resumed by Wake  // per channel; bumped whenever the channel is handed out

AudioLimiter limiter(FREQUENCY);  // touched only on the audio thread, inside the post-mix

// Mixing in floats: the channels add up without clipping on the way, and the limiter brings the
// sum under full scale before it goes out.
void LimitMix(void*, Uint8* stream, int bytes) {
  // The limiter counts single samples, not frames: 8192 bytes are 2048 floats, or 1024 stereo
  // frames.
  limiter.Process(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)), 2);
}

bool TryOpen(const char* forcedDriver) {
  // SDL picks the driver while initialising audio, so the hint must come first. Override priority
  // lets it win over the environment variable.
  if (forcedDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(FREQUENCY, AUDIO_F32SYS, 2, CHUNK_SIZE) != 0) {
    // Without this the subsystem would stay up with the first driver, and a second attempt with
    // "dummy" would not switch to it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_F32SYS && channels == 2) {
    // Uses the rate the device really got, since the limiter's release speed depends on it. The
    // limiter is replaced before the hook is installed, so the audio thread cannot be using it
    // meanwhile.
    limiter = AudioLimiter(frequency);
    Mix_SetPostMix(LimitMix, nullptr);
  } else {
    Log::Warning("Audio mixes in another format than asked for; the output is not limited");
  }
  return true;
}

// Tells whether the id still owns its channel, not whether it sounds: a finished voice stays valid
// until the channel is played again. If channel 3 is at generation 6, an id with generation 5 is
// refused.
bool Valid(VoiceId v) {
  return state == DeviceState::Open && v.channel >= 0 &&
         static_cast<std::size_t>(v.channel) < generations.size() &&
         generations[static_cast<std::size_t>(v.channel)] == v.generation;
}

// Maps 0..1 to the mixer's 0..128: 0.5 gives 64, and 2.0 is capped at 128.
int ToMixVolume(float linear) {
  if (!(linear > 0.0f)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(linear, 1.0f) * MIX_MAX_VOLUME));
}

// Paused channels count as playing, so they are not taken. When all are busy the count doubles, 32
// to 64 up to 256, and the old count is the index of the first new channel; at the maximum it
// returns -1.
int FreeChannel() {
  for (std::size_t i = 0; i < generations.size(); ++i)
    if (!Mix_Playing(static_cast<int>(i))) return static_cast<int>(i);
  int count = static_cast<int>(generations.size());
  if (count >= AudioDevice::MAX_CHANNELS) return -1;
  int grown = std::min(count * 2, AudioDevice::MAX_CHANNELS);
  Mix_AllocateChannels(grown);
  generations.resize(static_cast<std::size_t>(grown), 0);
  return count;
}

}  // namespace

void AudioDevice::UseDummyDriver() { SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy"); }

bool AudioDevice::Open(bool headless) {
  if (state != DeviceState::Closed) return state == DeviceState::Open;
  bool ok = TryOpen(headless ? "dummy" : nullptr);
  if (!ok && !headless) {
    // Copied now because the second attempt can overwrite SDL's error text.
    std::string reason = SDL_GetError();
    ok = TryOpen("dummy");
    if (ok) Log::Warning("Audio device could not be opened (" + reason + "); playing to no device");
  }
  if (!ok) {
    Log::Error(std::string("Audio device could not be opened (") + SDL_GetError() +
               "); running without sound");
    state = DeviceState::Silent;
    return false;
  }
  Mix_Init(MIX_INIT_OGG);  // WAV needs no decoder library; OGG does
  Mix_AllocateChannels(INITIAL_CHANNELS);
  generations.assign(INITIAL_CHANNELS, 0);
  state = DeviceState::Open;
  return true;
}

bool AudioDevice::IsOpen() { return state == DeviceState::Open; }

void AudioDevice::Suspend() {
  if (suspended) return;
  suspended = true;
  suspendedChannels.clear();
  if (state != DeviceState::Open) return;
  // Passing -1 only asks for the channel count and changes nothing.
  const int channels = Mix_AllocateChannels(-1);
  for (int c = 0; c < channels; ++c) {
    if (Mix_Playing(c) && !Mix_Paused(c)) {
      Mix_Pause(c);
      suspendedChannels.push_back(c);
    }
  }
}

void AudioDevice::Wake() {
  if (!suspended) return;
  suspended = false;
  // Voices may have been stopped or resumed since Suspend, so each channel is checked again before
  // it is resumed.
  if (state == DeviceState::Open)
    for (int c : suspendedChannels)
      if (Mix_Playing(c) && Mix_Paused(c)) Mix_Resume(c);
  suspendedChannels.clear();
}

bool AudioDevice::IsSuspended() { return suspended; }

int AudioDevice::SoundingVoices() {
  if (state != DeviceState::Open) return 0;
  const int channels = Mix_AllocateChannels(-1);
  int sounding = 0;
  for (int c = 0; c < channels; ++c)
    if (Mix_Playing(c) && !Mix_Paused(c)) ++sounding;
  return sounding;
}

void AudioDevice::Shutdown() {
  // Must come before the device closes: a clip's destructor frees its chunk only while the device
  // is open.
  AudioClip::ClearCache();
  if (state == DeviceState::Open) {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  generations.clear();
  suspended = false;
  suspendedChannels.clear();
  state = DeviceState::Closed;
}

VoiceId AudioDevice::Play(const AudioClip& clip, bool loop, float volume) {
  // The state is tested first because IsSilent may decode the clip, and decoding opens the device.
  if (state != DeviceState::Open || clip.IsSilent()) return {};
  int channel = FreeChannel();
  if (channel < 0) {
    Log::Warning("Every audio channel is busy; \"" + clip.name() + "\" is not played");
    return {};
  }
  // The volume is set before the channel starts, so the first mixed block is already right.
  Mix_Volume(channel, ToMixVolume(volume));
  if (Mix_PlayChannel(channel, clip.chunk(), loop ? -1 : 0) < 0) {
    Log::Warning("Audio clip \"" + clip.name() + "\" could not be played: " + Mix_GetError());
    return {};
  }
  // Bumped only once the play has started; from here on, ids from the channel's earlier plays are
  // stale.
  std::uint32_t& generation = generations[static_cast<std::size_t>(channel)];
  ++generation;
  return VoiceId{channel, generation};
}

bool AudioDevice::IsAlive(VoiceId v) { return Valid(v) && Mix_Playing(v.channel) != 0; }

bool AudioDevice::IsPaused(VoiceId v) { return IsAlive(v) && Mix_Paused(v.channel) != 0; }

void AudioDevice::Pause(VoiceId v) {
  if (IsAlive(v)) Mix_Pause(v.channel);
}

void AudioDevice::Resume(VoiceId v) {
  if (IsAlive(v)) Mix_Resume(v.channel);
}

void AudioDevice::Stop(VoiceId v) {
  if (!Valid(v)) return;
  Mix_HaltChannel(v.channel);
  ++generations[static_cast<std::size_t>(v.channel)];  // the voice is gone even if reused later
}

void AudioDevice::SetVolume(VoiceId v, float linear) {
  if (IsAlive(v)) Mix_Volume(v.channel, ToMixVolume(linear));
}

float AudioDevice::Volume(VoiceId v) {
  if (!IsAlive(v)) return 0.0f;
  // Returns the rounded mixer step, not the exact value set: 0.3 is stored as 38 and reads back as
  // 0.296875.
  return static_cast<float>(Mix_Volume(v.channel, -1)) / MIX_MAX_VOLUME;
}

int AudioDevice::ChannelsInUse() { return state == DeviceState::Open ? Mix_Playing(-1) : 0; }

int AudioDevice::ChannelCount() { return static_cast<int>(generations.size()); }

bool AudioDevice::QuerySpec(int& frequency, int& bytesPerFrame) {
  if (state != DeviceState::Open) return false;
  int channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return false;
  // Stereo 32-bit floats give 4 * 2 = 8 bytes per frame, so at 44100 Hz one second of sound is
  // 352800 bytes.
  bytesPerFrame = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  return frequency > 0 && bytesPerFrame > 0;
}

}  // namespace engine
