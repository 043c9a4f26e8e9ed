// Switching apps on a phone (minimising the window on the desktop) in the middle of a run: what
// the wallet holds reaches the player's file at once, because the phone may end the app while it
// is away, and nothing is heard until the player comes back.
#include "e2e/MainSceneRun.h"

#include <SDL.h>

#include "audio/AudioManager.h"
#include "persistence/PlayerStuffData.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/device/ApplicationPause.h"
#include "platform/render/Window.h"
#include "progress/PlayerStuff.h"

namespace quimbly::test {
namespace {

SDL_Event WindowEvent(Uint8 kind) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = kind;
  return e;
}

class ApplicationPauseTest : public MainSceneRun {
 protected:
  ApplicationPauseTest() : MainSceneRun(true) {
    engine::WindowOptions options;
    options.headless = true;
    options.width = 270;
    options.height = 480;
    std::string error;
    window = engine::Window::Create(options, &error);
    EXPECT_TRUE(window) << error;
    if (window) engine::ConnectApplicationPause(*window, scene);
  }
  ~ApplicationPauseTest() override { engine::AudioDevice::Wake(); }

  engine::AudioSource& Music() const { return *AudioManager::Instance()->musicAudioSource.Get(); }
  int SavedGems() const {
    return LoadPlayerStuffData(PlayerStuff::Instance()->SaveLoad().FilePath()).record.gems;
  }

  std::unique_ptr<engine::Window> window;
};

TEST_F(ApplicationPauseTest, MinimisingSavesTheWalletAndSilencesEverythingUntilRestored) {
  ASSERT_TRUE(window);
  StartRun();
  HoldAhead();
  StepSeconds(1.5f);  // the in-game music has faded in, the worm digs
  ASSERT_TRUE(Music().isPlaying());
  const int sounding = engine::AudioDevice::SoundingVoices();
  ASSERT_GT(sounding, 1) << "the music and at least one sound of the run";

  PlayerStuff& player = *PlayerStuff::Instance();
  player.AddGems(7);  // in memory only: gems alone never save
  ASSERT_NE(SavedGems(), player.Gems());

  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  EXPECT_EQ(SavedGems(), player.Gems());
  EXPECT_EQ(engine::AudioDevice::SoundingVoices(), 0);
  EXPECT_FALSE(Music().isPlaying());
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));  // a second notice changes nothing
  EXPECT_EQ(engine::AudioDevice::SoundingVoices(), 0);

  // Back: the run's sounds go on where they were; the music fades in again from silence.
  window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  EXPECT_EQ(engine::AudioDevice::SoundingVoices(), sounding - 1);
  EXPECT_FALSE(Music().isPlaying());
  StepSeconds(0.3f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_LT(Music().volume(), 1.0f);
  EXPECT_EQ(state(), GameState::Game);
}

}  // namespace
}  // namespace quimbly::test
