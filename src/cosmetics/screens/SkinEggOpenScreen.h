#pragma once
// The reveal of a skin won at a special level's end, before the tail scale: the skin egg of its
// rarity appears with the caption, breaks, the skin comes out, and the player puts it on or goes
// on. It ends in the rate-us popup (once, after the first rare or legendary special level) or in
// the tail scale.
#include <functional>

#include "cosmetics/Rarity.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/UIScreen.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class CanvasGroup;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class SkinEggBox;

class SkinEggOpenScreen : public engine::ui::UIScreen {
 public:
  static constexpr float ANIMATION_STEP_DURATION = 0.15f;
  static constexpr float INIT_DELAY = 2.0f;
  static constexpr float HOLD_DELAY = 0.05f;  // the level end reaches its safe spot first
  static constexpr float PUT_ON_CLOSE_DELAY = 0.4f;

  // Scene data.
  std::function<SkinEggBox*(engine::GameObject& parent, Rarity rarity)> skinEggBoxTemplate;
  engine::Handle<engine::GameObject> panel;  // shown while a reveal runs
  engine::Handle<engine::ui::TextLabel> skinText;
  engine::Handle<engine::ui::Button> putOnButton, nextButton;
  engine::Handle<engine::ui::CanvasGroup> putOnButtonGroup, nextButtonGroup;
  engine::Handle<engine::GameObject> putOnButtonRectangles;
  // Wired by the scene: whether the rate-us popup asks now (it remembers that it asked).
  std::function<bool()> shouldAskRateUs;

  engine::Event<> onPutOn;             // the egg box leaves, the skin pulses
  engine::Event<> onSpawnedEggBroken;  // the partner's hearts start
  engine::Event<> onScreenClosed;      // and stop

  void InitScreen() override;
  void InitWithDelay(int skinID);
  void Init();
  void OnClickPutOn();
  void OnClickNext();

  SkinEggBox* CurrentSkinEggBox() const { return skinEggBox.Get(); }
  bool Revealing() const { return revealing; }
  int OpenSkinID() const { return openSkinID; }

 private:
  void AppearSequence();
  void EggBroken();
  void DisappearSequence();
  void DeactivateScreen();

  engine::Handle<SkinEggBox> skinEggBox;
  int openSkinID = 0;
  bool revealing = false;
  bool closing = false;
};

}  // namespace quimbly
