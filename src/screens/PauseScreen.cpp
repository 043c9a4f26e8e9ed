/*
 * Shows the run's totals and quests during a pause and leads out of it by back, restart, exit or
 * finish. A way out must first pass Choose, which lets one through per pause. Back, restart and
 * exit then put their next step on fadeAnimationEnded and trigger the panel's fade, whose end runs
 * it; finish either exits or opens the quests screen without that fade. All but back start the
 * collect flight first. OnEnable resets this state for each pause, while the quest icons are kept
 * and replaced only where the active quests changed.
 */
#include "screens/PauseScreen.h"

#include <algorithm>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "audio/SoundManager.h"
#include "audio/Vibration.h"
#include "game_flow/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestIcon.h"
#include "quests/QuestManager.h"
#include "screens/GameOverScreen.h"
#include "screens/TopPanelScreen.h"
#include "worm/WormController.h"

namespace quimbly {

namespace {
void PlayClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
}

void SetText(const engine::Handle<engine::ui::TextLabel>& label, const std::string& text) {
  if (engine::ui::TextLabel* l = label.Get()) l->SetText(text);
}

void ShowSprite(const engine::Handle<engine::ui::Image>& image, bool on, const engine::SpritePtr& onSprite,
                const engine::SpritePtr& offSprite) {
  if (engine::ui::Image* i = image.Get()) i->SetSprite(on ? onSprite : offSprite);
}

WormController* CurrentWorm() {
  GameManager* manager = GameManager::Instance();
  return manager ? WormOf(*manager) : nullptr;
}
}  // namespace

void PauseScreen::InitScreen() {
  animator = gameObject().GetComponent<engine::Animator>();
  // Called for its side effect of filling the cached handle; the result is not needed here.
  TopPanel();
}

void PauseScreen::Start() {
  // Builds the first set of icons; later changes arrive through the event subscribed below.
  UpdateIconsSet();
  if (QuestManager* quests = QuestManager::Instance())
    quests->QuestsSetChangedAddListener(this, &PauseScreen::UpdateIconsSet);
  if (!animator) animator = gameObject().GetComponent<engine::Animator>();
  TopPanel();
}

// Searches the scene only while the handle is empty, so a panel that appears later is still found.
TopPanelScreen* PauseScreen::TopPanel() {
  if (!topPanelScreen) topPanelScreen = scene().FindObjectOfType<TopPanelScreen>(true);
  return topPanelScreen.Get();
}

void PauseScreen::OnEnable() {
  // The back key that paused the game is still down in this frame: it must not resume it.
  enabledFrame = engine::Time::frameCount();
  leaving = false;
  flight.Forget();
  SetButtonsInteractable(true);
  FitPanel();
  Init();
  UpdateQuestIconsProgress();
  ShowSwitches();
}

void PauseScreen::OnDisable() {
  // Hidden before its fade ended (the state was changed from elsewhere): a way out chosen then
  // must not fire into a later pause.
  fadeAnimationEnded.RemoveAllListeners();
}

void PauseScreen::Init() {
  // Lets Update react to the back keys again after an earlier pause that ended with finish.
  finished = false;
  GameManager* manager = GameManager::Instance();
  PlayerStuff* player = PlayerStuff::Instance();
  WormController* worm = CurrentWorm();
  // A missing manager, player or worm gives zeros, so no text from an earlier pause stays on
  // screen.
  SetText(scores, GameOverScreen::ScoresText(manager ? manager->Score() : 0));
  SetText(bestRun, GameOverScreen::BestRunText(player ? player->BestRunHighScore() : 0));
  SetText(leaves, GameOverScreen::LeavesText(worm ? worm->Food() : 0));
  SetText(gems, GameOverScreen::GemsText(worm ? worm->Gems() : 0));
}

