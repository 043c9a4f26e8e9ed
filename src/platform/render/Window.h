#pragma once
// The desktop window: SDL2, resizable, the game letterboxed to portrait inside it, F11 for full
// screen. Headless windows use SDL's offscreen video driver and the software renderer, so no
// display is needed. Events go to a hook (the input system); minimising pauses the application.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Painter.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class RenderDevice;

struct WindowOptions {
  std::string title = "Quimbly";
  int width = 540;
  int height = 960;
  bool headless = false;
  bool vsync = true;
  bool software = false;  // forced on when headless
};

class Window {
 public:
  // nullptr and `error` set when SDL cannot give a window or a renderer, or when a window is
  // wanted and there is no display to show it on.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  RenderDevice& device() const { return *device_; }
  const std::shared_ptr<RenderDevice>& sharedDevice() const { return device_; }
  SDL_Window* sdlWindow() const { return window_; }
  bool headless() const { return headless_; }
  bool vsync() const { return vsync_; }

  // Every SDL event after the window has looked at it (F11, resizes and minimising included).
  void SetEventHook(std::function<void(const SDL_Event&)> hook) { eventHook_ = std::move(hook); }
  // Called with true when the window is minimised (or the app goes to the background), false
  // when it comes back.
  void SetPauseHook(std::function<void(bool)> hook) { pauseHook_ = std::move(hook); }
  // Called after the window's size changed (the content area has been recomputed).
  void SetResizeHook(std::function<void()> hook) { resizeHook_ = std::move(hook); }

  // Handles the pending events; false once the user has asked to quit.
  bool PumpEvents();
  // Handles one event as PumpEvents would (tests feed synthetic events).
  void HandleEvent(const SDL_Event& event);
  bool quitRequested() const { return quit_; }

  void ToggleFullscreen();
  bool isFullscreen() const;
  bool isMinimized() const { return minimized_; }

  // Window size in window coordinates (as SDL reports the mouse) and where the content lies in it.
  glm::ivec2 WindowSize() const;
  RectI ContentInWindow() const;
  // A window point to content pixels (origin top-left of the content).
  glm::vec2 ToContent(glm::vec2 windowPoint) const;

 private:
  Window() = default;

  SDL_Window* window_ = nullptr;
  std::shared_ptr<RenderDevice> device_;
  std::function<void(const SDL_Event&)> eventHook_;
  std::function<void(bool)> pauseHook_;
  std::function<void()> resizeHook_;
  bool headless_ = false;
  bool vsync_ = false;
  bool quit_ = false;
  bool minimized_ = false;
  bool ownsVideo_ = false;
  glm::ivec2 windowedSize_{0, 0};  // before going full screen
};

}  // namespace engine
