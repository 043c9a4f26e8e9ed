#include "app/Application.h"

#include <cmath>

#include <functional>

#include <SDL.h>
#include <SDL_ttf.h>

#include "app/DemoScene.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"

#if QUIMBLY_HAS_PLATFORM_INPUT
#include "platform/input/InputSystem.h"
#endif
#if QUIMBLY_HAS_PLATFORM_TWEEN
#include "platform/tween/TweenSystem.h"
#endif
#if QUIMBLY_HAS_PLATFORM_PHYSICS
#include "platform/physics/PhysicsSystem.h"
#endif
#if QUIMBLY_HAS_PLATFORM_AUDIO
#include "platform/audio/AudioSystem.h"
#endif
#if QUIMBLY_HAS_PLATFORM_UI
#include "platform/ui/SafeAreaSetting.h"
#include "platform/ui/UISystem.h"
#endif
#if QUIMBLY_HAS_PLATFORM_ANIM
#include "platform/anim/AnimationSystem.h"
#endif
#if QUIMBLY_HAS_PLATFORM_DEVICE
#include "platform/device/DeviceSystem.h"
#include "platform/device/Devices.h"
#include "platform/device/OfflineWebRequest.h"
#endif
#if QUIMBLY_HAS_PLATFORM_ANIM_RENDER
#include "platform/anim/render/RenderAnimationBindings.h"
#endif
#if QUIMBLY_HAS_PLATFORM_ANIM_UI
#include "platform/anim/ui/UiAnimationBindings.h"
#endif
#if QUIMBLY_HAS_SCENE
#include "scene/MainScene.h"
#endif
#if QUIMBLY_HAS_BOT
#include "bot/BotSystem.h"
#endif

namespace quimbly {

using namespace engine;

namespace {

constexpr float HEADLESS_FRAME = 1.0f / 60.0f;

#if QUIMBLY_HAS_PLATFORM_INPUT
void UpdateInputGeometry(InputSystem& input, const Window& window) {
  const glm::ivec2 size = window.WindowSize();
  const RectI c = window.ContentInWindow();
  const glm::ivec2 content = window.device().ContentSize();
  input.SetWindowSize(size.x, size.y);
  input.SetViewport(c.x, c.y, c.w, c.h);
  input.SetScreenSize(content.x, content.y);
}
#endif

bool WriteScreenshot(RenderDevice& device, const std::filesystem::path& path) {
  const Image image = device.ReadContent();
  std::string error;
  if (image.empty() || !SavePng(image, path, &error)) {
    Log::Error("Cannot write the screenshot \"" + path.string() + "\": " + (image.empty() ? "no frame" : error));
    return false;
  }
  Log::Info("Screenshot written to " + path.string());
  return true;
}

}  // namespace

void AddEngineSystems(Scene& scene, const AppOptions& options) {
#if QUIMBLY_HAS_PLATFORM_INPUT
  if (!scene.GetSystem<InputSystem>()) scene.AddSystem<InputSystem>();
#endif
#if QUIMBLY_HAS_PLATFORM_PHYSICS
  PhysicsSystem::Of(scene);
#endif
#if QUIMBLY_HAS_PLATFORM_TWEEN
  if (!scene.GetSystem<TweenSystem>()) scene.AddSystem<TweenSystem>();
#endif
#if QUIMBLY_HAS_PLATFORM_AUDIO
  if (!scene.GetSystem<AudioSystem>()) scene.AddSystem<AudioSystem>(options.headless);
#endif
#if QUIMBLY_HAS_PLATFORM_ANIM
  AnimationSystem::For(scene);
#endif
#if QUIMBLY_HAS_PLATFORM_UI
  if (!scene.GetSystem<ui::UISystem>()) scene.AddSystem<ui::UISystem>();
#endif
#if QUIMBLY_HAS_PLATFORM_DEVICE
  DeviceSystem::For(scene);
#endif
  (void)scene;
  (void)options;
}

void BuildDefaultScene(Scene& scene) {
  GameObject* cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject->tag = "MainCamera";
  Camera* camera = cameraObject->AddComponent<Camera>();
  camera->orthographicSize = 10.0f;
  camera->backgroundColor = glm::vec4(0.36f, 0.24f, 0.16f, 1.0f);  // soil
  cameraObject->transform().SetPosition({0.0f, 0.0f, -10.0f});

  RenderSystem* rs = RenderSystem::Of(scene);
  if (!rs) return;
  // The title, rasterised once with the bundled font.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
    return;
  }
  const std::filesystem::path fontPath = AssetsFolder::Path() / "fonts" / "DejaVuSans-Bold.ttf";
  TTF_Font* font = TTF_OpenFont(fontPath.string().c_str(), std::max(16, Screen::height() / 12));
  if (!font) {
    Log::Error("Cannot load the font \"" + fontPath.string() + "\": " + TTF_GetError());
    return;
  }
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Quimbly", SDL_Color{255, 236, 179, 255});
  TTF_CloseFont(font);
  TexturePtr title = text ? rs->textures().FromSurface(text, "title") : nullptr;
  if (text) SDL_FreeSurface(text);
  if (!title) return;
  rs->AddOverlay(0, [title](Painter& p) {
    const glm::vec2 size = p.OutputSize();
    const float w = static_cast<float>(title->width()), h = static_cast<float>(title->height());
    p.DrawTexture(*title, nullptr, RectF{(size.x - w) * 0.5f, size.y * 0.3f - h * 0.5f, w, h});
  });
}

