#pragma once
// The chests the run won on the tail scale (shown after it while the state stays TailScale): one
// or two chests that the player opens, or first doubles with a rewarded video. Each pours its
// rarity's gems into the run; then the run goes on with the next level.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Event.h"
#include "platform/core/EventAccessors.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIScreen.h"
#include "worm/ScaleChestRarity.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class LevelChest;
class WormScaleConfigsCollection;

class BonusChestScreen : public engine::ui::UIScreen {
 public:
  static constexpr float CHEST_X = 200.0f;
  static constexpr float DOUBLE_SLIDE_TIME = 0.5f;
  static constexpr float COPY_Y = -90.0f;
  static constexpr float BUTTONS_FADE_TIME = 0.2f;
  static constexpr float CLOSE_DELAY = 1.0f;
  static constexpr const char* DOUBLE_PLACEMENT = "DoubleChest";

  // Scene data.
  std::shared_ptr<const WormScaleConfigsCollection> wormScaleConfigsCollection;
  engine::Handle<engine::ui::TextLabel> youGotMessage;
  std::array<engine::Template, 5> chestTemplates;  // wood, copper, silver, gold, magic
  engine::Handle<engine::ui::RectTransform> chestsParent;
  engine::Handle<engine::ui::CanvasGroup> doubleButtonCanvasGroup, collectButtonCanvasGroup;
  engine::Handle<engine::ui::RectTransform> gemsTarget;  // the HUD's gem counter
  std::function<void()> unhideGameElements;

  // Told when a video doubled the chests (analytics listens).
  static engine::Event<>& onBonusChestDoubled();

  void OpenScreen();
  void OnClickCollect();
  void OnClickAds();
  void DoubleChests();
  void AddCompletedChest();
  void CloseScreen();

  int ChestsShown() const { return static_cast<int>(instantiatedChests.size()); }
  const std::vector<engine::Handle<LevelChest>>& Chests() const { return instantiatedChests; }
  bool ButtonsBlocked() const { return buttonsBlocked; }
  bool ButtonsShown() const;
  QUIMBLY_EVENT_ACCESSORS(ChestOpened, chestOpened)

  static const char* YouGotText(int chests);  // "YOU GOT 1 CHEST!" / "YOU GOT 2 CHESTS!"

 private:
  LevelChest* SpawnChest(ScaleChestRarity rarity, glm::vec2 position);
  void OpenChest(LevelChest* chest);
  void HideButtons();
  void DestroyChests();

  std::vector<engine::Handle<LevelChest>> instantiatedChests;
  std::vector<ScaleChestRarity> shownRarities;
  int chestsCompleted = 0;
  bool buttonsBlocked = false;
  bool doubled = false;
  engine::Event<> chestOpened;
};

}  // namespace quimbly
