#pragma once
// Asynchronous loading of a scene by name. The operation reports progress from 0 to 0.9 while
// the scene is prepared, stays at 0.9 while `allowSceneActivation` is false, and reaches 1 with
// isDone() once the new scene has replaced the current one (or isDone() with failed()).
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SceneLoadOperation {
 public:
  static constexpr float READY_PROGRESS = 0.9f;

  explicit SceneLoadOperation(std::string sceneName) : sceneName_(std::move(sceneName)) {}

  const std::string& sceneName() const { return sceneName_; }
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // When false the loaded scene waits at READY_PROGRESS until it is set again.
  bool allowSceneActivation = true;

  // Loaders.
  void SetProgress(float progress);
  void Finish();
  void Fail(std::string error);

 private:
  std::string sceneName_;
  std::string error_;
  float progress_ = 0.0f;
  bool done_ = false;
};

class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  // Never nullptr: an unknown name gives an operation that has already failed.
  virtual std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) = 0;
  // Main thread, once per frame (DeviceSystem): moves the pending load on.
  virtual void Poll() {}
};

}  // namespace engine
