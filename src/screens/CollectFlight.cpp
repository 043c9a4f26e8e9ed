/*
 * Start either sends the leaf and gem icons from their counters to the top panel or, with no
 * leaves to show, skips the flight. Each path ends in Finish, which hides the icons, has the
 * GameManager add the leaves and gems, and then runs the caller's action. One flight is tracked at
 * a time, through the flying flag and the stored action.
 */
#include "screens/CollectFlight.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "screens/TopPanelScreen.h"
#include "worm/WormController.h"

namespace quimbly {

void CollectFlight::Start(engine::Component& owner, TopPanelScreen* top, engine::ui::TextLabel* leavesLabel,
                          engine::ui::TextLabel* gemsLabel, WithoutLeaves withoutLeaves,
                          std::function<void()> action) {
  currentAction = std::move(action);
  GameManager* manager = GameManager::Instance();
  WormController* worm = manager ? WormOf(*manager) : nullptr;
  engine::ui::RectTransform* leafFly = top ? top->leafFly.Get() : nullptr;
  engine::ui::RectTransform* leafTarget = top ? top->leavesIcon.Get() : nullptr;
  // Without leaves nothing flies, even when gems were collected: they are paid all the same.
  if (!worm || worm->Food() == 0 || !leafFly || !leafTarget || !leavesLabel) {
    // Here Finish runs inside Start, so the action has already been called when Start returns.
    // Otherwise the wait lasts as long as a flight would, with nothing moving.
    if (withoutLeaves == WithoutLeaves::FinishAtOnce) {
      Finish(top);
      return;
    }
    flying = true;
    // The panel is kept as a handle and Finish accepts null, so the payment and the action do not
    // depend on the panel.
    owner.Invoke("FinishFly", FLY_DURATION, [this, panel = engine::Handle<TopPanelScreen>(top)] { Finish(panel.Get()); });
    return;
  }
  flying = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::CollectItems);

  leafFly->gameObject().SetActive(true);
  // The leaf sets out from the first character of the counter's text.
  leafFly->transform().SetPosition(leavesLabel->CharacterCenterWorld(0));
  engine::TweenScale(leafFly->transform(), LEAF_FLY_SCALE, FLY_DURATION);
  // Only the leaf's move calls Finish. The gem's tween has the same duration and no callback, so
  // the payment happens once.
  engine::TweenMove(leafFly->transform(), leafTarget->transform().position(), FLY_DURATION)
      .OnComplete([this, panel = engine::Handle<TopPanelScreen>(top)] { Finish(panel.Get()); });

  // A null top leaves leafFly null and has already returned above, so the panel can be used here
  // without a test.
  engine::ui::RectTransform* gemFly = top->gemFly.Get();
  engine::ui::RectTransform* gemTarget = top->gemsIcon.Get();
  if (worm->Gems() > 0 && gemFly && gemTarget && gemsLabel) {
    gemFly->gameObject().SetActive(true);
    gemFly->transform().SetPosition(gemsLabel->CharacterCenterWorld(0));
    engine::TweenScale(gemFly->transform(), GEM_FLY_SCALE, FLY_DURATION);
    engine::TweenMove(gemFly->transform(), gemTarget->transform().position(), FLY_DURATION);
  }
}

void CollectFlight::Finish(TopPanelScreen* top) {
  flying = false;
  if (top) {
    for (engine::ui::RectTransform* icon : {top->leafFly.Get(), top->gemFly.Get()}) {
      if (!icon) continue;
      icon->gameObject().SetActive(false);
      // The flight changed the scale, so it is put back for the next one.
      icon->transform().SetLocalScale(glm::vec3(FLY_REST_SCALE));
    }
  }
  if (GameManager* manager = GameManager::Instance()) manager->AddLeavesAndGems();
  // The action is moved out and the member cleared before the call, so an action that starts
  // another flight does not have its new action wiped. It runs after the payment.
  std::function<void()> action = std::move(currentAction);
  currentAction = nullptr;
  if (action) action();
}

}  // namespace quimbly
