#include "app/Application.h"

#include <cmath>

#include <functional>
#include <random>
#include <sstream>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/DemoScene.h"
#include "app/Session.h"
#include "cosmetics/screens/StartScreen.h"
#include "bot/BotSystem.h"
#include "game_flow/StartupController.h"
#include "game_flow/TutorialManager.h"
#include "layout/ScreenshotsMaker.h"
#include "level/tools/AssetCheck.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/anim/ui/UiAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/DataFolder.h"
#include "platform/core/DataFolderLock.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Preferences.h"
#include "progress/PlayerStuff.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/ApplicationPause.h"
#include "platform/device/DesktopNotifications.h"
#include "platform/device/DeviceSystem.h"
#include "platform/device/Devices.h"
#include "platform/device/OfflineWebRequest.h"
#include "platform/device/SceneRegistry.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/SafeAreaSetting.h"
#include "platform/ui/UISystem.h"
#include "scene/MainScene.h"
#include "scene/StartupScene.h"

namespace quimbly {

using namespace engine;

namespace {

constexpr float HEADLESS_FRAME = 1.0f / 60.0f;

void OpenShopFromStartScreen(Scene& scene) {
  StartScreen* start = scene.FindObjectOfType<StartScreen>(true);
  if (!start) return;  // the comic's scene: the main scene comes next
  // A fresh install starts in the tutorial run, where the shop would cover the worm.
  const TutorialManager* tutorial = scene.FindObjectOfType<TutorialManager>(true);
  if (tutorial && !tutorial->BasicTutorialComplete()) {
    Log::Warning("--open-shop: not opened during the tutorial run; it opens from the start screen "
                 "(finish the tutorial, or add --tutorial-done)");
    return;
  }
  start->OpenShop();
}

// --wear: the look is put on without owning it or saving; the worm's mesh follows the inventory's
// notifications as it does for the wardrobe.
void WearForTheSession(Scene& scene, int skinID, int accessoireID) {
  PlayerStuff* player = scene.FindObjectOfType<PlayerStuff>(true);
  if (!player) return;
  if (player->skinsLibrary.GetSkinWithID(skinID).skinID != skinID)
    Log::Warning("--wear: there is no skin " + std::to_string(skinID));
  if (accessoireID != -1 && !player->accessoiresLibrary.GetAccessoireWithID(accessoireID))
    Log::Warning("--wear: there is no accessory " + std::to_string(accessoireID));
  player->SetActiveSkinID(skinID);
  player->SetActiveAccessoireID(accessoireID);
}

void UpdateInputGeometry(InputSystem& input, const Window& window) {
  const glm::ivec2 size = window.WindowSize();
  const RectI c = window.ContentInWindow();
  const glm::ivec2 content = window.device().ContentSize();
  input.SetWindowSize(size.x, size.y);
  input.SetViewport(c.x, c.y, c.w, c.h);
  input.SetScreenSize(content.x, content.y);
}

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

void RegisterAnimationBindings() {
  RegisterRenderAnimationBindings();
  RegisterUiAnimationBindings();
}

void AddEngineSystems(Scene& scene, const AppOptions& options) {
  if (!scene.GetSystem<InputSystem>()) scene.AddSystem<InputSystem>();
  PhysicsSystem::Of(scene);
  if (!scene.GetSystem<TweenSystem>()) scene.AddSystem<TweenSystem>();
  if (!scene.GetSystem<AudioSystem>()) scene.AddSystem<AudioSystem>(options.headless);
  AnimationSystem::For(scene);
  if (!scene.GetSystem<ui::UISystem>()) scene.AddSystem<ui::UISystem>();
  DeviceSystem::For(scene);
}

int RunApp(const AppOptions& given) {
  AppOptions options = given;  // a replay plays with the options of its recording
  Log::SetLevel(options.logLevel);
  if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
  if (!options.assetsDir.empty()) AssetsFolder::SetOverride(options.assetsDir);
  // A seed from the clock unless one is given; known either way, so a session can be recorded.
  std::uint32_t seed = options.seed ? *options.seed : static_cast<std::uint32_t>(std::random_device{}());
  if (options.offline && options.record.empty() && options.replay.empty())
    Devices::SetWebRequest(std::make_unique<OfflineWebRequest>());
  // A tester's shortcut past the intro comic and the tutorial run: stored as the tutorial stores
  // it, before a recording takes the data folder's files (a replay brings its own).
  if (options.tutorialDone && options.replay.empty()) Preferences::SetInt(TutorialManager::PREFERENCE_KEY, 1);
  // A replay gets a data folder of its own with the recorded saves in it, before it is locked.
  Session session;
  if (std::string sessionError; !session.Begin(options, seed, &sessionError)) {
    Log::Error(sessionError);
    return 1;
  }
  // Before anything reads or writes the saves: one game at a time on a data folder.
  const std::filesystem::path dataFolder = DataFolder::Path();
  DataFolderLock::Outcome lockOutcome = DataFolderLock::Outcome::Unavailable;
  std::string lockError;
  const std::unique_ptr<DataFolderLock> dataLock = DataFolderLock::Acquire(dataFolder, lockOutcome, &lockError);
  if (lockOutcome == DataFolderLock::Outcome::HeldByAnother) {
    Log::Error("Cannot start: another Quimbly is already running with the data folder " + dataFolder.string() +
               ", and only one game at a time can keep its saves there. Close it, or give this one "
               "another folder with --data-dir.");
    return 1;
  }
  if (!dataLock) Log::Warning("The data folder cannot be locked (" + lockError + "); playing on without the lock");
  // Nobody else writes here now: what a crashed save left behind can go.
  if (const int stale = dataLock ? RemoveStaleTemporaryFiles(dataFolder) : 0; stale > 0)
    Log::Info("Removed " + std::to_string(stale) + " temporary file(s) an interrupted save left in " +
              dataFolder.string());
  Random::InitState(seed);

  // Every configuration file the game needs, checked by the same code as --check-assets: a broken
  // one stops the start here, not a screen in the middle of a run. Pictures are only checked as
  // far as their size: decoding every one would cost most of the start (--check-assets does).
  if (!options.demo) {
    std::ostringstream report;
    if (RunAssetCheck(report, PictureCheck::Size) != 0) {
      std::string errors;
      std::istringstream lines(report.str());
      for (std::string line; std::getline(lines, line);)
        if (line.rfind("error: ", 0) == 0) errors += "\n  " + line.substr(7);
      Log::Error("Cannot start, the game's assets are broken (quimbly --check-assets gives the same report):" +
                 errors);
      return 1;
    }
  }
  // A tester's clock: the game lives N days ahead (or back) of the machine. A recorded or replayed
  // session has its own clock (which the offset moves when recording).
  SystemClock systemClock;
  OffsetClock offsetClock(systemClock, options.clockOffsetDays);
  const bool offsetClockInstalled = options.clockOffsetDays != 0 && options.record.empty() && options.replay.empty();
  if (offsetClockInstalled) {
    LocalClock::Install(&offsetClock);
    Log::Info("Local clock moved by " + std::to_string(options.clockOffsetDays) + " days: " +
              LocalClock::Current().Now().ToString());
  }
  struct ClockRestore {
    bool installed;
    ~ClockRestore() {
      if (installed) LocalClock::Install(nullptr);
    }
  } clockRestore{offsetClockInstalled};
  {
    auto notifications = std::make_unique<DesktopNotifications>();
    if (options.headless) notifications->SetPresenter({});  // nobody is looking: logged only
    if (options.openedFromNotification) notifications->OpenedFromLastShown();
    Devices::SetLocalNotifications(std::move(notifications));
  }

  WindowOptions windowOptions;
  windowOptions.headless = options.headless;
  if (options.windowWidth > 0) {
    windowOptions.width = options.windowWidth;
    windowOptions.height = options.windowHeight;
  }
  std::string error;
  std::unique_ptr<Window> window = Window::Create(windowOptions, &error);
  if (!window) {
    Log::Error("Cannot start: " + error);
    return 1;
  }
  if (options.windowWidth > 0) {
    // A tester's screen shape: the whole window is the screen, no bars around a 9:16 picture.
    window->device().SetContentAspect(0.0f);
    window->device().UpdateLayout();
  }
  Screen::SetTargetFrameRate(60);
  RegisterAnimationBindings();

  int exitCode = 0;
  {
    // A notch to try on the desktop: --safe-area, else QUIMBLY_SAFE_AREA.
    std::function<void()> applySafeArea = [] {};
    {
      ui::SafeAreaInsets insets;
      bool found = !options.safeArea.empty();
      std::string error;
      if (found) ui::ParseSafeAreaInsets(options.safeArea, insets, &error);  // checked by the parser
      else if (!ui::SafeAreaInsetsFromEnvironment(insets, found, &error))
        Log::Warning("QUIMBLY_SAFE_AREA ignored: " + error);
      if (found) applySafeArea = [insets] { ui::ApplySafeAreaInsets(insets); };
    }
    applySafeArea();
    // A headless run only simulates unless it is asked for pictures: drawing is what costs.
    const bool drawEveryFrame = !options.headless || options.draw;

    // The game's two scenes: the start-up scene (the intro comic of a fresh install) and the main
    // scene, which the start-up scene loads when it is done. Each new scene gets the engine's
    // systems, the window's input and a bot of its own.
    std::unique_ptr<Scene> scene;
    RenderSystem* render = nullptr;
    InputSystem* input = nullptr;
    bot::BotSystem* botSystem = nullptr;
    bool mainSceneFailed = false;
    auto ownedLoader = std::make_unique<SceneRegistry>();
    SceneRegistry* loader = ownedLoader.get();
    loader->SetSceneSetup([&](Scene& s) {
      render = s.AddSystem<RenderSystem>(window->sharedDevice());
      render->SetDrawing(drawEveryFrame);
      AddEngineSystems(s, options);
      input = s.GetSystem<InputSystem>();
      UpdateInputGeometry(*input, *window);
      ConnectApplicationPause(*window, s);
    });
    loader->Register(STARTUP_SCENE, [](Scene& s) { BuildStartupScene(s); });
    loader->Register(StartupController::MAIN_SCENE, [&](Scene& s) {
      if (!BuildMainScene(s)) {  // logged by the builder
        mainSceneFailed = true;
        return;
      }
      // Off for players: Space also starts a run, and each press would leave a picture behind.
      if (options.screenshotKey) s.CreateGameObject("ScreenshotsMaker")->AddComponent<quimbly::ScreenshotsMaker>();
      // A recorded or replayed session always keeps its figures: the replay compares them.
      if (options.bot || !options.report.empty() || session.recording() || session.replaying())
        botSystem = bot::InstallBot(s, {options.bot, options.botSkill, seed});
    });
    // The start-up scene's loads go through this registry (the platform's scene loader); its
    // builders see this block's locals, so it goes with them.
    Devices::SetSceneLoader(std::move(ownedLoader));
    struct LoaderRestore {
      ~LoaderRestore() { Devices::SetSceneLoader(nullptr); }
    } loaderRestore;

    // The window's hooks see this block's scene and input: they go with them, however it ends.
    struct HooksReset {
      Window& window;
      ~HooksReset() {
        window.SetEventHook({});
        window.SetResizeHook({});
        window.SetPauseHook({});
      }
    } hooksReset{*window};
    window->SetEventHook([&input](const SDL_Event& e) {
      if (input) input->Feed(e);
    });
    window->SetResizeHook([&input, w = window.get(), applySafeArea] {
      if (input) UpdateInputGeometry(*input, *w);
      applySafeArea();  // insets follow the screen's size
    });
    const glm::ivec2 content = window->device().ContentSize();

    // A player past the tutorial starts in the main scene at once; a fresh install sees the comic.
    if (options.demo) {
      scene = std::make_unique<Scene>();
      scene->MakeActive();
      render = scene->AddSystem<RenderSystem>(window->sharedDevice());
      render->SetDrawing(drawEveryFrame);
      AddEngineSystems(*scene, options);
      input = scene->GetSystem<InputSystem>();
      UpdateInputGeometry(*input, *window);
      ConnectApplicationPause(*window, *scene);
      BuildDemoScene(*scene);
    } else {
      scene = loader->CreateScene(StartupController::ComicsDue() ? STARTUP_SCENE : StartupController::MAIN_SCENE);
      if (!scene || mainSceneFailed) return 1;
    }
    session.Attach(*scene, input, content.x, content.y);

    // Headless runs end by themselves: one frame unless --frames says otherwise.
    const long frameLimit = options.frames > 0    ? options.frames
                            : options.seconds > 0 ? std::lround(options.seconds * 60.0)
                                                  : (options.headless ? 1 : 0);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    long frame = 0;
    long framesInScene = 0;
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
      scene->Tick(session.BeforeFrame(session.Frame(), options.headless ? HEADLESS_FRAME : measured));
      ++frame;
      ++framesInScene;
      // The testers' shortcuts act on the first frame of the main scene (after the comic, if any).
      if (framesInScene == 1 && options.openShop) OpenShopFromStartScreen(*scene);
      if (framesInScene == 1 && options.wearSkinID > 0)
        WearForTheSession(*scene, options.wearSkinID, options.wearAccessoireID);
      if (lastFrame && !options.screenshot.empty() && !WriteScreenshot(window->device(), options.screenshot))
        exitCode = 1;
      if (render->drawing()) window->device().Present();
      if (lastFrame) break;
      // Between two frames: the start-up scene gives way to the main scene once it is loaded.
      if (loader->ReadyToSwap()) {
        session.Detach();
        input = nullptr;
        render = nullptr;
        loader->SwapAtFrameBoundary(scene);
        if (mainSceneFailed) return 1;
        framesInScene = 0;
        session.Attach(*scene, input, content.x, content.y);
      }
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
      scene->Tick(0.0f);
      if (!WriteScreenshot(window->device(), options.screenshot)) exitCode = 1;
    }
    const bool figuresWanted = !options.report.empty() || session.recording() || session.replaying();
    if (figuresWanted && !botSystem && !options.demo) {
      Log::Error("No figures of this session: it ended in the intro comic, before the main scene (give it more "
                 "--seconds, or start past the tutorial with --tutorial-done)");
      exitCode = 1;
    }
    if (std::string reportError; botSystem && !options.report.empty() && !botSystem->WriteReport(options.report, &reportError)) {
      Log::Error(reportError);
      exitCode = 1;
    }
    if (std::string sessionError;
        botSystem && !session.Finish(session.Frame(), botSystem->Summary().ToJson(), &sessionError)) {
      Log::Error(sessionError);
      exitCode = 1;
    }
    scene.reset();
  }
  Devices::Reset();  // after the scene: pending web requests are aborted, the ad card goes
  return exitCode;
}

}  // namespace quimbly
