/*
 * Prepares a module when it wakes and reports the worm's progress through it. Awake lays the two
 * trigger lines, places the top edge and subscribes the leaves. OnTriggerEnter2D then turns the
 * player's first two entries into the bottom event and the middle event, in that order.
 */
#include "level/LevelModule.h"

#include "game_flow/GameManager.h"
#include "level/LevelTree.h"
#include "level/Obstacle.h"
#include "level/Obstacle_Food.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"

namespace quimbly {

void LevelModule::Awake() {
  // BuildModuleRoot has already put a box on the root, so that one becomes the centre line.
  boxColliderCentre = gameObject().GetComponent<engine::BoxCollider2D>();
  if (!boxColliderCentre) boxColliderCentre = gameObject().AddComponent<engine::BoxCollider2D>();
  // 50 / 2 puts the line's middle 25 units up.
  boxColliderCentre->offset = {0.0f, static_cast<float>(LevelModuleLength / 2)};
  boxColliderCentre->size = {TRIGGER_WIDTH, 1.0f};
  boxColliderCentre->isTrigger = true;
  boxColliderBottom = gameObject().AddComponent<engine::BoxCollider2D>();
  boxColliderBottom->offset = {0.0f, 0.5f};
  boxColliderBottom->size = {TRIGGER_WIDTH, 1.0f};
  boxColliderBottom->isTrigger = true;

  if (!topPoint) topPoint = EnsureChild(gameObject(), "TopPoint");
  topPoint->transform().SetLocalPosition({0.0f, static_cast<float>(LevelModuleLength), 0.0f});

  // Gathered once: a leaf added later is neither counted nor swapped.
  const std::vector<Obstacle_Food*> leaves = ActiveComponentsBelow<Obstacle_Food>(gameObject());
  for (Obstacle_Food* leaf : leaves) triggerLeafSwapping.AddListener(leaf, &Obstacle_Food::SwapToGem);
  leavesCount = static_cast<int>(leaves.size());
  if (GameManager* manager = GameManager::Instance()) manager->AddCurrentLevelFood(leavesCount);
}

void LevelModule::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.gameObject().CompareTag(Obstacle::PLAYER_TAG)) return;
  // Whichever line was touched: the first entry is the bottom, the second the middle.
  if (!bottomColliderTriggered) {
    // Entries are told apart by order alone, so touching this line again would count as reaching
    // the middle.
    if (boxColliderBottom) boxColliderBottom->SetEnabled(false);
    bottomColliderTriggered = true;
    bottomOfModuleReached.Invoke();
    return;
  }
  if (centreColliderTriggered) return;
  centreColliderTriggered = true;
  // A one-off: cleared before the call, so the callback may set a new one.
  std::function<void(float)> call = std::move(setTopPoint);
  setTopPoint = nullptr;
  if (call && topPoint) call(topPoint->transform().position().y);
  centreOfModuleReached.Invoke();
}

}  // namespace quimbly
