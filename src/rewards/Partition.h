#pragma once
// One reward mark on a tail scale. A strip that reaches it makes it pay once: its gems fly to
// the gem counter, or (on the final mark) its chest flies to the chest counter.
#include <vector>

#include "platform/core/Component.h"

namespace engine::ui {
class RectTransform;
}

namespace quimbly {

class WormScaleController;

class Partition : public engine::Component {
 public:
  static constexpr float GEM_FLY_TIME = 0.3f;
  static constexpr float GEM_FLY_DELAY = 0.1f;
  static constexpr float CHEST_FLY_TIME = 0.6f;
  static constexpr float CHEST_FLY_SCALE = 0.8f;
  static constexpr float GEMS_SPACING = 34.0f;  // gem pictures of one mark side by side

  // Scene data (the mark template).
  engine::Handle<engine::GameObject> rewardGemImage;  // the template gem picture, child of the mark
  engine::Handle<engine::GameObject> doneImage;
  engine::Handle<engine::ui::RectTransform> trigger;  // the area a strip must touch

  void SetupPartition(int gemsCount, int pointsToAchieve, WormScaleController* controller, bool finalPartition);
  // A strip touched the mark: pays, then stops listening (each mark pays once).
  void OnTailTouched();
  void CompletePartition();
  void GemsFly();
  void ChestFly();
  void HandleDoneImage();

  int PointsToAchieve() const { return pointsToAchieve; }
  bool IsFinal() const { return finalPartition; }
  bool Touchable() const { return touchable; }
  int GemsCount() const { return static_cast<int>(rewardGemImages.size()); }
  engine::GameObject* ChestObject() const;

 private:
  std::vector<engine::Handle<engine::ui::RectTransform>> rewardGemImages;
  engine::Handle<WormScaleController> wormScaleController;
  engine::Handle<engine::ui::RectTransform> chestTransform;
  int pointsToAchieve = 0;
  bool finalPartition = false;
  bool touchable = true;
};

}  // namespace quimbly
