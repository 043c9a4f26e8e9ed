#pragma once
// A decoded sound (WAV or OGG), loaded once per path and shared by every source that plays it.
// A clip from a file is decoded when it is first needed (played or asked about), not when the
// game loads it: start-up does not wait for every sound.
#include <cstddef>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  // A relative path is taken under the assets folder. A file that is missing (at once) or cannot
  // be decoded (when first needed) logs an error naming it and gives a silent clip (never null),
  // so callers go on. Decoding opens the audio device when it is not open yet.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // A clip from bytes in memory (not cached); `name` is used in messages.
  static std::shared_ptr<AudioClip> FromMemory(const std::string& name, const void* data,
                                               std::size_t size);
  static void ClearCache();

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float length() const;  // seconds
  bool IsSilent() const { return chunk() == nullptr; }
  const std::string& error() const;  // why the clip is silent, if it failed
  Mix_Chunk* chunk() const;

 private:
  AudioClip(std::string name, Mix_Chunk* chunk, std::string error);
  AudioClip(std::string name, std::string file);  // decoded on first need
  void Decoded(Mix_Chunk* chunk, std::string error) const;

  std::string name_;
  mutable std::string file_;  // still to decode, when not empty
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable float length_ = 0.0f;
  mutable std::string error_;
};

}  // namespace engine
