#pragma once
// Writes an object graph as MS-NRBF, laid out the way .NET's BinaryFormatter (Mono's included)
// lays it out: objects in the order they are first reached from the root, ids renumbered in that
// order with libraries taking ids from the same counter, a class layout written in full once and
// reused by later objects of that class, strings inline where first met, nulls in arrays as runs.
// Reading a reference file and writing it back gives the same bytes.
#include <cstdint>
#include <vector>

#include "persistence/NrbfGraph.h"
#include "platform/core/Result.h"

namespace quimbly::nrbf {

engine::Result<std::vector<std::uint8_t>> WriteGraph(const Graph& graph);

}  // namespace quimbly::nrbf
