#pragma once
// The egg of the daily gift's last day. Its animator idles it ("Idle") and breaks it ("Break");
// at the moment the shell breaks the clip calls SpawnAccessoire, which gives the player an
// accessory of the egg's rarity that they do not own yet and shows it rising out of the shell.
#include <functional>
#include <string_view>

#include <glm/vec2.hpp>

#include "cosmetics/AccessoireRarity.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

enum class DailyGiftEggRarity { Video = 0, Common = 1, Rare = 2, Legendary = 3 };

class DailyGiftEgg : public engine::Component {
 public:
  static constexpr glm::vec2 LAST_ENTRY_POSITION{0.0f, -79.0f};
  static constexpr float LAST_ENTRY_SCALE = 0.65f;
  static constexpr float FIGURE_SCALE = 1.3f;  // the accessory dummy, of its own size
  static constexpr float FIGURE_GROW_DURATION = 0.3f;
  static constexpr float FADE_DURATION = 0.2f;

  // Scene data.
  AccessoireRarity rarity = AccessoireRarity::Common;
  engine::Handle<engine::ui::RectTransform> eggRectTransform;
  engine::Handle<engine::Animator> animator;
  engine::Handle<engine::ui::CanvasGroup> alphaGroup;
  // The shell and its two halves, which the break clip swaps.
  engine::Handle<engine::GameObject> shell, shellTop, shellBottom;

  // Gives the chosen accessory to the player (the gift screen marks its day in the same step);
  // unset, it goes straight into the inventory.
  std::function<void(int)> grantAccessoire;
  // Raised with the accessory's ID once it is the player's (and saved).
  engine::Event<int> onAccessoireGranted;

  void Awake() override;
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  // Back to the look on the last day's card (only once the egg knows it).
  void ResetLook();
  // Breaks the shell; `finalize` runs after the accessory has been shown and the egg faded.
  void Break(std::function<void()> finalize);
  void SpawnAccessoire();

  int SpawnedAccessoireID() const { return spawnedID; }

 private:
  void FigureMovementEnded();

  std::function<void()> finalize;
  engine::Handle<engine::GameObject> figure;
  engine::Handle<engine::GameObject> homeParent;  // the last day's card, which it may fly out of
  glm::vec2 recordedPosition{0.0f};
  float recordedScale = 1.0f;
  bool recorded = false;
  bool spawned = false;
  int spawnedID = -1;
};

}  // namespace quimbly
