/*
 * Assembles a scene with the engine's systems around a render device, builds the main scene in it,
 * installs a playing bot and advances it all in fixed steps. Construction stops early when the
 * device is null or the main scene cannot be built, so ok() must be checked before the scene,
 * device or bot is used.
 */
#include "bot/HeadlessPlay.h"

#include "bot/BotSystem.h"
#include "game_flow/GameManager.h"
#include "level/Darkness.h"
#include "level/Water.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/anim/ui/UiAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Random.h"
#include "platform/device/DeviceSystem.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UISystem.h"
#include "scene/MainScene.h"

namespace quimbly::bot {

HeadlessPlay::HeadlessPlay(unsigned seed, glm::ivec2 size)
    : HeadlessPlay(seed, engine::RenderDevice::CreateOffscreen(size.x, size.y)) {}

HeadlessPlay::HeadlessPlay(unsigned seed, std::shared_ptr<engine::RenderDevice> device) : device_(std::move(device)) {
  // Seeded before anything is built, so random draws made while the scene is set up follow from
  // the seed too.
  engine::Random::InitState(seed);
  engine::RegisterRenderAnimationBindings();  // as the program does at start-up
  engine::RegisterUiAnimationBindings();
  if (!device_) return;
  const glm::ivec2 size = device_->ContentSize();
  scene_ = std::make_unique<engine::Scene>();
  scene_->AddSystem<engine::RenderSystem>(device_);
  auto* input = scene_->AddSystem<engine::InputSystem>();
  input->SetWindowSize(size.x, size.y);
  input->SetViewport(0, 0, size.x, size.y);
  input->SetScreenSize(size.x, size.y);
  engine::PhysicsSystem::Of(*scene_);
  scene_->AddSystem<engine::TweenSystem>();
  scene_->AddSystem<engine::AudioSystem>(true);
  engine::AnimationSystem::For(*scene_);
  scene_->AddSystem<engine::ui::UISystem>();
  engine::DeviceSystem::For(*scene_);
  if (!BuildMainScene(*scene_)) return;
  // Only `play` is given: skill stays 1 and the bot's own seed 0, whatever `seed` is. Since bot_
  // is set last, ok() is true only after every earlier step.
  bot_ = InstallBot(*scene_, {true});
}

HeadlessPlay::~HeadlessPlay() {
  // Destroyed by hand because members go only after this body, which would be after the devices
  // are reset.
  scene_.reset();
  engine::Devices::Reset();  // the video player lives beyond the scene
}

void HeadlessPlay::Tick(int frames) {
  for (int i = 0; i < frames; ++i) scene_->Tick(FRAME);
}

bool HeadlessPlay::PlayUntilRunning(int maxFrames) {
  // The state is tested before each tick, so a run already under way costs no frame.
  for (int i = 0; i < maxFrames; ++i) {
    const GameManager* manager = GameManager::Instance();
    if (manager && manager->CurrentGameState() == GameState::Game) return true;
    Tick();
  }
  return false;
}

void HeadlessPlay::DarkenAndFlood() {
  if (Darkness* darkness = scene_->FindObjectOfType<Darkness>(true)) {
    darkness->Init();
    darkness->TryActivateDarkness();
  }
  // A scene that lacks either object just goes without that effect.
  if (Water* water = scene_->FindObjectOfType<Water>(true)) water->StartFlood();
}

}  // namespace quimbly::bot
