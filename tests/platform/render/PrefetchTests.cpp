// The first frame gathers its pictures and rasterises them side by side: it must look exactly as a
// frame drawn from pictures loaded one by one, and leave nothing to rasterise for the next frame.
#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace engine::test {
namespace {

class PrefetchTest : public RenderFixture {
 protected:
  void BuildBusyScene();
};

// Several pictures of several sizes on screen at once, a mask among them.
void PrefetchTest::BuildBusyScene() {
  struct Piece {
    const char* file;
    std::string svg;
    glm::vec3 at;
    glm::vec3 scale;
  };
  const Piece pieces[] = {
      {"art/wide.svg", SvgRect(400, 100, "#ff0000"), {-2, 6, 0}, {1, 1, 1}},
      {"art/tall.svg", Svg(60, 300, "<circle cx=\"30\" cy=\"150\" r=\"29\" fill=\"#00ff00\"/>"), {3, 4, 0}, {1, 1, 1}},
      {"art/large.svg", SvgRect(1000, 1000, "#2040ff"), {0, -3, 0}, {1.1f, 1, 1}},  // a 1:1 copy's cell
      {"art/small.svg", SvgRect(20, 20, "#ffff00"), {-4, -8, 0}, {2.5f, 2.5f, 1}},
  };
  int order = 0;
  for (const Piece& p : pieces) {
    GameObject* o = scene.CreateGameObject(p.file);
    o->transform().SetPosition(p.at);
    o->transform().SetLocalScale(p.scale);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::FromAsset(WriteAsset(p.file, p.svg));
    r->sortingOrder = order++;
  }
  // The small square only shows inside a round mask.
  GameObject* masked = scene.CreateGameObject("masked");
  masked->transform().SetPosition({4, -8, 0});
  auto* m = masked->AddComponent<SpriteRenderer>();
  m->sprite = Sprite::FromAsset("art/small.svg");
  m->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  masked->transform().SetLocalScale({4, 4, 1});
  masked->AddComponent<SpriteMask>()->sprite =
      Sprite::FromAsset(WriteAsset("art/round.svg", Svg(50, 50, "<circle cx=\"25\" cy=\"25\" r=\"20\" fill=\"#fff\"/>")));
}

TEST_F(PrefetchTest, TheFirstFrameLooksAsIfEveryPictureWereLoadedOneByOne) {
  BuildBusyScene();
  const Image first = Frame();
  const std::size_t cached = system->textures().size();
  const auto made = system->textures().made();
  // Four sprites, the masked square and the mask's coverage were gathered; only the 1:1 copy of the
  // masked square, which its draw alone can size, was rasterised in the frame itself.
  EXPECT_EQ(system->textures().prefetched(), 6u);
  EXPECT_EQ(made, 7u);
  const Image second = Frame();
  EXPECT_EQ(system->textures().made(), made) << "the first frame left a picture to rasterise";
  EXPECT_EQ(system->textures().size(), cached);
  // The same frame from pictures rasterised one at a time, as every later frame loads them.
  system->textures().Clear();
  const Image oneByOne = Frame();
  ASSERT_EQ(first.rgba.size(), oneByOne.rgba.size());
  EXPECT_TRUE(first.rgba == oneByOne.rgba);
  EXPECT_TRUE(second.rgba == oneByOne.rgba);
  EXPECT_TRUE(Near(At(first, {-2, 6, 0}), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(At(first, {0, -3, 0}), {0.125f, 0.25f, 1, 1}));
  EXPECT_TRUE(log.empty());
}

TEST_F(PrefetchTest, GatheredPicturesAreTheOnesLoadMakes) {
  // The same requests gathered then rasterised together, and loaded one by one: the same
  // textures, and while gathering only files the cache already holds are given out.
  WriteAsset("art/square.svg", SvgRect(100, 100, "#ff0000"));
  WriteAsset("art/edge.svg", Svg(100, 50, "<circle cx=\"50\" cy=\"25\" r=\"24\" fill=\"#00f\"/>"));
  struct Case {
    const char* name;
    const char* file;
    glm::ivec2 size;
    float cut;  // < 0: the picture itself, else its coverage
  };
  const Case cases[] = {
      {"own size", "art/square.svg", {0, 0}, -1.0f},
      {"scaled", "art/square.svg", {57, 57}, -1.0f},
      {"stretched keeps the aspect", "art/square.svg", {300, 100}, -1.0f},
      {"height only", "art/edge.svg", {0, 80}, -1.0f},
      {"anti-aliased edge", "art/edge.svg", {0, 0}, -1.0f},
      {"coverage", "art/edge.svg", {100, 50}, 0.5f},
  };
  TextureCache& cache = system->textures();
  auto load = [&](const Case& c) { return c.cut < 0 ? cache.Load(c.file, c.size) : cache.LoadCoverage(c.file, c.size, c.cut); };
  struct Got {
    glm::ivec2 size;
    bool opaque, opaqueInside;
  };
  std::vector<Got> oneByOne;
  for (const Case& c : cases) {
    const TexturePtr t = load(c);
    ASSERT_TRUE(t) << c.name;
    oneByOne.push_back({t->size(), t->opaque(), t->opaqueInside()});
  }
  cache.Clear();
  cache.BeginPrefetch();
  for (const Case& c : cases) EXPECT_FALSE(load(c)) << c.name << ": given out while gathering";
  cache.FinishPrefetch();
  EXPECT_FALSE(cache.prefetching());
  const auto made = cache.made();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const TexturePtr t = load(cases[i]);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->size(), oneByOne[i].size);
    EXPECT_EQ(t->opaque(), oneByOne[i].opaque);
    EXPECT_EQ(t->opaqueInside(), oneByOne[i].opaqueInside);
  }
  EXPECT_EQ(cache.made(), made) << "each was made by the prefetch";
  EXPECT_TRUE(log.empty());
}

