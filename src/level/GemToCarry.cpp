/*
 * Gives a carried gem its two endings: a level end while it is tied collects it, and a restart
 * destroys it.
 */
#include "level/GemToCarry.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace quimbly {

engine::Event<>& GemToCarry::SuperRubyCollected() {
  static engine::Event<> event;
  return event;
}

void GemToCarry::OnEnable() { WatchRestart([this] { Destruction(); }); }

void GemToCarry::TieToWorm(WormMeshGenerator& generator) {
  ObjectToCarry::TieToWorm(generator);
  WatchTipBone();
  WatchLevelEnd([this] { Collect(); });
}

void GemToCarry::Drop() {
  // Tested before the base Drop runs, so a gem that is not carried keeps its subscriptions as they
  // are.
  if (!IsCarried()) return;
  ObjectToCarry::Drop();
  StopWatchingLevelEnd();
}

void GemToCarry::Collect() {
  StopWatchingHub();
  SuperRubyCollected().Invoke();
  PrizeCollected().Invoke();
  scene().Destroy(&gameObject());
}

void GemToCarry::Destruction() {
  StopWatchingHub();
  scene().Destroy(&gameObject());
}

}  // namespace quimbly
