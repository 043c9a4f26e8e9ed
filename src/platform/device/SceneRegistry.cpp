/*
 * Loads a scene in two stages: Poll runs the pending entry's preparation steps, then
 * SwapAtFrameBoundary replaces the caller's scene once they are done and activation is allowed.
 * The request is held as a shared operation plus an index into the entries, so entries are
 * replaced in place or appended and never removed. CreateScene takes a shortcut that runs every
 * step at once and leaves the pending load alone.
 */
#include "platform/device/SceneRegistry.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
  const std::size_t i = Find(name);
  if (i != NONE) {
    entries_[i].builder = std::move(builder);
    return;
  }
  entries_.push_back(Entry{std::move(name), std::move(builder)});
}

void SceneRegistry::Register(std::string name, std::function<void(Scene&)> build) {
  SceneBuilder builder;
  builder.build = std::move(build);
  Register(std::move(name), std::move(builder));
}

bool SceneRegistry::IsRegistered(std::string_view name) const { return Find(name) != NONE; }

std::size_t SceneRegistry::Find(std::string_view name) const {
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].name == name) return i;
  return NONE;
}

std::shared_ptr<SceneLoadOperation> SceneRegistry::LoadSceneAsync(std::string_view name) {
  auto operation = std::make_shared<SceneLoadOperation>(std::string(name));
  const std::size_t i = Find(name);
  if (i == NONE) {
    operation->Fail("no scene named \"" + std::string(name) + "\"");
  } else if (pending_) {
    operation->Fail("\"" + pending_->sceneName() + "\" is still loading");
  } else {
    pending_ = operation;
    pendingEntry_ = i;
    nextStep_ = 0;
    // Even a scene without preparation steps waits for one Poll before it can be swapped in.
    polledSinceRequest_ = false;
    return operation;
  }
  Log::Error("Scene loading: cannot load \"" + std::string(name) + "\": " + operation->error());
  return operation;
}

bool SceneRegistry::IsReady() const {
  return pending_ && polledSinceRequest_ && nextStep_ >= entries_[pendingEntry_].builder.prepare.size();
}

void SceneRegistry::Poll() {
  if (!pending_) return;
  polledSinceRequest_ = true;
  const auto& steps = entries_[pendingEntry_].builder.prepare;
  if (nextStep_ < steps.size()) {
    // An empty function counts as a step that went well.
    const std::string error = steps[nextStep_] ? steps[nextStep_]() : std::string();
    if (!error.empty()) {
      Log::Error("Scene loading: \"" + pending_->sceneName() + "\" cannot be prepared: " + error);
      pending_->Fail(error);
      pending_.reset();
      pendingEntry_ = NONE;
      return;
    }
    ++nextStep_;
  }
  // With two steps the progress goes 0.45, then 0.9; without steps the first Poll gives 0.9.
  const float share = steps.empty() ? 1.0f : static_cast<float>(nextStep_) / static_cast<float>(steps.size());
  pending_->SetProgress(SceneLoadOperation::READY_PROGRESS * share);
}

std::unique_ptr<Scene> SceneRegistry::Build(const Entry& entry) {
  auto scene = std::make_unique<Scene>();
  // Must come before the setup and the builder, since both may rely on the active scene.
  scene->MakeActive();
  if (setup_) setup_(*scene);
  if (entry.builder.build) entry.builder.build(*scene);
  return scene;
}

bool SceneRegistry::SwapAtFrameBoundary(std::unique_ptr<Scene>& current) {
  if (!IsReady() || !pending_->allowSceneActivation) return false;
  // The pending slot is emptied before the builder runs, so the builder can itself request the
  // next load.
  std::shared_ptr<SceneLoadOperation> operation = std::move(pending_);
  const Entry entry = entries_[pendingEntry_];  // a copy: a builder may register scenes
  pending_.reset();
  pendingEntry_ = NONE;
  current.reset();  // the old scene goes first, as a single-scene load does
  current = Build(entry);
  // Finished only after the build, so whoever sees isDone() finds the new scene in place.
  operation->Finish();
  Log::Info("Scene loading: \"" + entry.name + "\" is active");
  sceneLoaded.Invoke(entry.name);
  return true;
}

// Blocks for all the steps and raises no sceneLoaded; the caller owns the result. `error` is left
// untouched on success.
std::unique_ptr<Scene> SceneRegistry::CreateScene(std::string_view name, std::string* error) {
  const std::size_t i = Find(name);
  std::string problem;
  if (i == NONE) problem = "no scene named \"" + std::string(name) + "\"";
  if (problem.empty()) {
    for (const auto& step : entries_[i].builder.prepare) {
      if (step) problem = step();
      if (!problem.empty()) break;
    }
  }
  if (!problem.empty()) {
    if (error) *error = problem;
    Log::Error("Scene loading: cannot create \"" + std::string(name) + "\": " + problem);
    return nullptr;
  }
  const Entry entry = entries_[i];
  return Build(entry);
}

}  // namespace engine
