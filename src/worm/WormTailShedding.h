#pragma once
// The worm sheds its tail at a level's end: it rises, shakes, and the segments beyond its first
// `nodesCount` run off as a piece of their own (pinched off by the shed mask's animation when the
// worm has one). Owned by the body's generator.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace quimbly {

class WormController;
class WormMeshGenerator;

class WormTailShedding {
 public:
  explicit WormTailShedding(WormMeshGenerator& worm) : worm(worm) {}

  // Told when there is no tail to shed; set once the worm has started.
  engine::Handle<WormController> controller;

  void Start();
  bool IsShedding() const { return isShedding; }

 private:
  engine::Routine ShakeAndShed();
  void RemoveTail();

  WormMeshGenerator& worm;
  bool isShedding = false;
};

}  // namespace quimbly
