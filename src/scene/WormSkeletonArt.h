#pragma once

#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace quimbly {

// The skeleton laid where a worm died: a generator with its head, bone and tail pieces.
engine::Template WormSkeletonTemplate();
// The art those pieces draw, for the asset check.
std::vector<std::string> WormSkeletonArtFiles();

}  // namespace quimbly
