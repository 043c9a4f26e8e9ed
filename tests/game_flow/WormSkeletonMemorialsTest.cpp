// Skeleton memorials: which deaths are remembered, and how they are laid out again in modules.
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "game_flow/WormSkeletonGenerator.h"
#include "game_flow/WormSkeletonMemorials.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"

namespace quimbly {
namespace {

// The null builder makes a template that carries only a name, which is enough for tests that tell
// pieces apart by name.
engine::Template Named(const char* name) { return {name, nullptr}; }

// Holds a scene and one memorials component whose template builds a skeleton root with a
// generator. No game flow runs here: tests call the memorials in the order a run would, and the
// scene owns every object that the raw pointers refer to.
class WormSkeletonMemorialsTest : public ::testing::Test {
 protected:
  WormSkeletonMemorialsTest() {
    memorials = scene.CreateGameObject("Memorials")->AddComponent<WormSkeletonMemorials>();
    memorials->skeletonTemplate = {"Skeleton", [](engine::GameObject& root) {
                                     auto* generator = root.AddComponent<WormSkeletonGenerator>();
                                     generator->wormHead = Named("Head");
                                     generator->wormBone = Named("Bone");
                                     generator->wormTail = Named("Tail");
                                   }};
  }

  // A dead chain of `count` bones going up from `root`, one unit apart.
  std::vector<engine::Transform*> Chain(glm::vec2 root, int count = 4) {
    std::vector<engine::Transform*> bones;
    for (int i = 0; i < count; ++i) {
      engine::GameObject* bone = scene.CreateGameObject("bone");
      // The first bone lies exactly at the root, so Chain({1, 13}) gives bones at heights 13, 14,
      // 15 and 16.
      bone->transform().SetPosition({root.x, root.y + static_cast<float>(i), 0.0f});
      bones.push_back(&bone->transform());
    }
    return bones;
  }

  // The worm dies at `at` inside module `id` placed at `modulePosition`; the run is restarted.
  void DieAndRestart(const std::string& id, glm::vec2 modulePosition, glm::vec2 at) {
    // The module has to be known before the death is prepared, because a record keeps its place
    // relative to that module. A death at (1, 13) in a module at (0, 10) is kept as (1, 3). Adding
    // then turns the prepared bones into a record, and the final reset makes the records available
    // to the next run.
    memorials->UpdateLevelModuleWhereWormIs(id, modulePosition);
    memorials->PrepairWormSkeleton(Chain(at), at, false);
    memorials->AddWormSkeletonInfoToList(true);
    memorials->ResetWormSkeletonsInfos();
  }

  engine::GameObject* Module(glm::vec2 position) {
    engine::GameObject* module = scene.CreateGameObject("Module");
    module->transform().SetPosition({position.x, position.y, 0.0f});
    return module;
  }

  // Modules are created empty and skeletons are spawned as their direct children, so the child
  // count is the number of skeletons.
  static int Skeletons(const engine::GameObject* module) { return module->transform().childCount(); }

