// The worm digs through the soil, so every piece of the soil (the scrolling texture, the picture
// behind it, the modules' decorations, the safe module's art) must draw under all of the worm's
// body, in a run and at the level end.
#include "e2e/MainSceneRun.h"

#include <algorithm>
#include <climits>
#include <string>

#include "level/Relief.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Renderer.h"
#include "screens/GameScreen.h"

namespace quimbly::test {
namespace {

std::string PathOf(const engine::Transform& t) {
  std::string path = t.gameObject().name;
  for (const engine::Transform* p = t.parent(); p; p = p->parent()) path = p->gameObject().name + "/" + path;
  return path;
}

class DrawOrderTest : public MainSceneRun {
 protected:
  // The lowest order among the worm's renderers (its shadow and caps included).
  int LowestWormOrder() const {
    int lowest = INT_MAX;
    for (engine::Renderer* r : worm()->gameObject().GetComponentsInChildren<engine::Renderer>())
      lowest = std::min(lowest, r->sortingOrder);
    return lowest;
  }
  // Soil: the camera's background layers (not the side walls) and the art of the level modules
  // that nothing touches (no collider on it or above it within the module).
  void ExpectSoilUnderTheWorm(const char* when) {
    const int lowest = LowestWormOrder();
    ASSERT_LT(lowest, INT_MAX);
    int soil = 0;
    for (engine::Renderer* r : scene.FindObjectsOfType<engine::Renderer>()) {
      engine::Transform& t = r->transform();
      const bool underCamera = t.parent() && t.parent()->gameObject().GetComponent<engine::Camera>();
      const bool inModule = t.root() == &spawner->transform() && &t != &spawner->transform();
      if (underCamera && r->gameObject().GetComponent<Relief>()) continue;
      if (!underCamera && !inModule) continue;
      if (inModule && r->gameObject().GetComponentInParent<engine::Collider2D>() &&
          r->gameObject().GetComponentInParent<engine::Collider2D>()->transform().parent() != &spawner->transform())
        continue;  // leaves, gems and tools: things the worm meets, not soil
      ++soil;
      EXPECT_LT(r->sortingOrder, lowest) << when << ": " << PathOf(t) << " draws over the worm";
    }
    EXPECT_GT(soil, 2) << when;
  }
};

TEST_F(DrawOrderTest, SoilDrawsUnderTheWormInARunAndAtTheLevelEnd) {
  ASSERT_EQ(built.error, "");
  StartRun();
  for (int i = 0; i < 100; ++i) {
    HoldAhead();
    Step();
  }
  ExpectSoilUnderTheWorm("in a run");
  GameScreen* hud = GameScreen::Instance();
  for (int frame = 0; frame < 60 * 40 && !hud->ElementsHidden(); ++frame) {
    if (!worm()->IsImmortal()) worm()->MakeWormImmortal(60.0f);
    HoldAhead();
    Step();
  }
  Release();
  ASSERT_TRUE(hud->ElementsHidden()) << "the level did not end";
  StepSeconds(0.5f);
  ExpectSoilUnderTheWorm("at the level end");
}

}  // namespace
}  // namespace quimbly::test
