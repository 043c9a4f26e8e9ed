#include "screens/DailyGiftEgg.h"

#include <algorithm>
#include <vector>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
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

void DailyGiftEgg::Awake() {
  if (engine::ui::RectTransform* rect = eggRectTransform.Get()) {
    recordedPosition = rect->anchoredPosition();
    recordedScale = rect->transform().localScale().x;
    recorded = true;
    if (engine::Transform* parent = rect->transform().parent()) homeParent = &parent->gameObject();
  }
}

void DailyGiftEgg::ResetLook() {
  if (!recorded) return;
  if (engine::ui::RectTransform* rect = eggRectTransform.Get()) {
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
  if (engine::GameObject* old = figure.Get()) engine::Destroy(old);
  figure.Reset();
  spawned = false;
  spawnedID = -1;
  finalize = {};
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Idle", true);
    a->SetBool("Break", false);
    a->Play("Idle", 0, 0.0f);
  }
}

void DailyGiftEgg::Break(std::function<void()> onFinalize) {
  finalize = std::move(onFinalize);
  if (engine::Animator* a = animator.Get()) {
    a->SetBool("Break", true);
    a->SetBool("Idle", false);
    return;
  }
  // No clip to call us at the shell-breaking moment: do it ourselves.
  SetActive(shell, false);
  engine::Handle<DailyGiftEgg> self(this);
  engine::TweenSequence().AppendInterval(BREAK_MOMENT).SetLink(*this).OnComplete([self] {
    if (DailyGiftEgg* egg = self.Get()) egg->SpawnAccessoire();
  });
}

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
      if (std::find(player->AvailableAccessoires().begin(), player->AvailableAccessoires().end(), id) ==
          player->AvailableAccessoires().end())
        notOwned.push_back(id);
  if (notOwned.empty()) {
    engine::Log::Error("Daily gift: no accessory of this egg's rarity is left to give");
    FigureMovementEnded();
    return;
  }
  spawnedID = notOwned[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(notOwned.size())))];
  player->AddNewAccessoire(spawnedID);  // saves the player file
  onAccessoireGranted.Invoke(spawnedID);

  // Minimal stand-in for the wardrobe's accessory figure: the accessory's picture grows out of
  // the shell, hops once, and that ends its movement.
  const Accessoire* accessoire = player->accessoiresLibrary.GetAccessoireWithID(spawnedID);
  engine::ui::RectTransform* eggRect = eggRectTransform.Get();
  if (!accessoire || !accessoire->accessoireSprite || !eggRect) {
    FigureMovementEnded();
    return;
  }
  engine::GameObject* object = scene().CreateGameObject("AccessoireFigure", &eggRect->transform());
  auto* rect = object->AddComponent<engine::ui::RectTransform>();
  auto* image = object->AddComponent<engine::ui::Image>();
  image->SetSprite(accessoire->accessoireSprite);
  image->raycastTarget = false;
  const glm::vec2 spriteSize{accessoire->accessoireSprite->rect().w, accessoire->accessoireSprite->rect().h};
  const float aspect = spriteSize.y > 0.0f ? spriteSize.x / spriteSize.y : 1.0f;
  const glm::vec2 full = aspect >= 1.0f ? glm::vec2(FIGURE_SIZE, FIGURE_SIZE / aspect)
                                        : glm::vec2(FIGURE_SIZE * aspect, FIGURE_SIZE);
  const glm::vec2 target{0.0f, full.y * 0.25f};
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetAnchoredPosition({0.0f, -0.5f * full.y});
  figure = object;
  engine::ui::TweenSizeDelta(*rect, full, FIGURE_GROW_DURATION);
  engine::Handle<DailyGiftEgg> self(this);
  engine::ui::TweenAnchorPos(*rect, target, FIGURE_GROW_DURATION).OnComplete([self, rect = engine::Handle<engine::ui::RectTransform>(rect)] {
    engine::ui::RectTransform* r = rect.Get();
    if (!r) return;
    engine::TweenSequence()
        .Append(engine::TweenScale(r->transform(), 1.12f, 0.2f))
        .Append(engine::TweenScale(r->transform(), 1.0f, 0.25f))
        .AppendInterval(0.35f)
        .SetLink(*r)
        .OnComplete([self] {
          if (DailyGiftEgg* egg = self.Get()) egg->FigureMovementEnded();
        });
  });
}

void DailyGiftEgg::FigureMovementEnded() {
  engine::ui::CanvasGroup* group = alphaGroup.Get();
  engine::Handle<DailyGiftEgg> self(this);
  auto done = [self] {
    DailyGiftEgg* egg = self.Get();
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
