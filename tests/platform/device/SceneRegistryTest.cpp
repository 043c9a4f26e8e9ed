/*
 * Checks that a scene change is prepared step by step over frames and takes effect only between
 * frames. The fixture registers a scene with two preparation steps and a build function, all of
 * which write to one list, so the tests can compare the order of events. Its Frame ticks the
 * current scene and then offers the registry the chance to swap it. Other tests cover held
 * activation, refused and failed requests, and the fake loader, which is moved by hand.
 */
#include <memory>

#include "DeviceFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/DeviceSystem.h"
#include "platform/device/SceneRegistry.h"

namespace engine::test {
namespace {

// Asks for a scene in its Start, as a start-up scene does.
class Loader : public Component {
 public:
  // The log is not owned and is written to during destruction, so it must outlive the component.
  Loader(std::string scene, std::vector<std::string>* log) : scene_(std::move(scene)), log_(log) {}
  void Start() override { operation = Devices::SceneLoader().LoadSceneAsync(scene_); }
  void OnDestroy() override { log_->push_back("old scene destroyed"); }
  std::shared_ptr<SceneLoadOperation> operation;

 private:
  std::string scene_;
  std::vector<std::string>* log_;
};

class SceneRegistryTest : public DeviceTest {
 protected:
  SceneRegistryTest() {
    auto owned = std::make_unique<SceneRegistry>();
    // Devices owns the registry from the next line on; this pointer just gives the tests access.
    registry = owned.get();
    Devices::SetSceneLoader(std::move(owned));
    registry->SetSceneSetup([this](Scene& s) {
      calls.push_back("setup");
      DeviceSystem::For(s);
    });
    SceneBuilder main;
    for (const char* step : {"read levels", "read skins"})
      main.prepare.push_back([this, step] {
        calls.push_back(step);
        // Returned text is the step's error, and no text means success. failStep is read when the
        // step runs, so a test can choose the failing step after registration.
        return failStep == step ? std::string("broken file") : std::string();
      });
    main.build = [this](Scene& s) {
      // Notes whether the new scene is already the active one while it is being built, which code
      // run by the build may depend on.
      calls.push_back(Scene::Active() == &s ? "build (active)" : "build");
      s.CreateGameObject("Built");
    };
    registry->Register("MainScene", std::move(main));
    registry->sceneLoaded.AddListener([this](const std::string& name) { calls.push_back("loaded " + name); });

    registry->Register("Startup", [](Scene& s) { DeviceSystem::For(s); });
    current = registry->CreateScene("Startup");
    // Creating the start-up scene may have written to the lists, so both are emptied before the
    // test begins.
    calls.clear();
    log.clear();
  }

  // One frame of the app: the scene's frame, then the boundary.
  bool Frame() {
    // The swap comes after the tick because it destroys the scene that was running. The result is
    // true just for the frame in which current was replaced.
    current->Tick(0.02f);
    return registry->SwapAtFrameBoundary(current);
  }

  SceneRegistry* registry = nullptr;
  std::unique_ptr<Scene> current;
  std::vector<std::string> calls;
  std::string failStep;
};

TEST_F(SceneRegistryTest, ASceneIsPreparedOverFramesThenSwappedAtTheBoundary) {
  ASSERT_TRUE(current);
  Loader* loader = current->CreateGameObject("Startup")->AddComponent<Loader>("MainScene", &calls);
  Scene* old = current.get();

  EXPECT_FALSE(Frame());  // Start asks; the same frame's poll runs the first step
  ASSERT_TRUE(loader->operation);
  // Keeps its own share of the operation, since the swap destroys the loader that holds the other.
  std::shared_ptr<SceneLoadOperation> op = loader->operation;
  // One of the two steps is done and progress stands at 0.45; 1.0 is reached with the swap.
  EXPECT_FLOAT_EQ(op->progress(), 0.45f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(current.get(), old);

  EXPECT_TRUE(Frame());  // second step, ready, swapped after the frame
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->failed());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  // The old scene goes before the new one is set up, and the loaded notification waits until the
  // build has finished.
  EXPECT_EQ(calls, (std::vector<std::string>{"read levels", "read skins", "old scene destroyed", "setup",
                                             "build (active)", "loaded MainScene"}));
  EXPECT_EQ(Scene::Active(), current.get());
  EXPECT_NE(current->Find("Built"), nullptr);
  EXPECT_EQ(current->Find("Startup"), nullptr);
  EXPECT_FALSE(registry->IsLoading());
  EXPECT_FALSE(Frame());
}

TEST_F(SceneRegistryTest, ActivationCanBeHeldBack) {
  auto op = registry->LoadSceneAsync("MainScene");
  op->allowSceneActivation = false;
  // Two frames would be enough for the steps; the other three show that a ready scene keeps
  // waiting.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Frame());
  EXPECT_FLOAT_EQ(op->progress(), SceneLoadOperation::READY_PROGRESS);
  EXPECT_FALSE(op->isDone());
  op->allowSceneActivation = true;
  EXPECT_TRUE(Frame());
  EXPECT_TRUE(op->isDone());
}

TEST_F(SceneRegistryTest, RequestsThatCannotBeServedFailAndKeepTheCurrentScene) {
  Scene* old = current.get();
  std::string error;
  EXPECT_EQ(registry->CreateScene("Nowhere", &error), nullptr);
  EXPECT_EQ(error, "no scene named \"Nowhere\"");
  // A failed creation must not change which scene is active.
  EXPECT_EQ(Scene::Active(), old);
  auto unknown = registry->LoadSceneAsync("Nowhere");
  EXPECT_TRUE(unknown->isDone());
  EXPECT_TRUE(unknown->failed());
  EXPECT_TRUE(Logged("error: Scene loading: cannot load \"Nowhere\": no scene named \"Nowhere\""));

  auto first = registry->LoadSceneAsync("MainScene");
  auto second = registry->LoadSceneAsync("MainScene");
  // While one load is pending a second is refused at once, even for the same scene, and the first
  // carries on.
  EXPECT_TRUE(second->failed());
  EXPECT_FALSE(first->isDone());

  failStep = "read skins";
  // The first step passes in this frame and the second fails in the next, which ends the operation
  // with that step's text.
  EXPECT_FALSE(Frame());
  EXPECT_FALSE(Frame());
  EXPECT_TRUE(first->failed());
  EXPECT_EQ(first->error(), "broken file");
  // One more frame shows that the failed load does not lead to a late swap.
  EXPECT_FALSE(Frame());
  EXPECT_EQ(current.get(), old);
  EXPECT_FALSE(registry->IsLoading());

  failStep.clear();  // a later request goes through
  auto third = registry->LoadSceneAsync("MainScene");
  EXPECT_FALSE(Frame());
  EXPECT_TRUE(Frame());
  EXPECT_TRUE(third->isDone());
  EXPECT_FALSE(third->failed());
}

TEST_F(DeviceTest, FakeSceneLoaderRecordsAndWaits) {
  FakeSceneLoader scenes;
  auto op = scenes.LoadSceneAsync("MainScene");
  EXPECT_EQ(scenes.requested, std::vector<std::string>{"MainScene"});
  EXPECT_FALSE(op->isDone());
  // The test moves the fake's operation itself, as no frames or registry drive it here.
  scenes.operations[0]->SetProgress(0.5f);
  scenes.operations[0]->SetProgress(0.2f);  // never goes back
  EXPECT_FLOAT_EQ(op->progress(), 0.5f);
  scenes.operations[0]->Finish();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

}  // namespace
}  // namespace engine::test
