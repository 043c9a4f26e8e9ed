#include "platform/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <unordered_map>

#include "platform/audio/AudioDevice.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

// Never destroyed: freeing chunks during static destruction could race SDL's own shutdown.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static auto* cache = new std::unordered_map<std::string, std::shared_ptr<AudioClip>>();
  return *cache;
}

// Decodes from `rw` (which it closes); returns the chunk or nullptr with `error` set.
Mix_Chunk* Decode(SDL_RWops* rw, std::string& error) {
  if (!rw) {
    error = SDL_GetError();
    return nullptr;
  }
  if (!AudioDevice::Open()) {
    SDL_RWclose(rw);
    error = "no audio device";
    return nullptr;
  }
  // Closed here rather than by the mixer: some of its failure paths leave the stream open.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 0);
  if (!chunk) error = Mix_GetError();
  SDL_RWclose(rw);
  return chunk;
}

}  // namespace

AudioClip::AudioClip(std::string name, Mix_Chunk* chunk, std::string error) : name_(std::move(name)) {
  Decoded(chunk, std::move(error));
}

AudioClip::AudioClip(std::string name, std::string file) : name_(std::move(name)), file_(std::move(file)) {}

void AudioClip::Decoded(Mix_Chunk* chunk, std::string error) const {
  chunk_ = chunk;
  error_ = std::move(error);
  int frequency = 0;
  int bytesPerFrame = 0;
  if (chunk_ && AudioDevice::QuerySpec(frequency, bytesPerFrame))
    length_ = static_cast<float>(static_cast<double>(chunk_->alen) / bytesPerFrame / frequency);
}

Mix_Chunk* AudioClip::chunk() const {
  if (!file_.empty()) {
    std::string error;
    Mix_Chunk* decoded = Decode(SDL_RWFromFile(file_.c_str(), "rb"), error);
    if (!decoded) Log::Error("Audio clip \"" + name_ + "\" could not be loaded: " + error);
    file_.clear();  // once, whatever came of it
    Decoded(decoded, error);
  }
  return chunk_;
}

float AudioClip::length() const {
  chunk();
  return length_;
}

const std::string& AudioClip::error() const {
  chunk();
  return error_;
}

AudioClip::~AudioClip() {
  // SDL_mixer halts the channels still playing the chunk before freeing it.
  if (chunk_ && AudioDevice::IsOpen()) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;

  std::filesystem::path file(path);
  if (file.is_relative()) file = AssetsFolder::Path() / file;
  std::shared_ptr<AudioClip> clip;
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) {
    clip.reset(new AudioClip(path, file.string()));
  } else {
    const std::string error = "file not found (" + file.string() + ")";
    Log::Error("Audio clip \"" + path + "\" could not be loaded: " + error);
    clip.reset(new AudioClip(path, nullptr, error));
  }
  // A failed clip is cached too: the error is reported once, not at every play.
  cache.emplace(path, clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const std::string& name, const void* data,
                                                 std::size_t size) {
  std::string error;
  Mix_Chunk* chunk = Decode(SDL_RWFromConstMem(data, static_cast<int>(size)), error);
  if (!chunk) Log::Error("Audio clip \"" + name + "\" could not be loaded: " + error);
  return std::shared_ptr<AudioClip>(new AudioClip(name, chunk, error));
}

void AudioClip::ClearCache() { Cache().clear(); }

}  // namespace engine
