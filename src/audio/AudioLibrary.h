#pragma once
// The clip library (assets/config/audio_library.json): every clip key with the sound file it
// plays. A broken file yields every problem as "<file>: <field>: <problem>" and no library, so
// the game refuses to start on it. Clips are decoded on first use, so start-up stays quick.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
}

namespace quimbly {

struct AudioClipDictionaryElement {
  std::string key;
  std::string clipPath;                     // under the assets folder, as written in the file
  std::filesystem::path file;               // where it was found
  std::shared_ptr<engine::AudioClip> clip;  // decoded by the first GetAudioClipByKey
};

struct AudioLibraryResult;

class AudioLibrary {
 public:
  static constexpr const char* FILE = "config/audio_library.json";

  std::vector<AudioClipDictionaryElement> audioClips;

  // `fileName` names the file in messages; clip files are looked for under `assetsDir`.
  static AudioLibraryResult Parse(std::string_view text, const std::string& fileName,
                                  const std::filesystem::path& assetsDir);
  static AudioLibraryResult Load(const std::filesystem::path& assetsDir);
  // The game's library from the assets folder; errors are logged as well.
  static AudioLibraryResult LoadOrError();

  // The clip of the first element with exactly this key; nullptr when none has it.
  std::shared_ptr<engine::AudioClip> GetAudioClipByKey(std::string_view key);
};

struct AudioLibraryResult {
  std::shared_ptr<AudioLibrary> library;  // only when there is no error
  std::vector<std::string> errors;
  std::vector<std::string> warnings;  // keys of the game without a clip (they play silence)

  explicit operator bool() const { return library != nullptr; }
  std::string Message() const;  // the errors, one per line
};

}  // namespace quimbly
