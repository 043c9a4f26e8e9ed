#pragma once
// Helpers for the persistence tests: the reference files, scratch folders, child processes and a
// builder for hand-made MS-NRBF streams.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/NrbfTypes.h"

namespace quimbly::test {

// The reference files in tests/data/nrbf/, written by .NET's own serialiser.
std::vector<std::string> ReferenceFileNames();
std::vector<std::uint8_t> ReferenceFile(const std::string& name);
std::string ExpectedJson(const std::string& name);  // that file's entry in expected.json, compact

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::filesystem::path& path, std::string_view text);

// A fresh folder under the system's temporary folder, removed again at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }

 private:
  std::filesystem::path path;
};

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

std::string ShellQuote(const std::string& text);
// Runs a shell command line, capturing standard output and standard error.
ProcessResult RunCommand(const std::string& commandLine);
// Finds a program on PATH; empty when it is not installed.
std::filesystem::path FindProgram(const std::string& name);

// Hand-made streams, byte by byte.
class StreamBuilder {
 public:
  StreamBuilder& Header(std::int32_t rootId = 1, std::int32_t major = 1, std::int32_t minor = 0);
  StreamBuilder& Record(nrbf::RecordType type);
  StreamBuilder& U8(std::uint8_t v);
  StreamBuilder& Le(std::uint64_t v, int bytes);
  StreamBuilder& I32(std::int32_t v) { return Le(static_cast<std::uint32_t>(v), 4); }
  StreamBuilder& I64(std::int64_t v) { return Le(static_cast<std::uint64_t>(v), 8); }
  StreamBuilder& Str(std::string_view s);  // 7-bit length prefix, then the bytes
  StreamBuilder& Raw(std::initializer_list<std::uint8_t> raw);
  StreamBuilder& Library(std::int32_t id, std::string_view name);
  StreamBuilder& String(std::int32_t id, std::string_view text);
  StreamBuilder& Reference(std::int32_t id);
  StreamBuilder& End();

  std::vector<std::uint8_t> bytes;
};

}  // namespace quimbly::test
