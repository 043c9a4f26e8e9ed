/*
 * Turns clicks on a chest into an opening, then a closing, and reports both through callbacks.
 * OpenChest takes the clicks and fires the animator's trigger; the clip later answers through
 * HandleMessage, which leads to onOpenChest. Two flags steer this: isOpen picks the meaning of a
 * click, and blockClick swallows clicks until a delayed UnblockClick.
 */
#include "level/RewardedChest.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"

namespace quimbly {

void RewardedChest::ScheduleUnblock() {
  // The first unblock due clears the block; later clicks postpone nothing.
  Invoke("UnblockClick", UNBLOCK_DELAY, [this] { UnblockClick(); });
}

void RewardedChest::OpenChest() {
  if (blockClick) {
    ScheduleUnblock();
    return;
  }
  if (isOpen) {
    SetAnimatorSpeed(1.0f);
    if (onChestClose) onChestClose();
    if (blockClick) ScheduleUnblock();
    return;
  }
  PlayChestOpenAudio();
  if (onChestClick) onChestClick();
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Open");
  // Set at the click, before the animation reports the opening, so the next accepted click counts
  // as a close.
  isOpen = true;
  blockClick = true;
  ScheduleUnblock();
}

void RewardedChest::OnOpenChest() {
  if (onOpenChest) onOpenChest();
}

void RewardedChest::SetAnimatorSpeed(float speed) {
  if (engine::Animator* a = animator.Get()) a->speed = speed;
}

// Returns a used chest to its closed pose and shows it again, undoing DisableChest.
void RewardedChest::Reset() {
  SetAnimatorSpeed(1.0f);
  if (engine::Animator* a = animator.Get()) a->Rebind();
  gameObject().SetActive(true);
  isOpen = false;
}

void RewardedChest::DisableChest() { gameObject().SetActive(false); }

void RewardedChest::UnblockClick() { blockClick = false; }

void RewardedChest::PlayChestIdleAudio() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ChestIdle);
}

void RewardedChest::PlayChestOpenAudio() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ChestOpen);
}

bool RewardedChest::HandleMessage(std::string_view name, const engine::MessageArg&) {
  if (name == "OnOpenChest") OnOpenChest();
  else if (name == "PlayChestIdleAudio") PlayChestIdleAudio();
  else return false;
  // True tells the caller the name was handled here.
  return true;
}

}  // namespace quimbly
