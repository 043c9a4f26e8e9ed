#pragma once
// Minimal stand-in until the skin-egg reveal screen is built: a skin won at a level end holds the
// rewards back for a moment (the partner and her hearts show meanwhile), then leads to the rate-us
// popup (once, after a rare or legendary special level) or to the tail scale.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace quimbly {

class StandInSkinReveal : public engine::Component {
 public:
  static constexpr float HOLD_DELAY = 0.05f;
  static constexpr float EGG_BREAK_DELAY = 0.6f;
  static constexpr float SHOW_TIME = 3.0f;

  void Awake() override;

  void OnSkinCollected(int skinID);

  bool Revealing() const { return revealing; }
  engine::Event<> onSpawnedEggBroken;
  engine::Event<> onScreenClosed;

 private:
  void Close();
  bool revealing = false;
};

}  // namespace quimbly
