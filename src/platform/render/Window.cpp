/*
 * Opens an SDL window with its render device, turns SDL events into quit, pause, resize and
 * full-screen changes, and maps window points to content pixels. Create brings up video, window
 * and device in that order, and the destructor lets them go in reverse. PumpEvents drains the
 * queue through HandleEvent, which updates the window's own state first and hands the event to the
 * event hook last.
 */
#include "platform/render/Window.h"

#include <cstring>

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"

namespace engine {

namespace {

// SDL falls back to a driver with no screen when there is no display; a windowed game would then
// run unseen and never end. Those drivers are fine when asked for by name.
bool DisplayMissing() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)) return false;
  // SDL_GetHint also reads the environment variable, so a driver named there counts as asked for.
  // The value may be a comma-separated list, hence the substring search: "x11,dummy" accepts
  // dummy.
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return !asked || std::strstr(asked, driver) == nullptr;
}

void LogDisplay(SDL_Window* window, const RenderDevice& device) {
  SDL_RendererInfo info{};
  const char* renderer = SDL_GetRendererInfo(device.renderer(), &info) == 0 && info.name ? info.name : "unknown";
  const glm::ivec2 out = device.OutputSize();
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  const char* driver = SDL_GetCurrentVideoDriver();
  Log::Info(std::string("Video driver ") + (driver ? driver : "none") + ", renderer " + renderer + ", window " + std::to_string(w) + " x " +
            std::to_string(h) + ", drawing " + std::to_string(out.x) + " x " + std::to_string(out.y) +
            " pixels");
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  // On every early return below, the destructor cleans up whatever was made so far, so it must
  // cope with a null window and device.
  std::unique_ptr<Window> w(new Window());
  w->headless_ = options.headless;
  if (options.headless) {
    // Must be set before the video subsystem starts; audio follows the same rule.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // An environment value beats a hint of normal priority, so one already set is overwritten (the
    // last argument, 1).
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Keep the window's pixels in memory: no GPU texture behind the software framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
      if (error)
        *error = std::string("no display available (") + SDL_GetError() +
                 "); use --headless to run without one";
      return nullptr;
    }
    // Set only after our own successful start: video that was already running is left running by
    // the destructor.
    w->ownsVideo_ = true;
  }
  // The driver is known only once video has started, so this check cannot come earlier.
  if (!options.headless && DisplayMissing()) {
    if (error)
      *error = std::string("no display available (SDL found only its \"") + SDL_GetCurrentVideoDriver() +
               "\" video driver); use --headless to run without one";
    return nullptr;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.headless) flags |= SDL_WINDOW_HIDDEN;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, 90, 160);
  float ddpi = 0.0f;
  const int display = SDL_GetWindowDisplayIndex(w->window_);
  // Without a positive reading, Screen keeps the dpi it has.
  if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) Screen::SetDpi(ddpi);
  const bool software = options.software || options.headless;
  w->device_ = RenderDevice::CreateForWindow(w->window_, software, options.vsync, error);
  if (!w->device_) return nullptr;
  // Both the request and the device are checked, so vsync() is false whenever the device reports
  // that it draws in software.
  w->vsync_ = options.vsync && !software && !w->device_->isSoftware();
  LogDisplay(w->window_, *w->device_);
  return w;
}

Window::~Window() {
  // The renderer was made for this window, so our reference to the device goes before the window
  // does. Copies of sharedDevice() held elsewhere keep the device alive beyond this.
  device_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

bool Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  // Nothing here clears quit_, so after a quit event each later call returns false too.
  return !quit_;
}

void Window::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_KEYDOWN:
      // Key repeats are skipped; holding F11 would otherwise flip the mode over and over.
      if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) ToggleFullscreen();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The layout is recomputed first, so the resize hook already sees the new content area.
          device_->UpdateLayout();
          if (resizeHook_) resizeHook_();
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          // Minimising and going to the background share this flag, so the pause hook hears of
          // each change once even when both events arrive.
          if (!minimized_) {
            minimized_ = true;
            if (pauseHook_) pauseHook_(true);
          }
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          // A window shown or maximised without having been minimised calls no hook.
          if (minimized_) {
            minimized_ = false;
            if (pauseHook_) pauseHook_(false);
          }
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      if (!minimized_) {
        minimized_ = true;
        if (pauseHook_) pauseHook_(true);
      }
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (minimized_) {
        minimized_ = false;
        if (pauseHook_) pauseHook_(false);
      }
      break;
    default:
      break;
  }
  if (eventHook_) eventHook_(e);
}

void Window::ToggleFullscreen() {
  const bool full = isFullscreen();
  // Must be read before the switch, while the window still has its windowed size.
  if (!full) windowedSize_ = WindowSize();
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    Log::Warning(std::string("Cannot change full screen: ") + SDL_GetError());
  // Without a window manager nobody gives the window its old size back, and SDL goes on drawing
  // for the full screen's size: set it ourselves (a no-op when a manager has done it).
  if (full && windowedSize_.x > 0 && windowedSize_.y > 0 && WindowSize() != windowedSize_)
    SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
  // Done at once, without waiting for SDL's size event. That event may still follow, so the resize
  // hook must bear a second call.
  device_->UpdateLayout();
  if (resizeHook_) resizeHook_();
}

bool Window::isFullscreen() const {
  // The desktop flag includes the bit of plain full screen, so either kind counts.
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

glm::ivec2 Window::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

RectI Window::ContentInWindow() const {
  // The content rectangle is in output pixels; the window may count in points (high dpi).
  const glm::ivec2 out = device_->OutputSize();
  const glm::ivec2 win = WindowSize();
  const RectI c = device_->ContentRect();
  if (out.x <= 0 || out.y <= 0) return c;
  // With 1080 output pixels across a window 540 wide, sx is 0.5 and a content x of 100 becomes 50.
  // Fractions are cut off.
  const float sx = static_cast<float>(win.x) / out.x, sy = static_cast<float>(win.y) / out.y;
  return RectI{static_cast<int>(c.x * sx), static_cast<int>(c.y * sy), static_cast<int>(c.w * sx),
               static_cast<int>(c.h * sy)};
}

glm::vec2 Window::ToContent(glm::vec2 p) const {
  const RectI c = ContentInWindow();
  const glm::ivec2 size = device_->ContentSize();
  if (c.w <= 0 || c.h <= 0) return p;
  // With content at x 100, 400 wide in the window and 800 content pixels across, window x 300
  // gives (300 - 100) * 800 / 400 = 400. Points on the bars are not clamped: they come out
  // negative or beyond the content size.
  return {(p.x - c.x) * size.x / static_cast<float>(c.w), (p.y - c.y) * size.y / static_cast<float>(c.h)};
}

}  // namespace engine
