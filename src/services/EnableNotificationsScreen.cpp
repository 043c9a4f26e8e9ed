/*
 * Runs the consent popup as a small state machine: Open stores the callback and shows it, "Yes"
 * marks a request, Update grants it on a later frame. While a request is pending, both buttons are
 * ignored.
 */
#include "services/EnableNotificationsScreen.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace quimbly {

engine::Event<> EnableNotificationsScreen::onPushYes;

namespace {
void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
}
}  // namespace

void EnableNotificationsScreen::Open(std::function<void()> granted) {
  onRequestGranted = std::move(granted);
  requesting = false;
  gameObject().SetActive(true);
}

void EnableNotificationsScreen::Hide() {
  requesting = false;
  gameObject().SetActive(false);
}

void EnableNotificationsScreen::OnNoClick() {
  if (requesting) return;
  PlayClick();
  Hide();
}

void EnableNotificationsScreen::OnYesClick() {
  if (requesting) return;  // one request at a time
  PlayClick();
  requesting = true;
  // Remembered so that Update cannot grant within the frame of the click.
  requestFrame = engine::Time::frameCount();
}

void EnableNotificationsScreen::Update() {
  // Local notifications need no permission on this platform: granted on the next frame.
  if (requesting && engine::Time::frameCount() > requestFrame) PermissionGranted();
}

void EnableNotificationsScreen::PermissionGranted() {
  // The callback is taken out and the popup hidden before anything is called, so a callback may
  // call Open again without losing its new callback or being closed.
  std::function<void()> granted = std::move(onRequestGranted);
  onRequestGranted = {};
  Hide();
  if (granted)
    granted();
  else
    onPushYes.Invoke();
}

}  // namespace quimbly
