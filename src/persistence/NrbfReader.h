#pragma once
// Reads an MS-NRBF stream (what .NET's BinaryFormatter writes) into an object graph. The input may
// come from anywhere: every length and count is checked against the bytes that are left and
// against the limits below before anything is allocated, so a broken or hostile file gives an
// error message, never a crash, a hang or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <span>

#include "persistence/NrbfGraph.h"
#include "platform/core/Result.h"

namespace quimbly::nrbf {

struct ReadLimits {
  int maxDepth = 64;                // records nested inside records
  std::size_t maxValues = 1 << 20;  // member values and array elements of all objects together
};

engine::Result<Graph> ReadGraph(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace quimbly::nrbf
