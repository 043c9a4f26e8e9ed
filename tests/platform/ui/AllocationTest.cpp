// Steady play must not touch the heap (common/AllocationCounter counts every operator new).
#include <string>

#include <SDL.h>

#include "UiFixture.h"
#include "common/AllocationCounter.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"


namespace engine::ui::test {
namespace {

// A HUD-like canvas: counters with icons, buttons, a progress bar, a masked strip, a faded group,
// and a countdown whose text changes every frame.
TEST_F(UiTest, LayingOutDrawingAndTouchingAHudAllocatesNothing) {
  // Off-screen, so that real drawing is measured without a window.
  auto device = RenderDevice::CreateOffscreen(540, 960);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 0, 255));
  SpritePtr icon = Sprite::FromTexture(device->textures().FromSurface(s, "icon"));
  SDL_FreeSurface(s);

  for (int i = 0; i < 6; ++i) {
    Image* img = Box("icon", canvas, {-400.0f + 160 * i, 800}, {100, 100})->gameObject().AddComponent<Image>();
    img->SetSprite(icon);
    TextLabel* label = Box("count", canvas, {-400.0f + 160 * i, 700}, {300, 80})->gameObject().AddComponent<TextLabel>();
    // The label's own sprite list; the tag <sprite=0> in the text below picks its first entry.
    label->SetSprites({icon});
    label->SetFontSize(48);
    label->SetText("<sprite=0> <color=#FFD000>" + std::to_string(100 * i) + "</color>");
  }
  TextLabel* timer = Box("timer", canvas, {0, 0}, {400, 100})->gameObject().AddComponent<TextLabel>();
  timer->SetFontSize(60);
  for (int i = 0; i < 3; ++i) {
    RectTransform* b = Box("button", canvas, {-300.0f + 300 * i, -600}, {200, 100});
    b->gameObject().AddComponent<Image>();
    b->gameObject().AddComponent<Button>()->pressedScale = 0.95f;
  }
  RectTransform* bar = Box("bar", canvas, {0, -300}, {600, 40});
  bar->gameObject().AddComponent<Image>();
  RectTransform* fill = MakeRect("fill", &bar->gameObject(), {0, 0}, {0, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  fill->gameObject().AddComponent<Image>();
  Slider* slider = bar->gameObject().AddComponent<Slider>();
  // The slider sizes this rectangle from its value, so each change of value also causes layout
  // work.
  slider->SetFillRect(fill);
  RectTransform* strip = Box("strip", canvas, {0, 300}, {300, 100});
  strip->gameObject().AddComponent<RectMask2D>();
  strip->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* filled = Box("filled", &strip->gameObject(), {0, 0}, {600, 100})->gameObject().AddComponent<Image>();
  filled->type = ImageType::Filled;

  Painter painter(*device);
  // A fixed buffer keeps the formatting itself off the heap; "00:59" and its terminator need 6 of
  // the 8 bytes.
  char text[8];
  auto frame = [&](int i) {
    std::snprintf(text, sizeof text, "00:%02d", i % 60);
    timer->SetText(text);
    slider->SetValue((i % 10) / 10.0f);
    filled->SetFillAmount((i % 7) / 7.0f);
    // Down for two frames and up for two. Screen pixel (270, 180) is canvas position (0, -600),
    // the middle button, so its pressed scale changes as well.
    if (i % 4 == 0) input->InjectTouch(0, TouchPhase::Began, {270, 180});
    if (i % 4 == 2) input->InjectTouch(0, TouchPhase::Ended, {270, 180});
    Step();
    // One painter is restarted for each frame instead of being built anew, so storage it has grown
    // can serve again.
    painter.Restart();
    ui->Draw(scene, painter);
  };
  // The timer repeats after 60 frames, the touch after 4, the bar after 10 and the strip after 7,
  // so 70 frames take each through its whole cycle. First-time work is then done before the
  // counting starts.
  for (int i = 0; i < 70; ++i) frame(i);  // every glyph and size seen once
  long before = engine::test::AllocationCount();
  delete new int(1);  // the counter counts
  // Without this check, a counter that was not hooked in would read 0 and the final expectation
  // would pass for nothing.
  ASSERT_EQ(engine::test::AllocationCount() - before, 1);
  // Read again so that the probe above is left out.
  before = engine::test::AllocationCount();
  // Starts from 0 again, so these frames show only texts and values that the warm-up has already
  // shown.
  for (int i = 0; i < 60; ++i) frame(i);
  EXPECT_EQ(engine::test::AllocationCount() - before, 0);
}

}  // namespace
}  // namespace engine::ui::test
