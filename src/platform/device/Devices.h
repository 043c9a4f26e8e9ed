#pragma once
// The devices the game talks to, one of each, reached from anywhere on the main thread. A slot
// nobody filled gets the desktop implementation on first use (the rewarded-video player reads
// config/ads.json then); tests put fakes in (DeviceFakes.h). Setting nullptr empties a slot.
//
// Poll runs once per frame (DeviceSystem does it): finished web requests are answered, the
// rewarded-video SDK runs its clocks and its card, and a pending scene load moves on.
#include <memory>

namespace engine {

class AnalyticsSink;
class LinkOpener;
class LocalNotifications;
class RewardedVideoSdk;
class Scene;
class SceneLoader;
class ShareSheet;
class Vibrator;
class WebRequest;

struct Devices {
  static engine::Vibrator& Vibrator();
  static engine::LocalNotifications& LocalNotifications();
  static engine::ShareSheet& ShareSheet();
  static engine::LinkOpener& LinkOpener();
  static engine::WebRequest& WebRequest();
  static engine::AnalyticsSink& AnalyticsSink();
  static engine::RewardedVideoSdk& RewardedVideoSdk();
  static engine::SceneLoader& SceneLoader();

  static void SetVibrator(std::unique_ptr<engine::Vibrator> device);
  static void SetLocalNotifications(std::unique_ptr<engine::LocalNotifications> device);
  static void SetShareSheet(std::unique_ptr<engine::ShareSheet> device);
  static void SetLinkOpener(std::unique_ptr<engine::LinkOpener> device);
  static void SetWebRequest(std::unique_ptr<engine::WebRequest> device);
  static void SetAnalyticsSink(std::unique_ptr<engine::AnalyticsSink> device);
  static void SetRewardedVideoSdk(std::unique_ptr<engine::RewardedVideoSdk> device);
  static void SetSceneLoader(std::unique_ptr<engine::SceneLoader> device);

  // Main thread, once per frame; only devices already in use are polled.
  static void Poll(Scene* scene, float unscaledDeltaTime);
  // Empties every slot (tests, and the app before it quits).
  static void Reset();
};

}  // namespace engine
