// A broken skills or quests file stops the main scene at start with the checker's words.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"
#include "scene/MainScene.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;

// Copies the whole assets folder, spoils one value in one config file by text replacement, and
// builds the main scene from that copy, expecting the build's error to contain the checker's
// message. Every case starts from a new copy, so one edit cannot hide another. The assets override
// is set before the scene exists and cleared after it is gone.
struct Broken {
  const char* file;
  std::string from, to;
  std::string message;
};

TEST(BrokenProgressConfigTest, TheGameRefusesToStartOnABrokenSkillsOrQuestsFile) {
  const std::vector<Broken> cases = {
      {"config/quests.json", "\"type\": \"Die\"", "\"type\": \"Dies\"",
       "config/quests.json: quests[2].type: unknown quest type \"Dies\""},
      {"config/skill_milestones.json", "\"requiredExperience\": 25", "\"requiredExperience\": 5",
       "config/skill_milestones.json: skillMilestones[1].requiredExperience: 5 is not above the previous milestone's 10"},
  };
  const fs::path copy = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "broken-progress-assets";
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(copy);
    fs::copy(QUIMBLY_ASSETS_DIR, copy, fs::copy_options::recursive);
    std::stringstream text;
    text << std::ifstream(copy / c.file).rdbuf();
    std::string edited = text.str();
    // Only the first match is edited, so the index in the expected message, such as quests[2],
    // must be that of the first entry holding this text.
    const auto at = edited.find(c.from);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, c.from.size(), c.to);
    // The temporary stream closes at the end of this statement, so the edit is written out before
    // the scene reads it.
    std::ofstream(copy / c.file, std::ios::trunc) << edited;

    engine::AssetsFolder::SetOverride(copy);
    {
      // The inner block destroys the scene while the override still points at the copy.
      engine::Scene scene;
      scene.AddSystem<engine::TweenSystem>();
      engine::PhysicsSystem::Of(scene);
      quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
      const engine::Result<void> built = BuildMainScene(scene);
      EXPECT_NE(built.error.find(c.message), std::string::npos) << built.error;
    }
    engine::AssetsFolder::ClearOverride();
  }
  fs::remove_all(copy);
}

}  // namespace
}  // namespace quimbly::test
