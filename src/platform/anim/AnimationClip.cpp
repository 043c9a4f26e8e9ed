/*
 * Picks the reference key in force at a time and turns clip JSON into a shared clip. Load reads
 * the bytes and hands them to Parse, which returns an Error with the reader's message if any step
 * fails.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <filesystem>

#include "platform/anim/AnimJson.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"

namespace engine {

const ReferenceKey& ReferenceCurveBinding::Evaluate(float time) const {
  // Finds the first key later than `time`, so with keys at 0 and 0.5 a time of 0.5 gives the
  // second. `keys` must not be empty, since front() would then be undefined.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const ReferenceKey& k) { return t < k.time; });
  return next == keys.begin() ? keys.front() : *(next - 1);
}

ClipLoadResult AnimationClip::Parse(std::string_view text, const std::string& fileName) {
  JsonReader reader(fileName);
  nlohmann::json root;
  auto clip = std::make_shared<AnimationClip>();
  // "clips/open.json" gives the name "open".
  clip->name = std::filesystem::path(fileName).stem().string();
  if (!reader.ParseRoot(text, root) || !ReadClip(reader, root, "", *clip))
    return Error{reader.error()};
  return ClipLoadResult(clip);
}

ClipLoadResult AnimationClip::Load(const std::string& path) {
  std::filesystem::path file(path);
  if (file.is_relative()) file = AssetsFolder::Path() / file;
  std::string error;
  auto bytes = ReadFileBytes(file, &error);
  if (!bytes) return Error{path + ": cannot be read: " + error};
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path);
}

}  // namespace engine