TEST_F(PrefetchTest, BrokenPicturesAreNamedOnceAndGatheringEndsClean) {
  // A file whose size reads but whose drawing fails only shows it when rasterised, on a worker.
  WriteAsset("art/good.svg", SvgRect(100, 100, "#ff0000"));
  WriteAsset("art/garbage.svg", "this is not an svg <<<");
  WriteAsset("art/fake.png", "not a png at all");
  TextureCache& cache = system->textures();
  for (int round = 0; round < 2; ++round) {
    cache.BeginPrefetch();
    for (const char* file : {"art/good.svg", "art/missing.svg", "art/garbage.svg", "art/fake.png"}) cache.Load(file);
    cache.FinishPrefetch();
  }
  EXPECT_TRUE(cache.Load("art/good.svg"));
  for (const char* file : {"art/missing.svg", "art/garbage.svg", "art/fake.png"}) {
    EXPECT_FALSE(cache.Load(file)) << file;
    int mentions = 0;
    for (const std::string& line : log) mentions += line.find(std::string("\"") + file + "\"") != std::string::npos;
    EXPECT_EQ(mentions, 1) << file;
  }
}

TEST_F(PrefetchTest, GatheringIsUnseenByListenersAndOverlaysThatDoMoreThanDraw) {
  WriteAsset("art/red.svg", SvgRect(100, 100, "#ff0000"));
  scene.CreateGameObject("red")->AddComponent<SpriteRenderer>()->sprite = Sprite::FromAsset("art/red.svg");
  int rendered = 0, overlay = 0, drawingOnly = 0;
  glm::vec4 seen{0.0f};
  camera->AddPostRenderListener([&](Camera&) {
    ++rendered;
    seen = device->ReadContent().Pixel(WIDTH / 2, HEIGHT / 2);
  });
  system->AddOverlay(0, [&](Painter&) { ++overlay; });
  system->AddOverlay(1, [&](Painter&) { ++drawingOnly; }, nullptr, true);
  Frame();
  EXPECT_EQ(rendered, 1);
  EXPECT_EQ(overlay, 1);
  EXPECT_EQ(drawingOnly, 2) << "a drawing-only overlay also gathers";
  EXPECT_TRUE(Near(seen, {1, 0, 0, 1})) << "the listener saw the frame with its picture";
  Frame();
  EXPECT_EQ(rendered, 2);
  EXPECT_EQ(overlay, 2);
  EXPECT_EQ(drawingOnly, 3) << "only the first frame gathers";
}

}  // namespace
}  // namespace engine::test
