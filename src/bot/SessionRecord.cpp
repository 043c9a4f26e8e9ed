/*
 * Turns a recorded session into a checksummed file and back, and handles the data folder and build
 * identity that a replay depends on. Saving goes from ToJson through the checksum to one atomic
 * write; loading runs the same path backwards and stops at the first check that fails.
 * SnapshotDataFolder supplies the save files a record carries and RestoreDataFolder writes them
 * out again. One running hash, Fnv1a, serves both the file's checksum and BuildIdentity, whose
 * result is compared with the build named in the record.
 */
#include "bot/SessionRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sstream>
#include <system_error>

#include "platform/core/Files.h"
#include "platform/core/ProgramBuildId.h"

namespace quimbly::bot {

namespace {

// The loader reads the header word by word, so this must not contain a space.
constexpr const char* MAGIC = "quimbly-replay";

// Takes the hash so far, so calls can be chained: hashing "ab" and then "c" equals hashing "abc".
// The multiplication wraps at 64 bits by design. The cast to unsigned char keeps bytes above 127
// from being sign-extended, which would make the result depend on the platform's char.
std::uint64_t Fnv1a(std::uint64_t hash, const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= 1099511628211ull;
  }
  return hash;
}
constexpr std::uint64_t FNV_START = 14695981039346656037ull;

// 16 digits and the terminator fill the 17 characters. Zero padding fixes the width, so checksums
// can be compared as text: 255 gives "00000000000000ff".
std::string Hex64(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Save files may hold any bytes, while a JSON string must be valid UTF-8, hence hex. The loop
// variable is unsigned so that the shift gives an index from 0 to 15.
std::string ToHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

// Accepts just what ToHex writes: an even number of lower-case digits. "af" gives 10 * 16 + 15 =
// 175. On a bad digit `out` is left with the bytes decoded so far.
bool FromHex(const std::string& text, std::string& out) {
  if (text.size() % 2 != 0) return false;
  auto value = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  out.clear();
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = value(text[i]), lo = value(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<char>(hi * 16 + lo));
  }
  return true;
}

bool ReadWhole(const std::filesystem::path& file, std::string& out) {
  auto bytes = engine::ReadFileBytes(file);
  if (!bytes) return false;
  out.assign(bytes->begin(), bytes->end());
  return true;
}

// A file name that stays inside the folder it is restored into.
bool PlainName(const std::string& name) {
  // Both kinds of slash are refused on every platform, so a recording is judged alike wherever it
  // is loaded. An embedded zero would cut the name short in system calls that take C strings.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

nlohmann::json ToJson(const SessionRecord& r) {
  nlohmann::json j;
  j["build"] = r.build;
  j["seed"] = r.seed;
  j["options"] = r.options;
  j["clockTicks"] = r.clockTicks;
  j["frames"] = r.frames;
  j["files"] = nlohmann::json::array();
  for (const SessionRecord::DataFile& f : r.files) j["files"].push_back({{"name", f.name}, {"hex", ToHex(f.bytes)}});
  j["steps"] = r.steps;
  j["input"] = nlohmann::json::array();
  for (const SessionRecord::FrameInput& f : r.input) {
    nlohmann::json events = nlohmann::json::array();
    // Events are stored by position, without names. FromJson reads the same six places in the same
    // order, so a change here needs one there and a new FORMAT_VERSION.
    for (const auto& e : f.events) events.push_back({e.kind, e.source, e.device, e.id, e.position.x, e.position.y});
    j["input"].push_back({f.frame, std::move(events)});
  }
  j["web"] = nlohmann::json::array();
  for (const SessionRecord::WebAnswer& w : r.web)
    j["web"].push_back({{"frame", w.frame}, {"request", w.request}, {"outcome", w.outcome}, {"status", w.status},
                        {"body", w.body}, {"error", w.error}});
  j["result"] = r.result;
  return j;
}

// Throws nlohmann's exceptions on a missing field or a wrong type; the caller turns them into
// the "damaged" message.
SessionRecord FromJson(const nlohmann::json& j) {
  SessionRecord r;
  r.build = j.at("build").get<std::string>();
  r.seed = j.at("seed").get<std::uint32_t>();
  r.options = j.at("options");
  if (!r.options.is_object()) throw std::runtime_error("options");
  r.clockTicks = j.at("clockTicks").get<std::int64_t>();
  r.frames = j.at("frames").get<long>();
  if (r.frames < 0) throw std::runtime_error("frames");
  for (const auto& f : j.at("files")) {
    SessionRecord::DataFile file;
    file.name = f.at("name").get<std::string>();
    if (!PlainName(file.name) || !FromHex(f.at("hex").get<std::string>(), file.bytes))
      throw std::runtime_error("files");
    r.files.push_back(std::move(file));
  }
  r.steps = j.at("steps").get<std::vector<float>>();
  long previous = -1;
  for (const auto& f : j.at("input")) {
    SessionRecord::FrameInput frame;
    frame.frame = f.at(0).get<long>();
    // Frames must rise strictly and stay below the total. With 100 frames, 0 to 99 are valid and a
    // second entry for frame 5 is refused; starting `previous` at -1 also shuts out negative
    // numbers.
    if (frame.frame <= previous || frame.frame >= r.frames) throw std::runtime_error("input frames");
    previous = frame.frame;
    for (const auto& e : f.at(1)) {
      engine::InputSystem::RecordedEvent event;
      event.kind = e.at(0).get<std::uint8_t>();
      event.source = e.at(1).get<std::uint8_t>();
      event.device = e.at(2).get<std::int64_t>();
      event.id = e.at(3).get<std::int64_t>();
      event.position = {e.at(4).get<float>(), e.at(5).get<float>()};
      if (event.kind >= engine::InputSystem::RECORDED_KIND_COUNT ||
          event.source >= engine::InputSystem::RECORDED_SOURCE_COUNT)
        throw std::runtime_error("input event");
      frame.events.push_back(event);
    }
    r.input.push_back(std::move(frame));
  }
  // Only presence and type are checked here; ReplayWebRequest tests the request number and clamps
  // the outcome when it uses them.
  for (const auto& w : j.at("web")) {
    SessionRecord::WebAnswer a;
    a.frame = w.at("frame").get<long>();
    a.request = w.at("request").get<int>();
    a.outcome = w.at("outcome").get<int>();
    a.status = w.at("status").get<long>();
    a.body = w.at("body").get<std::string>();
    a.error = w.at("error").get<std::string>();
    r.web.push_back(std::move(a));
  }
  r.result = j.at("result");
  return r;
}


}  // namespace

bool SaveSessionRecord(const SessionRecord& record, const std::filesystem::path& file, std::string* error) {
  const std::string body = ToJson(record).dump();
  // The checksum covers exactly the body bytes that follow the newline, so the text must not be
  // reformatted after hashing.
  const std::string text = std::string(MAGIC) + ' ' + std::to_string(SessionRecord::FORMAT_VERSION) + ' ' +
                           Hex64(Fnv1a(FNV_START, body.data(), body.size())) + '\n' + body;
  std::string why;
  if (engine::WriteFileAtomic(file, text.data(), text.size(), &why)) return true;
  if (error) *error = "Cannot write the recording \"" + file.string() + "\": " + why;
  return false;
}

std::optional<SessionRecord> LoadSessionRecord(const std::filesystem::path& file, const std::string& expectedBuild,
                                               std::string* error) {
  const std::string name = "The recording \"" + file.string() + "\"";
  auto fail = [&](const std::string& why) -> std::optional<SessionRecord> {
    if (error) *error = name + " " + why;
    return std::nullopt;
  };
  std::string text;
  if (!ReadWhole(file, text)) return fail("cannot be read");
  const std::size_t newline = text.find('\n');
  // With no newline, at most 200 characters are looked at, enough to tell a foreign file from a
  // recording that was cut short.
  std::istringstream header(text.substr(0, newline == std::string::npos ? std::min<std::size_t>(text.size(), 200) : newline));
  std::string magic, checksum;
  int version = 0;
  header >> magic >> version >> checksum;
  if (magic != MAGIC) return fail("is not a Quimbly recording");
  // Comes before the checksum and the body, whose layout another format may change. A version that
  // is not a number reads as 0 and is refused here too.
  if (version != SessionRecord::FORMAT_VERSION)
    return fail("has format " + std::to_string(version) + "; this build reads format " +
                std::to_string(SessionRecord::FORMAT_VERSION));
  if (newline == std::string::npos) return fail("is damaged: it ends after its first line");
  const char* body = text.data() + newline + 1;
  const std::size_t size = text.size() - newline - 1;
  if (Hex64(Fnv1a(FNV_START, body, size)) != checksum) return fail("is damaged: its checksum does not match");
  // With exceptions turned off, a parse error gives a discarded value, which the next line tests.
  const nlohmann::json j = nlohmann::json::parse(body, body + size, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("is damaged: its body is not JSON");
  SessionRecord record;
  try {
    record = FromJson(j);
  } catch (const std::exception& e) {
    return fail(std::string("is damaged: ") + e.what());
  }
  // Tested last, so a damaged file is reported as damaged and not as coming from another build.
  if (record.build != expectedBuild)
    return fail("was made by another build of the game (" + record.build + "; this is " + expectedBuild +
                "): it would not play the same");
  return record;
}

std::string BuildIdentity(const std::filesystem::path& program, const std::filesystem::path& assets) {
  std::uint64_t hash = FNV_START;
  std::string bytes;
  const std::string buildId = engine::ProgramBuildId();
  // The build id stands in for the program's bytes, which are read only when there is no id.
  if (!buildId.empty()) hash = Fnv1a(hash, buildId.data(), buildId.size());
  else if (ReadWhole(program, bytes)) hash = Fnv1a(hash, bytes.data(), bytes.size());
  const std::vector<std::filesystem::path> files = engine::FilesIn(assets, {}, /*recursive=*/true);
  for (const std::filesystem::path& f : files) {
    const std::string relative = f.lexically_relative(assets).generic_string();
    // The extra byte is the string's terminating zero. It parts name from content, so file "a"
    // holding "bc" and file "ab" holding "c" hash differently. The path is relative with forward
    // slashes, so the place of installation does not matter.
    hash = Fnv1a(hash, relative.data(), relative.size() + 1);
    if (ReadWhole(f, bytes)) hash = Fnv1a(hash, bytes.data(), bytes.size());
  }
  return Hex64(hash);
}

bool SnapshotDataFolder(const std::filesystem::path& folder, std::vector<SessionRecord::DataFile>& out,
                        std::string* error) {
  out.clear();
  // No folder yet means no saves: an empty snapshot, and a success.
  if (!engine::PathExists(folder)) return true;
  std::string listError;
  for (const std::filesystem::path& entry : engine::FilesIn(folder, {}, /*recursive=*/false, &listError)) {
    const std::string name = entry.filename().string();
    // The running game's lock and a crashed save's leftovers are not the player's files.
    if (name == ".lock" || name.find(".tmp") != std::string::npos) continue;
    SessionRecord::DataFile file{name, {}};
    std::string why;
    auto bytes = engine::ReadSmallFile(entry, SessionRecord::MAX_DATA_FILE_BYTES, &why);
    // One file that cannot be taken fails the whole snapshot, because a replay without it would
    // start from another state.
    if (!bytes) {
      if (error) *error = "Cannot record the data folder's file \"" + entry.string() + "\": " + why;
      return false;
    }
    file.bytes.assign(bytes->begin(), bytes->end());
    out.push_back(std::move(file));
  }
  // A failed listing can look like an empty folder, so success is decided only after the loop. On
  // failure `out` may already hold some files.
  if (!listError.empty() || !engine::IsFolder(folder)) {
    if (error) *error = "Cannot list the data folder \"" + folder.string() + "\": " + (listError.empty() ? "not a folder" : listError);
    return false;
  }
  // Sorting by name makes the record independent of the order in which the folder was listed.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return true;
}

// Files are written one at a time and the first failure stops the work, leaving those already
// written in place. Files in the folder that the list does not name are not removed.
bool RestoreDataFolder(const std::filesystem::path& folder, const std::vector<SessionRecord::DataFile>& files,
                       std::string* error) {
  for (const SessionRecord::DataFile& f : files) {
    if (!PlainName(f.name)) {
      if (error) *error = "The recording names a save file outside its folder: \"" + f.name + "\"";
      return false;
    }
    std::string why;
    if (!engine::WriteFileAtomic(folder / f.name, f.bytes.data(), f.bytes.size(), &why)) {
      if (error) *error = "Cannot write \"" + (folder / f.name).string() + "\": " + why;
      return false;
    }
  }
  return true;
}

// Works on its own copy, so the caller's report keeps its times. Erasing an absent key does
// nothing, and a value that is not an object comes back unchanged.
nlohmann::json WithoutWallClock(nlohmann::json report) {
  if (report.is_object()) {
    report.erase("frameMs");
    report.erase("speedUp");
  }
  return report;
}

}  // namespace quimbly::bot
