/*
 * Chooses at start between loading the main scene at once and showing the comic first. The comic
 * path fits the camera to narrow screens, ties the last slide's completion to LoadMainScene and
 * starts the comic after a delay. The stored load operation doubles as the mark that a load was
 * asked for.
 */
#include "game_flow/StartupController.h"

#include <cmath>

#include "game_flow/FinalSlide.h"
#include "game_flow/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"
#include "platform/device/Devices.h"
#include "platform/device/SceneLoader.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace quimbly {

bool StartupController::ComicsDue() { return !engine::Preferences::HasKey(TutorialManager::PREFERENCE_KEY); }

float StartupController::OrthographicSizeForAspect(float aspect) {
  // The size grows as the screen narrows: about 9.6 at an aspect of 0.5625 and about 11.7 at
  // 0.4615.
  return 968.218f / (std::pow(aspect / 0.00807222f, 1.108523f) + 1.0f) + 0.9123213f;
}

void StartupController::Start() {
  if (!ComicsDue()) {
    LoadMainScene();
    return;
  }
  const int width = engine::Screen::width(), height = engine::Screen::height();
  // A height of zero takes the limit itself, which fails the strict test below, so the camera
  // keeps its size.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : NARROWEST_FITTED_ASPECT;
  if (engine::Camera* camera = startupCamera.Get(); camera && aspect < NARROWEST_FITTED_ASPECT)
    camera->orthographicSize = OrthographicSizeForAspect(aspect);
  if (FinalSlide* last = finalSlide.Get()) last->SlideCompleteAddListener(this, &StartupController::LoadMainScene);
  Invoke("StartComics", COMICS_DELAY, [this] { StartComics(); });
}

void StartupController::StartComics() {
  if (engine::GameObject* object = comics.Get()) object->SetActive(true);
}

void StartupController::LoadMainScene() {
  if (loading) return;  // one load: the scene goes as soon as it is ready
  loading = engine::Devices::SceneLoader().LoadSceneAsync(MAIN_SCENE);
}

}  // namespace quimbly