  engine::Scene scene;
  WormSkeletonMemorials* memorials = nullptr;
};

TEST_F(WormSkeletonMemorialsTest, ANewerDeathCloserThanOneUnitInTheSameModuleReplacesTheOlder) {
  struct Case {
    const char* what;
    std::string secondModule;
    glm::vec2 secondAt;
    std::size_t records;
  };
  // The first death is at (2, 3), so the distances are 0.5, 0.99, exactly 1 and 0. The limit is
  // strict: a distance of exactly 1 keeps both records, and a distance of 0 keeps both when the
  // modules differ.
  const Case cases[] = {
      {"half a unit away", "A", {2.0f, 3.5f}, 1},
      {"just under a unit", "A", {2.0f, 3.99f}, 1},
      {"exactly a unit away", "A", {3.0f, 3.0f}, 2},
      {"same place, other module", "B", {2.0f, 3.0f}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new component starts each case with no records. It needs no skeleton template because
    // nothing is spawned here.
    memorials = scene.CreateGameObject("Memorials")->AddComponent<WormSkeletonMemorials>();
    DieAndRestart("A", {0.0f, 0.0f}, {2.0f, 3.0f});
    DieAndRestart(c.secondModule, {0.0f, 0.0f}, c.secondAt);
    ASSERT_EQ(memorials->Infos().size(), c.records);
    if (c.records == 1) {  // the newer one
      // Both modules stand at the origin, so the relative height equals the height of the death.
      // It is 3.5 or 3.99 for the newer death and 3 for the older.
      EXPECT_FLOAT_EQ(memorials->Infos()[0].positionRelativeToLevelModule.y, c.secondAt.y);
    }
  }
}

TEST_F(WormSkeletonMemorialsTest, OnlyPreparedDeathsOfTwoBonesOrMoreAreRecorded) {
  memorials->AddWormSkeletonInfoToList(true);  // nothing prepared
  EXPECT_TRUE(memorials->Infos().empty());

  memorials->PrepairWormSkeleton(Chain({0.0f, 0.0f}), {0.0f, 0.0f}, false);
  // Rewinding drops the prepared bones, so the add that follows finds nothing to record.
  memorials->RewindWormSkeletonPreparations();  // revived
  memorials->AddWormSkeletonInfoToList(true);
  EXPECT_TRUE(memorials->Infos().empty());

  // A single bone is prepared normally but falls below the minimum of two when the record is made.
  memorials->PrepairWormSkeleton(Chain({0.0f, 0.0f}, 1), {0.0f, 0.0f}, false);
  memorials->AddWormSkeletonInfoToList(true);
  EXPECT_TRUE(memorials->Infos().empty());

  // A bone destroyed before the restart is left out, the rest is kept.
  std::vector<engine::Transform*> bones = Chain({0.0f, 0.0f}, 3);
  memorials->PrepairWormSkeleton(bones, {0.0f, 0.0f}, false);
  // The bone goes after preparation and before recording, so the prepared list has to cope with
  // objects that die in between. Two of the three bones remain, which still meets the minimum.
  scene.Destroy(&bones[2]->gameObject());
  scene.Tick(0.02f);
  memorials->AddWormSkeletonInfoToList(true);
  ASSERT_EQ(memorials->Infos().size(), 1u);
  EXPECT_EQ(memorials->Infos()[0].bonesPositions.size(), 2u);

  // Recorded once: the prepared bones are forgotten afterwards.
  memorials->AddWormSkeletonInfoToList(true);
  EXPECT_EQ(memorials->Infos().size(), 1u);
}

TEST_F(WormSkeletonMemorialsTest, CutPiecesAreRecordedAtOnceAndShowInTheNextModuleOfTheirKind) {
  engine::GameObject* current = Module({0.0f, 10.0f});
  memorials->UpdateLevelModuleWhereWormIs("A", {0.0f, 10.0f});
  // The last argument marks a cut piece, which becomes a record without a call to
  // AddWormSkeletonInfoToList. The pieces lie 3 units apart, beyond the one-unit replacement
  // limit, so all three stay.
  for (float x : {-3.0f, 0.0f, 3.0f}) memorials->PrepairWormSkeleton(Chain({x, 12.0f}, 3), {x, 12.0f}, true);
  ASSERT_EQ(memorials->Infos().size(), 3u);
  for (const WormSkeletonInfo& info : memorials->Infos()) EXPECT_FALSE(info.wholeSkeleton);
  EXPECT_EQ(Skeletons(current), 0);  // not added to the module that already exists

  engine::GameObject* next = Module({0.0f, 40.0f});
  // One call spawns every record that matches the identifier, here all three pieces.
  memorials->SpawnSkeletonsInThisModule("A", {0.0f, 40.0f}, &next->transform());
  EXPECT_EQ(Skeletons(next), 3);
}

TEST_F(WormSkeletonMemorialsTest, EachRecordShowsOncePerRunAndAgainAfterARestartEvenInARecycledModule) {
  DieAndRestart("A", {0.0f, 10.0f}, {1.0f, 13.0f});

  engine::GameObject* first = Module({0.0f, 50.0f});
  // Asking for another identifier must not use up the record, since the call for A just below
  // still has to show it.
  memorials->SpawnSkeletonsInThisModule("B", {0.0f, 50.0f}, &first->transform());
  EXPECT_EQ(Skeletons(first), 0);  // another module's skeleton
  memorials->SpawnSkeletonsInThisModule("A", {0.0f, 50.0f}, &first->transform());
  ASSERT_EQ(Skeletons(first), 1);
  // At the same place inside the module as where the worm died.
  const glm::vec3 at = first->transform().GetChild(0)->position();
  // The worm died 3 above its module's origin (13 - 10), so in a module at height 50 the skeleton
  // stands at 53.
  EXPECT_FLOAT_EQ(at.x, 1.0f);
  EXPECT_FLOAT_EQ(at.y, 53.0f);

  // The module is recycled (destroyed with its skeleton); the same identifier again in this run
  // shows nothing, after the restart it shows the skeleton once more.
  scene.Destroy(first);
  scene.Tick(0.02f);
  engine::GameObject* again = Module({0.0f, 90.0f});
  memorials->SpawnSkeletonsInThisModule("A", {0.0f, 90.0f}, &again->transform());
  EXPECT_EQ(Skeletons(again), 0);
  // The reset keeps the record and only clears its mark of having been shown, so the same module
  // object now receives the skeleton.
  memorials->ResetWormSkeletonsInfos();
  memorials->SpawnSkeletonsInThisModule("A", {0.0f, 90.0f}, &again->transform());
  EXPECT_EQ(Skeletons(again), 1);
}

TEST_F(WormSkeletonMemorialsTest, PiecesKeepTheRecordedShapeUnderTheGenerator) {
  // Uneven steps in both directions make a wrong offset or an evenly spaced layout show up in the
  // position checks.
  const std::vector<glm::vec3> positions{{1.0f, 5.0f, 0.0f}, {1.5f, 6.0f, 0.0f}, {2.0f, 7.5f, 0.0f}, {2.0f, 9.0f, 0.0f}};
  const glm::quat tilt = glm::angleAxis(0.3f, glm::vec3(0.0f, 0.0f, 1.0f));
  const std::vector<glm::quat> rotations(positions.size(), tilt);
  const glm::quat quarter = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));

