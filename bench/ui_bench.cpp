// The interface: one frame of a HUD-like canvas (layout, touches, drawing) with the software
// renderer, laying out a changing rich-text label, and a raycast.
#include <cstdio>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISystem.h"

namespace {

using namespace engine;
using namespace engine::ui;

// Builds a fixed HUD on an offscreen device and measures it in three ways: whole frames with
// drawing, layout with a raycast, and one label's text alone. Each benchmark makes its own Hud,
// whose constructor fills the scene, and keeps pointers to the parts it changes, the timer and the
// slider. A full frame goes from new values and touches through the scene's tick to the painter,
// while the other two skip both tick and drawing.
struct Hud {
  // Declared before the scene, so it is created first and destroyed last, after the objects whose
  // sprites came from its textures.
  std::shared_ptr<RenderDevice> device;
  Scene scene;
  // The scene must stay declared above the two systems, since members are initialised in order of
  // declaration and these call into it.
  InputSystem* input = scene.AddSystem<InputSystem>();
  UISystem* ui = scene.AddSystem<UISystem>();
  GameObject* canvas = nullptr;
  TextLabel* timer = nullptr;
  Slider* slider = nullptr;

  RectTransform* Box(GameObject* parent, glm::vec2 at, glm::vec2 size) {
    GameObject* go = scene.CreateGameObject("box", &parent->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
  }

  // Twelve icons with counters, a score, a timer, three buttons, a progress bar, a faded panel.
  explicit Hud(int width = 1080, int height = 1920) : device(RenderDevice::CreateOffscreen(width, height)) {
    scene.MakeActive();
    canvas = scene.CreateGameObject("canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>();
    canvas->AddComponent<Canvas>();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40, 180, 240, 255));
    SpritePtr icon = Sprite::FromTexture(device->textures().FromSurface(s, "icon"));
    SDL_FreeSurface(s);
    for (int i = 0; i < 12; ++i) {
      // Two rows of six: x runs from -450 to 450 in steps of 180, y is 850 or 650. Icon 7, for
      // example, lands at (-270, 650).
      const glm::vec2 at{-450.0f + 180 * (i % 6), 850.0f - 200 * (i / 6)};
      Box(canvas, at, {90, 90})->gameObject().AddComponent<ui::Image>()->SetSprite(icon);
      TextLabel* l = Box(canvas, at + glm::vec2(0, -80), {180, 60})->gameObject().AddComponent<TextLabel>();
      l->SetSprites({icon});
      l->SetFontSize(40);
      l->SetText("<sprite=0> " + std::to_string(i * 37));
    }
    TextLabel* score = Box(canvas, {0, 400}, {900, 300})->gameObject().AddComponent<TextLabel>();
    score->SetFontSize(80);
    score->SetText("YOUR RUN<br><size=225%>M 00042");
    timer = Box(canvas, {0, 0}, {400, 120})->gameObject().AddComponent<TextLabel>();
    timer->SetFontSize(90);
    for (int i = 0; i < 3; ++i) {
      RectTransform* b = Box(canvas, {-300.0f + 300 * i, -700}, {260, 140});
      b->gameObject().AddComponent<ui::Image>();
      b->gameObject().AddComponent<Button>();
    }
    RectTransform* bar = Box(canvas, {0, -400}, {800, 50});
    bar->gameObject().AddComponent<ui::Image>();
    RectTransform* fill = Box(&bar->gameObject(), {0, 0}, {0, 0});
    // Both anchors have x = 0, so the fill starts with no width of its own at the bar's left edge,
    // over the bar's full height; the slider is then given it to drive.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->gameObject().AddComponent<ui::Image>()->color = {0.2f, 0.9f, 0.3f, 1};
    slider = bar->gameObject().AddComponent<Slider>();
    slider->SetFillRect(fill);
    RectTransform* panel = Box(canvas, {0, -200}, {700, 120});
    panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.6f;
    ui::Image* radial = Box(&panel->gameObject(), {0, 0}, {120, 120})->gameObject().AddComponent<ui::Image>();
    radial->type = ImageType::Filled;
    radial->SetFillAmount(0.3f);
  }
};

// Argument: the screen width (16:9 portrait). At 108 the fill work is a hundredth of the full one.
void BM_UiHudFrame(benchmark::State& state) {
  // The height follows from the width in whole numbers: 1080 gives 1920 and 108 gives 192.
  Hud hud(static_cast<int>(state.range(0)), static_cast<int>(state.range(0)) * 16 / 9);
  Painter painter(*hud.device);
  char text[8];
  int i = 0;
  for (auto _ : state) {
    // The seconds wrap at 60, so the text is five characters and fits the buffer. It changes once
    // in 60 frames: frame 125 shows 00:02.
    std::snprintf(text, sizeof text, "00:%02d", (i / 60) % 60);
    hud.timer->SetText(text);
    hud.slider->SetValue((i % 100) / 100.0f);
    // The finger goes down on frames 0, 30, 60 and is lifted ten frames later, so both held and
    // untouched frames are in the average.
    if (i % 30 == 0) hud.input->InjectTouch(0, TouchPhase::Began, {540, 240});
    if (i % 30 == 10) hud.input->InjectTouch(0, TouchPhase::Ended, {540, 240});
    hud.scene.Tick(1.0f / 60.0f);
    painter.Restart();
    hud.ui->Draw(hud.scene, painter);
    ++i;
  }
}
BENCHMARK(BM_UiHudFrame)->Arg(1080)->Arg(108)->Unit(benchmark::kMicrosecond);

// Layout and draw without the renderer's fill work: what the CPU spends on the interface itself.
void BM_UiHudLayoutOnly(benchmark::State& state) {
  Hud hud;
  for (auto _ : state) {
    // Called directly instead of through Tick, which keeps the scene's other per-frame work out of
    // the figure.
    hud.ui->Layout(hud.scene);
    benchmark::DoNotOptimize(hud.ui->Raycast(hud.scene, {540, 240}));
  }
}
BENCHMARK(BM_UiHudLayoutOnly)->Unit(benchmark::kMicrosecond);

void BM_UiRichTextRelayout(benchmark::State& state) {
  Hud hud;
  TextLabel* label = hud.timer;
  label->SetFontSize(60);
  int i = 0;
  for (auto _ : state) {
    // The two texts differ in one digit and alternate, so no call sets the text the label already
    // has.
    label->SetText((i++ & 1) ? "Revive <sprite=1> 120<br><size=150%>BEST RUN" : "Revive <sprite=1> 125<br><size=150%>BEST RUN");
    benchmark::DoNotOptimize(label->characters().size());
  }
}
BENCHMARK(BM_UiRichTextRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace
