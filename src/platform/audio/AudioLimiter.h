#pragma once
// The last stage of the mix: a fixed headroom gain, then a peak limiter, so that however many
// loud sounds overlap the output never reaches full scale (which would clip and crackle).
// Works on interleaved float samples, one block at a time, on the audio thread.
namespace engine {

class AudioLimiter {
 public:
  static constexpr float HEADROOM = 0.5f;   // -6 dB for every sound, before any limiting
  static constexpr float CEILING = 0.89f;   // -1 dBFS: the loudest sample ever written
  static constexpr float RELEASE_PER_SECOND = 4.0f;  // gain regained per second after a peak

  explicit AudioLimiter(int sampleRate = 44100) : sampleRate_(sampleRate) {}

  void Process(float* samples, int count, int channels);
  float Gain() const { return gain_; }  // the limiter's own gain (1 when idle)

 private:
  int sampleRate_;
  float gain_ = 1.0f;
};

}  // namespace engine
