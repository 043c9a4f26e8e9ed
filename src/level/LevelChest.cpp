/*
 * Runs a reward chest from the start of its opening to the landing of the last ruby. InitChest has
 * to come first, because Open reads the gem count and the target it stores. OpenAnimation then
 * hands over to the animator, whose events come back through HandleMessage, or to a tweened shake
 * that calls Open itself. Both routes meet in Open, which sends one ruby per gem and counts the
 * arrivals.
 */
#include "level/LevelChest.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "game_flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/RectTransform.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
void Play(const char* key) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(key);
}
}  // namespace

void LevelChest::InitChest(int gems, engine::ui::RectTransform* flyTarget) {
  gemsCount = gems;
  gemsFlyTarget = flyTarget;
}

void LevelChest::OpenAnimation() {
  if (opening) return;
  opening = true;
  engine::Animator* animator = chestAnimator.Get();
  if (animator && animator->isActiveAndEnabled()) {
    animator->SetTrigger("Open");
    return;
  }
  // No animation: a short shake, then the lid springs open.
  engine::Transform& t = transform();
  // Read before the shake starts: by the time the callbacks run, the current scale is already the
  // enlarged one.
  const glm::vec3 rest = t.localScale();
  engine::TweenScale(t, rest * SHAKE_SCALE, SHAKE_TIME).OnComplete([this, rest] {
    OpenSound();
    ShowOpen();
    engine::TweenScale(transform(), rest, SHAKE_TIME).OnComplete([this] { Open(); });
  });
}

void LevelChest::ShowOpen() {
  if (engine::GameObject* closed = closedImage.Get()) closed->SetActive(false);
  if (engine::GameObject* open = openImage.Get()) open->SetActive(true);
}

void LevelChest::Open() {
  // A repeated event must not send the rubies again, or gemsArrived would run past gemsCount.
  if (opened) return;
  opened = true;
  ShowOpen();
  engine::ui::RectTransform* target = gemsFlyTarget.Get();
  for (int i = 0; i < gemsCount; ++i) {
    engine::GameObject* ruby = flyRubyTemplate.build
                                   ? scene().Instantiate(flyRubyTemplate, transform().position(),
                                                         glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &transform())
                                   : nullptr;
    // The callback holds a handle, since the ruby may be gone before it lands.
    engine::Handle<engine::GameObject> rubyHandle = ruby;
    auto arrive = [this, rubyHandle] {
      Play(AudioClipsKeys::Crystal);
      if (engine::GameObject* r = rubyHandle.Get()) scene().Destroy(r);
      GameManager* manager = GameManager::Instance();
      if (WormController* worm = manager ? WormOf(*manager) : nullptr) worm->AddGems(1);
      if (++gemsArrived == gemsCount && onLastGemCollected) onLastGemCollected();
    };
    // With nothing to fly or nowhere to go, the gem is paid at once, so the count still completes.
    if (!ruby || !target) {
      arrive();
      continue;
    }
    // Three rubies leave at 0, 0.1 and 0.2 s and land at 0.3, 0.4 and 0.5 s.
    engine::TweenMove(ruby->transform(), target->transform().position(), RUBY_FLY_TIME)
        .SetDelay(static_cast<float>(i) * RUBY_DELAY)
        .SetLink(gameObject())
        .OnComplete(arrive);
  }
}

void LevelChest::IdleSound() { Play(AudioClipsKeys::ChestIdle); }
void LevelChest::OpenSound() { Play(AudioClipsKeys::ChestOpen); }

bool LevelChest::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  (void)arg;
  if (name == "Open") Open();
  else if (name == "IdleSound") IdleSound();
  else if (name == "OpenSound") OpenSound();
  else return false;
  return true;
}

}  // namespace quimbly
