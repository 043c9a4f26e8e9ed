// The worm as a player sees it: the real main scene drawn headless, the finger injected. Writes
// PNGs under <build>/screenshots/ for a person to look at, and checks what can be checked in
// pixels (the body is drawn, it trails behind a steering head, it is still while standing).
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "common/DailyGiftCollected.h"
#include "common/StartScreenPlay.h"
#include "game_flow/GameManager.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/tween/TweenSystem.h"
#include "scene/MainScene.h"
#include "worm/SpringBone.h"
#include "worm/WormController.h"
#include "worm/SpringManager.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormTemplate.h"

namespace quimbly::test {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A quarter of the game's window keeps the suite quick; QUIMBLY_BIG_SCREENSHOTS=1 draws the
// full 540 x 960 for a closer look.
bool Big() { return std::getenv("QUIMBLY_BIG_SCREENSHOTS") != nullptr; }
const int WIDTH = Big() ? 540 : 270;
const int HEIGHT = Big() ? 960 : 480;

std::filesystem::path ScreenshotDir() {
  const std::filesystem::path dir = std::filesystem::path(QUIMBLY_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return dir;
}

class WormOnScreen : public ::testing::Test {
 protected:
  WormOnScreen() {
    engine::Random::InitState(7);
    engine::DataFolder::SetOverride(std::filesystem::path(QUIMBLY_BINARY_DIR) / "test-data" / "worm" / "on-screen");
    device = engine::RenderDevice::CreateOffscreen(WIDTH, HEIGHT);
    scene.AddSystem<engine::RenderSystem>(device);
    input = scene.AddSystem<engine::InputSystem>();
    input->SetScreenSize(WIDTH, HEIGHT);
    engine::PhysicsSystem::Of(scene);
    scene.AddSystem<engine::TweenSystem>();
    engine::AnimationSystem::For(scene);
    test::MarkTodaysDailyGiftCollected();  // the gift popup would cover the start screen
    quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
    BuildMainScene(scene);
  }

  ~WormOnScreen() override { engine::DataFolder::ClearOverride(); }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
  }
  engine::Image Save(const std::string& name) {
    engine::Image image = device->ReadContent();
    std::string error;
    EXPECT_TRUE(engine::SavePng(image, ScreenshotDir() / name, &error)) << error;
    return image;
  }
  WormMeshGenerator* Worm() const {
    GameManager* manager = GameManager::Instance();
    WormController* controller = manager ? WormOf(*manager) : nullptr;
    return controller ? controller->GetWormMeshGenerator() : nullptr;
  }
  // The worm root's place on the screen (pixels, y up).
  glm::vec2 WormOnScreenAt() const {
    const engine::Camera* camera = engine::Camera::main();
    const glm::vec3 p = camera->WorldToScreenPoint(Worm()->transform().position());
    return {p.x, p.y};
  }
  // Holds a finger a share of the screen's width to the side of the worm, at its height.
  void Steer(float side, int frames) {
    for (int i = 0; i < frames; ++i) {
      const glm::vec2 at = WormOnScreenAt() + glm::vec2(side * static_cast<float>(WIDTH), 0.0f);
      input->InjectTouch(0, i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved, at);
      Step(1);
    }
  }
  // Weaves gently about the middle of the screen.
  void Weave(int frames) {
    for (int i = 0; i < frames; ++i) {
      const glm::vec2 worm = WormOnScreenAt();
      const float middle = static_cast<float>(WIDTH) * (0.5f + 0.12f * std::sin(static_cast<float>(i) * 0.09f));
      const glm::vec2 at{middle + (middle - worm.x) * 2.0f, worm.y};
      input->InjectTouch(0, i == 0 ? engine::TouchPhase::Began : engine::TouchPhase::Moved, at);
      Step(1);
    }
  }
  void Release() {
    input->InjectTouch(0, engine::TouchPhase::Ended, WormOnScreenAt());
    Step(2);
  }
  // The pink of the body: counts its pixels, and their mean x, in the picture.
  static glm::vec3 BodyPixels(const engine::Image& image, int yFrom, int yTo) {
    float count = 0.0f, sumX = 0.0f;
    for (int y = std::max(0, yFrom); y < std::min(image.height, yTo); ++y)
      for (int x = 0; x < image.width; ++x) {
        const glm::vec4 c = image.Pixel(x, y);
        if (c.r > 0.7f && c.g > 0.3f && c.g < 0.75f && c.b > 0.45f) {
          ++count;
          sumX += static_cast<float>(x);
        }
      }
    return {count, count > 0 ? sumX / count : 0.0f, 0.0f};
  }
  // Screen row (y down, as in the picture) of the worm's bone `k`.
  int Row(int k) const {
    const engine::Camera* camera = engine::Camera::main();
    const glm::vec3 p = camera->WorldToScreenPoint(Worm()->SpringBones()[static_cast<std::size_t>(k)]->transform().position());
    return HEIGHT - static_cast<int>(p.y);
  }

  std::shared_ptr<engine::RenderDevice> device;
  engine::Scene scene;
  engine::InputSystem* input = nullptr;
};

TEST_F(WormOnScreen, IdlingSteeringAndGrowing) {
  Step(20);
  ASSERT_NE(Worm(), nullptr);
  engine::Image idle = Save("worm_idle.png");
  EXPECT_GT(BodyPixels(idle, 0, HEIGHT).x, 300.0f);  // the worm is on screen, in its skin

  // Play, then wait for the start screen's fade and the crawl-in.
  input->InjectTap(0, PlayButtonPoint(scene));
  Step(80 + static_cast<int>(START_FADE_SECONDS / FRAME) + 1);

  // Steering left: the head leads, the body trails to the right of it.
  Steer(-0.4f, 14);
  engine::Image left = Save("worm_steer_left.png");
  EXPECT_LT(BodyPixels(left, Row(0), Row(1)).y, BodyPixels(left, Row(4), Row(5)).y - 2.0f);
  Release();

  Steer(0.4f, 24);
  engine::Image right = Save("worm_steer_right.png");
  EXPECT_GT(BodyPixels(right, Row(0), Row(1)).y, BodyPixels(right, Row(4), Row(5)).y + 2.0f);
  Release();

  // Standing: the body keeps its shape.
  engine::Image still1 = device->ReadContent();
  Step(6);
  engine::Image still2 = device->ReadContent();
  EXPECT_EQ(BodyPixels(still1, 0, HEIGHT).x, BodyPixels(still2, 0, HEIGHT).x);

  // Three segments' worth of leaves: they grow one after another while the worm weaves on.
  WormController* controller = WormOf(*GameManager::Instance());
  const std::size_t before = Worm()->SpringBones().size();
  for (int i = 0; i < 3; ++i) controller->Eat(nullptr, WormController::GROW_TRESHOLD);
  Weave(80);
  EXPECT_GE(Worm()->SpringBones().size(), before + 3);  // and whatever leaves it met on the way
  Save("worm_grown.png");
  Release();
}

}  // namespace
}  // namespace quimbly::test

