// The sound and vibration switches: stored preferences, the two mixers, and the pulses that
// reach the device.
#include <vector>

#include "AudioTestScene.h"
#include "audio/SoundManager.h"
#include "audio/Vibration.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Preferences.h"

namespace quimbly::test {
namespace {

using GS = GameState;
using engine::Preferences;

// Adds to the audio scene the three views these tests compare: the decibels set on a mixer, the
// volume that results at a source, and the pulses that arrived at the fake device. Vibration keeps
// a pulse record of its own, so a test can check both ends.
class SoundManagerTest : public AudioTestScene {
 protected:
  static float Db(const std::shared_ptr<engine::AudioMixer>& mixer) {
    // Starts at a level no test expects, so a failed read can't pass for 0 dB or for the muted -80
    // dB.
    float db = 123.0f;
    EXPECT_TRUE(mixer->GetFloat("Volume", db));
    return db;
  }
  // A playing source routed to `group`, to see what the player would hear.
  engine::AudioSource* SourceOn(std::shared_ptr<engine::AudioMixerGroup> group) {
    auto* source = scene.CreateGameObject("Speaker")->AddComponent<engine::AudioSource>();
    source->outputAudioMixerGroup = std::move(group);
    return source;
  }
  const std::vector<long>& Pulses() const { return devices.vibrator->pulses; }
};

TEST_F(SoundManagerTest, AFirstStartTurnsBothOnAndWritesThem) {
  SoundManager* sound = AddSoundManager();
  EXPECT_TRUE(sound->SoundEnabled());
  EXPECT_TRUE(sound->VibroEnabled());
  // The fallback of -1 tells a preference that was never written from one stored as 0.
  EXPECT_EQ(Preferences::GetInt("sound", -1), 1);
  EXPECT_EQ(Preferences::GetInt("vibration", -1), 1);
  EXPECT_EQ(Db(sound->baseMixer), 0.0f);
}

TEST_F(SoundManagerTest, StoredSwitchesAreReadAndCleanedUp) {
  // Only a stored 1 or a missing value means on. Anything else, such as 2 or -1, reads as off, and
  // the manager writes it back as a plain 0.
  struct Case {
    int stored;  // -100: not stored
    bool on;
  } cases[] = {{-100, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    // Clears what the previous round's manager wrote back, so a missing value really is missing
    // wherever that case stands in the table.
    Preferences::DeleteAll();
    if (c.stored != -100) {
      Preferences::SetInt("sound", c.stored);
      Preferences::SetInt("vibration", c.stored);
    }
    SoundManager* sound = AddSoundManager();
    EXPECT_EQ(sound->SoundEnabled(), c.on) << c.stored;
    EXPECT_EQ(sound->VibroEnabled(), c.on) << c.stored;
    EXPECT_EQ(Preferences::GetInt("sound", -1), c.on ? 1 : 0) << c.stored;
    EXPECT_EQ(Preferences::GetInt("vibration", -1), c.on ? 1 : 0) << c.stored;
    EXPECT_EQ(Db(sound->baseMixer), c.on ? 0.0f : -80.0f) << c.stored;
    EXPECT_EQ(Db(sound->inGameMixer), c.on ? 0.0f : -80.0f) << c.stored;
    // The Step gives the scene a frame to finish the removal before the next round adds another
    // manager.
    scene.Destroy(&sound->gameObject());
    Step();
  }
}

TEST_F(SoundManagerTest, TheSoundSwitchMutesThroughTheMixersAndSurvivesARestart) {
  SoundManager* sound = AddSoundManager();
  Launch();
  // The in-game mixer is silent outside the Game state, so without this line the drill could not
  // start at full volume.
  SetState(GS::Game);
  engine::AudioSource* effect = SourceOn(sound->baseMixer->master());
  engine::AudioSource* drill = SourceOn(sound->inGameMixer->master());
  EXPECT_EQ(effect->EffectiveVolume(), 1.0f);
  EXPECT_EQ(drill->EffectiveVolume(), 1.0f);

  sound->ToggleSound();
  EXPECT_FALSE(sound->SoundEnabled());
  EXPECT_EQ(effect->EffectiveVolume(), 0.0f);
  EXPECT_EQ(drill->EffectiveVolume(), 0.0f);
  EXPECT_EQ(Preferences::GetInt("sound"), 0);

  // The next launch reads the stored switch from the file.
  Preferences::Load();
  // This second manager stands for the restarted program. The first one is still alive, and it is
  // the one toggled back on below.
  EXPECT_FALSE(AddSoundManager()->SoundEnabled());

  sound->ToggleSound();
  EXPECT_TRUE(sound->SoundEnabled());
  EXPECT_EQ(Preferences::GetInt("sound"), 1);
  EXPECT_EQ(effect->EffectiveVolume(), 1.0f);
  EXPECT_EQ(drill->EffectiveVolume(), 1.0f);
}

TEST_F(SoundManagerTest, MutingWithoutSavingLeavesThePreferenceAlone) {
  SoundManager* sound = AddSoundManager();
  // The argument false changes the mixers and the switch but not the store, which keeps the 1
  // written when the manager first started.
  sound->MuteSound(false);
  EXPECT_FALSE(sound->SoundEnabled());
  EXPECT_EQ(Db(sound->baseMixer), -80.0f);
  EXPECT_EQ(Preferences::GetInt("sound"), 1);
  sound->EnableSound(false);
  EXPECT_EQ(Db(sound->baseMixer), 0.0f);
  EXPECT_EQ(Preferences::GetInt("sound"), 1);
}

TEST_F(SoundManagerTest, TheLevelsSoundsAreHeardOnlyInGame) {
  SoundManager* sound = AddSoundManager();
  Launch();  // PreGame
  EXPECT_EQ(Db(sound->inGameMixer), -80.0f);
  EXPECT_EQ(Db(sound->baseMixer), 0.0f);
  SetState(GS::Game);
  EXPECT_EQ(Db(sound->inGameMixer), 0.0f);
  // Play resumes after each state, so every one of them has to turn the level down by itself and
  // can't inherit silence from the one before.
  for (GS state : {GS::Paused, GS::SafeSpot, GS::PostGame, GS::Shop, GS::TailScale, GS::PostLevelReward,
                   GS::RateUs, GS::PostPostGame, GS::PreGame}) {
    SetState(state);
    EXPECT_EQ(Db(sound->inGameMixer), -80.0f) << static_cast<int>(state);
    SetState(GS::Game);
  }

  // Sound turned on from the pause screen: the level stays quiet until play resumes.
  SetState(GS::Paused);
  // Off and on again: the second toggle restores the base mixer to 0 dB, but the in-game mixer
  // must still obey the paused state.
  sound->ToggleSound();
  sound->ToggleSound();
  EXPECT_EQ(Db(sound->baseMixer), 0.0f);
  EXPECT_EQ(Db(sound->inGameMixer), -80.0f);
  SetState(GS::Game);
  EXPECT_EQ(Db(sound->inGameMixer), 0.0f);

  // With sound off, state changes never turn the level up.
  sound->ToggleSound();
  SetState(GS::Game);
  EXPECT_EQ(Db(sound->inGameMixer), -80.0f);
}

TEST_F(SoundManagerTest, EachPulseTypeHasItsLength) {
  // The last two rows are values outside the named types. Their length of 0 means that no pulse
  // may reach the device, not that a pulse of length 0 is sent.
  struct Case {
    Vibration::Type type;
    long pulse;
  } cases[] = {{Vibration::Type::Death, 400},
               {Vibration::Type::VibroBtnClick, 75},
               {Vibration::Type::TailCut, 150},
               {Vibration::Type::Eat, 30},
               {static_cast<Vibration::Type>(4), 0},
               {static_cast<Vibration::Type>(-1), 0}};
  AddSoundManager();
  for (const Case& c : cases) {
    // Each row is compared with the whole list, so pulses of earlier rows must go first.
    devices.vibrator->pulses.clear();
    Vibration::Vibrate(c.type);
    EXPECT_EQ(Pulses(), c.pulse ? std::vector<long>{c.pulse} : std::vector<long>{}) << static_cast<int>(c.type);
  }
  // A length given directly skips the table of types, but only positive ones get through: of 90, 0
  // and -5 just the 90 is recorded.
  Vibration::Vibrate(90L);
  Vibration::Vibrate(0L);
  Vibration::Vibrate(-5L);
  EXPECT_EQ(Pulses(), std::vector<long>{90});
}

TEST_F(SoundManagerTest, TheVibrationSwitchStopsEveryPulse) {
  SoundManager* sound = AddSoundManager();
  // The switch on the start screen: toggle, then the click pulse.
  sound->ToggleVibro();
  Vibration::Vibrate(Vibration::Type::VibroBtnClick);
  Vibration::Vibrate(Vibration::Type::Death);
  Vibration::Vibrate(200L);
  EXPECT_TRUE(Pulses().empty());
  // Vibration's own record stays empty too, so a pulse stopped by the switch is not counted as
  // sent.
  EXPECT_TRUE(Vibration::Pulses().empty());
  EXPECT_EQ(Preferences::GetInt("vibration"), 0);

  sound->ToggleVibro();
  Vibration::Vibrate(Vibration::Type::VibroBtnClick);
  // Exactly one pulse: those stopped while the switch was off are dropped, not held back for
  // later.
  EXPECT_EQ(Pulses(), std::vector<long>{75});
  EXPECT_EQ(Vibration::Pulses(), std::vector<long>{75});
  EXPECT_EQ(Preferences::GetInt("vibration"), 1);
}

TEST_F(SoundManagerTest, WithoutASoundManagerPulsesGoThrough) {
  Vibration::Vibrate(Vibration::Type::Eat);
  EXPECT_EQ(Pulses(), std::vector<long>{30});
  devices.vibrator->hasVibrator = false;
  EXPECT_FALSE(Vibration::HasVibrator());
  // Cancel is passed on to the device even though it now reports having no vibrator.
  Vibration::Cancel();
  EXPECT_EQ(devices.vibrator->cancels, 1);
}

}  // namespace
}  // namespace quimbly::test
