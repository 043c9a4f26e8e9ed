#pragma once
// What every input to the save-file reader must satisfy, shared by the fuzzer and by `make test`
// (which replays fuzz/corpus, so a fixed finding stays fixed): no crash, no hang, no huge
// allocation; whatever reads also writes; the written form is a fixed point; a decoded record
// encodes and decodes to itself.
#include <cstdint>
#include <span>
#include <string>

#include "persistence/DailyRewardData.h"
#include "persistence/NrbfReader.h"
#include "persistence/NrbfWriter.h"
#include "persistence/PlayerStuffData.h"
#include "persistence/QuestsData.h"

namespace quimbly::fuzz {

template <typename Decode, typename Encode>
std::string CheckRecordRoundTrip(std::span<const std::uint8_t> bytes, Decode decode, Encode encode,
                                 const char* what) {
  auto record = decode(bytes);
  if (!record) return {};
  auto encoded = encode(record.value);
  if (!encoded) return std::string(what) + ": decoded but cannot be encoded: " + encoded.error;
  auto again = decode(encoded.value);
  if (!again || !(again.value == record.value)) return std::string(what) + ": does not decode to itself";
  // Bytes too, since dates compare by ticks alone and would hide a lost kind.
  auto reencoded = encode(again.value);
  if (!reencoded || reencoded.value != encoded.value) return std::string(what) + ": encoding is not a fixed point";
  return {};
}

// Empty when the input passes; otherwise what went wrong.
inline std::string CheckReaderRoundTrip(std::span<const std::uint8_t> bytes) {
  auto graph = nrbf::ReadGraph(bytes);
  if (graph) {
    auto written = nrbf::WriteGraph(graph.value);
    if (!written) return "graph reads but cannot be written: " + written.error;
    auto reread = nrbf::ReadGraph(written.value);
    if (!reread) return "written graph does not read back: " + reread.error;
    auto rewritten = nrbf::WriteGraph(reread.value);
    if (!rewritten || rewritten.value != written.value) return "written graph is not a fixed point";
  }
  for (std::string error : {CheckRecordRoundTrip(bytes, DecodePlayerStuffData, EncodePlayerStuffData, "player"),
                            CheckRecordRoundTrip(bytes, DecodeDailyRewardData, EncodeDailyRewardData, "rewards"),
                            CheckRecordRoundTrip(bytes, DecodeQuestsData, EncodeQuestsData, "quests")})
    if (!error.empty()) return error;
  return {};
}

}  // namespace quimbly::fuzz
