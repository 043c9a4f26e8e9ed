/*
 * Reports app activations by two routes, the callback given to Init and the return from the
 * background, both through one function that does nothing until the SDK is initialized.
 */
#include "services/SocialSdkInitializator.h"

#include "platform/device/AnalyticsServices.h"
#include "platform/render/Screen.h"

namespace quimbly {

void SocialSdkInitializator::Awake() {
  engine::Screen::SetTargetFrameRate(TARGET_FRAME_RATE);
  engine::SocialSdk::Init(&SocialSdkInitializator::ActivateIfInitialized);
}

void SocialSdkInitializator::OnApplicationPause(bool paused) {
  if (!paused) ActivateIfInitialized();
}

void SocialSdkInitializator::ActivateIfInitialized() {
  if (engine::SocialSdk::IsInitialized()) engine::SocialSdk::ActivateApp();
}

}  // namespace quimbly
