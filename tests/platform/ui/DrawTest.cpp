/*
 * Draws small canvases on an off-screen device and checks the pixels that come out. A test builds
 * its pictures with Paint or Box, Frame runs one step and reads the device back, and At and
 * ExpectColour compare the colour at a canvas position. Drawing order, fills, masks, group alpha,
 * texture repeats and text are checked this way, along with when pictures are rasterised. Tests
 * that load assets redirect the assets folder for the whole process, so they have to restore it
 * before they end.
 */
#include <filesystem>
#include <fstream>

#include <SDL.h>

#include "UiFixture.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Transform.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/TextLabel.h"

namespace engine::ui::test {
namespace {

const glm::vec4 RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1}, WHITE{1, 1, 1, 1};

// The default 540 x 960 window drawn off-screen: canvas units are two to a pixel.
class DrawTest : public UiTest {
 protected:
  // The render system draws into the same device that Frame reads back.
  DrawTest() : device(RenderDevice::CreateOffscreen(540, 960)) { scene.AddSystem<RenderSystem>(device); }

  // An image of a colour at a canvas position (centre-anchored).
  ui::Image* Paint(GameObject* parent, glm::vec2 at, glm::vec2 size, glm::vec4 colour) {
    ui::Image* image = Box("paint", parent, at, size)->gameObject().AddComponent<ui::Image>();
    image->color = colour;
    return image;
  }
  engine::Image Frame() {
    // The step comes first, since it lays out and draws what is then read.
    Step();
    return device->ReadContent();
  }
  // Screen pixel (origin bottom-left) of a canvas position.
  static glm::ivec2 Px(glm::vec2 canvasPoint) {
    // The canvas centre is pixel (270, 480) and a pixel covers two units. Canvas y grows upwards
    // while the pixel row falls: (100, 100) gives (320, 430).
    return {static_cast<int>(270 + canvasPoint.x / 2), static_cast<int>(480 - canvasPoint.y / 2)};
  }
  static glm::vec4 At(const engine::Image& picture, glm::vec2 canvasPoint) {
    const glm::ivec2 p = Px(canvasPoint);
    return picture.Pixel(p.x, p.y);
  }
  static void ExpectColour(glm::vec4 actual, glm::vec4 expected, const char* where) {
    // Alpha is left out. The tolerance is about five steps of an 8-bit channel, which allows for
    // rounding and blending.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 0.02f) << where << " channel " << i;
  }
  void Save(const engine::Image& picture, const std::string& name) {
    // Saved for people to look at; the tests check only that the file could be written.
    const std::filesystem::path dir = std::filesystem::path(QUIMBLY_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(SavePng(picture, dir / name));
  }

  // An assets folder of its own, in use, holding one picture: art/red.svg, 100 x 100 of red.
  static std::filesystem::path UseRedPictureAssets(const char* folder) {
    // Each caller passes a folder name of its own, so one test's clean-up does not remove
    // another's files.
    const std::filesystem::path assets = std::filesystem::path(::testing::TempDir()) / folder;
    std::filesystem::create_directories(assets / "art");
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anything loads it.
    std::ofstream(assets / "art" / "red.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
           "<rect width=\"100\" height=\"100\" fill=\"#ff0000\"/></svg>";
    // Stays in force after the test, so callers must clear the override and then delete the
    // folder.
    AssetsFolder::SetOverride(assets);
    return assets;
  }

  std::shared_ptr<RenderDevice> device;
};

TEST_F(DrawTest, LaterSiblingsAndChildrenDrawOnTop) {
  GameObject* back = &Paint(canvas, {0, 0}, {1080, 1920}, RED)->gameObject();
  RectTransform::Of(*back)->SetAnchors({0, 0}, {1, 1});
  // With stretched anchors the size delta is added to the parent's size. Left at 1080 x 1920, the
  // backdrop would be twice the canvas.
  RectTransform::Of(*back)->SetSizeDelta({0, 0});
  ui::Image* box = Paint(canvas, {0, 0}, {400, 400}, BLUE);
  Paint(&box->gameObject(), {100, 100}, {100, 100}, GREEN);
  const engine::Image picture = Frame();
  ExpectColour(At(picture, {-500, 900}), RED, "backdrop corner");
  // The box reaches 200 units from the centre and its child covers 50 to 150 on both axes, so this
  // point is on the box alone.
  ExpectColour(At(picture, {-100, -100}), BLUE, "box");
  ExpectColour(At(picture, {100, 100}), GREEN, "child over its parent");
  box->transform().SetAsFirstSibling();  // now under the backdrop
  const engine::Image after = Frame();
  ExpectColour(At(after, {-100, -100}), RED, "box hidden under the backdrop");
}

TEST_F(DrawTest, AnImageIsRasterisedOnlyOnceSomeOfItIsOnTheScreen) {
  const std::filesystem::path assets = UseRedPictureAssets("offscreen-image-assets");
  // The canvas is 1080 x 1920 units: a 400-unit box centred 1300 below the middle is wholly below.
  ui::Image* image = Box("below", canvas, {0, -1300}, {400, 400})->gameObject().AddComponent<ui::Image>();
  image->SetSprite(Sprite::FromAsset("art/red.svg"));
  // The sprite already exists here; the count shows whether drawing adds a texture for it.
  const std::size_t before = device->textures().size();
  Frame();
  EXPECT_EQ(device->textures().size(), before) << "nothing rasterised for a picture below the screen";
  RectTransform::Of(image->gameObject())->SetAnchoredPosition({0, -1000});  // its top 40 px on screen
  // Sampled between the canvas bottom at -960 and the top of the moved box at -800.
  ExpectColour(At(Frame(), {0, -930}), RED, "the edge that came into view");
  EXPECT_GT(device->textures().size(), before);
  AssetsFolder::ClearOverride();
  std::filesystem::remove_all(assets);
}

TEST_F(DrawTest, TheFirstFrameGathersItsImagesAndShowsThem) {
  const std::filesystem::path assets = UseRedPictureAssets("first-frame-image-assets");
  ui::Image* image = Box("red", canvas, {0, 0}, {400, 400})->gameObject().AddComponent<ui::Image>();
  image->SetSprite(Sprite::FromAsset("art/red.svg"));
  // Taken before the first frame, so the difference is what that frame gathered.
  const auto gathered = device->textures().prefetched();
  ExpectColour(At(Frame(), {0, 0}), RED, "the image in the first frame");
  EXPECT_EQ(device->textures().prefetched(), gathered + 1) << "the canvas gathered its picture";
  AssetsFolder::ClearOverride();
  std::filesystem::remove_all(assets);
}

TEST_F(DrawTest, AFilledImageShowsOnlyItsAmount) {
  ui::Image* bar = Paint(canvas, {0, 0}, {400, 100}, GREEN);
  bar->type = ImageType::Filled;
  bar->fillMethod = FillMethod::Horizontal;
  bar->SetFillAmount(0.5f);
  const engine::Image picture = Frame();
  // The bar runs from -200 to 200 and half of it ends at 0, so the two samples lie on either side
  // of the cut.
  ExpectColour(At(picture, {-100, 0}), GREEN, "filled half");
  ExpectColour(At(picture, {100, 0}), glm::vec4(0, 0, 0, 1), "empty half");
}

TEST_F(DrawTest, GroupAlphaMasksAndPressedScaleChangeWhatIsDrawn) {
  RectTransform* faded = Box("faded", canvas, {-300, 600}, {200, 200});
  // Set on the parent only. The white child must pick it up and come out as mid-grey over black.
  faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Paint(&faded->gameObject(), {0, 0}, {200, 200}, WHITE);

  RectTransform* window = Box("window", canvas, {0, 0}, {200, 200});
  window->gameObject().AddComponent<RectMask2D>();
  // Three times the size of its mask: the picture reaches 300 units from the centre, the mask only
  // 100, so the sample at 160 can be dark only through clipping.
  Paint(&window->gameObject(), {0, 0}, {600, 600}, BLUE);

  ui::Image* key = Paint(canvas, {0, -600}, {400, 400}, WHITE);
  Button* button = key->gameObject().AddComponent<Button>();
  button->pressedScale = 0.5f;
  // No tint when pressed, so the colours checked below can change through the scale alone.
  button->transition = Selectable::Transition::None;

  // Canvas position (0, -600), the middle of the key. At half scale the key reaches 100 units from
  // its centre instead of 200, which uncovers the sample at -150.
  input->InjectTouch(0, TouchPhase::Began, {270, 180});  // on the key (screen pixels)
  const engine::Image picture = Frame();
  ExpectColour(At(picture, {-300, 600}), glm::vec4(0.5f, 0.5f, 0.5f, 1), "half-transparent white over black");
  ExpectColour(At(picture, {0, 0}), BLUE, "inside the mask");
  ExpectColour(At(picture, {0, 160}), glm::vec4(0, 0, 0, 1), "outside the mask");
  ExpectColour(At(picture, {0, -600}), WHITE, "pressed key centre");
  ExpectColour(At(picture, {-150, -600}), glm::vec4(0, 0, 0, 1), "pressed key shrunk away from its edge");
  input->InjectTouch(0, TouchPhase::Ended, {270, 180});
  const engine::Image released = Frame();
  ExpectColour(At(released, {-150, -600}), WHITE, "released key back to size");
  Save(released, "ui_groups_masks.png");
}

TEST_F(DrawTest, ARawImageRepeatsItsTextureBeyondOneUv) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
  static_cast<Uint32*>(s->pixels)[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
  static_cast<Uint32*>(s->pixels)[1] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
  TexturePtr stripes = device->textures().FromSurface(s, "stripes");
  SDL_FreeSurface(s);
  RawImage* raw = Box("raw", canvas, {0, 0}, {800, 100})->gameObject().AddComponent<RawImage>();
  raw->texture = stripes;
  // Two repeats over 800 units make each texel 200 wide, and the four samples fall in different
  // quarters.
  raw->uvRect = {0, 0, 2, 1};  // twice across: red, blue, red, blue
  const engine::Image picture = Frame();
  ExpectColour(At(picture, {-350, 0}), RED, "first quarter");
  ExpectColour(At(picture, {-50, 0}), BLUE, "second quarter");
  ExpectColour(At(picture, {50, 0}), RED, "third quarter");
  ExpectColour(At(picture, {350, 0}), BLUE, "last quarter");
}

TEST_F(DrawTest, SpritesAreDrawnTheRightWayUpAndWhole) {
  // Four texels: red and green on top, blue and white below.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
  Uint32* px = static_cast<Uint32*>(s->pixels);
  // The pitch is in bytes and may include padding, so the second row starts at pitch / 4 pixels,
  // which need not be 2.
  const int row = s->pitch / 4;
  px[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
  px[1] = SDL_MapRGBA(s->format, 0, 255, 0, 255);
  px[row] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
  px[row + 1] = SDL_MapRGBA(s->format, 255, 255, 255, 255);
  TexturePtr quad = device->textures().FromSurface(s, "quad");
  SDL_FreeSurface(s);
  ui::Image* image = Paint(canvas, {0, 0}, {400, 400}, WHITE);
  image->SetSprite(Sprite::FromTexture(quad));
  const engine::Image picture = Frame();
  // Each texel covers 200 x 200 units and the samples sit at the texel centres, so filtering
  // between neighbours does not disturb them.
  ExpectColour(At(picture, {-100, 100}), RED, "top left");
  ExpectColour(At(picture, {100, 100}), GREEN, "top right");
  ExpectColour(At(picture, {-100, -100}), BLUE, "bottom left");
  ExpectColour(At(picture, {100, -100}), WHITE, "bottom right");
  // Filled from the left: the right column is gone, the left one intact.
  image->type = ImageType::Filled;
  image->fillMethod = FillMethod::Horizontal;
  // The fill must cut the picture, not squeeze it: the left column has to keep its place and
  // colours while the right one disappears.
  image->SetFillAmount(0.5f);
  const engine::Image half = Frame();
  ExpectColour(At(half, {-100, 100}), RED, "filled top left");
  ExpectColour(At(half, {-100, -100}), BLUE, "filled bottom left");
  ExpectColour(At(half, {100, 100}), glm::vec4(0, 0, 0, 1), "unfilled right");
}

TEST_F(DrawTest, LabelsDrawTheirGlyphsInsideTheirText) {
  RectTransform* rt = Box("label", canvas, {0, 0}, {1000, 300});
  TextLabel* label = rt->gameObject().AddComponent<TextLabel>();
  label->SetFontSize(140);
  label->SetAlignment(HorizontalAlignment::Center, VerticalAlignment::Middle);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 200, 0, 255));
  label->SetSprites({Sprite::FromTexture(device->textures().FromSurface(s, "gem"))});
  SDL_FreeSurface(s);
  label->SetText("Best <color=#FFD000>run!</color> <sprite=0>");
  const engine::Image picture = Frame();
  // Read after the frame, when the text has been laid out. The sprite tag ends the text, so the
  // last character is the gem.
  const CharacterInfo& gem = label->characters().back();
  ExpectColour(At(picture, gem.Center()), glm::vec4(0, 200 / 255.0f, 0, 1), "the inline sprite");
  Save(picture, "ui_label.png");
  int lit = 0, litOutside = 0;
  const auto& chars = label->characters();
  // The first and last characters give the extent of the single line of text.
  const glm::vec2 lo = chars.front().bottomLeft, hi = chars.back().topRight;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      // White and yellow letters both have strong red; the gem has none, so it is not counted.
      if (picture.Pixel(x, y).r < 0.5f) continue;
      // The reverse of Px: pixel (320, 430) is canvas position (100, 100).
      const glm::vec2 canvasPoint{(x - 270) * 2.0f, (480 - y) * 2.0f};
      // Little slack sideways but more above and below, since other glyphs may rise higher or hang
      // lower than the two at the ends.
      const bool inside = canvasPoint.x >= lo.x - 4 && canvasPoint.x <= hi.x + 4 && canvasPoint.y >= lo.y - 60 &&
                          canvasPoint.y <= hi.y + 60;
      (inside ? lit : litOutside)++;
    }
  EXPECT_GT(lit, 500);
  EXPECT_EQ(litOutside, 0);
  // The tagged word is yellow: no blue in its middle character.
  const glm::vec2 u = label->characters()[6].Center();  // the 'u' of "run!"
  int yellow = 0;
  // Searches 13 x 13 pixels, because the middle of a 'u' is open and a single sample could miss
  // its strokes.
  for (int dy = -6; dy <= 6; ++dy)
    for (int dx = -6; dx <= 6; ++dx) {
      const glm::vec4 p = At(picture, u + glm::vec2(dx, dy) * 2.0f);
      // White letters have strong blue as well, so low blue is what tells the tagged colour from
      // the default.
      if (p.r > 0.5f && p.b < 0.2f) ++yellow;
    }
  EXPECT_GT(yellow, 0);
}

}  // namespace
}  // namespace engine::ui::test
