#pragma once
// The skin egg on the reveal screen. Its break clip lets the won skin out ("SpawnDummy") and
// ends the break ("EggBroken").
#include <functional>
#include <string_view>

#include "cosmetics/Rarity.h"
#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
struct MessageArg;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
}

namespace quimbly {

class SkinEggOpenScreen;
class SkinFromEgg;

class SkinEggBox : public engine::Component {
 public:
  static constexpr float DUMMY_GROW_TIME = 0.4f;
  static constexpr float BREAK_FALLBACK = 1.0f;  // when the animator is missing

  // Scene data.
  std::function<SkinFromEgg*(engine::GameObject& parent)> skinFromEggTemplate;
  engine::Handle<engine::Animator> skinEggBoxAnimator;
  engine::Handle<engine::ui::CanvasGroup> dummyCanvasGroup;  // the revealed skin's group
  engine::Handle<SkinEggOpenScreen> screen;
  int spawnedSkin = 0;  // the skin's ID
  Rarity rarity = Rarity::Common;  // whose template it was made from
  engine::Event<> onEggBroken;

  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  void TriggerBreakAnimation();
  void SpawnDummy();
  void EggBroken();

  SkinFromEgg* SpawnedDummy() const { return dummy.Get(); }

 private:
  engine::Handle<SkinFromEgg> dummy;
  bool broken = false;
};

}  // namespace quimbly