void PauseScreen::ShowSwitches() {
  SoundManager* sound = SoundManager::Instance();
  // Without a sound manager both switches are drawn as on.
  ShowSprite(soundButton, !sound || sound->SoundEnabled(), soundOnSprite, soundOffSprite);
  ShowSprite(vibroButton, !sound || sound->VibroEnabled(), vibroOnSprite, vibroOffSprite);
}

// ---- Quests ----

void PauseScreen::UpdateIconsSet() {
  QuestManager* quests = QuestManager::Instance();
  const std::size_t active = quests ? quests->ActiveQuestsData().size() : 0;
  // Slot i shows active quest i. With three slots and two quests the third slot is cleared; quests
  // beyond the last slot are not shown.
  slotIcons.resize(questIconSlots.size());
  for (std::size_t i = 0; i < questIconSlots.size(); ++i) {
    engine::Handle<QuestIcon>& icon = slotIcons[i];
    // Without a quest manager the active count is 0, so the pointer is used only when it is set.
    const int id = i < active ? quests->ActiveQuestsData()[i].id : 0;
    if (icon && i < active && icon->ID == id) continue;  // already shows that quest
    if (QuestIcon* old = icon.Get()) scene().Destroy(&old->gameObject());
    // Reset by hand because the slot may stay empty below, and the handle must not go on naming
    // the destroyed icon.
    icon.Reset();
    engine::ui::RectTransform* slot = questIconSlots[i].Get();
    if (i >= active || !slot) continue;
    icon = QuestIcon::CreateIn(*slot, quests->GetActiveQuestIcon(id));
    icon->Init(quests->GetQuestValueToComplete(id), quests->GetActiveQuestProgress(id), id);
  }
  // Rather than empty places, the strip shows only while there are quests.
  if (engine::GameObject* panel = questsPanel.Get()) panel->SetActive(active > 0);
}

// Changes progress only and relies on UpdateIconsSet having kept the icons in the order of the
// active quests.
void PauseScreen::UpdateQuestIconsProgress() {
  QuestManager* quests = QuestManager::Instance();
  if (!quests) return;
  const auto& active = quests->ActiveQuestsData();
  // Checks both sizes, since there can be more slots than quests or the reverse.
  for (std::size_t i = 0; i < slotIcons.size() && i < active.size(); ++i)
    if (QuestIcon* icon = slotIcons[i].Get()) icon->UpdateQuestProgress(quests->GetActiveQuestProgress(active[i].id));
}

// ---- Buttons ----

bool PauseScreen::Choose() {
  if (leaving) return false;  // a second tap during the fade would run the way out twice
  leaving = true;
  SetButtonsInteractable(false);
  return true;
}

void PauseScreen::SetButtonsInteractable(bool interactable) {
  // Only the four ways out are locked; the sound and vibration switches keep working while the
  // panel leaves.
  for (auto* button : {backButton.Get(), restartButton.Get(), exitButton.Get(), finishButton.Get()})
    if (button) button->interactable = interactable;
}

void PauseScreen::OnClickBack() {
  if (!Choose()) return;
  PlayClick();
  if (TopPanelScreen* top = TopPanel()) top->FadeAnimation();
  // The game stays paused during the fade and resumes only when it has ended.
  if (GameManager* manager = GameManager::Instance())
    fadeAnimationEnded.AddListener(manager, &GameManager::UnpauseGame);
  TriggerFadeAnimation();
}

void PauseScreen::OnClickRestart() {
  if (!Choose()) return;
  PlayClick();
  StartFly([this] { Restart(); });
}

void PauseScreen::OnClickExit() {
  if (!Choose()) return;
  PlayClick();
  StartFly([this] { Exit(); });
}

void PauseScreen::OnClickFinish() {
  if (!Choose()) return;
  PlayClick();
  // Makes Update ignore the back keys until the next pause clears it.
  finished = true;
  StartFly([this] {
    // Asked when the action runs, not at the click. An unset callback counts as no completed quest
    // and leads to the plain exit.
    if (anyQuestCompletedThisRun && anyQuestCompletedThisRun()) OpenQuestsScreen();
    else Exit();
  });
}

