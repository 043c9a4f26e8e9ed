#include "audio/AudioLibrary.h"

#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "audio/AudioClipsKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"

namespace quimbly {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string TypeName(const json& v) {
  if (v.is_string()) return "text";
  if (v.is_number()) return "number";
  if (v.is_boolean()) return "true or false";
  if (v.is_array()) return "list";
  if (v.is_object()) return "object";
  return "null";
}

// A clip path must stay inside the assets folder and name a sound the mixer decodes.
std::string PathProblem(const std::string& path) {
  const fs::path p(path);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    return "must be a path under the assets folder, not an absolute one";
  for (const fs::path& part : p)
    if (part == "..") return "must not leave the assets folder (\"..\")";
  const std::string ext = p.extension().string();
  if (ext != ".ogg" && ext != ".wav") return "must be an .ogg or .wav file";
  return {};
}

class LibraryReader {
 public:
  LibraryReader(std::string fileName, fs::path assetsDir, AudioLibraryResult& out)
      : file_(std::move(fileName)), assetsDir_(std::move(assetsDir)), out_(out) {}

  void Read(const json& root, AudioLibrary& library) {
    if (!root.is_object()) return Error("(document)", "must be a JSON object");
    for (auto it = root.begin(); it != root.end(); ++it)
      if (it.key() != "audioClips") Error(it.key(), "unknown field");
    auto clips = root.find("audioClips");
    if (clips == root.end()) return Error("audioClips", "missing");
    if (!clips->is_array()) return Error("audioClips", "expected a list, found " + TypeName(*clips));

    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < clips->size(); ++i) {
      const std::string at = "audioClips[" + std::to_string(i) + "]";
      AudioClipDictionaryElement element;
      if (ReadElement((*clips)[i], at, element)) {
        if (!seen.insert(element.key).second)
          Error(at + ".key", "\"" + element.key + "\" is already given to an earlier clip");
        library.audioClips.push_back(std::move(element));
      }
    }
    for (const char* key : AudioClipsKeys::ALL)
      if (!seen.contains(key))
        out_.warnings.push_back(file_ + ": audioClips: no clip for the key \"" + std::string(key) +
                                "\" (it plays silence)");
  }

 private:
  bool ReadElement(const json& e, const std::string& at, AudioClipDictionaryElement& out) {
    if (!e.is_object()) {
      Error(at, "expected an object, found " + TypeName(e));
      return false;
    }
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "key" && it.key() != "clip") Error(at + "." + it.key(), "unknown field");
    const bool hasKey = Text(e, at, "key", out.key);
    const bool hasClip = Text(e, at, "clip", out.clipPath);
    if (!hasKey || !hasClip) return false;
    if (std::string problem = PathProblem(out.clipPath); !problem.empty()) {
      Error(at + ".clip", problem);
      return false;
    }
    out.file = assetsDir_ / out.clipPath;
    std::error_code ec;
    if (!engine::IsFile(out.file)) {
      Error(at + ".clip", "no such file: " + out.clipPath);
      return false;
    }
    return true;
  }

  bool Text(const json& object, const std::string& at, const char* name, std::string& out) {
    auto it = object.find(name);
    if (it == object.end()) {
      Error(at + "." + name, "missing");
      return false;
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      Error(at + "." + name, it->is_string() ? "must not be empty" : "expected a text, found " + TypeName(*it));
      return false;
    }
    out = it->get<std::string>();
    return true;
  }

  void Error(const std::string& field, const std::string& problem) {
    out_.errors.push_back(file_ + ": " + field + ": " + problem);
  }

  std::string file_;
  fs::path assetsDir_;
  AudioLibraryResult& out_;
};

}  // namespace

AudioLibraryResult AudioLibrary::Parse(std::string_view text, const std::string& fileName,
                                       const fs::path& assetsDir) {
  AudioLibraryResult result;
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded()) {
    result.errors.push_back(fileName + ": not valid JSON");
    return result;
  }
  auto library = std::make_shared<AudioLibrary>();
  LibraryReader(fileName, assetsDir, result).Read(root, *library);
  if (result.errors.empty()) result.library = std::move(library);
  return result;
}

AudioLibraryResult AudioLibrary::Load(const fs::path& assetsDir) {
  std::string error;
  auto bytes = engine::ReadFileBytes(assetsDir / FILE, &error);
  if (!bytes) {
    AudioLibraryResult result;
    result.errors.push_back(std::string(FILE) + ": cannot be read (" + error + ")");
    return result;
  }
  const std::string text(bytes->begin(), bytes->end());
  return Parse(text, FILE, assetsDir);
}

AudioLibraryResult AudioLibrary::LoadOrError() {
  AudioLibraryResult result = Load(engine::AssetsFolder::Path());
  for (const std::string& w : result.warnings) engine::Log::Warning(w);
  if (!result) engine::Log::Error("The audio library is broken:\n" + result.Message());
  return result;
}

std::shared_ptr<engine::AudioClip> AudioLibrary::GetAudioClipByKey(std::string_view key) {
  for (AudioClipDictionaryElement& element : audioClips) {
    if (element.key != key) continue;
    if (!element.clip) element.clip = engine::AudioClip::Load(element.file.string());
    return element.clip;
  }
  return nullptr;
}

std::string AudioLibraryResult::Message() const {
  std::string text;
  for (const std::string& e : errors) {
    if (!text.empty()) text += '\n';
    text += e;
  }
  return text;
}

}  // namespace quimbly
