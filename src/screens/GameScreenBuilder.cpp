/*
 * Builds the in-run HUD and, separately, the best-run plate of the start screen, both under the
 * safe area and both inactive until their state switch applies. The HUD's counters, score and
 * pause button hang from one top bar, and their labels, rects and objects are stored in the
 * GameScreen component, which updates and moves them during play. The positions chosen here double
 * as that component's resting positions, so moving a counter also changes where it slides from and
 * back to.
 */
#include "screens/ScreenBuilders.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/BestScore.h"
#include "screens/GameScreen.h"
#include "screens/ScreenKit.h"
#include "screens/ScreensBuilder.h"

namespace quimbly {

using namespace kit;

GameScreen* BuildGameScreen(engine::Scene& scene, GameObject* safeArea, ScreensSet& set) {
  GameObject* hud = Stretch(scene, safeArea, "GameScreen");
  hud->SetActive(false);
  // Besides play itself the list covers the states around a level end, so the HUD stays up while
  // the counters are shown there.
  AddStateSwitch(*hud,
                 {GameState::Game, GameState::SafeSpot, GameState::TailScale, GameState::PostLevelReward,
                  GameState::RateUs, GameState::BonusChest},
                 set);
  auto* screen = hud->AddComponent<GameScreen>();

  // Everything along the top edge, so the reappear animation can drop it in as one.
  GameObject* top = Node(scene, hud, "TopBar", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 460.0f});

  // Rows start at -32, -160 and -288, a step of 128: the plate's 110 plus a gap of 18. A taller
  // plate needs a larger step.
  const glm::vec2 corner{0.0f, 1.0f};
  const glm::vec2 plateSize{300.0f, 110.0f};
  Counter leaves = MakeCounter(scene, top, "LeavesCounter", corner, corner, {32.0f, -32.0f}, plateSize, "hud_plate.svg",
                               "icon_leaf.svg", 92.0f, 58.0f);
  // The gem and chest counters wait out of view on the left until a level ends.
  Counter gems = MakeCounter(scene, top, "GemsCounter", corner, corner, {-plateSize.x - 40.0f, -160.0f}, plateSize,
                             "hud_plate.svg", "icon_gem.svg", 88.0f, 58.0f);
  // The x is -300 - 40 = -340, so a plate 300 wide ends 40 units left of the edge. GameScreen
  // later slides it to the x of the leaves counter.
  Counter chests = MakeCounter(scene, top, "ChestsCounter", corner, corner, {-plateSize.x - 40.0f, -288.0f}, plateSize,
                               "hud_plate.svg", "icon_chest.svg", 88.0f, 58.0f);
  screen->gameLeaves = leaves.count;
  screen->gameGems = gems.count;
  screen->gameChests = chests.count;
  screen->leavesRectTransform = RectTransform::Of(*leaves.panel);
  screen->gemsRectTransform = RectTransform::Of(*gems.panel);
  screen->chestsRectTransform = RectTransform::Of(*chests.panel);

  // Metres in the middle, the best run under them.
  GameObject* plate = Node(scene, top, "ScorePlate", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f},
                           {460.0f, 170.0f});
  AddImage(*plate, "score_plate.svg");
  // Under a notch the plate still hangs from the screen's top edge.
  GameObject* hanger = Node(scene, plate, "Hanger", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.0f}, {0.0f, 0.0f},
                            {400.0f, 400.0f});
  // The hanger's bottom edge is pinned to the plate's top edge, so its 400 units reach upwards
  // from there.
  AddImage(*hanger, "", glm::vec4(INK.r, INK.g, INK.b, 0.78f));
  TextLabel* score = ShadowedLabel(scene, plate, "Score", {0.0f, 12.0f}, {440.0f, 110.0f}, GameScreen::MetersText(0),
                                   74.0f, WHITE, {4.0f, -6.0f});
  screen->gameScore = score;
  // The animator goes on the score label's own object and is kept apart from the HUD's one,
  // because GameScreen::AddBonusMeters triggers it alone.
  screen->currentScoreAnimator = AddAnimator(score->gameObject(), "config/anim/hud_score.json");
  // The plate above is 170 high and this row starts at -176, which leaves 6 units between them.
  GameObject* best = Node(scene, top, "BestRun", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -176.0f},
                          {300.0f, 60.0f});
  GameObject* crown = Box(scene, best, "Crown", {-112.0f, 2.0f}, {54.0f, 43.0f});
  AddImage(*crown, "icon_crown.svg");
  GameObject* bestText = Box(scene, best, "Text", {28.0f, 0.0f}, {230.0f, 60.0f});
  screen->bestRunScore = AddLabel(*bestText, GameScreen::MetersText(0), 40.0f, glm::vec4(1.0f, 0.93f, 0.7f, 1.0f));

  GameObject* pause = Node(scene, top, "PauseButton", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-32.0f, -28.0f},
                           {140.0f, 140.0f});
  engine::ui::Button* pauseButton = AddButton(*pause, "button_pause.svg");
  pauseButton->onClick.AddListener(screen, &GameScreen::OnClickPause);
  // The whole object is stored, not the button, because GameScreen hides it by deactivating the
  // object and looks the button up when it needs it.
  screen->pause = pause;

  // A recipe, not an object: it runs when GameScreen::InstantiateAlertSign makes a sign. It
  // captures nothing, so it does not depend on this function's locals.
  screen->alertSign = {"AlertSign", [](GameObject& sign) {
                         auto* rect = sign.AddComponent<RectTransform>();
                         // Anchored to the middle of the parent's top edge, which is what lets
                         // GameScreen place the sign by setting y to minus half its height.
                         rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
                         rect->SetSizeDelta({120.0f, 120.0f});
                         AddImage(sign, "alert_sign.svg");
                       }};
  // Has to be on the HUD's root, since GameScreen::Start looks for the animator on its own object.
  AddAnimator(*hud, "config/anim/hud.json");
  return screen;
}

// The best run on the start screen, under the wallet bar.
void BuildStartBestScore(engine::Scene& scene, GameObject* safeArea, ScreensSet& set) {
  GameObject* best = Node(scene, safeArea, "StartBestScore", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                          {0.0f, -196.0f}, {340.0f, 84.0f});
  best->SetActive(false);
  AddStateSwitch(*best, {GameState::PreGame}, set);
  AddImage(*best, "hud_plate.svg");
  GameObject* crown = Box(scene, best, "Crown", {-118.0f, 4.0f}, {62.0f, 50.0f});
  AddImage(*crown, "icon_crown.svg");
  GameObject* text = Box(scene, best, "Text", {30.0f, 2.0f}, {250.0f, 70.0f});
  AddLabel(*text, GameScreen::MetersText(0), 44.0f, glm::vec4(1.0f, 0.93f, 0.7f, 1.0f));
  // BestScore goes on the object that carries the label, not on the plate; the text set above is a
  // zero score until it is replaced.
  text->AddComponent<BestScore>();
}

}  // namespace quimbly
