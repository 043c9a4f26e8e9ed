// The real main scene and the real level catalogue, headless, with seed 1: a scripted finger
// holds straight ahead and digs through the first levels. The finger is blind, so the worm is kept
// immortal (renewed whenever a safe module has discarded it), and the level-end screens are left by
// their buttons once they offer them.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/StartScreenPlay.h"
#include "common/TutorialDone.h"
#include "e2e/MainSceneRun.h"

#include "game_flow/GameManager.h"
#include "level/LevelModule.h"
#include "level/LevelSpawner.h"
#include "level/SafeLevelModule.h"
#include "level/Water.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenSystem.h"
#include "scene/MainScene.h"
#include "screens/GameScreen.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly::test {
namespace {

class LevelRunTest : public MainSceneRun {
 protected:
  int LiveModules() const {
    int n = 0;
    for (engine::Transform* child : spawner->transform().children()) {
      engine::GameObject& m = child->gameObject();
      if (!m.IsDestroying() && (m.GetComponent<LevelModule>() || m.GetComponent<SafeLevelModule>())) ++n;
    }
    return n;
  }
};

TEST_F(LevelRunTest, AFingerDigsThroughThreeLevels) {
  ASSERT_EQ(built.error, "");
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(spawner, nullptr);
  ASSERT_NE(water, nullptr);
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_EQ(manager->CurrentGameState(), GameState::PreGame);
  ASSERT_NE(spawner->SpawnedLevelModule(), nullptr) << "the first module waits under the title";

  int levelsCompleted = 0, safeSpots = 0;
  manager->LevelCompleteAddListener([&] { ++levelsCompleted; });
  manager->GameStateChangedAddListener(
      [&] {
        if (manager->CurrentGameState() == GameState::SafeSpot) ++safeSpots;
      },
      false);

  input->InjectTap(0, PlayButtonPoint(scene));
  for (int i = 0; i < 80 + static_cast<int>(START_FADE_SECONDS / FRAME); ++i) Step();  // the fade, then the worm crawls in
  ASSERT_EQ(manager->CurrentGameState(), GameState::Game);
  ASSERT_TRUE(worm()->GetWormMovement()->IsAppeared());

  bool down = false;
  int maxModules = 0, playFrames = 0;
  float worstLag = 0.0f;
  const int frameLimit = 60 * 90;  // a minute and a half of play at most
  for (int frame = 0; frame < frameLimit && manager->CurrentLevel() < 4; ++frame) {
    WormController* w = worm();
    ASSERT_FALSE(w->IsDead()) << "frame " << frame;
    const GameState state = manager->CurrentGameState();
    if (state == GameState::Game) {
      if (!w->IsImmortal()) w->MakeWormImmortal(60.0f);
      // The finger stays straight ahead of the head, a third of the screen up.
      const glm::vec3 head = w->transform().position();
      const glm::vec2 finger = ScreenOf({head.x, head.y + 6.0f, 0.0f});
      input->InjectTouch(0, down ? engine::TouchPhase::Moved : engine::TouchPhase::Began, finger);
      down = true;
    } else {  // the safe module and the level-end screens
      if (down) input->InjectTouch(0, engine::TouchPhase::Ended, ScreenOf(w->transform().position()));
      down = false;
      LeaveLevelEndScreens();
    }
    Step();
    // The water waits through the level end (while the worm is lifted to shed its tail, out of
    // view below the screen) and catches up in its first frame of play: measured from the next.
    playFrames = manager->CurrentGameState() == GameState::Game ? playFrames + 1 : 0;
    if (playFrames >= 2) worstLag = std::max(worstLag, w->transform().position().y - water->transform().position().y);
    maxModules = std::max(maxModules, LiveModules());
  }

  EXPECT_GE(manager->CurrentLevel(), 4) << "reached level " << manager->CurrentLevel() << " at "
                                        << worm()->transform().position().y;
  EXPECT_EQ(levelsCompleted, 3);
  EXPECT_EQ(safeSpots, 3);
  EXPECT_EQ(spawner->LevelCounter(), 4);
  EXPECT_LE(maxModules, 2) << "only the newest module and the one before stay";
  EXPECT_LE(worstLag, water->maxWormOffset + 1e-3f);
  EXPECT_GT(manager->Score(), 40) << "metres dug";
  RecordProperty("metres", manager->Score());
  RecordProperty("leaves", worm()->Food());
}

// The game does not start on a broken catalogue: the main scene stops with the checker's message.
TEST(LevelCatalogueAtStart, ABrokenCatalogueStopsTheMainScene) {
  namespace fs = std::filesystem;
  const fs::path source = engine::AssetsFolder::Path();
  const fs::path broken = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "broken-assets";
  fs::remove_all(broken);
  fs::create_directories(broken / "config");
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "config") fs::create_directory_symlink(entry.path(), broken / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(source / "config"))
    fs::copy(entry.path(), broken / "config" / entry.path().filename(), fs::copy_options::recursive);
  {
    std::ofstream levels(broken / "config" / "levels.json", std::ios::trunc);
    levels << R"({ "levels": {}, "levelBlocks": [], "specialLevelsPools": [] })";
  }
  engine::AssetsFolder::SetOverride(broken);
  {
    engine::Scene scene;
    scene.AddSystem<engine::TweenSystem>();
    quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
    const engine::Result<void> built = BuildMainScene(scene);
    EXPECT_NE(built.error.find("config/levels.json"), std::string::npos) << built.error;
    EXPECT_EQ(scene.FindObjectOfType<LevelSpawner>(true), nullptr);
  }
  engine::AssetsFolder::ClearOverride();
}

}  // namespace
}  // namespace quimbly::test
