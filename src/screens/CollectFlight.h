#pragma once
// The collect animation of the game-over and pause panels: the run's leaves and gems fly from the
// panel's counters into the wallet bar and are paid into the wallet when the leaf arrives; then
// the panel's follow-up runs.
#include <functional>

namespace engine {
class Component;
}
namespace engine::ui {
class TextLabel;
}

namespace quimbly {

class TopPanelScreen;

class CollectFlight {
 public:
  static constexpr float FLY_DURATION = 0.3f;
  static constexpr float LEAF_FLY_SCALE = 1.6f;
  static constexpr float GEM_FLY_SCALE = 2.0f;
  static constexpr float FLY_REST_SCALE = 1.1f;

  // What to do when there are no leaves to fly (gems alone are paid without a flight).
  enum class WithoutLeaves { FinishAtOnce, HoldForTheFlight };

  // `owner` times the held finish; `top` carries the flying icons and their targets; `leaves` and
  // `gems` are the panel's counters the icons start from.
  void Start(engine::Component& owner, TopPanelScreen* top, engine::ui::TextLabel* leaves,
             engine::ui::TextLabel* gems, WithoutLeaves withoutLeaves, std::function<void()> action);
  bool Flying() const { return flying; }
  // The panel shows again: whatever flew before is forgotten.
  void Forget() { flying = false; }

 private:
  void Finish(TopPanelScreen* top);

  std::function<void()> currentAction;
  bool flying = false;
};

}  // namespace quimbly
