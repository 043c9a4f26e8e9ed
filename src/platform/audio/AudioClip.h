#pragma once
// A decoded sound (WAV or OGG), loaded once per path and shared by every source that plays it.
#include <cstddef>
#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

class AudioClip {
 public:
  // A relative path is taken under the assets folder. A file that is missing or cannot be
  // decoded logs an error naming it and gives a silent clip (never null), so callers go on.
  // Opens the audio device when it is not open yet.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // A clip from bytes in memory (not cached); `name` is used in messages.
  static std::shared_ptr<AudioClip> FromMemory(const std::string& name, const void* data,
                                               std::size_t size);
  static void ClearCache();

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  bool IsSilent() const { return chunk_ == nullptr; }
  const std::string& error() const { return error_; }  // why the clip is silent, if it failed
  Mix_Chunk* chunk() const { return chunk_; }

 private:
  AudioClip(std::string name, Mix_Chunk* chunk, std::string error);

  std::string name_;
  Mix_Chunk* chunk_ = nullptr;
  float length_ = 0.0f;
  std::string error_;
};

}  // namespace engine
