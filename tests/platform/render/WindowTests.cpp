// The headless window: offscreen video driver, software renderer, events.
#include <SDL.h>
#include <glm/vec4.hpp>

#include "RenderFixture.h"
#include "platform/core/Log.h"
#include "platform/render/Window.h"

namespace engine::test {
namespace {

// Builds an event to hand straight to HandleEvent, without going through SDL's queue. The two
// numbers matter only for events with a payload, such as a new size.
SDL_Event WindowEvent(Uint8 what, int a = 0, int b = 0) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  e.window.data1 = a;
  e.window.data2 = b;
  return e;
}

TEST(HeadlessWindow, OpensWithoutADisplayAndReportsEvents) {
  WindowOptions options;
  options.headless = true;
  std::string error;
  auto window = Window::Create(options, &error);
  ASSERT_TRUE(window) << error;
  EXPECT_TRUE(window->device().isSoftware());
  EXPECT_EQ(window->device().ContentSize(), glm::ivec2(540, 960));

  std::vector<bool> pauses;
  int events = 0;
  window->SetPauseHook([&](bool p) { pauses.push_back(p); });
  window->SetEventHook([&](const SDL_Event&) { ++events; });
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // once only
  EXPECT_TRUE(window->isMinimized());
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  // The second minimise changes nothing and gives no pause, while the event hook still hears all
  // three events.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(events, 3);

  // A wider window keeps the portrait content in the middle.
  SDL_SetWindowSize(window->sdlWindow(), 1000, 960);
  // Nothing pumps SDL's queue here, so the test delivers the size change itself.
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 960));
  const RectI c = window->ContentInWindow();
  // The driver may not grant the size, so the layout is checked only if it did. The bars are then
  // (1000 - 540) / 2 = 230 wide on each side.
  if (window->WindowSize() == glm::ivec2(1000, 960)) {
    EXPECT_EQ(c.x, 230);
    EXPECT_EQ(c.w, 540);
    // Window x 500 less the 230 bar is content x 270, the middle of the 540 wide content.
    const glm::vec2 p = window->ToContent({230.0f + 270.0f, 480.0f});
    EXPECT_NEAR(p.x, 270.0f, 0.5f);
    EXPECT_NEAR(p.y, 480.0f, 0.5f);
  }
  // F11 must not break anything, whatever the driver does with it.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  window->HandleEvent(key);
  EXPECT_GT(window->device().ContentSize().x, 0);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  window->HandleEvent(quit);
  EXPECT_TRUE(window->quitRequested());
}

TEST(HeadlessWindow, FullScreenAndBackRestoresTheLetterboxedLayout) {
  WindowOptions options;
  options.headless = true;
  std::string error;
  auto window = Window::Create(options, &error);
  ASSERT_TRUE(window) << error;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  // With no window manager nobody restores the windowed size; every round trip must.
  for (int round = 0; round < 2; ++round) {
    // The first press goes to full screen and the second comes back. Events are pumped after each,
    // so that the size changes are handled before the next press.
    window->HandleEvent(key);
    window->PumpEvents();
    window->HandleEvent(key);
    window->PumpEvents();
    EXPECT_EQ(window->WindowSize(), glm::ivec2(540, 960)) << "round " << round;
    EXPECT_EQ(window->device().OutputSize(), glm::ivec2(540, 960)) << "round " << round;
    // The window is exactly as large as the content again, so there are no bars and the offset is
    // zero.
    const RectI c = window->ContentInWindow();
    EXPECT_EQ(glm::ivec4(c.x, c.y, c.w, c.h), glm::ivec4(0, 0, 540, 960)) << "round " << round;
  }
}

TEST(HeadlessWindow, LogsItsVideoDriverRendererAndSizeOnce) {
  std::vector<std::string> log;
  // Capturing must start before Create, which writes the line. It ends before the ASSERT, since a
  // failed one returns at once and would leave the log pointing at a dead local vector.
  Log::Capture(&log);
  WindowOptions options;
  options.headless = true;
  std::string error;
  auto window = Window::Create(options, &error);
  Log::Capture(nullptr);
  ASSERT_TRUE(window) << error;
  int found = 0;
  for (const std::string& line : log)
    if (line.find("Video driver offscreen, renderer software") != std::string::npos) {
      ++found;
      EXPECT_NE(line.find("window 540 x 960, drawing 540 x 960 pixels"), std::string::npos) << line;
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // line begins with its level.
      EXPECT_EQ(line.rfind("info", 0), 0u) << line;
    }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace engine::test
