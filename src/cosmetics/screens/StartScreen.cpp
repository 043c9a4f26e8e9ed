// Minimal stand-in until the start screen is built.
#include "cosmetics/screens/StartScreen.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "game_flow/GameManager.h"
#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "progress/DailyRewardsController.h"
#include "progress/PlayerStuff.h"
#include "services/AdsController.h"
#include "skills/Skill.h"
#include "skills/SkillIcon.h"
#include "skills/SkillIconsBuilder.h"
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

void StartScreen::InitScreen() {
  if (SkillsManager* skills = SkillsManager::Instance()) {
    skills->SkillsInitializedAddListener([this] { UpdateSkillIcons(); }, this);
    skills->SkillUpgradedAddListener(this, &StartScreen::UpdateSkillIcons);
  }
}

void StartScreen::BuildSkillsPanel(engine::GameObject& parent) {
  using namespace screen_building;
  engine::Scene& scene = parent.scene();
  SkillsManager* skills = SkillsManager::Instance();
  const int count = skills ? static_cast<int>(skills->skills.size()) : 6;
  // The icons sit on a plate that is itself the skills button.
  GameObject* plate = Box(scene, &parent, "SkillsButton", {-70.0f, 0.0f}, {760.0f, 170.0f});
  AddButton(*plate, "quests_plate.svg")->onClick.AddListener(this, &StartScreen::OpenSkills);
  skillIcons.clear();
  for (SkillIcon* icon : BuildSkillIcons(*plate, count, 106.0f, 12.0f)) skillIcons.emplace_back(icon);
  GameObject* quests = Box(scene, &parent, "QuestsButton", {380.0f, 0.0f}, {150.0f, 150.0f});
  AddButton(*quests, "button_round_orange.svg")->onClick.AddListener(this, &StartScreen::OpenQuests);
  AddImage(*Box(scene, quests, "Icon", {0.0f, 6.0f}, {84.0f, 84.0f}), "icon_flag.svg");
  UpdateSkillIcons();
}

void StartScreen::UpdateSkillIcons() {
  SkillsManager* skills = SkillsManager::Instance();
  if (!skills) return;
  for (std::size_t i = 0; i < skillIcons.size() && i < skills->skills.size(); ++i) {
    SkillIcon* icon = skillIcons[i].Get();
    Skill* skill = skills->skills[i].Get();
    if (!icon || !skill) continue;
    icon->SetSkillIcon(skill->GetSkillIcon());
    icon->ManageActiveState(skill->Level() == 0, skill->GetSkillBackground());
  }
}

void StartScreen::OpenQuests() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  if (openQuests) openQuests();
}

void StartScreen::OpenSkills() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  if (openSkills) openSkills();
}

void StartScreen::OnEnable() {
  startButtonPressed = false;
  if (DailyRewardsController* rewards = DailyRewardsController::Instance()) rewards->HandleDailyRewardStatus();
}

void StartScreen::Update() {
  GameManager* manager = GameManager::Instance();
  if (!manager || manager->CurrentGameState() != GameState::PreGame || startButtonPressed) return;
  CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance();
  if (diving && diving->ScreensScrollBlocked()) return;  // a popup (the daily gift) is up
  bool tap = engine::Input::GetMouseButtonDown(0);
  // A tap on a button or a panel of the screens' canvas belongs to it.
  if (engine::ui::UISystem* ui = scene().GetSystem<engine::ui::UISystem>();
      tap && ui && ui->Raycast(scene(), engine::Input::mousePosition()))
    tap = false;
  const bool lowTap =
      tap && engine::Input::mousePosition().y < WORMHOLE_ZONE * static_cast<float>(engine::Screen::height());
  if (EarnedWormhole() && (lowTap || engine::Input::GetKeyDown(engine::KeyCode::W))) {
    StartGameWormholeClicked();
    return;
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
    OpenShop();
    return;
  }
  if (tap || engine::Input::GetKeyDown(engine::KeyCode::Space)) manager->StartGame();
}

void StartScreen::OpenShop() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
  if (PlayerStuff* player = PlayerStuff::Instance()) player->OpenShop();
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
