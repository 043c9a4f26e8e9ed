/*
 * Supplies the persistence tests with input data, scratch folders, child processes and hand-made
 * byte streams. File reads go through ReadText, which the byte and JSON helpers build on.
 * RunCommand sends a child's output to files in a TempDir and reads them back before that folder
 * is removed. The StreamBuilder methods append to one public byte vector and return the builder,
 * so the order of the calls is the order of the stream. Nothing checks that the records fit
 * together, which is what lets tests build broken streams.
 */
#include "PersistenceTestUtil.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

namespace quimbly::test {

namespace fs = std::filesystem;

namespace {
fs::path DataDir() { return fs::path(QUIMBLY_TEST_DATA_DIR) / "nrbf"; }

// Binary mode keeps the bytes unchanged. A file that cannot be opened comes back as empty text,
// not as an error.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

// Directory order is unspecified, so the names are sorted to give the same test order on each run.
std::vector<std::string> ReferenceFileNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(DataDir())) {
    if (entry.path().extension() == ".dat") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::uint8_t> ReferenceFile(const std::string& name) { return ReadBytes(DataDir() / name); }

// The ordered variant keeps the keys as the file lists them, so the dump can be compared as text;
// plain json would sort them. A name without an entry throws.
std::string ExpectedJson(const std::string& name) {
  auto all = nlohmann::ordered_json::parse(ReadText(DataDir() / "expected.json"));
  return all.at(name).dump();
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path) {
  std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void WriteText(const fs::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The process id and a random number keep test processes that run at the same time apart.
TempDir::TempDir() {
  std::random_device random;
  path = fs::temp_directory_path() /
         ("quimbly-persistence-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
  fs::create_directories(path);
}

// The error_code overload reports failure without throwing, which matters in a destructor.
TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(path, ec);
}

// Inside single quotes the shell takes everything literally except the quote itself, so each one
// closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command line reaches the shell as it stands, so callers quote their own arguments. The
// redirections are added at the end and so apply to the last command of a list. The exit code is
// -1 if the shell did not exit normally.
ProcessResult RunCommand(const std::string& commandLine) {
  TempDir dir;
  fs::path out = dir / "out", err = dir / "err";
  int status = std::system((commandLine + " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string())).c_str());
  ProcessResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadText(out);
  result.err = ReadText(err);
  return result;
}

// The first match in PATH order wins. An unset PATH acts like an empty one, and empty entries are
// skipped.
fs::path FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    fs::path candidate = fs::path(dir) / name;
    if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Takes 17 bytes, the record type and four 32-bit numbers, an offset the writer tests rely on.
StreamBuilder& StreamBuilder::Header(std::int32_t rootId, std::int32_t major, std::int32_t minor) {
  Record(nrbf::RecordType::SerializedStreamHeader);
  return I32(rootId).I32(-1).I32(major).I32(minor);
}

StreamBuilder& StreamBuilder::Record(nrbf::RecordType type) { return U8(static_cast<std::uint8_t>(type)); }

StreamBuilder& StreamBuilder::U8(std::uint8_t v) {
  bytes.push_back(v);
  return *this;
}

// Shifting puts the low byte first whatever the host's byte order: Le(0xFFFE, 2) gives FE FF. At
// most 8 bytes can be asked for, as a shift by 64 is undefined.
StreamBuilder& StreamBuilder::Le(std::uint64_t v, int n) {
  for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  return *this;
}

// Writes the length in groups of 7 bits, lowest first, with the top bit set while more follow: 200
// becomes C8 01. The do loop makes an empty string write its single 0 byte.
StreamBuilder& StreamBuilder::Str(std::string_view s) {
  auto length = static_cast<std::uint32_t>(s.size());
  do {
    auto b = static_cast<std::uint8_t>(length & 0x7F);
    length >>= 7;
    U8(length ? (b | 0x80) : b);
  } while (length);
  bytes.insert(bytes.end(), s.begin(), s.end());
  return *this;
}

StreamBuilder& StreamBuilder::Raw(std::initializer_list<std::uint8_t> raw) {
  bytes.insert(bytes.end(), raw.begin(), raw.end());
  return *this;
}

StreamBuilder& StreamBuilder::Library(std::int32_t id, std::string_view name) {
  return Record(nrbf::RecordType::BinaryLibrary).I32(id).Str(name);
}

StreamBuilder& StreamBuilder::String(std::int32_t id, std::string_view text) {
  return Record(nrbf::RecordType::BinaryObjectString).I32(id).Str(text);
}

StreamBuilder& StreamBuilder::Reference(std::int32_t id) { return Record(nrbf::RecordType::MemberReference).I32(id); }

StreamBuilder& StreamBuilder::End() { return Record(nrbf::RecordType::MessageEnd); }

}  // namespace quimbly::test
