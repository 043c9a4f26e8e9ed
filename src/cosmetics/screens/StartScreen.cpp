/*
 * Handles the front menu's buttons and keys, picks the default or the wormhole layout by the
 * skill's level, and starts runs. A start sets startButtonPressed, adds the run as a listener of
 * fadeAnimationEnded and then fades. The clip's end message, or Fade itself when there is no
 * animation, invokes the listeners, clears them and frees the buttons. The wormhole start puts a
 * rewarded video before that same path.
 */
#include "cosmetics/screens/StartScreen.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "audio/SoundManager.h"
#include "audio/Vibration.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "game_flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/DailyRewardsController.h"
#include "progress/PlayerStuff.h"
#include "services/AdsController.h"
#include "skills/Skill.h"
#include "skills/SkillIcon.h"
#include "skills/Skill_Wormhole.h"
#include "skills/SkillsManager.h"

namespace quimbly {

engine::Event<> StartScreen::onWormhole;

namespace {
// Null when the manager or the skill is missing and also at level 0, so callers need one test for
// "earned".
Skill_Wormhole* EarnedWormhole() {
  SkillsManager* skills = SkillsManager::Instance();
  auto* wormhole = skills ? skills->GetSkill<Skill_Wormhole>(SkillType::Wormhole) : nullptr;
  return wormhole && wormhole->Level() > 0 ? wormhole : nullptr;
}

void ButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
}
}  // namespace

void StartScreen::InitScreen() {
  if (!animator) animator = gameObject().GetComponent<engine::Animator>();
  if (SkillsManager* skills = SkillsManager::Instance()) {
    // Icons and layout both depend on the skill levels, so both events run the same refresh.
    const auto refresh = [this] {
      UpdateSkillIcons();
      UpdateLayout();
    };
    // Also called at once when the levels are already known.
    skills->SkillsInitializedAddListener(refresh, this);
    skills->SkillUpgradedAddListener(refresh, this);
  }
}

void StartScreen::OnEnable() {
  GameManager* manager = GameManager::Instance();
  if (engine::ui::Button* play = playButton.Get())
    play->gameObject().SetActive(manager && manager->CurrentGameState() == GameState::PreGame);
  // Back from a run: the faded screen shows again.
  if (engine::Animator* a = animator.Get(); a && a->controller()) a->Play("Idle", 0, 0.0f);
  UpdateSwitchPictures();
  CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance();
  // One showing takes at most one of these ways: the eggs go before the wardrobe, and the daily
  // reward is looked at only when no dive was asked for. If both flags are set, the wardrobe's
  // stays set for the next showing. A flag is cleared even when there is no diving controller.
  if (transferToEggs) {
    transferToEggs = false;
    if (diving) diving->DiveToTheEggs();
  } else if (transferToWardrobe) {
    transferToWardrobe = false;
    if (diving) diving->DiveIntoWardrobe(true);
  } else if (DailyRewardsController* rewards = DailyRewardsController::Instance()) {
    rewards->HandleDailyRewardStatus();
  }
}

void StartScreen::Update() {
  GameManager* manager = GameManager::Instance();
  // The pressed flag also covers the fade and the video, so S cannot open the shop while a start
  // is under way.
  if (!manager || manager->CurrentGameState() != GameState::PreGame || startButtonPressed) return;
  CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance();
  // Keys only on the start screen itself, and not under a popup (the daily gift holds the lock).
  if (diving && (diving->ScreensScrollBlocked() ||
                 diving->CurrentActiveScreen() != CameraDivingTransitionController::ActiveScreen::StartScreen))
    return;
  // One action a frame, with Space first. W without an earned Wormhole falls through to the test
  // for S.
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) StartGameDefault();
  else if (engine::Input::GetKeyDown(engine::KeyCode::W) && EarnedWormhole()) StartGameWormholeClicked();
  else if (engine::Input::GetKeyDown(engine::KeyCode::S)) OpenShop();
}

bool StartScreen::HandleMessage(std::string_view name, const engine::MessageArg&) {
  if (name != ANIMATION_END) return false;
  AnimationEndEvent();
  return true;
}

// ---- Starts ----

void StartScreen::StartGameDefault() {
  // A second press during the fade would add a second listener, and the run would be started
  // twice.
  if (startButtonPressed) return;
  startButtonPressed = true;
  ButtonClick();
  // Added before Fade, because Fade without an animation invokes the event at once.
  fadeAnimationEnded.AddListener([] {
    if (GameManager* manager = GameManager::Instance()) manager->StartGame();
  });
  Fade();
}

