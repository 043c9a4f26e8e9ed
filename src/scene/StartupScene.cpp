#include "scene/StartupScene.h"

#include "game_flow/ComicsSlideController.h"
#include "game_flow/FinalSlide.h"
#include "game_flow/StartupController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"

namespace quimbly {

namespace {
// Each slide fills a 9:16 screen: 10.8 x 19.2 units under a camera of size 9.6, the size the
// narrow-screen fit gives at 9:16 itself, so the picture keeps its width on narrower screens.
constexpr float CAMERA_SIZE = 9.6f;
constexpr float SLIDE_HEIGHT = 19.2f;
const glm::vec4 BACKGROUND{0.23f, 0.14f, 0.09f, 1.0f};
// How long each slide stays before the next comes on; the last one a little longer.
constexpr float SLIDE_SECONDS[] = {2.6f, 2.6f, 2.6f, 3.0f};
const char* const SLIDES[] = {"art/comic/slide_1.svg", "art/comic/slide_2.svg", "art/comic/slide_3.svg",
                              "art/comic/slide_4.svg"};
}  // namespace

std::vector<std::string> ComicsArtFiles() { return {std::begin(SLIDES), std::end(SLIDES)}; }

void BuildStartupScene(engine::Scene& scene) {
  scene.MakeActive();
  if (!scene.GetSystem<engine::TweenSystem>()) scene.AddSystem<engine::TweenSystem>();
  if (engine::RenderSystem* render = engine::RenderSystem::Of(scene)) render->SetBackground(BACKGROUND);

  engine::GameObject* cameraObject = scene.CreateGameObject("Startup Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = CAMERA_SIZE;
  camera->backgroundColor = BACKGROUND;

  // The comic starts inactive; each slide but the first waits for the one before it.
  engine::GameObject* comics = scene.CreateGameObject("Comics");
  comics->SetActive(false);
  ComicsSlideController* previous = nullptr;
  FinalSlide* finalSlide = nullptr;
  const int count = static_cast<int>(std::size(SLIDES));
  for (int i = 0; i < count; ++i) {
    engine::GameObject* slide = scene.CreateGameObject("Slide" + std::to_string(i + 1), &comics->transform());
    slide->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto* sprite = slide->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::FromAssetHeight(SLIDES[i], SLIDE_HEIGHT);
    sprite->sortingOrder = i;  // each slide comes on over the one before
    auto* controller = slide->AddComponent<ComicsSlideController>();
    controller->picture = sprite;
    controller->showSeconds = SLIDE_SECONDS[i];
    if (i == count - 1) finalSlide = slide->AddComponent<FinalSlide>();
    if (previous) previous->nextSlide = slide;
    if (i > 0) slide->SetActive(false);
    previous = controller;
  }

  auto* startup = scene.CreateGameObject("StartupController")->AddComponent<StartupController>();
  startup->comics = comics;
  startup->finalSlide = finalSlide;
  startup->startupCamera = camera;
}

}  // namespace quimbly
