#pragma once
// The scene loader of every platform: scene builders registered by name. A load prepares the
// scene over the following frames (one preparation step per Poll, so no frame does it all), then
// waits for the app: between two frames the app calls SwapAtFrameBoundary, which destroys the
// current scene, makes a new one, lets the app add its engine systems (SetSceneSetup) and runs
// the builder. One load at a time; a request made while one is pending fails.
//
// The app, once per frame after Scene::Tick (never inside it):
//   registry.SwapAtFrameBoundary(currentScene);
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/device/SceneLoader.h"

namespace engine {

class Scene;

struct SceneBuilder {
  // Work done before the swap (reading files...), one step per frame; a step returns an error
  // message, empty when it went well.
  std::vector<std::function<std::string()>> prepare;
  // Fills the new scene, which is the active scene while it runs.
  std::function<void(Scene&)> build;
};

class SceneRegistry final : public SceneLoader {
 public:
  void Register(std::string name, SceneBuilder builder);
  void Register(std::string name, std::function<void(Scene&)> build);
  bool IsRegistered(std::string_view name) const;
  // Called on every new scene before its builder (the app adds input, drawing, physics...).
  void SetSceneSetup(std::function<void(Scene&)> setup) { setup_ = std::move(setup); }

  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name) override;
  void Poll() override;
  bool IsLoading() const { return pending_ != nullptr; }
  // The next SwapAtFrameBoundary replaces the scene (the app lets go of the old one first).
  bool ReadyToSwap() const { return IsReady() && pending_->allowSceneActivation; }

  // When the pending load is prepared and allowed to activate: replaces `current` (destroyed
  // first) by the new scene and returns true.
  bool SwapAtFrameBoundary(std::unique_ptr<Scene>& current);
  // Builds a scene at once, preparation included (the first scene at start-up). nullptr and
  // `error` set when the name is unknown or a step fails.
  std::unique_ptr<Scene> CreateScene(std::string_view name, std::string* error = nullptr);

  // Raised with the scene's name after a swap, once the new scene is built.
  Event<const std::string&> sceneLoaded;

 private:
  struct Entry {
    std::string name;
    SceneBuilder builder;
  };
  static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  std::size_t Find(std::string_view name) const;  // NONE when unknown
  bool IsReady() const;
  std::unique_ptr<Scene> Build(const Entry& entry);

  std::vector<Entry> entries_;
  std::function<void(Scene&)> setup_;
  std::shared_ptr<SceneLoadOperation> pending_;
  std::size_t pendingEntry_ = NONE;
  std::size_t nextStep_ = 0;
  bool polledSinceRequest_ = false;
};

}  // namespace engine