namespace quimbly::test {
namespace {

// A close look at the body's details (caps, rim, pattern, eyes), straight and bent.
TEST(WormCloseUp, StraightAndBent) {
  engine::Random::InitState(11);
  auto device = engine::RenderDevice::CreateOffscreen(WIDTH, HEIGHT);
  engine::Scene scene;
  const std::filesystem::path dir = ScreenshotDir();
  auto* render = scene.AddSystem<engine::RenderSystem>(device);
  render->SetBackground({0.36f, 0.24f, 0.16f, 1.0f});
  scene.AddSystem<engine::TweenSystem>();
  engine::GameObject* cameraObject = scene.CreateGameObject("Camera");
  cameraObject->transform().SetPosition({0.0f, -1.8f, -10.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 3.4f;
  camera->backgroundColor = {0.36f, 0.24f, 0.16f, 1.0f};
  engine::Template worm{"Worm", [](engine::GameObject& root) {
                          root.AddComponent<SpringManager>();
                          root.AddComponent<WormMeshGenerator>()->nodesCount = 6;
                          BuildWormBody(root);
                        }};
  engine::GameObject* root = scene.Instantiate(worm, {0.0f, 0.0f, 0.0f});
  for (int i = 0; i < 3; ++i) scene.Tick(FRAME);
  EXPECT_TRUE(engine::SavePng(device->ReadContent(), dir / "worm_closeup_straight.png"));

  // Steer to one side, then the other, at the game's speeds (7.9 units/s ahead, up to 15.9
  // sideways): the body follows in a curve. The camera keeps the head in view.
  auto* springs = root->GetComponent<SpringManager>();
  for (int i = 0; i < 30; ++i) {
    root->transform().Translate({i < 12 ? 0.2f : -0.2f, 0.13f, 0.0f}, true);
    springs->SetEnabled(true);
    glm::vec3 middle(0.0f);
    const auto& bones = root->GetComponent<WormMeshGenerator>()->SpringBones();
    for (const SpringBone* bone : bones) middle += bone->transform().position();
    middle /= static_cast<float>(bones.size());
    cameraObject->transform().SetPosition({middle.x, middle.y, -10.0f});
    scene.Tick(FRAME);
  }
  EXPECT_TRUE(engine::SavePng(device->ReadContent(), dir / "worm_closeup_bent.png"));
}

// A cut-off piece left behind, and the grey look of a dead worm.
TEST(WormCloseUp, CutPieceAndDeath) {
  engine::Random::InitState(12);
  auto device = engine::RenderDevice::CreateOffscreen(WIDTH, HEIGHT);
  engine::Scene scene;
  const std::filesystem::path dir = ScreenshotDir();
  scene.AddSystem<engine::RenderSystem>(device)->SetBackground({0.36f, 0.24f, 0.16f, 1.0f});
  scene.AddSystem<engine::TweenSystem>();
  engine::GameObject* cameraObject = scene.CreateGameObject("Camera");
  cameraObject->transform().SetPosition({0.0f, -1.8f, -10.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 4.8f;
  camera->backgroundColor = {0.36f, 0.24f, 0.16f, 1.0f};
  engine::Template worm{"Worm", [](engine::GameObject& root) {
                          root.AddComponent<SpringManager>();
                          root.AddComponent<WormMeshGenerator>()->nodesCount = 5;
                          BuildWormBody(root);
                        }};
  engine::GameObject* root = scene.Instantiate(worm, {0.0f, 0.0f, 0.0f});
  scene.Tick(FRAME);
  auto* generator = root->GetComponent<WormMeshGenerator>();
  for (int i = 0; i < 5; ++i) generator->AddNewWormNode(true, false);
  auto* springs = root->GetComponent<SpringManager>();
  for (int i = 0; i < 16; ++i) {
    root->transform().Translate({i < 8 ? 0.09f : -0.09f, 0.02f, 0.0f}, true);
    springs->SetEnabled(true);
    scene.Tick(FRAME);
  }
  springs->SetEnabled(false);
  ASSERT_EQ(generator->SpringBones().size(), 11u);
  SpringBone* hit = generator->SpringBones()[8];
  generator->CutOnCertainBone(hit, hit->transform().position(), false);
  // The worm crawls on; the piece stays where it fell.
  for (int i = 0; i < 30; ++i) {
    root->transform().Translate({0.0f, 0.05f, 0.0f}, true);
    springs->SetEnabled(true);
    scene.Tick(FRAME);
  }
  EXPECT_EQ(generator->SpringBones().size(), 8u);
  EXPECT_TRUE(engine::SavePng(device->ReadContent(), dir / "worm_cut.png"));

  generator->DeathAnimation(generator->GetSkinnedMeshRenderer(), true);
  for (int i = 0; i < 45; ++i) scene.Tick(FRAME);
  EXPECT_TRUE(engine::SavePng(device->ReadContent(), dir / "worm_dead.png"));
}

// The level end: the worm lifts, shakes, pinches its grown tail off, and the tail crawls away.
TEST(WormCloseUp, ShedTail) {
  engine::Random::InitState(13);
  auto device = engine::RenderDevice::CreateOffscreen(WIDTH, HEIGHT);
  engine::Scene scene;
  const std::filesystem::path dir = ScreenshotDir();
  scene.AddSystem<engine::RenderSystem>(device)->SetBackground({0.36f, 0.24f, 0.16f, 1.0f});
  scene.AddSystem<engine::TweenSystem>();
  engine::GameObject* cameraObject = scene.CreateGameObject("Camera");
  cameraObject->transform().SetPosition({0.0f, -2.5f, -10.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = 5.0f;
  camera->backgroundColor = {0.36f, 0.24f, 0.16f, 1.0f};
  engine::Template worm{"Worm", [](engine::GameObject& root) {
                          root.AddComponent<SpringManager>();
                          root.AddComponent<WormMeshGenerator>()->nodesCount = 5;
                          BuildWormBody(root);
                        }};
  engine::GameObject* root = scene.Instantiate(worm, {0.0f, -2.0f, 0.0f});
  scene.Tick(FRAME);
  auto* generator = root->GetComponent<WormMeshGenerator>();
  for (int i = 0; i < 3; ++i) generator->AddNewWormNode(true, false);
  scene.Tick(FRAME);
  generator->StartSheddingTail();
  int frames = 0;
  while (generator->SpringBones().size() > 6u && frames < 120) {
    scene.Tick(FRAME);
    ++frames;
  }
  EXPECT_EQ(generator->SpringBones().size(), 6u);
  for (int i = 0; i < 12; ++i) scene.Tick(FRAME);
  EXPECT_TRUE(engine::SavePng(device->ReadContent(), dir / "worm_shed.png"));
}

}  // namespace
}  // namespace quimbly::test
