#pragma once
// The super ruby of a special level whose skin is owned already: carried to the level end it opens
// the super-ruby reward.
#include "level/ObjectToCarry.h"

namespace quimbly {

class GemToCarry : public ObjectToCarry {
 public:
  void OnEnable() override;

  void TieToWorm(WormMeshGenerator& generator) override;
  void Drop() override;
  void Collect();
  void Destruction();

  // The reward screen that opens for a collected super ruby listens here (it sits above the level).
  static engine::Event<>& SuperRubyCollected();
};

}  // namespace quimbly
