// quimbly-save: shows a save file as JSON, or writes one from JSON.
//   quimbly-save show FILE
//   quimbly-save write player|rewards|quests IN.json OUT.dat
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "persistence/LoadedRecord.h"
#include "persistence/RecordJson.h"
#include "platform/core/Files.h"

namespace {

// Returns the exit code 1, so callers can print and leave in one statement.
int Fail(const std::string& message) {
  std::fprintf(stderr, "quimbly-save: %s\n", message.c_str());
  return 1;
}

int Show(const std::string& file) {
  std::error_code ec;
  auto size = std::filesystem::file_size(file, ec);
  // The size is checked before reading, so an oversized file is never loaded. If the size cannot
  // be had, the check is skipped and ReadFileBytes gets to report the error.
  if (!ec && size > quimbly::MAX_SAVE_FILE_SIZE) return Fail(file + ": " + std::to_string(size) + " bytes is too large for a save file");
  std::string error;
  auto bytes = engine::ReadFileBytes(file, &error);
  if (!bytes) return Fail(error);
  auto json = quimbly::RecordBytesToJson(*bytes);
  if (!json) return Fail(file + ": " + json.error);
  std::printf("%s\n", json.value.c_str());
  return 0;
}

// Converts the whole record before touching the output, so an unknown kind, an unreadable input or
// JSON that fails to convert leaves an existing save file as it was.
int Write(const std::string& kindName, const std::string& in, const std::string& out) {
  auto kind = quimbly::RecordKindFromName(kindName);
  if (!kind) return Fail("unknown record kind '" + kindName + "' (player, rewards or quests)");
  std::ifstream stream(in, std::ios::binary);
  if (!stream) return Fail(in + ": cannot be opened");
  std::ostringstream text;
  // An empty input gives an empty string, which is left to RecordBytesFromJson to judge.
  text << stream.rdbuf();
  auto bytes = quimbly::RecordBytesFromJson(*kind, text.str());
  if (!bytes) return Fail(in + ": " + bytes.error);
  std::string error;
  if (!engine::WriteFileAtomic(out, bytes.value, &error)) return Fail(error);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Shows and writes Quimbly save files (player.dat, rewards.dat, quests.dat)."};
  // Exactly one subcommand must be given, which is why main can take "write" for granted once
  // "show" is ruled out.
  app.require_subcommand(1);

  std::string showFile;
  CLI::App* show = app.add_subcommand("show", "Print the record in FILE as one JSON object");
  show->add_option("FILE", showFile, "save file")->required();

  std::string kind, in, out;
  CLI::App* write = app.add_subcommand("write", "Write OUT.dat from the JSON record in IN.json");
  write->add_option("KIND", kind, "player, rewards or quests")->required();
  write->add_option("IN", in, "JSON record")->required();
  write->add_option("OUT", out, "save file to write")->required();

  CLI11_PARSE(app, argc, argv);
  if (show->parsed()) return Show(showFile);
  return Write(kind, in, out);
}
