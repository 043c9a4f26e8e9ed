/*
 * Runs one tail scale along two separate tracks. Points drive a queue of unreached marks:
 * GenerateScale fills it, and AddProgress or SetProgress takes off the marks whose points are met.
 * Touch is judged by geometry alone: LateUpdate compares the strips under the mask with the marks
 * and tells a mark when a strip meets it. Collected gems and chests are paid to the rewarded worm.
 * GenerateScale has to come before any progress, because it empties the lists and sets the points
 * back to zero.
 */
#include "rewards/WormScaleController.h"

#include <algorithm>
#include <array>

#include "audio/AudioClipsKeys.h"
#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "rewards/Partition.h"
#include "rewards/RewardsPlay.h"
#include "rewards/TailScaleScreen.h"
#include "rewards/WormRawImageTail.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
struct Extent {
  float minX, maxX, minY, maxY;
};

// Takes the smallest upright box around the four world corners, so a rotated rectangle gets a box
// larger than itself.
Extent WorldExtent(const engine::ui::RectTransform& rect) {
  const std::array<glm::vec3, 4> corners = rect.GetWorldCorners();
  Extent e{corners[0].x, corners[0].x, corners[0].y, corners[0].y};
  for (const glm::vec3& c : corners) {
    e.minX = std::min(e.minX, c.x);
    e.maxX = std::max(e.maxX, c.x);
    e.minY = std::min(e.minY, c.y);
    e.maxY = std::max(e.maxY, c.y);
  }
  return e;
}

// Shared edges count as overlap: x ranges 0 to 4 and 4 to 6 meet, since 4 <= 4.
bool Overlap(const Extent& a, const Extent& b) {
  return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}
}  // namespace

void WormScaleController::Awake() {
  // A restart empties the scale the screen keeps; the screen then builds the first one afresh.
  if (GameManager* manager = GameManager::Instance()) manager->GameRestartedAddListener(this, &WormScaleController::ResetScale);
}

// Stopping the fade midway would leave the scale half transparent, so alpha goes back to full. A
// fade cut off here does not raise scaleUnhided.
void WormScaleController::OnDisable() {
  StopAllCoroutines();
  if (auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>()) group->alpha = 1.0f;
}

