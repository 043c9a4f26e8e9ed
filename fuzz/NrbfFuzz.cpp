// Feeds arbitrary bytes to the save-file reader. Beyond "no crash, no hang, no huge allocation"
// it checks that whatever reads also writes, that the written form is a fixed point, and that a
// decoded record encodes and decodes to itself.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "persistence/DailyRewardData.h"
#include "persistence/NrbfReader.h"
#include "persistence/NrbfWriter.h"
#include "persistence/PlayerStuffData.h"
#include "persistence/QuestsData.h"

namespace {

template <typename Decode, typename Encode>
void CheckRecord(std::span<const std::uint8_t> bytes, Decode decode, Encode encode) {
  auto record = decode(bytes);
  if (!record) return;
  auto encoded = encode(record.value);
  if (!encoded) std::abort();
  auto again = decode(encoded.value);
  if (!again || !(again.value == record.value)) std::abort();
  // Bytes too, since dates compare by ticks alone and would hide a lost kind.
  auto reencoded = encode(again.value);
  if (!reencoded || reencoded.value != encoded.value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  auto graph = quimbly::nrbf::ReadGraph(bytes);
  if (graph) {
    auto written = quimbly::nrbf::WriteGraph(graph.value);
    if (!written) std::abort();
    auto reread = quimbly::nrbf::ReadGraph(written.value);
    if (!reread) std::abort();
    auto rewritten = quimbly::nrbf::WriteGraph(reread.value);
    if (!rewritten || rewritten.value != written.value) std::abort();
  }
  CheckRecord(bytes, quimbly::DecodePlayerStuffData, quimbly::EncodePlayerStuffData);
  CheckRecord(bytes, quimbly::DecodeDailyRewardData, quimbly::EncodeDailyRewardData);
  CheckRecord(bytes, quimbly::DecodeQuestsData, quimbly::EncodeQuestsData);
  return 0;
}