void StartScreen::StartGameWormholeClicked() {
  if (startButtonPressed) return;
  startButtonPressed = true;
  ButtonClick();
  AdsController* ads = AdsController::Instance();
  // Frees the buttons and raises the event; shared by the case without ads and by the video's
  // closing.
  const auto failed = [this] {
    startButtonPressed = false;
    onWormhole.Invoke();
  };
  if (!ads) {
    failed();
    return;
  }
  ads->ShowRewardedVideo(
      AdsController::Placement::StartGameWormhole,
      [this] {
        // The video's close follows the reward: the fade has started, the buttons stay held.
        fadeAnimationEnded.AddListener([] {
          if (GameManager* manager = GameManager::Instance()) manager->StartGameWormhole();
        });
        Fade();
        // Without an animation, Fade has already started the run and cleared the flag. It is set
        // again here, and the closing callback then finds no listener waiting and clears it for
        // good.
        startButtonPressed = true;
      },
      [this, failed] {
        // A waiting listener shows that the reward came and the fade still runs. With one listener
        // the flag ends up true until AnimationEndEvent; with none, as after a video closed early,
        // the buttons are free again. Counted before failed() so that handlers of onWormhole
        // cannot change the answer.
        const bool fading = fadeAnimationEnded.ListenerCount() > 0;
        failed();
        if (fading) startButtonPressed = true;  // rewarded: the run starts when the fade ends
      },
      this);
}

void StartScreen::Fade() {
  if (topPanelFade) topPanelFade();
  engine::Animator* a = animator.Get();
  // An Animator without a controller has no clip to send the end message, so it counts as no
  // animation.
  if (a && a->controller()) {
    a->SetTrigger(FADE_TRIGGER);
    return;
  }
  AnimationEndEvent();  // no animation to wait for
}

void StartScreen::AnimationEndEvent() {
  fadeAnimationEnded.Invoke();
  // The listeners serve one start only. Left in place, they would run again at the end of the next
  // fade.
  fadeAnimationEnded.RemoveAllListeners();
  startButtonPressed = false;
}

// ---- Layout ----

std::string StartScreen::WormholeButtonText() {
  Skill_Wormhole* wormhole = EarnedWormhole();
  if (!wormhole) return {};
  std::string text = WORMHOLE_BUTTON_TEMPLATE;
  // Level 12 gives "Start lvl 12 <sprite=0>". The template must keep its "{0}": without it find
  // returns npos and replace throws.
  text.replace(text.find("{0}"), 3, std::to_string(wormhole->GetLevelToStart()));
  return text;
}

void StartScreen::UpdateLayout() {
  // With the skill earned the panel moves up from -450 to -100, which leaves room for the two wide
  // buttons at -360 and -590.
  const bool wormhole = EarnedWormhole() != nullptr;
  if (engine::GameObject* layout = defaultButtonsLayout.Get()) layout->SetActive(!wormhole);
  if (engine::GameObject* layout = wormholeButtonsLayout.Get()) layout->SetActive(wormhole);
  if (engine::ui::RectTransform* panel = skillsPanel.Get())
    panel->SetAnchoredPosition(wormhole ? skillsPanelWormholePosition : skillsPanelDefaultPosition);
  if (engine::ui::TextLabel* label = wormholeButtonText.Get(); label && wormhole) label->SetText(WormholeButtonText());
}

void StartScreen::UpdateSkillIcons() {
  SkillsManager* skills = SkillsManager::Instance();
  if (!skills) return;
  // Stops at the end of the shorter list. A missing icon or skill is skipped without shifting the
  // others, since the pairing is by index.
  for (std::size_t i = 0; i < skillIcons.size() && i < skills->skills.size(); ++i) {
    SkillIcon* icon = skillIcons[i].Get();
    Skill* skill = skills->skills[i].Get();
    if (!icon || !skill) continue;
    icon->SetSkillIcon(skill->GetSkillIcon());
    // Level 0 is a skill not earned yet, and the first argument is true for it.
    icon->ManageActiveState(skill->Level() == 0, skill->GetSkillBackground());
  }
}

// ---- Other buttons ----

void StartScreen::OpenQuests() {
  ButtonClick();
  if (openQuests) openQuests();
}

void StartScreen::OpenSkills() {
  ButtonClick();
  if (openSkills) openSkills();
}

void StartScreen::OpenShop() {
  ButtonClick();
  if (PlayerStuff* player = PlayerStuff::Instance()) player->OpenShop();
}

void StartScreen::SoundButtonClicked() {
  ButtonClick();
  if (SoundManager* sound = SoundManager::Instance()) sound->ToggleSound();
  UpdateSwitchPictures();
}

void StartScreen::VibroButtonClicked() {
  ButtonClick();
  if (SoundManager* sound = SoundManager::Instance()) sound->ToggleVibro();
  // Comes after the toggle, so the new setting is already in place when the vibration is asked
  // for.
  Vibration::Vibrate(Vibration::Type::VibroBtnClick);
  UpdateSwitchPictures();
}

void StartScreen::UpdateSwitchPictures() {
  SoundManager* sound = SoundManager::Instance();
  if (!sound) return;
  if (engine::ui::Image* image = soundButton.Get()) image->SetSprite(sound->SoundEnabled() ? soundOnSprite : soundOffSprite);
  if (engine::ui::Image* image = vibroButton.Get()) image->SetSprite(sound->VibroEnabled() ? vibroOnSprite : vibroOffSprite);
}

}  // namespace quimbly
