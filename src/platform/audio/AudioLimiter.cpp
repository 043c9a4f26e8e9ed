#include "platform/audio/AudioLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioLimiter::Process(float* samples, int count, int channels) {
  if (count <= 0 || channels <= 0) return;
  float peak = 0.0f;
  for (int i = 0; i < count; ++i) peak = std::max(peak, std::abs(samples[i]) * HEADROOM);
  // The block may go as loud as the ceiling allows; a louder block lowers the gain at once (no
  // sample of it passes the ceiling), a quieter one lets it rise back slowly, across the block.
  const float allowed = peak > CEILING ? CEILING / peak : 1.0f;
  const int frames = count / channels;
  const float regained = RELEASE_PER_SECOND * static_cast<float>(frames) / static_cast<float>(sampleRate_);
  const float start = std::min(gain_, allowed);
  const float end = std::min(allowed, start + regained);
  for (int f = 0; f < frames; ++f) {
    const float g = HEADROOM * (start + (end - start) * static_cast<float>(f + 1) / static_cast<float>(frames));
    for (int c = 0; c < channels; ++c) {
      float& s = samples[f * channels + c];
      s = std::clamp(s * g, -CEILING, CEILING);  // only rounding could pass the ceiling
    }
  }
  gain_ = end;
}

}  // namespace engine