  struct Case {
    bool whole;
    const char* first;
  };
  // A whole skeleton starts with a head, while a cut piece starts with a plain bone. Both end with
  // a tail.
  for (const Case c : {Case{true, "Head"}, Case{false, "Bone"}}) {
    SCOPED_TRACE(c.first);
    engine::GameObject* parent = Module({0.0f, 0.0f});
    // Only the height of the given place is used. With heights 5, 6, 7.5 and 9 and a base of 20,
    // the pieces stand at 20, 21, 22.5 and 24, and the 9 for x appears nowhere.
    engine::GameObject* skeleton = memorials->SpawnWormSkeleton(positions, rotations, {9.0f, 20.0f},
                                                                 &parent->transform(), c.whole);
    const engine::Transform& root = skeleton->transform();
    ASSERT_EQ(root.childCount(), 4);
    EXPECT_EQ(root.GetChild(0)->gameObject().name, c.first);
    EXPECT_EQ(root.GetChild(1)->gameObject().name, "Bone");
    EXPECT_EQ(root.GetChild(3)->gameObject().name, "Tail");
    for (int i = 0; i < 4; ++i) {
      const glm::vec3 p = root.GetChild(i)->position();
      EXPECT_FLOAT_EQ(p.x, positions[i].x);  // horizontal places as recorded
      EXPECT_NEAR(p.y, 20.0f + positions[i].y - positions[0].y, 1e-5f);
    }
    const glm::quat headRotation = root.GetChild(0)->rotation();
    // Head and tail pieces are turned a further 90 degrees about z on top of the recorded
    // rotation; a bone in first place keeps the recorded one.
    const glm::quat expected = c.whole ? tilt * quarter : tilt;
    // A quaternion and its negative describe the same rotation, so the dot product is compared by
    // its absolute value, which is 1 for equal rotations.
    EXPECT_NEAR(std::abs(glm::dot(headRotation, expected)), 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(root.GetChild(3)->rotation(), tilt * quarter)), 1.0f, 1e-5f);
  }
}

}  // namespace
}  // namespace quimbly
