#pragma once
// One tail scale on the tail-scale screen: its marks, the strips laid on it and its progress in
// points. Built from one configuration and destroyed when the screen replaces it; a game
// restart empties it.
#include <deque>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "rewards/WormScaleConfig.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class Partition;
class TailScaleScreen;
class WormRawImageTail;

class WormScaleController : public engine::Component {
 public:
  static constexpr float UNITS_PER_SCALE_POINT = 45.0f;  // the scale's width per point it holds
  static constexpr float MARK_OFFSET = 10.0f;
  static constexpr float FADE_STEP = 0.05f;

  // Scene data (the scale template).
  engine::Handle<TailScaleScreen> tailScaleScreen;
  engine::Handle<engine::ui::RectTransform> scaleMask;  // strips lie under it, clipped to the scale
  engine::Handle<engine::ui::RectTransform> marksParent;
  engine::Template partitionTemplate;
  engine::Template finalRewardChest;
  engine::Template gemPictureTemplate;  // the copies of a mark's gem picture
  WormScaleConfig wormScaleConfig;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

  void GenerateScale();
  void AddProgress(int points);
  void CheckRewardProgress();
  void SetLastTail(WormRawImageTail* tail);
  void OnGemCollected(engine::GameObject* gem);
  // A mark's gem has landed on the counter: one gem into the run.
  static void CollectGem(engine::GameObject* gem, TailScaleScreen* screen);
  void OnChestCollected(engine::GameObject* chest);
  void ResetScale();
  void ClearTails();
  void ClearPartitions();
  void ShowScale();
  void ScaleUnhidedAddListener(std::function<void()> action);

  int Progress() const { return progress; }
  void SetProgress(int value);
  int ScaleSize() const { return wormScaleConfig.scaleSize; }
  const std::vector<engine::Handle<WormRawImageTail>>& Tails() const { return tailsRectTransforms; }
  int PartitionsLeft() const { return static_cast<int>(partitions.size()); }
  int PartitionsReached() const { return static_cast<int>(completePartitions.size()); }
  const std::vector<engine::Handle<Partition>>& AllPartitions() const { return allPartitions; }
  // Scale-local x of the points mark (its trigger's centre).
  static float MarkX(int points) { return static_cast<float>(points) * 44.0f + MARK_OFFSET; }

 private:
  engine::Routine FadeIn();
  void TouchMarks();

  std::deque<engine::Handle<Partition>> partitions;
  std::vector<engine::Handle<Partition>> completePartitions;
  std::vector<engine::Handle<Partition>> allPartitions;  // in configuration order
  std::vector<engine::Handle<WormRawImageTail>> tailsRectTransforms;
  int progress = 0;
  engine::Event<> scaleUnhided;
  bool restartListening = false;
};

}  // namespace quimbly
