/*
 * Checks sprites by drawing a frame and reading colours at world points, and checks the rasters
 * behind them by counting the entries in the texture cache. MakeSprite puts a sprite into the
 * fixture's scene; a test then changes its order, place, colour or state and draws again, so the
 * renderer has to pick up such changes from one frame to the next. The cache counts are compared
 * before and after a frame, which makes the order of loads and frames matter in those tests.
 */
#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace engine::test {
namespace {

const glm::vec4 BLACK{0, 0, 0, 1};
const glm::vec4 RED{1, 0, 0, 1};
const glm::vec4 BLUE{0, 0, 1, 1};

class SpriteTest : public RenderFixture {
 protected:
  SpriteRenderer* MakeSprite(const std::string& name, const std::string& asset, glm::vec3 at, int order = 0) {
    GameObject* o = scene.CreateGameObject(name);
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::FromAsset(asset, 100.0f);
    r->sortingOrder = order;
    return r;
  }
};

TEST_F(SpriteTest, DrawsTheSvgWhereTheCameraSeesIt) {
  // 200 x 100 source pixels at 100 per unit: 2 x 1 world units.
  MakeSprite("box", WriteAsset("art/red.svg", SvgRect(200, 100, "#ff0000")), {2.0f, 3.0f, 0.0f});
  const Image image = Frame();
  // The box spans x 1 to 3 and y 2.5 to 3.5. The first two points are its centre and a spot just
  // inside the lower left corner; the next two lie 0.2 beyond the left and the top edge.
  EXPECT_TRUE(Near(At(image, {2.0f, 3.0f, 0.0f}), RED));
  EXPECT_TRUE(Near(At(image, {1.1f, 2.6f, 0.0f}), RED));
  EXPECT_TRUE(Near(At(image, {0.8f, 3.0f, 0.0f}), BLACK));
  EXPECT_TRUE(Near(At(image, {2.0f, 3.7f, 0.0f}), BLACK));
  EXPECT_TRUE(log.empty());
}

TEST_F(SpriteTest, SortingOrderDecidesNotCreationOrder) {
  const std::string red = WriteAsset("art/red.svg", SvgRect(100, 100, "#ff0000"));
  const std::string blue = WriteAsset("art/blue.svg", SvgRect(100, 100, "#0000ff"));
  struct Case {
    int redOrder, blueOrder, redLayer, blueLayer;
    glm::vec4 expected;
  };
  const Case cases[] = {
      {1, 0, 0, 0, RED},
      {0, 1, 0, 0, BLUE},
      {5, 0, 0, 1, BLUE},   // layers before orders
      {0, 0, 0, 0, BLUE},   // a tie: the one added later is on top
  };
  // Red is made first and both cover the same square, so the centre pixel tells which of them was
  // drawn last. The same two sprites serve all the cases, so their sorting values must be read
  // anew in each frame.
  SpriteRenderer* r = MakeSprite("red", red, {0, 0, 0});
  SpriteRenderer* b = MakeSprite("blue", blue, {0, 0, 0});
  for (const Case& c : cases) {
    r->sortingOrder = c.redOrder;
    b->sortingOrder = c.blueOrder;
    r->sortingLayerID = c.redLayer;
    b->sortingLayerID = c.blueLayer;
    EXPECT_TRUE(Near(At(Frame(), {0, 0, 0}), c.expected)) << c.redOrder << " " << c.blueOrder;
  }
}

TEST_F(SpriteTest, FarterSpritesDrawFirstWithinAnOrder) {
  // The camera stands at z -10, so red is 11 away and blue 12: blue is drawn first and red covers
  // it. Moved to z 3, red is 13 away and blue comes out on top.
  SpriteRenderer* r = MakeSprite("red", WriteAsset("art/red.svg", SvgRect(100, 100, "#ff0000")), {0, 0, 1});
  MakeSprite("blue", WriteAsset("art/blue.svg", SvgRect(100, 100, "#0000ff")), {0, 0, 2});
  EXPECT_TRUE(Near(At(Frame(), {0, 0, 0}), RED));
  r->transform().SetPosition({0, 0, 3});
  EXPECT_TRUE(Near(At(Frame(), {0, 0, 0}), BLUE));
}

TEST_F(SpriteTest, ColourFlipAndRotation) {
  // Left half red, right half blue.
  const std::string half = WriteAsset(
      "art/half.svg", Svg(200, 100, "<rect width=\"100\" height=\"100\" fill=\"#ff0000\"/>"
                                    "<rect x=\"100\" width=\"100\" height=\"100\" fill=\"#0000ff\"/>"));
  SpriteRenderer* s = MakeSprite("half", half, {0, 0, 0});
  Image image = Frame();
  // The picture is 2 units wide around the origin, so x -0.5 and 0.5 are the middles of its two
  // halves.
  EXPECT_TRUE(Near(At(image, {-0.5f, 0, 0}), RED));
  EXPECT_TRUE(Near(At(image, {0.5f, 0, 0}), BLUE));
  s->flipX = true;
  image = Frame();
  EXPECT_TRUE(Near(At(image, {-0.5f, 0, 0}), BLUE));
  EXPECT_TRUE(Near(At(image, {0.5f, 0, 0}), RED));
  s->flipX = false;
  s->transform().SetEulerAngles({0, 0, 90});  // counter-clockwise: the left half goes down
  image = Frame();
  EXPECT_TRUE(Near(At(image, {0, -0.5f, 0}), RED));
  EXPECT_TRUE(Near(At(image, {0, 0.5f, 0}), BLUE));
  s->transform().SetEulerAngles({0, 0, 0});
  // Half-transparent red over the black background gives 0.5 red, while the screen itself stays
  // opaque.
  s->color = {1, 1, 1, 0.5f};
  EXPECT_TRUE(Near(At(Frame(), {-0.5f, 0, 0}), {0.5f, 0, 0, 1}));
}

TEST_F(SpriteTest, SvgIsRasterisedForTheScreenAndCached) {
  MakeSprite("box", WriteAsset("art/box.svg", SvgRect(100, 100, "#ff0000")), {0, 0, 0});
  // One unit on a 960-pixel screen 20 units tall: 48 pixels.
  Frame();
  const TexturePtr small = system->textures().Load("art/box.svg", {57, 57});
  ASSERT_TRUE(small);
  // Counted after the Load above, so that an entry it may have added is not taken for one made by
  // the next frame.
  const std::size_t cached = system->textures().size();
  Frame();
  EXPECT_EQ(system->textures().size(), cached);  // no new raster for the same zoom
  // 960 pixels now show 4 units, so the sprite grows from 48 to 240 pixels. That needs a larger
  // raster, which joins the old one in the cache.
  camera->orthographicSize = 2.0f;  // 240 pixels per unit
  Frame();
  EXPECT_EQ(system->textures().size(), cached + 1);
  // The step rounds the scale up, so a raster is not stretched when drawn, but by less than 19
  // percent: 2.4 gives something from 2.4 to below 2.856. The last check is the limit: a scale of
  // 1000 would make the longer side 100000 pixels, and it is held to 4096.
  EXPECT_GE(RasterScaleStep(2.4f, {100, 100}), 2.4f);
  EXPECT_LT(RasterScaleStep(2.4f, {100, 100}), 2.4f * 1.19f);
  EXPECT_LE(RasterScaleStep(1000.0f, {100, 50}) * 100.0f, 4096.0f);
}

TEST_F(SpriteTest, LargeSpriteIsRasterisedOnceAtTheSizeItsCopyIsDrawnFrom) {
  // 1000 source pixels at 100 per unit on 48 pixels per unit: 480 pixels a side before the
  // scale, a good part of the screen, so it is drawn as a 1:1 copy of a raster at its cell size.
  struct Case {
    const char* name;
    glm::vec2 scale;
    glm::ivec2 cell;
  };
  // Each cell is 480 times the scale, side by side: 1.1 gives 528, 1.5 gives 720 and 0.7 gives
  // 336. The widest sprite, 11 units, still fits the 11.25 units of the view.
  const Case cases[] = {
      {"uniform", {1.0f, 1.0f}, {480, 480}},
      {"stretched across", {1.1f, 1.0f}, {528, 480}},
      {"stretched up", {1.0f, 1.5f}, {480, 720}},
      {"squashed", {1.0f, 0.7f}, {480, 336}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index of the case goes into the file name, so no case finds a raster that an earlier one
    // left in the cache.
    const std::string asset = WriteAsset(std::string("art/large_") + std::to_string(&c - cases) + ".svg",
                                         SvgRect(1000, 1000, "#ff0000"));
    SpriteRenderer* sprite = MakeSprite("large", asset, {0, 0, 0});
    sprite->transform().SetLocalScale({c.scale.x, c.scale.y, 1.0f});
    const std::size_t before = system->textures().size();
    const Image image = Frame();
    EXPECT_EQ(system->textures().size(), before + 1) << "one raster for the sprite and its copy";
    // Asking for the cell size must find the raster the frame made; if it had another size, this
    // Load would add an entry.
    system->textures().Load(asset, c.cell);
    EXPECT_EQ(system->textures().size(), before + 1) << "the raster is the one at the copy's cell size";
    EXPECT_TRUE(Near(At(image, {0.0f, 0.0f, 0.0f}), RED));
    // The sprite reaches 5 units from its centre before the scale, so 4.9 is just inside its upper
    // right corner and shows that the copy fills the whole cell.
    EXPECT_TRUE(Near(At(image, {4.9f * c.scale.x, 4.9f * c.scale.y, 0.0f}), RED));
    // Hidden so that the next case's frame draws and rasterises its own sprite alone.
    sprite->gameObject().SetActive(false);
  }
  EXPECT_TRUE(log.empty());
}

TEST_F(SpriteTest, InactiveDisabledAndCulledSpritesAreNotDrawn) {
  SpriteRenderer* a = MakeSprite("a", WriteAsset("art/red.svg", SvgRect(100, 100, "#ff0000")), {0, 0, 0});
  // The view ends 5.625 units from the centre, so a sprite at x 100 is culled and the count below
  // is 1, although both are active and enabled.
  SpriteRenderer* b = MakeSprite("b", "art/red.svg", {100, 0, 0});  // far outside the view
  Frame();
  EXPECT_EQ(system->drawnLastFrame(), 1);
  a->SetEnabled(false);
  EXPECT_TRUE(Near(At(Frame(), {0, 0, 0}), BLACK));
  a->SetEnabled(true);
  a->gameObject().SetActive(false);
  EXPECT_TRUE(Near(At(Frame(), {0, 0, 0}), BLACK));
  a->gameObject().SetActive(true);
  EXPECT_TRUE(Near(At(Frame(), {0, 0, 0}), RED));
  (void)b;
}

}  // namespace
}  // namespace engine::test
