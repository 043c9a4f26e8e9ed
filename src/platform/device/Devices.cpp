/*
 * Holds the app's one instance of each device behind static accessors. A slot starts empty; its
 * accessor builds the desktop device on first use, unless a setter has put another one there. Poll
 * drives the devices that exist once per call, and Reset empties the slots so that the next access
 * builds afresh. References from the accessors last only until their slot is set again or reset.
 */
#include "platform/device/Devices.h"

#include "platform/core/Log.h"
#include "platform/device/BuiltInRewardedVideo.h"
#include "platform/device/CurlWebRequest.h"
#include "platform/device/AnalyticsServices.h"
#include "platform/device/DesktopAnalytics.h"
#include "platform/device/DesktopLinkOpener.h"
#include "platform/device/DesktopNotifications.h"
#include "platform/device/DesktopShareSheet.h"
#include "platform/device/DesktopVibrator.h"
#include "platform/device/SceneRegistry.h"

namespace engine {

namespace {

struct Slots {
  std::unique_ptr<engine::Vibrator> vibrator;
  std::unique_ptr<engine::LocalNotifications> notifications;
  std::unique_ptr<engine::ShareSheet> share;
  std::unique_ptr<engine::LinkOpener> links;
  std::unique_ptr<engine::WebRequest> web;
  std::unique_ptr<engine::AnalyticsSink> analytics;
  std::unique_ptr<engine::RewardedVideoSdk> ads;
  std::unique_ptr<engine::SceneLoader> scenes;
};

// A local static is built at the first call, so the slots are ready even when other static
// initialisation asks for a device.
Slots& TheSlots() {
  static Slots slots;
  return slots;
}

// Builds the desktop device only for an empty slot, so setting a null device brings the desktop
// one back at the next access.
template <class Interface, class Desktop>
Interface& Filled(std::unique_ptr<Interface>& slot) {
  if (!slot) slot = std::make_unique<Desktop>();
  return *slot;
}

std::unique_ptr<engine::RewardedVideoSdk> DesktopAds() {
  Result<RewardedVideoSettings> settings = RewardedVideoSettings::Load();
  // A broken settings file does not stop the ads device from being made: it gets the values read
  // before the error, and defaults for the rest.
  if (!settings) Log::Error("Ads: " + settings.error);
  return std::make_unique<BuiltInRewardedVideo>(std::move(settings.value));
}

}  // namespace

// The engine:: prefix is needed in these members, because inside Devices the plain name finds the
// accessor and not the type.
Vibrator& Devices::Vibrator() { return Filled<engine::Vibrator, DesktopVibrator>(TheSlots().vibrator); }
LocalNotifications& Devices::LocalNotifications() {
  return Filled<engine::LocalNotifications, DesktopNotifications>(TheSlots().notifications);
}
ShareSheet& Devices::ShareSheet() { return Filled<engine::ShareSheet, DesktopShareSheet>(TheSlots().share); }
LinkOpener& Devices::LinkOpener() { return Filled<engine::LinkOpener, DesktopLinkOpener>(TheSlots().links); }
WebRequest& Devices::WebRequest() { return Filled<engine::WebRequest, CurlWebRequest>(TheSlots().web); }
AnalyticsSink& Devices::AnalyticsSink() {
  return Filled<engine::AnalyticsSink, DesktopAnalytics>(TheSlots().analytics);
}
RewardedVideoSdk& Devices::RewardedVideoSdk() {
  auto& slot = TheSlots().ads;
  // Filled cannot serve here, as this device is constructed from settings; the file is read again
  // whenever the slot is empty.
  if (!slot) slot = DesktopAds();
  return *slot;
}
SceneLoader& Devices::SceneLoader() { return Filled<engine::SceneLoader, SceneRegistry>(TheSlots().scenes); }

void Devices::SetVibrator(std::unique_ptr<engine::Vibrator> device) { TheSlots().vibrator = std::move(device); }
void Devices::SetLocalNotifications(std::unique_ptr<engine::LocalNotifications> device) {
  TheSlots().notifications = std::move(device);
}
void Devices::SetShareSheet(std::unique_ptr<engine::ShareSheet> device) { TheSlots().share = std::move(device); }
void Devices::SetLinkOpener(std::unique_ptr<engine::LinkOpener> device) { TheSlots().links = std::move(device); }
void Devices::SetWebRequest(std::unique_ptr<engine::WebRequest> device) { TheSlots().web = std::move(device); }
void Devices::SetAnalyticsSink(std::unique_ptr<engine::AnalyticsSink> device) {
  TheSlots().analytics = std::move(device);
}
void Devices::SetRewardedVideoSdk(std::unique_ptr<engine::RewardedVideoSdk> device) {
  TheSlots().ads = std::move(device);
}
void Devices::SetSceneLoader(std::unique_ptr<engine::SceneLoader> device) { TheSlots().scenes = std::move(device); }

void Devices::Poll(Scene* scene, float unscaledDeltaTime) {
  Slots& s = TheSlots();
  // Slots are tested directly instead of through the accessors, so polling never creates a device.
  // Scheduled notifications, for one, are not checked until something has asked for that device.
  if (s.web) s.web->Poll();
  if (s.ads) s.ads->Poll(scene, unscaledDeltaTime);
  if (s.scenes) s.scenes->Poll();
  if (s.notifications) s.notifications->Poll();
}

void Devices::Reset() {
  Slots& s = TheSlots();
  // Reverse of their use: the ads card may still sit on a scene, the web threads get joined.
  s.scenes.reset();
  s.ads.reset();
  s.analytics.reset();
  // The social SDK has no slot here, but is reset along with the devices, while the web device
  // still exists.
  SocialSdk::Reset();
  s.web.reset();
  s.links.reset();
  s.share.reset();
  s.notifications.reset();
  s.vibrator.reset();
}

}  // namespace engine
