// A missing or broken picture is named once and drawing goes on without it.
#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace engine::test {
namespace {

// Sprites, mesh materials and a mask are pointed at pictures that cannot be loaded, frames are
// drawn, and then both the log and a pixel are checked. Reports are counted by log line, so a line
// that names a file twice still counts once. Drawing has to come before counting, since several
// frames are what would reveal a repeated report.
int Mentions(const std::vector<std::string>& log, const std::string& what) {
  int n = 0;
  for (const std::string& line : log)
    if (line.find(what) != std::string::npos) ++n;
  return n;
}

using BadAssetTest = RenderFixture;

TEST_F(BadAssetTest, MissingAndBrokenFilesAreNamedOnceAndSkipped) {
  struct Case {
    const char* file;
    const char* content;  // nullptr: not written
    const char* says;
  };
  const Case cases[] = {
      {"art/missing.svg", nullptr, "file not found"},
      {"art/garbage.svg", "this is not an svg <<<", "broken file"},
      {"art/empty.png", "", "broken file"},
      {"art/truncated.png", "\x89PNG\r\n\x1a\n\0\0", "broken file"},
  };
  const std::string good = WriteAsset("art/good.svg", SvgRect(100, 100, "#ff0000"));
  GameObject* g = scene.CreateGameObject("good");
  g->transform().SetPosition({3, 0, 0});
  g->AddComponent<SpriteRenderer>()->sprite = Sprite::FromAsset(good);
  for (const Case& c : cases) {
    // length() stops at the first zero character, so the truncated picture is written with only
    // the eight bytes before it.
    if (c.content) WriteAsset(c.file, std::string(c.content, c.content + std::char_traits<char>::length(c.content)));
    GameObject* o = scene.CreateGameObject(c.file);
    // The sprite and the material below share one path, so a single report has to cover both
    // users.
    o->AddComponent<SpriteRenderer>()->sprite = Sprite::FromAsset(c.file);
    auto* m = o->AddComponent<MeshRenderer>();
    m->mesh = MakeQuadMesh({2, 2});
    auto material = Material::Create();
    material->texturePath = c.file;
    m->materials = {material};
  }
  Image image;
  // Five frames, so a load retried on each frame would show up as more than one mention.
  for (int i = 0; i < 5; ++i) image = Frame();
  for (const Case& c : cases) {
    // The quotes are part of the search, which ties the match to the whole file name.
    EXPECT_EQ(Mentions(log, std::string("\"") + c.file + "\""), 1) << c.file;
    // At least one, because three of the cases share the text "broken file".
    EXPECT_GE(Mentions(log, c.says), 1) << c.file;
    // Asking again still yields no texture; this file has already been counted, so a further
    // report could not disturb its check.
    EXPECT_FALSE(system->textures().Load(c.file));
  }
  // The good sprite stands at x = 3, away from the broken ones, which were never moved.
  EXPECT_TRUE(Near(At(image, {3, 0, 0}), {1, 0, 0, 1}));  // the good one is still drawn
  // A sprite of a missing file has no size.
  EXPECT_EQ(Sprite::FromAsset("art/missing.svg")->worldSize(), glm::vec2(0.0f));
}

TEST_F(BadAssetTest, MissingMaskPictureHidesNothingAndCrashesNothing) {
  GameObject* o = scene.CreateGameObject("masked");
  auto* s = o->AddComponent<SpriteRenderer>();
  s->sprite = Sprite::FromAsset(WriteAsset("art/red.svg", SvgRect(100, 100, "#ff0000")));
  // With this setting a mask hides what it covers. A mask without a picture must cover nothing, so
  // the centre stays red.
  s->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  o->AddComponent<SpriteMask>()->sprite = Sprite::FromAsset("art/nomask.svg");
  EXPECT_TRUE(Near(At(Frame(), {0, 0, 0}), {1, 0, 0, 1}));
  EXPECT_EQ(Mentions(log, "\"art/nomask.svg\""), 1);
}

}  // namespace
}  // namespace engine::test
