#pragma once
// The small scene the game starts in. A player who has been through the tutorial (or had it reset)
// goes straight on to the main scene; a fresh install first sees the intro comic, and the main
// scene loads when its last slide is done.
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Camera;
class GameObject;
class SceneLoadOperation;
}  // namespace engine

namespace quimbly {

class FinalSlide;

class StartupController : public engine::Component {
 public:
  static constexpr const char* MAIN_SCENE = "MainScene";
  static constexpr float COMICS_DELAY = 1.0f;
  static constexpr float NARROWEST_FITTED_ASPECT = 0.5625f;  // 9:16

  engine::Handle<engine::GameObject> comics;
  engine::Handle<FinalSlide> finalSlide;
  engine::Handle<engine::Camera> startupCamera;

  // True on a fresh install: no "tutorial" preference has been stored yet.
  static bool ComicsDue();
  // The camera size that keeps the comic's width on a screen narrower than 9:16.
  static float OrthographicSizeForAspect(float aspect);

  void Start() override;
  void StartComics();
  void LoadMainScene();

  // The load under way; null before it was asked for.
  const std::shared_ptr<engine::SceneLoadOperation>& Loading() const { return loading; }

 private:
  std::shared_ptr<engine::SceneLoadOperation> loading;
};

}  // namespace quimbly
