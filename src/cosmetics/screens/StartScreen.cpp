// Minimal stand-in until the start screen is built.
#include "cosmetics/screens/StartScreen.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "game_flow/GameManager.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "progress/DailyRewardsController.h"
#include "services/AdsController.h"
#include "skills/Skill_Wormhole.h"
#include "skills/SkillsManager.h"

namespace quimbly {

namespace {
Skill_Wormhole* EarnedWormhole() {
  SkillsManager* skills = SkillsManager::Instance();
  auto* wormhole = skills ? skills->GetSkill<Skill_Wormhole>(SkillType::Wormhole) : nullptr;
  return wormhole && wormhole->Level() >= 1 ? wormhole : nullptr;
}
}  // namespace

void StartScreen::OnEnable() {
  startButtonPressed = false;
  if (DailyRewardsController* rewards = DailyRewardsController::Instance()) rewards->HandleDailyRewardStatus();
}

void StartScreen::Update() {
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::PreGame || startButtonPressed) return;
  CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance();
  if (diving && diving->ScreensScrollBlocked()) return;  // a popup (the daily gift) is up
  const bool tap = engine::Input::GetMouseButtonDown(0);
  const bool lowTap =
      tap && engine::Input::mousePosition().y < WORMHOLE_ZONE * static_cast<float>(engine::Screen::height());
  if (EarnedWormhole() && (lowTap || engine::Input::GetKeyDown(engine::KeyCode::W))) {
    StartGameWormholeClicked();
    return;
  }
  if (tap || engine::Input::GetKeyDown(engine::KeyCode::Space)) manager->StartGame();
}

void StartScreen::StartGameWormholeClicked() {
  if (startButtonPressed) return;
  startButtonPressed = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  AdsController* ads = AdsController::Instance();
  if (!ads) {
    startButtonPressed = false;
    return;
  }
  ads->ShowRewardedVideo(
      AdsController::Placement::StartGameWormhole,
      [] {
        if (GameManager* manager = GameManager::Instance()) manager->StartGameWormhole();
      },
      [this] { startButtonPressed = false; }, this);
}

std::string StartScreen::WormholeButtonText() {
  Skill_Wormhole* wormhole = EarnedWormhole();
  return wormhole ? "Start lvl " + std::to_string(wormhole->GetLevelToStart()) : std::string();
}

}  // namespace quimbly
