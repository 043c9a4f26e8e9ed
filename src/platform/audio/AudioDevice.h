#pragma once
// The sound device and its mixing channels (SDL2_mixer). Channels are a process-wide resource:
// every play takes a free channel (more are allocated when all are busy) and gets a VoiceId
// that goes stale once the channel is reused, so a source never touches another's sound.
#include <cstdint>
#include <string>

namespace engine {

class AudioClip;

struct VoiceId {
  int channel = -1;
  std::uint32_t generation = 0;
  explicit operator bool() const { return channel >= 0; }
};

struct AudioDevice {
  static constexpr int INITIAL_CHANNELS = 32;
  static constexpr int MAX_CHANNELS = 256;

  // Opens the default device once (later calls return the first result). `headless` uses SDL's
  // "dummy" driver. When the device cannot be opened the dummy driver is tried; when that fails
  // too, the error is logged once and the game runs silent: clips load silent, plays do nothing.
  static bool Open(bool headless = false);
  // Makes a later Open use the "dummy" driver too (tools that build sound sources but play none).
  static void UseDummyDriver();
  static bool IsOpen();
  // Frees every cached clip and closes the device (end of the program).
  static void Shutdown();

  // Sound output of one play. A silent clip or a silent device gives an empty VoiceId.
  static VoiceId Play(const AudioClip& clip, bool loop, float volume);
  static bool IsAlive(VoiceId voice);  // still sounding or paused
  static bool IsPaused(VoiceId voice);
  static void Pause(VoiceId voice);
  static void Resume(VoiceId voice);
  static void Stop(VoiceId voice);
  static void SetVolume(VoiceId voice, float linear);  // [0, 1]
  static float Volume(VoiceId voice);                  // as the device has it; 0 for a dead voice

  // The application went to the background: every voice that is sounding pauses, and Wake
  // resumes exactly those (voices the game had paused itself stay paused). Both are idempotent.
  static void Suspend();
  static void Wake();
  static bool IsSuspended();
  // Voices that are sounding now (alive and not paused).
  static int SoundingVoices();

  static int ChannelsInUse();
  static int ChannelCount();
  // Output format of the open device (for clip lengths); false when silent.
  static bool QuerySpec(int& frequency, int& bytesPerFrame);
};

}  // namespace engine
