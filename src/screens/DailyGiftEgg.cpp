/*
 * Resets, breaks and empties the last day's egg. Break stores the caller's callback and starts the
 * clip or, with no animator, a timer; both lead to SpawnAccessoire, which picks an accessory,
 * hands it over and lets its figure grow out of the shell. When the figure has finished moving,
 * FigureMovementEnded fades the egg and runs the stored callback. The spawned flag lets one
 * accessory out until ResetLook clears it, so ResetLook has to come between two breaks.
 */
#include "screens/DailyGiftEgg.h"

#include <algorithm>
#include <vector>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/AccessoireDummy.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

namespace {
// When the egg has no animator, the shell breaks this long after the break starts, as the clip's.
constexpr float BREAK_MOMENT = 0.4f;

void PlaySound(const char* key) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(key);
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

// The parent is remembered because the last card's collect animation moves the egg under another
// one; ResetLook uses it to bring the egg home.
void DailyGiftEgg::Awake() {
  if (engine::ui::RectTransform* rect = eggRectTransform.Get()) {
    recordedPosition = rect->anchoredPosition();
    recordedScale = rect->transform().localScale().x;
    recorded = true;
    if (engine::Transform* parent = rect->transform().parent()) homeParent = &parent->gameObject();
  }
}

void DailyGiftEgg::ResetLook() {
  // Until Awake has recorded the home parent there is nothing to return to, so the call changes
  // nothing.
  if (!recorded) return;
  if (engine::ui::RectTransform* rect = eggRectTransform.Get()) {
    // A flight or scaling still running would overwrite the position and scale set below, so it is
    // stopped first.
    engine::KillTweens(&rect->transform());
    engine::GameObject* home = homeParent.Get();
    if (home && rect->transform().parent() != &home->transform()) rect->transform().SetParent(&home->transform(), false);
    rect->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rect->SetAnchoredPosition(LAST_ENTRY_POSITION);
    rect->transform().SetLocalScale(glm::vec3(LAST_ENTRY_SCALE));
  }
  if (engine::ui::CanvasGroup* group = alphaGroup.Get()) {
    engine::KillTweens(group);
    group->alpha = 1.0f;
  }
  SetActive(shell, true);
  SetActive(shellTop, false);
  SetActive(shellBottom, false);
  for (const auto& half : {shell, shellTop, shellBottom})
    if (engine::GameObject* o = half.Get()) {
      o->transform().SetLocalPosition(glm::vec3(0.0f));
      o->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  // A figure left from an earlier break is removed here, and its handle cleared, before the egg
  // can spawn another.
  if (engine::GameObject* old = figure.Get()) engine::Destroy(old);
  figure.Reset();
  spawned = false;
  spawnedID = -1;
  // Drops a callback still waiting from an interrupted break; it will not run after the reset.
  finalize = {};
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Idle", true);
    a->SetBool("Break", false);
    a->Play("Idle", 0, 0.0f);
  }
}

void DailyGiftEgg::Break(std::function<void()> onFinalize) {
  // Stored before anything starts, since every way out of SpawnAccessoire that ends the show
  // relies on it.
  finalize = std::move(onFinalize);
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Break", true);
    a->SetBool("Idle", false);
    return;
  }
  // No clip to call us at the shell-breaking moment: do it ourselves.
  SetActive(shell, false);
  // The timer holds a handle instead of a plain pointer, so an egg destroyed during the wait is
  // not called.
  engine::Handle<DailyGiftEgg> self(this);
  engine::TweenSequence().AppendInterval(BREAK_MOMENT).SetLink(*this).OnComplete([self] {
    if (DailyGiftEgg* egg = self.Get()) egg->SpawnAccessoire();
  });
}

// Entry point for the clip's event, which arrives by name. Other names return false, as not
// handled here.
bool DailyGiftEgg::HandleMessage(std::string_view name, const engine::MessageArg&) {
  if (name != "SpawnAccessoire") return false;
  SpawnAccessoire();
  return true;
}

void DailyGiftEgg::SpawnAccessoire() {
  if (spawned) return;  // one accessory per break
  spawned = true;
  PlaySound(AudioClipsKeys::EggOpen);
  PlayerStuff* player = PlayerStuff::Instance();
  std::vector<int> notOwned;
  if (player)
    for (int id : player->accessoiresLibrary.GetAccessoiresOfRarity(rarity))
      if (!player->HasAccessoire(id)) notOwned.push_back(id);
  // A missing player also ends here, because the list then stays empty. The show is still
  // finished, so the caller waiting on the callback is not left hanging. Past this point player is
  // known to be set.
  if (notOwned.empty()) {
    engine::Log::Error("Daily gift: no accessory of this egg's rarity is left to give");
    FigureMovementEnded();
    return;
  }
  spawnedID = notOwned[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(notOwned.size())))];
  if (grantAccessoire)
    grantAccessoire(spawnedID);
  else
    player->AddNewAccessoire(spawnedID);  // saves the player file
  // Raised after the grant, so listeners can settle the gift knowing the accessory has been handed
  // over.
  onAccessoireGranted.Invoke(spawnedID);

  // The accessory rises out of the shell on the player's worm, then flies up and away.
  const Accessoire* accessoire = player->accessoiresLibrary.GetAccessoireWithID(spawnedID);
  engine::ui::RectTransform* eggRect = eggRectTransform.Get();
  // The accessory has already been given at this point; only its show is skipped.
  if (!accessoire || !eggRect) {
    FigureMovementEnded();
    return;
  }
  AccessoireDummy* dummy = BuildAccessoireDummy(scene(), eggRect->gameObject());
  dummy->SetupAccessoireImage(accessoire->accessoireSprite, accessoire->anchoredPosition);
  figure = &dummy->gameObject();
  engine::Handle<DailyGiftEgg> self(this);
  dummy->MovementFinishedAddListener([self] {
    if (DailyGiftEgg* egg = self.Get()) egg->FigureMovementEnded();
  });
  auto* rect = engine::ui::RectTransform::Of(dummy->gameObject());
  // The figure grows from nothing while moving up by half its final height. A dummy of 200 by 100
  // ends at 260 by 130 and starts at y = -65; with a centred pivot its lower edge stays there
  // while the rest rises.
  const glm::vec2 full = rect->sizeDelta() * FIGURE_SCALE;
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetAnchoredPosition({0.0f, -0.5f * full.y});
  engine::ui::TweenSizeDelta(*rect, full, FIGURE_GROW_DURATION);
  engine::Handle<AccessoireDummy> grown(dummy);
  // ResetLook may destroy the figure while it grows, hence the handle.
  engine::ui::TweenAnchorPos(*rect, {0.0f, 0.0f}, FIGURE_GROW_DURATION).OnComplete([grown] {
    if (AccessoireDummy* d = grown.Get()) d->StartMoving();
  });
}

void DailyGiftEgg::FigureMovementEnded() {
  engine::ui::CanvasGroup* group = alphaGroup.Get();
  engine::Handle<DailyGiftEgg> self(this);
  auto done = [self] {
    DailyGiftEgg* egg = self.Get();
    // The callback is taken out of the member before it is called, so it runs once and may itself
    // start a new break or reset. The explicit clearing is needed because a moved-from
    // std::function is not guaranteed to be empty.
    if (!egg || !egg->finalize) return;
    auto action = std::move(egg->finalize);
    egg->finalize = {};
    action();
  };
  if (!group) {
    done();
    return;
  }
  engine::ui::TweenFade(*group, 0.0f, FADE_DURATION).OnComplete(done);
}

}  // namespace quimbly