// Only forgets the old marks and strips without destroying their objects; ResetScale is what
// destroys them. A size of 10 gives a width of 10 * 45 = 450, and MarkX(10) = 10 * 44 + 10 = 450
// puts a mark for 10 points exactly at that width.
void WormScaleController::GenerateScale() {
  tailsRectTransforms.clear();
  partitions.clear();
  completePartitions.clear();
  allPartitions.clear();
  if (auto* rect = engine::ui::RectTransform::Of(gameObject()))
    rect->SetSizeDelta({static_cast<float>(wormScaleConfig.scaleSize) * UNITS_PER_SCALE_POINT, rect->sizeDelta().y});
  engine::Transform* parent = marksParent ? &marksParent->transform() : &transform();
  const std::size_t count = wormScaleConfig.rewardPoints.size();
  for (std::size_t i = 0; i < count && partitionTemplate.build; ++i) {
    const WormScaleRewardPoint& point = wormScaleConfig.rewardPoints[i];
    engine::GameObject* mark = scene().Instantiate(partitionTemplate, parent->position(),
                                                   glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    auto* partition = mark->GetComponent<Partition>();
    if (!partition) continue;
    // The last argument is true for the final configured point alone, which marks it as the
    // chest's.
    partition->SetupPartition(point.rewardGemsCount, point.requieredPoints, this, i + 1 == count);
    partitions.emplace_back(partition);
    allPartitions.emplace_back(partition);
    if (auto* rect = engine::ui::RectTransform::Of(*mark))
      rect->SetAnchoredPosition({MarkX(point.requieredPoints), rect->anchoredPosition().y});
  }
  progress = 0;
  // With progress at 0 this completes any leading mark that asks for 0 points.
  CheckRewardProgress();
}

// Unlike AddProgress, this does not notify the screen. A lower value brings no mark back, because
// completed marks are not queued again.
void WormScaleController::SetProgress(int value) {
  progress = value;
  CheckRewardProgress();
}

void WormScaleController::AddProgress(int points) {
  progress += points;
  CheckRewardProgress();
  if (TailScaleScreen* screen = tailScaleScreen.Get()) screen->HandleScaleProgressChanges();
}

// Looks only at the front of the queue, so marks must be configured in rising order of points.
// With marks at 5, 10 and 20 and progress 12, the first two move to the completed list and the
// loop stops at 20. Marks whose object is gone are dropped uncounted, so they cannot block those
// behind them.
void WormScaleController::CheckRewardProgress() {
  while (!partitions.empty()) {
    Partition* head = partitions.front().Get();
    if (head && progress < head->PointsToAchieve()) break;
    if (head) completePartitions.emplace_back(head);
    partitions.pop_front();
  }
}

void WormScaleController::SetLastTail(WormRawImageTail* tail) { tailsRectTransforms.emplace_back(tail); }

void WormScaleController::LateUpdate() { TouchMarks(); }

// The strips touch the marks where their rectangles meet: a mark pays once, to the first strip
// that reaches it, also while the strip is still sliding or growing.
void WormScaleController::TouchMarks() {
  engine::ui::RectTransform* mask = scaleMask.Get();
  if (!engine::Wired(mask != nullptr, "WormScaleController.scaleMask")) return;
  // Walks all marks rather than the queue, since points may have completed a mark before a strip
  // visibly reaches it.
  for (const engine::Handle<Partition>& handle : allPartitions) {
    Partition* mark = handle.Get();
    engine::ui::RectTransform* area = mark ? mark->trigger.Get() : nullptr;
    if (!area || !mark->Touchable()) continue;
    const Extent markExtent = WorldExtent(*area);
    for (engine::Transform* child : mask->transform().children()) {
      auto* tail = child->gameObject().GetComponent<WormRawImageTail>();
      engine::ui::RectTransform* rect = tail ? tail->rectTransform() : nullptr;
      if (!rect || !child->gameObject().activeInHierarchy() || tail->Length() <= 0.0f) continue;
      if (!Overlap(WorldExtent(*rect), markExtent)) continue;
      mark->OnTailTouched();
      break;
    }
  }
}

void WormScaleController::OnGemCollected(engine::GameObject* gem) { CollectGem(gem, tailScaleScreen.Get()); }

// Static, so a gem can be paid without a scale to call it on; the screen is passed in and may be
// null.
void WormScaleController::CollectGem(engine::GameObject* gem, TailScaleScreen* screen) {
  PlayRewardSound(AudioClipsKeys::Crystal);
  if (gem) engine::Destroy(gem);
  if (WormController* worm = RewardedWorm()) worm->AddGems(1);
  if (screen) screen->GemPaidByMark();
}

void WormScaleController::OnChestCollected(engine::GameObject* chest) {
  PlayRewardSound(AudioClipsKeys::ChestIdle);
  if (chest) scene().Destroy(chest);
  if (WormController* worm = RewardedWorm()) worm->AddChest(wormScaleConfig.finalChestRarity);
}

void WormScaleController::ResetScale() {
  ClearTails();
  ClearPartitions();
}

void WormScaleController::ClearTails() {
  // Strips go newest first, and handles that no longer resolve are skipped.
  for (auto it = tailsRectTransforms.rbegin(); it != tailsRectTransforms.rend(); ++it)
    if (WormRawImageTail* tail = it->Get()) scene().Destroy(&tail->gameObject());
  tailsRectTransforms.clear();
}

void WormScaleController::ClearPartitions() {
  for (const engine::Handle<Partition>& handle : allPartitions)
    if (Partition* mark = handle.Get()) scene().Destroy(&mark->gameObject());
  partitions.clear();
  completePartitions.clear();
  allPartitions.clear();
}

void WormScaleController::ShowScale() { StartCoroutine(FadeIn()); }

engine::Routine WormScaleController::FadeIn() {
  auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
  if (!group) group = gameObject().AddComponent<engine::ui::CanvasGroup>();
  group->alpha = 0.0f;
  // Adds 0.05 a frame, so the fade takes about 20 frames whatever their length. The cap at 1 ends
  // the loop, and only then are listeners told.
  while (group->alpha < 1.0f) {
    co_await engine::NextFrame{};
    group->alpha = std::min(1.0f, group->alpha + FADE_STEP);
  }
  scaleUnhided.Invoke();
}

// Replaces the earlier listener, so one action at most waits for the fade.
void WormScaleController::ScaleUnhidedAddListener(std::function<void()> action) {
  scaleUnhided.RemoveAllListeners();
  scaleUnhided.AddListener(std::move(action), this);
}

}  // namespace quimbly
