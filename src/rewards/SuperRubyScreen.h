#pragma once
// The super ruby brought to a level's end (state PostLevelReward): collecting it pours 5 gems into
// the run; a rewarded video doubles it to two rubies and 10 gems. Then the tail scale follows.
// The component stays on an active holder; `panel` is what shows and hides.
#include <functional>

#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIScreen.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class SuperRubyScreen : public engine::ui::UIScreen {
 public:
  static constexpr int GEMS_COUNT = 5;
  static constexpr float SHOW_DELAY = 2.0f;
  static constexpr float GEM_INTERVAL = 0.1f;
  static constexpr float GEM_FLY_TIME = 0.4f;
  static constexpr float GEM_POP_SCALE = 2.0f;
  static constexpr float GEM_POP_TIME = 0.05f;
  static constexpr float BUTTONS_FADE_TIME = 0.4f;
  static constexpr float GLOW_TIME = 0.4f;
  static constexpr float GLOW_FADE_TIME = 0.2f;
  static constexpr float RUBY_X = 200.0f;
  static constexpr float RUBY_SLIDE_TIME = 0.5f;
  static constexpr float END_DELAY = 0.4f;
  static constexpr const char* DOUBLE_PLACEMENT = "DoubleRuby";

  // Scene data.
  engine::Handle<engine::GameObject> panel;
  engine::Handle<engine::ui::CanvasGroup> collectButtonCanvasGroup, doubleRubyCanvasGroup;
  engine::Handle<engine::ui::Image> bigLight, bigLight2;
  engine::Handle<engine::Animator> screenAnimator;  // optional; "Disappear" plays its exit
  engine::Handle<engine::ui::RectTransform> bigRuby, bigRuby2;
  engine::Template flyingGemTemplate;
  engine::Handle<engine::ui::RectTransform> gemsCounterIcon;
  std::function<void()> hideGameElements;

  // Analytics listens.
  static engine::Event<>& onSuperRubyCollected();
  static engine::Event<>& onSuperRubyDoubled();

  void InitScreen() override;
  void OpenScreen();
  void OnCollectClick();
  void OnDoubleRubyClick();
  void CollectDoubleRuby();
  void EndScreen();

  bool Shown() const;
  bool ButtonClicked() const { return buttonClicked; }
  bool DoubleRuby() const { return doubleRuby; }

 private:
  void Disappear();
  void Glow(engine::ui::Image* light);
  void SpawnGems(engine::ui::RectTransform& ruby);
  void RubyFinished();
  void Show();

  glm::vec3 bigRubyDefaultPosition{0.0f};
  bool defaultTaken = false;
  bool buttonClicked = false;
  bool doubleRuby = false;
  bool rubyAnimationsFinished = false;
};

}  // namespace quimbly
