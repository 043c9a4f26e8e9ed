#pragma once
// An egg on its shelf: tapped while idle it buys itself (as its box's button would); once bought
// it flies over the dimmed screen and waits with its "open" prompt; tapped then it breaks, and
// its break clip lets the accessory out of it ("SpawnAccessoire") and ends the opening
// ("EggOpened"). The accessory flies up and away, and the dive into the wardrobe follows.
#include <functional>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
struct MessageArg;
}  // namespace engine
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class EggBox;

class Egg : public engine::Component {
 public:
  static constexpr float DUMMY_GROW_TIME = 0.3f;
  static constexpr float OPEN_CLIP_FALLBACK = 1.2f;  // when the animator is missing

  // Builds the flying accessory picture for `accessoireID` under `parent` (the wardrobe's
  // accessory dummy), and sends a built one off; `flownAway` once it is gone.
  using DummyBuilder = std::function<engine::GameObject*(engine::GameObject& parent, int accessoireID)>;
  using DummyLauncher = std::function<void(engine::GameObject& dummy, std::function<void()> flownAway)>;

  int AccessoireID = -1;  // the accessory drawn for this egg
  // Scene data.
  DummyBuilder accessoireDummyTemplate;
  DummyLauncher launchDummy;
  engine::Handle<engine::GameObject> openButton;  // the "open" prompt
  engine::Handle<engine::ui::RectTransform> rectTransform;
  engine::Handle<engine::Animator> animator;
  engine::Handle<EggBox> eggBox;
  std::function<void()> actionForAccessoireFromEgg;  // once the accessory has flown away

  void Awake() override { TakeDefaults(); }
  // Its resting place and its prompt's, taken once (also before the screen's first showing).
  void TakeDefaults();
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

  void PrepairForOpening();
  void BreakAnimation();
  void SpawnAccessoire();
  void EggOpened();
  void ResetEgg();
  void OnEggClick();  // the tap handler

  engine::ListenerToken EggPrepairedForOpeningAddListener(std::function<void()> listener,
                                                          const engine::Object* owner = nullptr) {
    return eggPrepairedForOpening.AddListener(std::move(listener), owner);
  }
  engine::ListenerToken EggOpenedAddListener(std::function<void()> listener, const engine::Object* owner = nullptr) {
    return eggOpened.AddListener(std::move(listener), owner);
  }

  bool ReadyForOpening() const { return readyForOpening; }
  bool Breaking() const { return breaking; }
  bool Clicked() const { return clicked; }

 private:
  void LaunchDummy();

  engine::Event<> eggPrepairedForOpening;
  engine::Handle<engine::GameObject> spawnedDummy;
  engine::Event<> eggOpened;
  glm::vec2 defaultPosition{0.0f};
  glm::vec2 openButtonDefaultPosition{0.0f};
  bool readyForOpening = false;
  bool breaking = false;
  bool clicked = false;
  bool defaultsTaken = false;
  bool spawned = false;  // the clip's two calls come once a break
  bool opened = false;
};

}  // namespace quimbly
