/*
 * Reads the two settings assets from JSON into structs whose members already hold their defaults.
 * Load fetches the text and passes it to Parse, which checks that the root is an object and then
 * reads the fields in a fixed order through Fields. Fields keeps the first problem and turns the
 * later reads into no-ops, so a result carries at most one error. Its value is still filled with
 * what was read before the problem, and defaults for the rest.
 */
#include "platform/device/DeviceSettings.h"

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/JsonFields.h"
#include "platform/device/LinkOpener.h"

namespace engine {

namespace {

using Json = nlohmann::json;

std::string MustBe(JsonKind expected, const Json&) {
  switch (expected) {
    case JsonKind::String:
    case JsonKind::Text: return "must be a text that is not empty";
    case JsonKind::Number: return "must be a number";
    case JsonKind::WholeNumber: return "must be a whole number";
    case JsonKind::Boolean: return "must be true or false";
    case JsonKind::List: return "must be a list";
    case JsonKind::Object: return "must be an object";
  }
  return "has the wrong type";
}

const JsonWording SETTINGS_WORDING{&MustBe, "is missing", "unknown field"};

// Reads the members of a settings file's object; the first problem is the file's error, and
// nothing is read after it.
class Fields {
 public:
  // The object is held by reference and must outlive this reader. The error list is declared
  // before the field reader that is given it, because members are built in order of declaration.
  Fields(const Json& object, std::string fileName) : object_(object), fields_(std::move(fileName), errors_, SETTINGS_WORDING) {}

  void String(const char* name, std::string& out, bool required) {
    if (errors_.empty()) fields_.Text(object_, "", name, out, required);
  }
  // An absent optional address stays empty and passes; a text that is there must be a web address.
  void Url(const char* name, std::string& out, bool required = true) {
    String(name, out, required);
    if (errors_.empty() && !out.empty() && !IsWebUrl(out)) fields_.Error(name, "must be an http or https address");
  }
  void Number(const char* name, float& out, float min, float max) {
    // Read into a local first, so that a value out of range leaves the default in place.
    float v = 0.0f;
    if (!errors_.empty() || !fields_.Float(object_, "", name, v, false)) return;
    // NaN needs its own test, since both comparisons are false for it.
    if (!std::isfinite(v) || v < min || v > max)
      return fields_.Error(name, "must be between " + Text(min) + " and " + Text(max));
    out = v;
  }
  void Integer(const char* name, int& out, int min) {
    const Json* v = Get(name);
    if (!v) return;
    // Checked as 64 bits before narrowing, so 2147483648 is refused instead of wrapping. A number
    // written as 1.0 is refused too, because the parser stores it as floating point.
    if (!v->is_number_integer() || v->get<std::int64_t>() < min || v->get<std::int64_t>() > INT32_MAX)
      return fields_.Error(name, "must be a whole number of at least " + std::to_string(min));
    out = v->get<int>();
  }
  void Seed(const char* name, std::optional<std::uint32_t>& out) {
    const Json* v = Get(name);
    // Null counts as absent here, leaving the seed unset.
    if (!v || v->is_null()) return;
    // The parser stores -1 as signed, so the unsigned test refuses negative numbers, and the upper
    // bound keeps the cast below from cutting bits off.
    if (!v->is_number_unsigned() || v->get<std::uint64_t>() > UINT32_MAX)
      return fields_.Error(name, "must be a whole number from 0 to 4294967295");
    out = static_cast<std::uint32_t>(v->get<std::uint64_t>());
  }
  // For checks made outside this class; an earlier problem stays the one reported.
  void Fail(const char* name, const std::string& what) {
    if (errors_.empty()) fields_.Error(name, what);
  }
  std::string Error() const { return errors_.empty() ? std::string() : errors_.front(); }

