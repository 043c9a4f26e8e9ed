// The renderer and interface bindings, through real clips.
#include "AnimFixture.h"

#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/anim/ui/UiAnimationBindings.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

TEST_F(AnimFixture, SpriteColourSpriteFramesAndMaterialFloats) {
  // Comes before the controller is loaded, so the renderer property names in its clip are known
  // when they are looked up.
  engine::RegisterRenderAnimationBindings();
  auto* sprite = glow->AddComponent<engine::SpriteRenderer>();
  // Uses settings of its own, 50 pixels per unit and an off-centre pivot, so that a frame built
  // from a path alone would show.
  sprite->sprite = engine::Sprite::FromAsset("art/frame0.svg", 50.0f, glm::vec2(0.5f, 0.0f));
  const engine::SpritePtr original = sprite->sprite;
  sprite->SetMaterial(engine::Material::Create());
  Use(R"({"clips": {"Blink": {"length": 1, "loop": true, "curves": [
            {"path": "glow", "property": "SpriteRenderer.color.a", "keys": [[0, 1], [1, 0]]},
            {"path": "glow", "property": "SpriteRenderer.sprite",
             "keys": [[0, "art/frame0.svg"], [0.25, "art/frame1.svg"], [0.5, "art/frame0.svg"]]},
            {"path": "glow", "property": "Renderer.material._Height", "keys": [[0, 0], [1, 4]]}]}},
          "layers": [{"states": [{"name": "Blink", "clip": "Blink"}]}]})");
  // A quarter through, alpha is 1 - 0.25 = 0.75 and _Height is 4 * 0.25 = 1. The sprite does not
  // blend: its path switches at the key at 0.25, which is reached exactly here.
  Frames(2);  // 0.25
  EXPECT_FLOAT_EQ(sprite->color.a, 0.75f);
  EXPECT_FLOAT_EQ(sprite->material()->GetFloat("_Height"), 1.0f);
  ASSERT_TRUE(sprite->sprite);
  EXPECT_EQ(sprite->sprite->assetPath(), "art/frame1.svg");
  EXPECT_EQ(sprite->sprite->pixelsPerUnit(), 50.0f);  // made like the original
  // Keeps the frame alive, so the later comparison really tells whether the same object came back.
  const engine::SpritePtr second = sprite->sprite;
  Frames(2);
  EXPECT_EQ(sprite->sprite, original);  // its own path gives the original back
  Frames(6);                            // next loop, frame1 again: made once, reused
  EXPECT_EQ(sprite->sprite, second);
}

TEST_F(AnimFixture, ImageColourGroupAlphaAndAnchoredPosition) {
  // Needed before Use for the interface properties named in the clip.
  engine::RegisterUiAnimationBindings();
  auto* rect = glow->AddComponent<engine::ui::RectTransform>();
  auto* image = glow->AddComponent<engine::ui::Image>();
  auto* group = glow->AddComponent<engine::ui::CanvasGroup>();
  Use(R"({"clips": {"Fade": {"length": 1, "curves": [
            {"path": "glow", "property": "Image.color.g", "keys": [[0, 1], [1, 0]]},
            {"path": "glow", "property": "CanvasGroup.alpha", "keys": [[0, 1], [1, 0]]},
            {"path": "glow", "property": "RectTransform.anchoredPosition.y", "keys": [[0, 0], [1, -200]]}]}},
          "layers": [{"states": [{"name": "Fade", "clip": "Fade"}]}]})");
  // Half of the clip: y is -200 * 0.5 = -100. Green drops to 0.5 while red, which no curve names,
  // stays at 1, so a colour curve writes its own channel and leaves the others.
  Frames(4);
  EXPECT_FLOAT_EQ(image->color.g, 0.5f);
  EXPECT_FLOAT_EQ(image->color.r, 1.0f);
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -100.0f);
  // Brings back the values from before the clip ran, through the same bindings that wrote them and
  // without a further frame.
  animator->Rebind();
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 0.0f);
}

}  // namespace
