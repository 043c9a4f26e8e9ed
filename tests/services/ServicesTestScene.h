#pragma once
// A headless scene for the services: fake devices polled every frame, a game manager with the
// message queue, a sound manager with its mixers, a fresh preference store, and the ads
// controller with a settings pair of its own.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/device/DeviceFakes.h"

namespace quimbly {
class AdsController;
class GameManager;
class Messages;
class SoundManager;
}  // namespace quimbly

namespace engine {
class RenderDevice;
}

namespace quimbly::test {

// A phone-sized (540 x 960) offscreen picture drawn by `scene`, over soil seen by a camera: for
// the popups' screenshots.
std::shared_ptr<engine::RenderDevice> DrawPhoneScreen(engine::Scene& scene);

class ServicesTestScene : public ::testing::Test {
 protected:
  static constexpr float FRAME = 0.02f;
  static constexpr const char* AD_UNIT = "0123456789abcdef";
  static constexpr const char* SDK_KEY = "test-sdk-key";

  ServicesTestScene();
  ~ServicesTestScene() override;

  // The ads controller as the scene has it (started at the next frame).
  AdsController* AddAdsController();
  // Brings the SDK up and loads the first video (the fake answers as told).
  AdsController* StartedAdsWithVideo();

  void Step(int frames = 1);
  // Frames of up to 0.25 s, for the long retry waits.
  void StepSeconds(float seconds, float frame = FRAME);

  std::filesystem::path folder;
  engine::FakeDevices devices;
  engine::Scene scene;
  GameManager* manager = nullptr;
  Messages* messages = nullptr;
  SoundManager* sound = nullptr;
};

}  // namespace quimbly::test