 private:
  // A member whose checks are the settings' own; nothing once there is a problem.
  const Json* Get(const char* name) const {
    // Returning nothing after a problem makes Integer and Seed skip their field just as if it were
    // absent.
    if (!errors_.empty()) return nullptr;
    auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
  }
  // Writes a limit without its trailing zeros: 0.1 goes from "0.100000" to "0.1", and 600 from
  // "600.000000" to "600." and then "600".
  static std::string Text(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  const Json& object_;
  std::vector<std::string> errors_;
  JsonFields fields_;
};

// The file's text, or an error naming the file.
template <class T>
bool ReadText(const std::filesystem::path& file, std::string& text, Result<T>& result) {
  const std::filesystem::path path = file.is_relative() ? AssetsFolder::Path() / file : file;
  std::string error;
  auto bytes = ReadFileBytes(path, &error);
  if (!bytes) {
    result.error = path.string() + ": cannot be read" + (error.empty() ? "" : ": " + error);
    return false;
  }
  text.assign(bytes->begin(), bytes->end());
  return true;
}

template <class T>
bool ParseObject(std::string_view json, const std::string& fileName, Json& out, Result<T>& result) {
  // With exceptions turned off, broken JSON comes back as a discarded value, which the next test
  // catches.
  out = Json::parse(json, nullptr, false);
  if (out.is_discarded()) {
    result.error = fileName + ": is not valid JSON";
    return false;
  }
  if (!out.is_object()) {
    result.error = fileName + ": must be a JSON object";
    return false;
  }
  return true;
}

}  // namespace

Result<RewardedVideoSettings> RewardedVideoSettings::Parse(std::string_view json, const std::string& fileName) {
  Result<RewardedVideoSettings> result;
  Json root;
  if (!ParseObject(json, fileName, root, result)) return result;
  RewardedVideoSettings& s = result.value;
  Fields f(root, fileName);
  f.String("sdkKey", s.sdkKey, true);
  f.String("rewardedAdUnitId", s.rewardedAdUnitId, true);
  f.Number("fillRate", s.fillRate, 0.0f, 1.0f);
  f.Number("initDelaySeconds", s.initDelaySeconds, 0.0f, 600.0f);
  f.Number("loadDelaySeconds", s.loadDelaySeconds, 0.0f, 600.0f);
  f.Number("videoSeconds", s.videoSeconds, 0.1f, 600.0f);
  f.String("rewardLabel", s.rewardLabel, false);
  f.Integer("rewardAmount", s.rewardAmount, 0);
  f.Seed("seed", s.seed);
  // An empty text means that no field had a problem, and success is derived from that.
  result.error = f.Error();
  result.ok = result.error.empty();
  return result;
}

Result<RewardedVideoSettings> RewardedVideoSettings::Load(const std::filesystem::path& file) {
  Result<RewardedVideoSettings> result;
  std::string text;
  if (!ReadText(file, text, result)) return result;
  // Field errors name the file as the caller gave it, while a read error names the resolved path.
  return Parse(text, file.string());
}

Result<ServicesSettings> ServicesSettings::Parse(std::string_view json, const std::string& fileName) {
  Result<ServicesSettings> result;
  Json root;
  if (!ParseObject(json, fileName, root, result)) return result;
  ServicesSettings& s = result.value;
  Fields f(root, fileName);
  f.Url("connectivityCheckUrl", s.connectivityCheckUrl);
  f.Number("timeoutSeconds", s.timeoutSeconds, 0.1f, 300.0f);
  f.Url("storeLink", s.storeLink);
  // Tested for presence first because Url requires its field by default. An absent link copies the
  // store link, so this must come after that one is read.
  if (root.contains("rateUsLink")) f.Url("rateUsLink", s.rateUsLink);
  else s.rateUsLink = s.storeLink;
  f.Url("analyticsUploadUrl", s.analyticsUploadUrl, false);
  f.String("packageIdentifier", s.packageIdentifier, false);
  f.String("attributionDevKey", s.attributionDevKey, false);
  // Named, never quoted: the key is a secret.
  if (!s.attributionDevKey.empty() && s.attributionDevKey.size() != ATTRIBUTION_KEY_LENGTH)
    f.Fail("attributionDevKey", "must be " + std::to_string(ATTRIBUTION_KEY_LENGTH) + " characters long");
  result.error = f.Error();
  result.ok = result.error.empty();
  return result;
}

Result<ServicesSettings> ServicesSettings::Load(const std::filesystem::path& file) {
  Result<ServicesSettings> result;
  std::string text;
  if (!ReadText(file, text, result)) return result;
  return Parse(text, file.string());
}

}  // namespace engine
