/*
 * Builds the game-over panel as a tree of UI objects under the canvas and hands the finished
 * screen component back to the caller. The root starts inactive and gets a state switch for
 * PostGame. Beneath it a dimmed backdrop, a frame and a panel hold the title, the skeleton, the
 * run's results and the buttons. While building, it stores the objects the screen has to change
 * later in the screen's own fields and connects four button clicks to the screen's methods.
 */
#include "screens/ScreenBuilders.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/GameOverScreen.h"
#include "screens/ScreenKit.h"
#include "screens/ScreensBuilder.h"
#include "screens/SkeletonHandler.h"
#include "layout/Timer.h"
#include "services/AdsAvailabilityDisabler.h"
#include "services/AdsController.h"

namespace quimbly {

using namespace kit;

namespace {

void BuildSkeleton(engine::Scene& scene, GameObject* panel, GameOverScreen& screen) {
  GameObject* skeleton = Box(scene, panel, "Skeleton", {0.0f, 450.0f}, {620.0f, 180.0f});
  skeleton->AddComponent<SkeletonHandler>();
  // Tail first (left, smallest) to the skull on the right.
  const struct {
    const char* name;
    float x, size;
  } bones[4] = {{"V4", -226.0f, 74.0f}, {"V3", -150.0f, 88.0f}, {"V2", -62.0f, 100.0f}, {"V1", 34.0f, 112.0f}};
  // Neighbouring vertebrae are 76, 88 and 96 units apart while the means of their sizes are 81, 94
  // and 106, so they overlap by 5 to 10 units and read as one spine. Changing a size means moving
  // its neighbours too.
  for (const auto& bone : bones) {
    GameObject* vertebra = Box(scene, skeleton, bone.name, {bone.x, -18.0f}, {bone.size, bone.size});
    AddImage(*vertebra, "vertebra.svg");
  }
  GameObject* skull = Box(scene, skeleton, "Skull", {168.0f, 0.0f}, {180.0f, 158.0f});
  AddImage(*skull, "skull.svg");
  screen.skeleton = AddAnimator(*skeleton, "config/anim/skeleton.json");
}

}  // namespace

GameOverScreen* BuildGameOverScreen(engine::Scene& scene, GameObject* canvas, ScreensSet& set) {
  GameObject* root = Stretch(scene, canvas, "GameOverScreen");
  root->SetActive(false);
  AddStateSwitch(*root, {GameState::PostGame}, set);
  root->AddComponent<engine::ui::CanvasGroup>();
  auto* screen = root->AddComponent<GameOverScreen>();

  GameObject* dim = Stretch(scene, root, "Dim");
  AddImage(*dim, "", DIM, true);  // the run behind cannot be touched
  // The frame keeps the panel clear of the wallet bar under a cut-out; the panel's own
  // animations move it inside the frame.
  GameObject* frame = Box(scene, root, "Frame", {0.0f, 0.0f}, {1000.0f, 1700.0f});
  screen->panelFrame = RectTransform::Of(*frame);
  GameObject* panel = Box(scene, frame, "Panel", {0.0f, GameOverScreen::PANEL_Y}, {1000.0f, 1700.0f});

  GameObject* ribbon = Box(scene, panel, "Ribbon", {0.0f, 660.0f}, {920.0f, 210.0f});
  AddImage(*ribbon, "ribbon.svg");
  ShadowedLabel(scene, ribbon, "Title", {0.0f, 12.0f}, {660.0f, 130.0f}, "GAME OVER", 92.0f, WHITE, {5.0f, -7.0f});

  BuildSkeleton(scene, panel, *screen);

  // The card is a bundle of the labels it created; they are copied to the screen here because the
  // local bundle is gone when this function returns.
  const RunCard card = BuildRunCard(scene, panel, {0.0f, 30.0f});
  screen->scores = card.scores;
  screen->bestRun = card.bestRun;
  screen->leaves = card.leaves;
  screen->gems = card.gems;

  // Both pointers are reused as outputs by the button helpers below, so each button has to be
  // stored and connected before the next helper call overwrites it.
  engine::ui::Button* button = nullptr;
  TextLabel* label = nullptr;
  // The two revive buttons and the restart button are all placed at this height and at x 0, so
  // showing two of them together would stack them on one spot.
  const float mainRow = -470.0f;
  GameObject* ads = WideButton(scene, panel, "ReviveAdsButton", {0.0f, mainRow}, "button_green.svg", "Revive <sprite=0>",
                               {Art("icon_video.svg")}, &button, &label);
  screen->reviveAdsButton = button;
  button->onClick.AddListener(screen, &GameOverScreen::OnClickReviveAds);
  // Takes touches while a video is ready (and tells analytics when it becomes usable).
  ads->AddComponent<AdsAvailabilityDisabler>()->currentPlacement = AdsController::Placement::Revive;
  // The countdown keeps counting while its badge is hidden (no video: a short wait, no time).
  GameObject* badge = nullptr;
  screen->reviveAdsTimer = AddTimerBadge(scene, ads, "ReviveAdsTimer", {300.0f, 92.0f}, &badge);
  screen->reviveAdsTimerBadge = badge;

  WideButton(scene, panel, "ReviveGemsButton", {0.0f, mainRow}, "button_violet.svg", GameOverScreen::ReviveGemsText(0),
             {Art("icon_gem.svg"), Art("icon_gem.svg")}, &button, &label);
  screen->reviveGemsButton = button;
  // The label is kept because the text set above is for a price of 0 and has to be replaced once
  // the real one is known.
  screen->reviveGemsButtonText = label;
  button->onClick.AddListener(screen, &GameOverScreen::OnClickReviveGems);

  RoundButton(scene, panel, "NextButton", {0.0f, -710.0f}, "button_round_orange.svg", "icon_next.svg", &button);
  screen->nextButton = button;
  button->onClick.AddListener(screen, &GameOverScreen::OnClickNext);
  RoundButton(scene, panel, "RestartButton", {0.0f, mainRow}, "button_round_blue.svg", "icon_restart.svg", &button);
  screen->restartButton = button;
  button->onClick.AddListener(screen, &GameOverScreen::OnClickRestart);

  AddAnimator(*root, "config/anim/game_over_screen.json");
  return screen;
}

}  // namespace quimbly
