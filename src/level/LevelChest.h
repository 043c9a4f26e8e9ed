#pragma once
// A chest on a reward screen that bursts into flying rubies: each lands on the gem counter and
// adds one gem to the run; after the last one the chest reports back.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class RectTransform;
}

namespace quimbly {

class LevelChest : public engine::Component {
 public:
  static constexpr float RUBY_FLY_TIME = 0.3f;
  static constexpr float RUBY_DELAY = 0.1f;
  static constexpr float SHAKE_SCALE = 1.15f;
  static constexpr float SHAKE_TIME = 0.18f;

  // Scene data (the chest template).
  engine::Handle<engine::Animator> chestAnimator;  // with an "Open" trigger whose clip calls Open
  engine::Template flyRubyTemplate;
  engine::Handle<engine::GameObject> closedImage, openImage;  // the pictures swapped without an animation
  std::function<void()> onLastGemCollected;

  void InitChest(int gems, engine::ui::RectTransform* flyTarget);
  void OpenAnimation();
  // From the opening: sends the rubies one after another.
  void Open();
  void IdleSound();
  void OpenSound();

  int GemsCount() const { return gemsCount; }
  bool Opened() const { return opened; }
  int GemsArrived() const { return gemsArrived; }
  bool HandleMessage(std::string_view name, const engine::MessageArg& arg) override;

 private:
  void ShowOpen();

  int gemsCount = 0;
  int gemsArrived = 0;
  bool opening = false;
  bool opened = false;
  engine::Handle<engine::ui::RectTransform> gemsFlyTarget;
};

}  // namespace quimbly
