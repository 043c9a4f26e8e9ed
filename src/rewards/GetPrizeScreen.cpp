/*
 * Runs the prize bag from its staged appearance to the payout and the way out. A click bursts the
 * lights and sends the leaves one after another to the wallet, each paying as it lands; a timer
 * set at the same click then makes the remaining pieces disappear, and the last of them triggers
 * the finish. A flag set on the click and reset on opening keeps the payout to one per opening.
 */
#include "rewards/GetPrizeScreen.h"
#include "rewards/RewardsPlay.h"

#include "audio/AudioClipsKeys.h"
#include "game_flow/GameManager.h"
#include "layout/GenericTweenAnimations.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

namespace {
void Appear(const engine::Handle<engine::GameObject>& object, float delay) {
  if (engine::GameObject* o = object.Get()) GenericTweenAnimations::ScaleAppearAnimation(o->transform(), delay);
}

// Grows the image, then fades it out. The second step starts later, so it goes through a handle in
// case the image is gone by then.
void Burst(engine::ui::Image* image, float scale, float time, float fadeTime) {
  if (!image) return;
  engine::Handle<engine::ui::Image> handle = image;
  engine::TweenScale(image->transform(), scale, time).OnComplete([handle, fadeTime] {
    if (engine::ui::Image* i = handle.Get()) engine::ui::TweenFade(*i, 0.0f, fadeTime);
  });
}
}  // namespace

void GetPrizeScreen::InitScreen() {
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

bool GetPrizeScreen::Shown() const {
  engine::GameObject* p = panel.Get();
  return p && p->activeInHierarchy();
}

void GetPrizeScreen::OpenScreen() {
  clicked = false;
  if (engine::GameObject* p = panel.Get()) p->SetActive(true);
  if (engine::GameObject* button = getButton.Get()) button->SetActive(true);
  // A burst leaves these images enlarged and transparent, so each opening makes them opaque again
  // and shrinks them to nothing, ready to grow on the click.
  for (engine::ui::Image* image : {glow.Get(), lights.Get()}) {
    if (!image) continue;
    engine::KillTweens(image);
    image->color.a = 1.0f;
    image->transform().SetLocalScale(glm::vec3(0.0f));
  }
  Appear(getPrizeText, 0.0f);
  Appear(bag, 0.2f);
  Appear(leavesGroupOne, 0.2f);
  Appear(leavesGroupTwo, 0.2f);
  Appear(doingWellText, 0.4f);
  Appear(getButton, 0.6f);
}

void GetPrizeScreen::OnGetClick() {
  if (clicked || !Shown()) return;
  clicked = true;
  PlayRewardSound(AudioClipsKeys::ButtonClick);
  if (engine::GameObject* button = getButton.Get()) button->SetActive(false);
  Burst(glow.Get(), GLOW_SCALE, BURST_TIME, BURST_FADE_TIME);
  Burst(lights.Get(), 1.0f, BURST_TIME, BURST_FADE_TIME);

  engine::ui::RectTransform* target = leavesTarget.Get();
  engine::GameObject* bar = topPanel.Get();
  for (std::size_t i = 0; i < tweenLeaves.size(); ++i) {
    const TweenLeafData& data = tweenLeaves[i];
    engine::ui::RectTransform* leaf = data.leafRectTransform.Get();
    if (!leaf) continue;
    // The delay follows the index, so a missing leaf leaves a gap in the stream, and pays nothing.
    const float delay = static_cast<float>(i) * DELAY_BETWEEN_LEAVES;
    engine::Handle<engine::GameObject> leafObject = &leaf->gameObject();
    engine::Handle<engine::GameObject> barHandle = bar;
    // With no target the leaf stays in place, but its move still runs and pays at the end.
    const glm::vec3 to = target ? target->transform().position() : leaf->transform().position();
    engine::TweenRotate(leaf->transform(), data.targetRotation, LEAF_MOVEMENT_TIME).SetDelay(delay);
    engine::TweenScale(leaf->transform(), data.targetScale, LEAF_MOVEMENT_TIME).SetDelay(delay);
    engine::Tween move = engine::TweenTo(
        *leaf, [leafObject] { return leafObject ? leafObject->transform().position() : glm::vec3(0.0f); },
        [leafObject, barHandle](glm::vec3 p) {
          engine::GameObject* l = leafObject.Get();
          if (!l) return;
          // Above the wallet bar from the moment it leaves the bag.
          if (engine::GameObject* b = barHandle.Get(); b && l->transform().parent() != &b->transform())
            l->transform().SetParent(&b->transform(), true);
          l->transform().SetPosition(p);
        },
        to, LEAF_MOVEMENT_TIME);
    // Payment is tied to landing, 5 per leaf, so 10 leaves add 50 in ten steps. The leaf's
    // rotation and scale tweens run for the same time, so they are killed before it is destroyed.
    move.SetDelay(delay).OnComplete([leafObject] {
      if (PlayerStuff* player = PlayerStuff::Instance()) player->AddLeaves(ANIMATED_LEAF_PRICE);
      if (engine::GameObject* l = leafObject.Get()) {
        engine::KillTweens(&l->transform());
        engine::Destroy(l);
      }
    });
  }
  // The empty case is split off because size() - 1 would wrap around on an unsigned zero. With 10
  // leaves the last starts at 0.45 s and lands at 0.75 s, and the disappearance begins at 1.35 s,
  // after all have paid.
  const float lastDelay = tweenLeaves.empty() ? 0.0f : static_cast<float>(tweenLeaves.size() - 1) * DELAY_BETWEEN_LEAVES;
  Invoke("Disappear", lastDelay + DISAPPEAR_AFTER, [this] { Disappear(); });
}

void GetPrizeScreen::Disappear() {
  // A missing object still runs its end callback, so the screen finishes even without the text
  // that carries it.
  auto hide = [](const engine::Handle<engine::GameObject>& object, float delay, std::function<void()> end) {
    if (engine::GameObject* o = object.Get()) GenericTweenAnimations::ScaleDisappearAnimation(o->transform(), delay, std::move(end));
    else if (end) end();
  };
  hide(getPrizeText, 0.0f, {});
  hide(bag, 0.2f, {});
  // Finish hangs on the piece with the longest delay, as the others were started earlier.
  hide(doingWellText, 0.4f, [this] { Finish(); });
}

// The move to the eggs is requested before the game exits, and the panel is hidden last.
void GetPrizeScreen::Finish() {
  if (PlayerStuff* player = PlayerStuff::Instance()) player->AddedBonusLeaves();
  if (transferToEggsAfterOpening) transferToEggsAfterOpening();
  if (GameManager* manager = GameManager::Instance()) manager->ExitGame();
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

}  // namespace quimbly