void PauseScreen::OnClickSoundButton() {
  // The click is requested while the old setting still holds, before the toggle.
  PlayClick();
  if (SoundManager* sound = SoundManager::Instance()) sound->ToggleSound();
  ShowSwitches();
}

void PauseScreen::OnClickVibroButton() {
  PlayClick();
  if (SoundManager* sound = SoundManager::Instance()) sound->ToggleVibro();
  Vibration::Vibrate(Vibration::Type::VibroBtnClick);  // felt only when the switch is now on
  ShowSwitches();
}

void PauseScreen::Restart() {
  if (TopPanelScreen* top = TopPanel()) top->FadeAnimation();
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // The reset happens before the fade is triggered, while the restart itself waits for the fade to
  // end.
  manager->ResetGame(false);
  fadeAnimationEnded.AddListener(manager, &GameManager::RestartGame);
  TriggerFadeAnimation();
}

void PauseScreen::Exit() {
  if (GameManager* manager = GameManager::Instance()) fadeAnimationEnded.AddListener(manager, &GameManager::ExitGame);
  TriggerFadeAnimation();
}

void PauseScreen::OpenQuestsScreen() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // The state changes before the quests screen is asked to open, so that screen starts in the new
  // state.
  manager->SetGameState(GameState::PostPostGame);
  // Without a quests screen the run ends at the start screen, as after the game-over's "next".
  if (openQuestsScreen) openQuestsScreen(true);
  else manager->ExitGame();
}

void PauseScreen::TriggerFadeAnimation() {
  engine::Animator* panel = animator.Get();
  if (!panel || !panel->isActiveAndEnabled()) {
    // A missing or inactive animator would not report the end of a fade, and the chosen way out
    // would never run. The listeners are called at once instead, still inside this call.
    AnimationEndEvent();  // nothing to wait for
    return;
  }
  // The end comes back through HandleMessage under the name AnimationEndEvent.
  panel->SetTrigger("Fade");
}

void PauseScreen::AnimationEndEvent() {
  // Cleared first: a listener may start the next fade.
  engine::Event<> ended = fadeAnimationEnded;
  fadeAnimationEnded.RemoveAllListeners();
  ended.Invoke();
}

// Returns false for other names, so the caller can tell that the message was not handled here.
bool PauseScreen::HandleMessage(std::string_view name, const engine::MessageArg& arg) {
  (void)arg;
  if (name != "AnimationEndEvent") return false;
  AnimationEndEvent();
  return true;
}

// ---- Every frame ----

void PauseScreen::Update() {
  // Done before the early return below, so the panel keeps its fit even in frames that ignore the
  // keys.
  FitPanel();
  using engine::Input;
  if (engine::Time::frameCount() == enabledFrame || finished) return;
  if (Input::BackPressed() || Input::GetKeyDown(engine::KeyCode::P)) {
    GameManager* manager = GameManager::Instance();
    // The keys are the back button: only while it is shown and takes clicks.
    engine::ui::Button* back = backButton.Get();
    // Goes through the button and does not resume directly. Once a way out is chosen the button
    // takes no clicks, so a key pressed during the fade does nothing.
    if (manager && manager->CurrentGameState() == GameState::Paused && back && back->IsInteractable()) back->Press();
  }
}

void PauseScreen::FitPanel() {
  // The fitted height is a member, so its value carries over from one frame's call to the next.
  if (engine::ui::RectTransform* frame = panelFrame.Get()) FitBelowWalletBar(*frame, TopPanel(), PANEL_HEIGHT, fittedHeight);
}

// ---- Collect animation ----

void PauseScreen::StartFly(std::function<void()> action) {
  // Even with nothing to fly the panel holds for the flight's time, so the way out does not snap.
  flight.Start(*this, TopPanel(), leaves.Get(), gems.Get(), CollectFlight::WithoutLeaves::HoldForTheFlight,
               std::move(action));
}

}  // namespace quimbly