int RunApp(const AppOptions& options) {
  Log::SetLevel(options.logLevel);
  if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
  if (!options.assetsDir.empty()) AssetsFolder::SetOverride(options.assetsDir);
  if (options.seed)
    Random::InitState(*options.seed);
  else
    Random::InitFromClock();

  WindowOptions windowOptions;
  windowOptions.headless = options.headless;
  std::string error;
  std::unique_ptr<Window> window = Window::Create(windowOptions, &error);
  if (!window) {
    Log::Error("Cannot start: " + error);
    return 1;
  }
  Screen::SetTargetFrameRate(60);
#if QUIMBLY_HAS_PLATFORM_DEVICE
  if (options.offline) Devices::SetWebRequest(std::make_unique<OfflineWebRequest>());
#endif
  // Animated properties of renderers and of the interface.
#if QUIMBLY_HAS_PLATFORM_ANIM_RENDER
  RegisterRenderAnimationBindings();
#endif
#if QUIMBLY_HAS_PLATFORM_ANIM_UI
  RegisterUiAnimationBindings();
#endif

  int exitCode = 0;
  {
    Scene scene;
    RenderSystem* render = scene.AddSystem<RenderSystem>(window->sharedDevice());
    // A headless run only simulates unless it is asked for pictures: drawing is what costs.
    const bool drawEveryFrame = !options.headless || options.draw;
    render->SetDrawing(drawEveryFrame);
    AddEngineSystems(scene, options);
    // A notch to try on the desktop: --safe-area, else QUIMBLY_SAFE_AREA.
    std::function<void()> applySafeArea = [] {};
#if QUIMBLY_HAS_PLATFORM_UI
    {
      ui::SafeAreaInsets insets;
      bool found = !options.safeArea.empty();
      std::string error;
      if (found) ui::ParseSafeAreaInsets(options.safeArea, insets, &error);  // checked by the parser
      else if (!ui::SafeAreaInsetsFromEnvironment(insets, found, &error))
        Log::Warning("QUIMBLY_SAFE_AREA ignored: " + error);
      if (found) applySafeArea = [insets] { ui::ApplySafeAreaInsets(insets); };
    }
#endif
    applySafeArea();
#if QUIMBLY_HAS_PLATFORM_INPUT
    InputSystem* input = scene.GetSystem<InputSystem>();
    UpdateInputGeometry(*input, *window);
    window->SetEventHook([input](const SDL_Event& e) { input->Feed(e); });
    window->SetResizeHook([input, w = window.get(), applySafeArea] {
      UpdateInputGeometry(*input, *w);
      applySafeArea();  // insets follow the screen's size
    });
#else
    window->SetResizeHook(applySafeArea);
#endif
    window->SetPauseHook([&scene](bool paused) { scene.NotifyApplicationPause(paused); });

#if QUIMBLY_HAS_BOT
    bot::BotSystem* botSystem = nullptr;
#endif
    if (options.demo) {
      BuildDemoScene(scene);
    } else {
#if QUIMBLY_HAS_SCENE
      BuildMainScene(scene);
      if (!MainSceneError().empty()) return 1;  // logged by the builder
#if QUIMBLY_HAS_BOT
      if (options.bot || !options.report.empty()) botSystem = bot::InstallBot(scene, {options.bot});
#endif
#else
      BuildDefaultScene(scene);
#endif
    }

    // Headless runs end by themselves: one frame unless --frames says otherwise.
    const long frameLimit = options.frames > 0    ? options.frames
                            : options.seconds > 0 ? std::lround(options.seconds * 60.0)
                                                  : (options.headless ? 1 : 0);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    long frame = 0;
    while (window->PumpEvents()) {
      if (window->isMinimized() && !options.headless) {
        SDL_Delay(50);
        last = SDL_GetPerformanceCounter();
        continue;
      }
      const Uint64 now = SDL_GetPerformanceCounter();
      const float measured = static_cast<float>(now - last) / static_cast<float>(frequency);
      last = now;
      const bool lastFrame = frameLimit > 0 && frame + 1 >= frameLimit;
      if (!drawEveryFrame) render->SetDrawing(lastFrame && !options.screenshot.empty());
      scene.Tick(options.headless ? HEADLESS_FRAME : measured);
      ++frame;
      if (lastFrame && !options.screenshot.empty() && !WriteScreenshot(window->device(), options.screenshot))
        exitCode = 1;
      if (render->drawing()) window->device().Present();
      if (lastFrame) break;
      if (!options.headless && !window->vsync()) {
        // No vsync: sleep off the rest of the frame.
        const double budget = 1.0 / std::max(1, Screen::targetFrameRate());
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
      }
    }
    if (window->quitRequested() && !options.screenshot.empty()) {
      // Closed by the user: draw the frame once more so the picture is read before presenting.
      render->SetDrawing(true);
      scene.Tick(0.0f);
      if (!WriteScreenshot(window->device(), options.screenshot)) exitCode = 1;
    }
#if QUIMBLY_HAS_BOT
    if (std::string reportError; botSystem && !options.report.empty() && !botSystem->WriteReport(options.report, &reportError)) {
      Log::Error(reportError);
      exitCode = 1;
    }
#endif
  }
#if QUIMBLY_HAS_PLATFORM_DEVICE
  Devices::Reset();  // after the scene: pending web requests are aborted, the ad card goes
#endif
  return exitCode;
}

}  // namespace quimbly
