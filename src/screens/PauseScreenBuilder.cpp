/*
 * Builds the pause panel's objects under the canvas and wires them to a PauseScreen component: the
 * labels, images and buttons made here go into the screen's handles, and the button clicks go to
 * its OnClick methods. The root is tied to the Paused state by the state switch registered in the
 * screens set. The switches, run card, quest strip and buttons all hang from the panel inside the
 * frame, and the animator is added to the root last, once the tree is complete.
 */
#include "screens/ScreenBuilders.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/PauseScreen.h"
#include "screens/ScreenKit.h"
#include "screens/ScreensBuilder.h"

namespace quimbly {

using namespace kit;

namespace {

// Makes a 150 by 150 button and returns its Image, so that the screen can swap the on and off
// sprites later. The Button itself comes back through the out parameter, for the caller to add a
// listener.
engine::ui::Image* SwitchButton(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                                const std::string& art, engine::ui::Button** button) {
  GameObject* object = Box(scene, parent, name, position, {150.0f, 150.0f});
  *button = AddButton(*object, art);
  return object->GetComponent<engine::ui::Image>();
}

}  // namespace

PauseScreen* BuildPauseScreen(engine::Scene& scene, GameObject* canvas, ScreensSet& set) {
  GameObject* root = Stretch(scene, canvas, "PauseScreen");
  root->SetActive(false);
  AddStateSwitch(*root, {GameState::Paused}, set);
  root->AddComponent<engine::ui::CanvasGroup>();
  auto* screen = root->AddComponent<PauseScreen>();

  // The screen fits the frame under the wallet bar; the animation moves the panel inside it.
  RectTransform* frame = nullptr;
  GameObject* panel = PanelBelowWalletBar(scene, root, PauseScreen::PANEL_HEIGHT, &frame, "PAUSE", 745.0f);
  screen->panelFrame = frame;

  // One variable is reused for the buttons made through a helper, so a button's listener and
  // handle must be set before the next call overwrites it.
  engine::ui::Button* button = nullptr;
  screen->soundOnSprite = Art("button_sound_on.svg");
  screen->soundOffSprite = Art("button_sound_off.svg");
  screen->vibroOnSprite = Art("button_vibro_on.svg");
  screen->vibroOffSprite = Art("button_vibro_off.svg");
  screen->soundButton = SwitchButton(scene, panel, "SoundButton", {-105.0f, 545.0f}, "button_sound_on.svg", &button);
  button->onClick.AddListener(screen, &PauseScreen::OnClickSoundButton);
  screen->vibroButton = SwitchButton(scene, panel, "VibroButton", {105.0f, 545.0f}, "button_vibro_on.svg", &button);
  button->onClick.AddListener(screen, &PauseScreen::OnClickVibroButton);

  // The run so far, as on the game-over card.
  const RunCard card = BuildRunCard(scene, panel, {0.0f, 110.0f});
  screen->scores = card.scores;
  screen->bestRun = card.bestRun;
  screen->leaves = card.leaves;
  screen->gems = card.gems;

  // The active quests' icons, one a slot; the strip shows only while there are quests.
  GameObject* quests = Box(scene, panel, "Quests", {0.0f, -285.0f}, {860.0f, 140.0f});
  AddImage(*quests, "quests_plate.svg");
  for (int i = 0; i < 3; ++i) {
    // Slot centres start at -240 and step by 240, so x is -240, 0 and 240 for i = 0, 1 and 2.
    GameObject* slot = Box(scene, quests, "QuestIconSlot", {-240.0f + 240.0f * static_cast<float>(i), 4.0f},
                           {110.0f, 110.0f});
    screen->questIconSlots.emplace_back(RectTransform::Of(*slot));
  }
  screen->questsPanel = quests;
  quests->SetActive(false);

  GameObject* back = Box(scene, panel, "BackButton", {0.0f, -455.0f}, {640.0f, 200.0f});
  screen->backButton = AddButton(*back, "button_green.svg");
  screen->backButton->onClick.AddListener(screen, &PauseScreen::OnClickBack);
  GameObject* play = Box(scene, back, "Icon", {0.0f, 10.0f}, {130.0f, 130.0f});
  AddImage(*play, "icon_play.svg");

  RoundButton(scene, panel, "RestartButton", {-250.0f, -680.0f}, "button_round_blue.svg", "icon_restart.svg", &button);
  screen->restartButton = button;
  button->onClick.AddListener(screen, &PauseScreen::OnClickRestart);
  RoundButton(scene, panel, "ExitButton", {0.0f, -680.0f}, "button_round_violet.svg", "icon_home.svg", &button);
  screen->exitButton = button;
  button->onClick.AddListener(screen, &PauseScreen::OnClickExit);
  RoundButton(scene, panel, "FinishButton", {250.0f, -680.0f}, "button_round_orange.svg", "icon_flag.svg", &button);
  screen->finishButton = button;
  button->onClick.AddListener(screen, &PauseScreen::OnClickFinish);

  AddAnimator(*root, "config/anim/pause_screen.json");
  return screen;
}

}  // namespace quimbly
