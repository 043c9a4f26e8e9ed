/*
 * Turns the JSON clip list into a checked library and hands out its sounds. LoadOrError calls
 * Load, which reads the file and passes the text to Parse, where LibraryReader collects errors and
 * warnings in one result. Reading goes on after a bad entry, so one run can report problems from
 * several entries. A single error withholds the library, while warnings do not. Parsing checks
 * that the sound files exist; decoding waits for GetAudioClipByKey.
 */
#include "audio/AudioLibrary.h"

#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "audio/AudioClipsKeys.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/JsonFields.h"
#include "platform/core/Log.h"

namespace quimbly {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The library's words for kinds of value ("expected a list, found object").
std::string TypeName(const json& v) {
  if (v.is_string()) return "text";
  if (v.is_number()) return "number";
  if (v.is_boolean()) return "true or false";
  if (v.is_array()) return "list";
  if (v.is_object()) return "object";
  // The kinds above cover the other values JSON text can hold, so null is what remains.
  return "null";
}

std::string ExpectedFound(engine::JsonKind expected, const json& found) {
  using engine::JsonKind;
  // A text found where a text was expected can only be wrong by being empty. Otherwise both kinds
  // are named: the number 5 as a key gives "expected a text, found number".
  if (expected == JsonKind::Text && found.is_string()) return "must not be empty";
  const char* kind = expected == JsonKind::List     ? "a list"
                     : expected == JsonKind::Object ? "an object"
                     : expected == JsonKind::Number ? "a number"
                     : expected == JsonKind::WholeNumber ? "a whole number"
                     : expected == JsonKind::Boolean ? "true or false"
                                                     : "a text";
  return std::string("expected ") + kind + ", found " + TypeName(found);
}

const engine::JsonWording LIBRARY_WORDING{&ExpectedFound, "missing", "unknown field"};

// A clip path must stay inside the assets folder and name a sound the mixer decodes.
std::string PathProblem(const std::string& path) {
  const fs::path p(path);
  // Joining an absolute path to the assets folder would discard the folder. The two root tests add
  // Windows forms such as "C:a.ogg" and "/a.ogg", which are not absolute there.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory())
    return "must be a path under the assets folder, not an absolute one";
  // Whole path parts are compared, so "a..b.ogg" passes, while "sfx/../a.ogg" is refused even
  // though it would end up inside the folder.
  for (const fs::path& part : p)
    if (part == "..") return "must not leave the assets folder (\"..\")";
  const std::string ext = p.extension().string();
  // The comparison is case-sensitive: "click.OGG" is refused.
  if (ext != ".ogg" && ext != ".wav") return "must be an .ogg or .wav file";
  return {};
}

// fields_ and out_ write into the same result, which is held by reference and so must outlive the
// reader.
class LibraryReader {
 public:
  LibraryReader(const std::string& fileName, fs::path assetsDir, AudioLibraryResult& out)
      : fields_(fileName, out.errors, LIBRARY_WORDING), assetsDir_(std::move(assetsDir)), out_(out) {}

  void Read(const json& root, AudioLibrary& library) {
    if (!root.is_object()) return fields_.Error("", "must be a JSON object");
    fields_.OnlyKeys(root, "", {"audioClips"});
    const json* clips = fields_.Array(root, "", "audioClips", true);
    if (!clips) return;

    // Holds the keys of accepted entries. A key whose clip was refused is missing here, so it also
    // gets the "no clip" warning below.
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < clips->size(); ++i) {
      const std::string at = engine::JsonFields::Index("audioClips", i);
      AudioClipDictionaryElement element;
      if (ReadElement((*clips)[i], at, element)) {
        // A repeated key could never be reached, because the lookup stops at the first match; it
        // is therefore an error, and the library is not handed out.
        if (!seen.insert(element.key).second)
          fields_.Error(at + ".key", "\"" + element.key + "\" is already given to an earlier clip");
        library.audioClips.push_back(std::move(element));
      }
    }
    for (const char* key : AudioClipsKeys::ALL)
      if (!seen.contains(key))
        out_.warnings.push_back(fields_.file() + ": audioClips: no clip for the key \"" + std::string(key) +
                                "\" (it plays silence)");
  }

 private:
  bool ReadElement(const json& e, const std::string& at, AudioClipDictionaryElement& out) {
    if (!e.is_object()) {
      fields_.Error(at, ExpectedFound(engine::JsonKind::Object, e));
      return false;
    }
    fields_.OnlyKeys(e, at, {"key", "clip"});
    // Both fields are read before either result is tested, so an entry lacking both is reported
    // for both.
    const bool hasKey = fields_.Text(e, at, "key", out.key, true);
    const bool hasClip = fields_.Text(e, at, "clip", out.clipPath, true);
    if (!hasKey || !hasClip) return false;
    if (std::string problem = PathProblem(out.clipPath); !problem.empty()) {
      fields_.Error(at + ".clip", problem);
      return false;
    }
    out.file = assetsDir_ / out.clipPath;
    if (!engine::IsFile(out.file)) {
      fields_.Error(at + ".clip", "no such file: " + out.clipPath);
      return false;
    }
    return true;
  }

  engine::JsonFields fields_;
  fs::path assetsDir_;
  AudioLibraryResult& out_;
};

}  // namespace

AudioLibraryResult AudioLibrary::Parse(std::string_view text, const std::string& fileName,
                                       const fs::path& assetsDir) {
  AudioLibraryResult result;
  // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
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

// A file that cannot be read becomes an error in the result, so callers handle it just like broken
// contents.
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
    // The loaded clip is kept in the element, so later calls share it. If the load gives null, the
    // next request for this key tries again.
    if (!element.clip) element.clip = engine::AudioClip::Load(element.file.string());
    return element.clip;
  }
  return nullptr;
}

// The line break goes between errors and not after the last; with no errors the text is empty.
std::string AudioLibraryResult::Message() const {
  std::string text;
  for (const std::string& e : errors) {
    if (!text.empty()) text += '\n';
    text += e;
  }
  return text;
}

}  // namespace quimbly
