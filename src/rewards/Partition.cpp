#include "rewards/Partition.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "rewards/TailScaleScreen.h"
#include "rewards/WormScaleController.h"

namespace quimbly {

void Partition::SetupPartition(int gemsCount, int points, WormScaleController* controller, bool final) {
  pointsToAchieve = points;
  wormScaleController = controller;
  finalPartition = final;
  touchable = true;
  if (engine::GameObject* done = doneImage.Get()) done->SetActive(false);
  engine::GameObject* gem = rewardGemImage.Get();
  rewardGemImages.clear();
  if (gem) {
    gem->SetActive(gemsCount > 0);
    auto* gemRect = engine::ui::RectTransform::Of(*gem);
    const glm::vec2 at = gemRect ? gemRect->anchoredPosition() : glm::vec2(0.0f);
    if (gemsCount > 0 && gemRect) rewardGemImages.emplace_back(gemRect);
    // Copies of the template gem, made where it is, then set side by side over the mark.
    for (int i = 1; i < gemsCount && controller && controller->gemPictureTemplate.build; ++i) {
      engine::GameObject* copy = scene().Instantiate(controller->gemPictureTemplate, gem->transform().position(),
                                                     gem->transform().rotation(), &transform());
      if (auto* r = engine::ui::RectTransform::Of(*copy)) rewardGemImages.emplace_back(r);
    }
    const float first = -GEMS_SPACING * 0.5f * static_cast<float>(rewardGemImages.size() - 1);
    for (std::size_t i = 0; i < rewardGemImages.size(); ++i)
      if (engine::ui::RectTransform* r = rewardGemImages[i].Get())
        r->SetAnchoredPosition({at.x + first + GEMS_SPACING * static_cast<float>(i), at.y});
  }
  if (final) {
    // The final mark pays only its chest.
    if (gem) gem->SetActive(false);
    rewardGemImages.clear();
    if (controller && controller->finalRewardChest.build) {
      engine::GameObject* chest = scene().Instantiate(controller->finalRewardChest, transform().position(),
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform());
      chestTransform = engine::ui::RectTransform::Of(*chest);
    }
  }
}

engine::GameObject* Partition::ChestObject() const {
  engine::ui::RectTransform* chest = chestTransform.Get();
  return chest ? &chest->gameObject() : nullptr;
}

void Partition::OnTailTouched() {
  if (!touchable) return;
  touchable = false;
  CompletePartition();
}

void Partition::CompletePartition() {
  if (chestTransform) ChestFly();
  else GemsFly();
}

void Partition::GemsFly() {
  WormScaleController* controller = wormScaleController.Get();
  TailScaleScreen* screen = controller ? controller->tailScaleScreen.Get() : nullptr;
  engine::ui::RectTransform* target = screen ? screen->gemsTarget.Get() : nullptr;
  if (rewardGemImages.empty()) HandleDoneImage();
  for (std::size_t i = 0; i < rewardGemImages.size(); ++i) {
    engine::ui::RectTransform* gem = rewardGemImages[i].Get();
    if (!gem) continue;
    // The tween dies with the gem, and the gem with the screen it flies over; the mark may go
    // first (its scale replaced): the gem is paid all the same.
    engine::Handle<Partition> self = this;
    engine::GameObject* gemObject = &gem->gameObject();
    auto arrive = [self, screen, gemObject] {
      WormScaleController::CollectGem(gemObject, screen);
      if (Partition* p = self.Get()) p->HandleDoneImage();
    };
    // Flies above the scale, so a replaced scale does not take the gem with it.
    if (screen) gem->transform().SetParent(&screen->transform(), true);
    if (!target) {
      arrive();
      continue;
    }
    engine::TweenMove(gem->transform(), target->transform().position(), GEM_FLY_TIME)
        .SetDelay(static_cast<float>(i) * GEM_FLY_DELAY)
        .OnComplete(arrive);
  }
  rewardGemImages.clear();
}

void Partition::ChestFly() {
  engine::ui::RectTransform* chest = chestTransform.Get();
  WormScaleController* controller = wormScaleController.Get();
  TailScaleScreen* screen = controller ? controller->tailScaleScreen.Get() : nullptr;
  engine::ui::RectTransform* target = screen ? screen->chestsTarget.Get() : nullptr;
  // The chest lies under the mark, the mark under the scale: the tween dies with any of them.
  engine::GameObject* chestObject = chest ? &chest->gameObject() : nullptr;
  auto arrive = [this, controller, screen, chestObject] {
    if (controller) controller->OnChestCollected(chestObject);
    HandleDoneImage();
    if (screen) screen->LastGemCollected();
  };
  if (!chest || !target) {
    arrive();
    return;
  }
  engine::TweenScale(chest->transform(), CHEST_FLY_SCALE, CHEST_FLY_TIME);
  engine::TweenMove(chest->transform(), target->transform().position(), CHEST_FLY_TIME).OnComplete(arrive);
}

void Partition::HandleDoneImage() {
  if (engine::GameObject* done = doneImage.Get()) done->SetActive(true);
}

}  // namespace quimbly
