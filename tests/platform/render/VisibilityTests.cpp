/*
 * Moves, disables, hides and destroys an object with one sprite, and checks which visibility
 * notices reach a Watcher on the same object. A change shows its effect at the next Frame(), so
 * the tests draw a frame before reading the counters. The constructor puts the sprite out of view,
 * which makes the first move into it a real change. The last test separates being seen from being
 * drawn, which drawnLastFrame() counts.
 */
#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace engine::test {
namespace {

// Counts the notices its object gets.
struct Watcher : Component {
  int visible = 0;
  int invisible = 0;
  // Runs last in OnBecameVisible, so no member is read after a callback that destroys the object.
  std::function<void()> onVisible;
  void OnBecameVisible() override {
    ++visible;
    if (onVisible) onVisible();
  }
  void OnBecameInvisible() override { ++invisible; }
};

class VisibilityTest : public RenderFixture {
 protected:
  VisibilityTest() {
    GameObject* o = scene.CreateGameObject("leaf");
    o->transform().SetPosition({0, 50, 0});  // above the view
    sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::FromAsset(WriteAsset("art/leaf.svg", SvgRect(100, 100, "#00ff00")), 100.0f);
    watcher = o->AddComponent<Watcher>();
  }
  // Both pointers belong to the scene's object and must not be used once it is destroyed.
  SpriteRenderer* sprite;
  Watcher* watcher;
};

TEST_F(VisibilityTest, EnteringAndLeavingTheViewNotifiesOnce) {
  Frame();
  EXPECT_EQ(watcher->visible, 0);
  EXPECT_FALSE(sprite->isVisible());
  // The sprite is one unit high, so at 10.4 its lower edge is at 9.9, and at 10.6 it is at 10.1,
  // just outside.
  sprite->transform().SetPosition({0, 10.4f, 0});  // its lower edge just inside the top
  Frame();
  Frame();
  EXPECT_EQ(watcher->visible, 1);
  EXPECT_TRUE(sprite->isVisible());
  sprite->transform().SetPosition({0, 10.6f, 0});
  Frame();
  EXPECT_EQ(watcher->invisible, 1);
  // Following the camera keeps it visible without new notices.
  sprite->transform().SetPosition({0, 0, 0});
  Frame();
  camera->transform().SetPosition({0, 5, -10});
  Frame();
  EXPECT_EQ(watcher->visible, 2);
  EXPECT_EQ(watcher->invisible, 1);
}

TEST_F(VisibilityTest, DisablingAVisibleRendererMakesItInvisible) {
  sprite->transform().SetPosition({0, 0, 0});
  Frame();
  ASSERT_EQ(watcher->visible, 1);
  sprite->SetEnabled(false);
  Frame();
  EXPECT_EQ(watcher->invisible, 1);
  sprite->SetEnabled(true);
  Frame();
  EXPECT_EQ(watcher->visible, 2);
  // A camera that does not draw its layer does not see it.
  sprite->gameObject().layer = 8;
  camera->cullingMask = ~(1u << 8);
  Frame();
  EXPECT_EQ(watcher->invisible, 2);
}

TEST_F(VisibilityTest, ACallbackMayDestroyItsObject) {
  sprite->transform().SetPosition({0, 0, 0});
  GameObject* object = &sprite->gameObject();
  // Counted in a local, because the watcher's own counter goes away with its object.
  int seen = 0;
  watcher->onVisible = [this, object, &seen] {
    ++seen;
    scene.Destroy(object);
  };
  Frame();
  EXPECT_EQ(seen, 1);
  Frame();  // the object is gone; nothing refers to it any more
  Frame();
  EXPECT_EQ(system->drawnLastFrame(), 0);
}

TEST_F(VisibilityTest, WithDrawingOffTheWorldIsStillSeenButNothingIsDrawn) {
  // A headless simulation: notices and bounds as usual, not a pixel touched.
  sprite->transform().SetPosition({0, 0, 0});
  const Image before = Frame();
  ASSERT_EQ(system->drawnLastFrame(), 1);
  system->SetDrawing(false);
  // With the green sprite gone and a blue one at the origin, the pixel there tells whether a frame
  // was drawn: green means the old image stayed, blue means a new one was made.
  scene.Destroy(&sprite->gameObject());
  GameObject* other = scene.CreateGameObject("other");
  auto* otherSprite = other->AddComponent<SpriteRenderer>();
  otherSprite->sprite = Sprite::FromAsset(WriteAsset("art/gem.svg", SvgRect(100, 100, "#0000ff")), 100.0f);
  auto* otherWatcher = other->AddComponent<Watcher>();
  const Image undrawn = Frame();
  EXPECT_EQ(otherWatcher->visible, 1);
  EXPECT_TRUE(otherSprite->isVisible());
  EXPECT_EQ(system->drawnLastFrame(), 0);
  EXPECT_TRUE(Near(At(undrawn, {0, 0, 0}), At(before, {0, 0, 0}))) << "last drawn frame left as it was";
  system->SetDrawing(true);
  const Image drawn = Frame();
  EXPECT_EQ(system->drawnLastFrame(), 1);
  EXPECT_TRUE(Near(At(drawn, {0, 0, 0}), {0, 0, 1, 1}));
}

}  // namespace
}  // namespace engine::test
