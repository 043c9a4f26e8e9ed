// The real game on five days in a row of the test clock, moved a day at a time as
// --clock-offset-days moves the program's clock: each day it starts, the bot collects the gift
// through the real popup, and the game is closed again. Days 1 to 4 pay their gems, day 5 gives
// an egg with an accessory; the reminder waits in the desktop's notification file for 09:00 the
// next morning. Headless and without drawing, and only as long as each gift takes.
#include <filesystem>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/TutorialDone.h"
#include "bot/BotSystem.h"
#include "bot/RunRecorder.h"
#include "persistence/DailyRewardData.h"
#include "persistence/PlayerStuffData.h"
#include "platform/anim/render/RenderAnimationBindings.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Clock.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/device/DesktopNotifications.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"
#include "progress/DailyRewardsController.h"
#include "progress/PlayerStuff.h"
#include "scene/MainScene.h"
#include "screens/DailyGiftScreen.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;

TEST(DailyGiftE2E, FiveDaysInARowPayFourGemDaysAndTheEgg) {
  constexpr float FRAME = 1.0f / 60.0f;
  const fs::path folder = engine::DataFolder::Path();
  engine::RegisterRenderAnimationBindings();
  engine::TestClock base(engine::DateTime::FromParts(2026, 3, 2, 10, 30));

  std::vector<int> gemsAdded, accessoiresAdded;
  for (int day = 0; day < 5; ++day) {
    engine::OffsetClock clock(base, day);
    engine::LocalClock::Install(&clock);
    engine::Random::InitState(static_cast<std::uint32_t>(day + 1));
    auto notifications = std::make_unique<engine::DesktopNotifications>();
    notifications->SetPresenter({});  // logged, as headless runs do
    engine::DesktopNotifications* desktop = notifications.get();
    engine::Devices::SetLocalNotifications(std::move(notifications));
    EXPECT_EQ(desktop->DeliverDue(), day > 0 ? 1 : 0) << "yesterday's reminder came due this morning";

    auto scene = std::make_unique<engine::Scene>();
    scene->AddSystem<engine::InputSystem>();
    scene->AddSystem<engine::TweenSystem>();
    scene->AddSystem<engine::AudioSystem>(true);
    engine::PhysicsSystem::Of(*scene);
    quimbly::test::MarkTutorialDone();  // a player past the tutorial: the start screen first
    ASSERT_EQ(BuildMainScene(*scene).error, "");
    bot::BotSystem* bot = bot::InstallBot(*scene);
    PlayerStuff* player = PlayerStuff::Instance();
    DailyGiftScreen* gift = scene->FindObjectOfType<DailyGiftScreen>(true);
    ASSERT_TRUE(player && gift);
    const int gems = player->Gems();
    const std::size_t owned = player->AvailableAccessoires().size();

    for (int i = 0; i < 20 * 60 && (bot->Summary().giftsCollected == 0 || gift->IsOpen()); ++i) scene->Tick(FRAME);
    EXPECT_EQ(bot->Summary().giftsCollected, 1) << "day " << day + 1;
    EXPECT_FALSE(gift->IsOpen()) << "day " << day + 1;
    gemsAdded.push_back(player->Gems() - gems);
    accessoiresAdded.push_back(static_cast<int>(player->AvailableAccessoires().size() - owned));
    const std::vector<int> config = DailyRewardsController::Instance()->dailyRewardsConfig.rubiesCount;

    ASSERT_EQ(desktop->pending().size(), 1u) << "day " << day + 1;
    EXPECT_EQ(desktop->pending()[0].notification.fireTime, clock.Today().AddDays(1).AddHours(9));
    scene.reset();
    engine::Devices::Reset();

    const PlayerStuffData saved = LoadPlayerStuffData(folder / "player.dat").record;
    EXPECT_EQ(saved.gems, gems + gemsAdded.back()) << "day " << day + 1 << ": the wallet is saved";
    const DailyRewardData rewards = LoadDailyRewardData(folder / "rewards.dat").record;
    EXPECT_EQ(rewards.GetCurrentRewardDay(), day == 4 ? 1 : day + 2) << "day " << day + 1;
    if (day < 4) {
      EXPECT_EQ(gemsAdded.back(), config[static_cast<std::size_t>(day)]) << "day " << day + 1;
      EXPECT_EQ(accessoiresAdded.back(), 0) << "day " << day + 1;
    } else {
      EXPECT_EQ(gemsAdded.back(), 0) << "the egg day pays no gems";
      EXPECT_EQ(accessoiresAdded.back(), 1) << "the egg gives an accessory";
      EXPECT_EQ(saved.availableAccessoires.value_or(std::vector<std::int32_t>{}).size(), owned + 1);
    }
  }
  engine::LocalClock::Install(nullptr);
}

}  // namespace
}  // namespace quimbly::test
