#include "screens/ScreensBuilder.h"

#include <initializer_list>

#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/GameManager.h"
#include "game_flow/GameState.h"
#include "game_flow/RevivePricesConfig.h"
#include "game_flow/ScreensInitializator.h"
#include "layout/ScreenBuilding.h"
#include "layout/Timer.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/ui/UiAnimationBindings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISystem.h"
#include "screens/BestScore.h"
#include "screens/DailyGiftScreen.h"
#include "screens/DailyGiftScreenBuilder.h"
#include "screens/GameOverScreen.h"
#include "screens/GameScreen.h"
#include "screens/MessagePopupController.h"
#include "screens/Messages.h"
#include "screens/PauseScreen.h"
#include "screens/SafeAreaPanel.h"
#include "screens/SkeletonHandler.h"
#include "screens/TopPanelScreen.h"
#include "services/AdsAvailabilityDisabler.h"
#include "services/AdsController.h"

namespace quimbly {

namespace {

using engine::GameObject;
using engine::ui::HorizontalAlignment;
using engine::ui::RectTransform;
using engine::ui::TextLabel;
using engine::ui::VerticalAlignment;
using namespace screen_building;

ActiveOnlyDuringSomeGameState* AddStateSwitch(GameObject& object, std::initializer_list<GameState> states,
                                              ScreensSet& set) {
  std::uint32_t mask = 0;
  for (GameState state : states) mask |= StateBit(state);
  auto* stateSwitch = object.AddComponent<ActiveOnlyDuringSomeGameState>();
  stateSwitch->activeGameState = mask;
  set.stateSwitches.push_back(stateSwitch);
  return stateSwitch;
}

// An icon and a number on a plate: the HUD's counters and the wallet bar's.
struct Counter {
  GameObject* panel = nullptr;
  RectTransform* icon = nullptr;
  TextLabel* count = nullptr;
};

Counter MakeCounter(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 anchor, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size, const std::string& plate, const std::string& iconArt,
                    float iconSize, float fontSize) {
  Counter counter;
  counter.panel = Node(scene, parent, name, anchor, anchor, pivot, position, size);
  AddImage(*counter.panel, plate);
  GameObject* icon = Node(scene, counter.panel, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, glm::vec2(0.5f),
                          {size.y * 0.5f + 4.0f, 4.0f}, glm::vec2(iconSize));
  AddImage(*icon, iconArt);
  counter.icon = RectTransform::Of(*icon);
  GameObject* count = Node(scene, counter.panel, "Count", {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec2(0.5f),
                           {size.y * 0.5f, 2.0f}, {-size.y - 24.0f, 0.0f});
  counter.count = AddLabel(*count, "0", fontSize, WHITE);
  return counter;
}

// ---- The HUD ----

GameScreen* BuildGameScreen(engine::Scene& scene, GameObject* safeArea, ScreensSet& set) {
  GameObject* hud = Stretch(scene, safeArea, "GameScreen");
  hud->SetActive(false);
  AddStateSwitch(*hud,
                 {GameState::Game, GameState::SafeSpot, GameState::TailScale, GameState::PostLevelReward,
                  GameState::RateUs, GameState::BonusChest},
                 set);
  auto* screen = hud->AddComponent<GameScreen>();

  // Everything along the top edge, so the reappear animation can drop it in as one.
  GameObject* top = Node(scene, hud, "TopBar", {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 460.0f});

  const glm::vec2 corner{0.0f, 1.0f};
  const glm::vec2 plateSize{300.0f, 110.0f};
  Counter leaves = MakeCounter(scene, top, "LeavesCounter", corner, corner, {32.0f, -32.0f}, plateSize, "hud_plate.svg",
                               "icon_leaf.svg", 92.0f, 58.0f);
  // The gem and chest counters wait out of view on the left until a level ends.
  Counter gems = MakeCounter(scene, top, "GemsCounter", corner, corner, {-plateSize.x - 40.0f, -160.0f}, plateSize,
                             "hud_plate.svg", "icon_gem.svg", 88.0f, 58.0f);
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
  AddImage(*hanger, "", glm::vec4(INK.r, INK.g, INK.b, 0.78f));
  TextLabel* score = ShadowedLabel(scene, plate, "Score", {0.0f, 12.0f}, {440.0f, 110.0f}, GameScreen::MetersText(0),
                                   74.0f, WHITE, {4.0f, -6.0f});
  screen->gameScore = score;
  screen->currentScoreAnimator = AddAnimator(score->gameObject(), "config/anim/hud_score.json");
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
  screen->pause = pause;

  screen->alertSign = {"AlertSign", [](GameObject& sign) {
                         auto* rect = sign.AddComponent<RectTransform>();
                         rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
                         rect->SetSizeDelta({120.0f, 120.0f});
                         AddImage(sign, "alert_sign.svg");
                       }};
  AddAnimator(*hud, "config/anim/hud.json");
  return screen;
}

// ---- The wallet bar and the icons that fly into it ----

TopPanelScreen* BuildTopPanel(engine::Scene& scene, GameObject* canvas, ScreensSet& set) {
  const float barHeight = 170.0f;
  GameObject* bar = Node(scene, canvas, "TopPanel", {0.0f, 1.0f}, {1.0f, 1.0f}, glm::vec2(0.5f),
                         {0.0f, barHeight * 0.5f}, {0.0f, barHeight});
  bar->SetActive(false);
  AddStateSwitch(*bar, {GameState::PreGame, GameState::Paused, GameState::PostGame, GameState::Shop,
                        GameState::PostPostGame},
                 set);
  AddImage(*bar, "top_bar.svg");
  auto* panel = bar->AddComponent<TopPanelScreen>();
  panel->topPanelRectTransform = RectTransform::Of(*bar);
  const glm::vec2 pillSize{360.0f, 104.0f};
  Counter leaves = MakeCounter(scene, bar, "LeavesWallet", glm::vec2(0.5f), glm::vec2(0.5f), {-230.0f, 8.0f}, pillSize,
                               "wallet_pill.svg", "icon_leaf.svg", 96.0f, 56.0f);
  Counter gems = MakeCounter(scene, bar, "GemsWallet", glm::vec2(0.5f), glm::vec2(0.5f), {230.0f, 8.0f}, pillSize,
                             "wallet_pill.svg", "icon_gem.svg", 92.0f, 56.0f);
  panel->leavesCount = leaves.count;
  panel->gemsCount = gems.count;
  panel->leavesIcon = leaves.icon;
  panel->gemsIcon = gems.icon;
  return panel;
}

void BuildFlyIcons(engine::Scene& scene, GameObject* canvas, TopPanelScreen& panel) {
  GameObject* leaf = Box(scene, canvas, "LeafFly", {0.0f, 0.0f}, {96.0f, 96.0f});
  AddImage(*leaf, "icon_leaf.svg");
  leaf->SetActive(false);
  GameObject* gem = Box(scene, canvas, "GemFly", {0.0f, 0.0f}, {92.0f, 92.0f});
  AddImage(*gem, "icon_gem.svg");
  gem->SetActive(false);
  panel.leafFly = RectTransform::Of(*leaf);
  panel.gemFly = RectTransform::Of(*gem);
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
  text->AddComponent<BestScore>();
}

// ---- The message popup ----

MessagePopupController* BuildMessagePopup(engine::Scene& scene, GameObject* canvas) {
  GameObject* popupObject = Stretch(scene, canvas, "MessagePopup");
  GameObject* background = Stretch(scene, popupObject, "Background");
  auto* backgroundImage = AddImage(*background, "", POPUP_DIM);
  GameObject* content = Box(scene, popupObject, "Content", {0.0f, 430.0f}, {1080.0f, 700.0f});

  auto* popup = popupObject->AddComponent<MessagePopupController>();
  popup->backgroundImage = backgroundImage;
  struct RectangleSpec {
    const char* name;
    glm::vec2 position;
    glm::vec2 size;
  };
  const RectangleSpec rectangles[4] = {
      {"RectangleLeftOne", {-300.0f, 60.0f}, {130.0f, 57.0f}},
      {"RectangleLeftTwo", {-330.0f, -50.0f}, {92.0f, 40.0f}},
      {"RectangleRightOne", {300.0f, 60.0f}, {130.0f, 57.0f}},
      {"RectangleRightTwo", {330.0f, -50.0f}, {92.0f, 40.0f}},
  };
  engine::ui::Image* images[4];
  for (int i = 0; i < 4; ++i) {
    GameObject* r = Box(scene, content, rectangles[i].name, rectangles[i].position, rectangles[i].size);
    images[i] = AddImage(*r, "burst_rect.svg", glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
  }
  popup->rectangleLeftOne = images[0];
  popup->rectangleLeftTwo = images[1];
  popup->rectangleRightOne = images[2];
  popup->rectangleRightTwo = images[3];

  GameObject* icon = Box(scene, content, "IDontWatchTVIcon", {0.0f, 330.0f}, {240.0f, 240.0f});
  AddImage(*icon, "icon_no_tv.svg");
  icon->SetActive(false);
  popup->iDontWatchTVIcon = icon;

  popup->messageText = ShadowedLabel(scene, content, "Caption", {0.0f, 0.0f}, {1060.0f, 420.0f}, "", 140.0f, WHITE,
                                     {8.0f, -11.0f});
  // A caption wider than the screen ("Quest complete!") goes onto a second line.
  popup->messageText->SetWordWrap(true);
  return popup;
}

// ---- The game-over panel ----

GameObject* RoundButton(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                        const std::string& art, const std::string& iconArt, engine::ui::Button** button) {
  GameObject* object = Box(scene, parent, name, position, {220.0f, 220.0f});
  *button = AddButton(*object, art);
  GameObject* icon = Box(scene, object, "Icon", {0.0f, 8.0f}, {120.0f, 120.0f});
  AddImage(*icon, iconArt);
  return object;
}

GameObject* WideButton(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                       const std::string& art, const std::string& text, std::vector<engine::SpritePtr> sprites,
                       engine::ui::Button** button, TextLabel** label) {
  GameObject* object = Box(scene, parent, name, position, {640.0f, 200.0f});
  *button = AddButton(*object, art);
  *label = ShadowedLabel(scene, object, "Text", {0.0f, 14.0f}, {600.0f, 150.0f}, text, 76.0f, WHITE, {4.0f, -6.0f});
  (*label)->SetSprites(std::move(sprites));
  return object;
}

void BuildSkeleton(engine::Scene& scene, GameObject* panel, GameOverScreen& screen) {
  GameObject* skeleton = Box(scene, panel, "Skeleton", {0.0f, 450.0f}, {620.0f, 180.0f});
  skeleton->AddComponent<SkeletonHandler>();
  // Tail first (left, smallest) to the skull on the right.
  const struct {
    const char* name;
    float x, size;
  } bones[4] = {{"V4", -226.0f, 74.0f}, {"V3", -150.0f, 88.0f}, {"V2", -62.0f, 100.0f}, {"V1", 34.0f, 112.0f}};
  for (const auto& bone : bones) {
    GameObject* vertebra = Box(scene, skeleton, bone.name, {bone.x, -18.0f}, {bone.size, bone.size});
    AddImage(*vertebra, "vertebra.svg");
  }
  GameObject* skull = Box(scene, skeleton, "Skull", {168.0f, 0.0f}, {180.0f, 158.0f});
  AddImage(*skull, "skull.svg");
  screen.skeleton = AddAnimator(*skeleton, "config/anim/skeleton.json");
}

GameOverScreen* BuildGameOverScreen(engine::Scene& scene, GameObject* canvas, ScreensSet& set) {
  GameObject* root = Stretch(scene, canvas, "GameOverScreen");
  root->SetActive(false);
  AddStateSwitch(*root, {GameState::PostGame}, set);
  root->AddComponent<engine::ui::CanvasGroup>();
  auto* screen = root->AddComponent<GameOverScreen>();

  GameObject* dim = Stretch(scene, root, "Dim");
  AddImage(*dim, "", DIM, true);  // the run behind cannot be touched
  GameObject* panel = Box(scene, root, "Panel", {0.0f, -30.0f}, {1000.0f, 1700.0f});

  GameObject* ribbon = Box(scene, panel, "Ribbon", {0.0f, 660.0f}, {920.0f, 210.0f});
  AddImage(*ribbon, "ribbon.svg");
  ShadowedLabel(scene, ribbon, "Title", {0.0f, 12.0f}, {660.0f, 130.0f}, "GAME OVER", 92.0f, WHITE, {5.0f, -7.0f});

  BuildSkeleton(scene, panel, *screen);

  GameObject* card = Box(scene, panel, "Card", {0.0f, 30.0f}, {900.0f, 640.0f});
  AddImage(*card, "card.svg");
  GameObject* scores = Box(scene, card, "Scores", {0.0f, 168.0f}, {840.0f, 220.0f});
  screen->scores = AddLabel(*scores, GameOverScreen::ScoresText(0), 46.0f, INK);
  GameObject* bestRun = Box(scene, card, "BestRun", {0.0f, -52.0f}, {840.0f, 190.0f});
  screen->bestRun = AddLabel(*bestRun, GameOverScreen::BestRunText(0), 34.0f, INK_SOFT);
  // Sprite 0 is the gem, sprite 1 the leaf, in every text of this panel.
  const std::vector<engine::SpritePtr> icons = {Art("icon_gem.svg"), Art("icon_leaf.svg")};
  GameObject* leavesObject = Box(scene, card, "Leaves", {-200.0f, -203.0f}, {340.0f, 100.0f});
  screen->leaves = AddLabel(*leavesObject, GameOverScreen::LeavesText(0), 66.0f, INK);
  screen->leaves->SetSprites(icons);
  GameObject* gemsObject = Box(scene, card, "Gems", {200.0f, -203.0f}, {340.0f, 100.0f});
  screen->gems = AddLabel(*gemsObject, GameOverScreen::GemsText(0), 66.0f, INK);
  screen->gems->SetSprites(icons);

  engine::ui::Button* button = nullptr;
  TextLabel* label = nullptr;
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

// ---- The pause panel ----

engine::ui::Image* SwitchButton(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                                const std::string& art, engine::ui::Button** button) {
  GameObject* object = Box(scene, parent, name, position, {150.0f, 150.0f});
  *button = AddButton(*object, art);
  return object->GetComponent<engine::ui::Image>();
}

PauseScreen* BuildPauseScreen(engine::Scene& scene, GameObject* canvas, ScreensSet& set) {
  GameObject* root = Stretch(scene, canvas, "PauseScreen");
  root->SetActive(false);
  AddStateSwitch(*root, {GameState::Paused}, set);
  root->AddComponent<engine::ui::CanvasGroup>();
  auto* screen = root->AddComponent<PauseScreen>();

  GameObject* dim = Stretch(scene, root, "Dim");
  AddImage(*dim, "", DIM, true);  // the run behind cannot be touched
  GameObject* safeArea = Stretch(scene, root, "SafeArea");
  safeArea->AddComponent<SafeAreaPanel>();
  // The screen fits this frame under the wallet bar; the animation moves the panel inside it.
  GameObject* frame = Box(scene, safeArea, "Frame", {0.0f, -85.0f}, {1000.0f, PauseScreen::PANEL_HEIGHT});
  screen->panelFrame = RectTransform::Of(*frame);
  GameObject* panel = Box(scene, frame, "Panel", {0.0f, 0.0f}, {1000.0f, PauseScreen::PANEL_HEIGHT});

  GameObject* ribbon = Box(scene, panel, "Ribbon", {0.0f, 745.0f}, {920.0f, 210.0f});
  AddImage(*ribbon, "ribbon_blue.svg");
  ShadowedLabel(scene, ribbon, "Title", {0.0f, 12.0f}, {660.0f, 130.0f}, "PAUSE", 92.0f, WHITE, {5.0f, -7.0f});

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
  GameObject* card = Box(scene, panel, "Card", {0.0f, 110.0f}, {900.0f, 640.0f});
  AddImage(*card, "card.svg");
  GameObject* scores = Box(scene, card, "Scores", {0.0f, 168.0f}, {840.0f, 220.0f});
  screen->scores = AddLabel(*scores, GameOverScreen::ScoresText(0), 46.0f, INK);
  GameObject* bestRun = Box(scene, card, "BestRun", {0.0f, -52.0f}, {840.0f, 190.0f});
  screen->bestRun = AddLabel(*bestRun, GameOverScreen::BestRunText(0), 34.0f, INK_SOFT);
  const std::vector<engine::SpritePtr> icons = {Art("icon_gem.svg"), Art("icon_leaf.svg")};
  GameObject* leavesObject = Box(scene, card, "Leaves", {-200.0f, -203.0f}, {340.0f, 100.0f});
  screen->leaves = AddLabel(*leavesObject, GameOverScreen::LeavesText(0), 66.0f, INK);
  screen->leaves->SetSprites(icons);
  GameObject* gemsObject = Box(scene, card, "Gems", {200.0f, -203.0f}, {340.0f, 100.0f});
  screen->gems = AddLabel(*gemsObject, GameOverScreen::GemsText(0), 66.0f, INK);
  screen->gems->SetSprites(icons);

  // The active quests' icons, one a slot; the strip shows only while there are quests.
  GameObject* quests = Box(scene, panel, "Quests", {0.0f, -285.0f}, {860.0f, 140.0f});
  AddImage(*quests, "quests_plate.svg");
  for (int i = 0; i < 3; ++i) {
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

}  // namespace

void ScreensSet::AddTo(ScreensInitializator& initializer) const {
  for (ActiveOnlyDuringSomeGameState* s : stateSwitches) initializer.stateSwitches.emplace_back(s);
  for (engine::ui::UIScreen* s : screens) initializer.screens.emplace_back(s);
}

ScreensSet BuildScreens(engine::Scene& scene, GameManager& manager, Messages& messages) {
  ScreensSet set;
  if (!scene.GetSystem<engine::ui::UISystem>()) scene.AddSystem<engine::ui::UISystem>();
  engine::AnimationSystem::For(scene);
  engine::RegisterUiAnimationBindings();

  if (!RevivePricesConfig::Load(RevivePricesConfig::ASSET, manager.revivePricesConfig, &set.error)) {
    engine::Log::Error("Cannot start, the revive prices are broken: " + set.error);
    return set;
  }

  GameObject* canvas = scene.CreateGameObject("ScreensCanvas");
  canvas->AddComponent<RectTransform>();
  // All of the reference screen stays visible: taller phones get more height, tablets more width.
  canvas->AddComponent<engine::ui::CanvasScaler>()->screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
  canvas->AddComponent<engine::ui::Canvas>();
  GameObject* safeArea = Stretch(scene, canvas, "SafeArea");
  safeArea->AddComponent<SafeAreaPanel>();

  set.gameScreen = BuildGameScreen(scene, safeArea, set);
  BuildStartBestScore(scene, safeArea, set);
  set.messagePopupController = BuildMessagePopup(scene, canvas);
  set.gameOverScreen = BuildGameOverScreen(scene, canvas, set);
  PauseScreen* pauseScreen = BuildPauseScreen(scene, canvas, set);  // under the wallet bar and its flights
  DailyGiftScreen* dailyGiftScreen = BuildDailyGiftScreen(scene, canvas);  // so is the gift's
  set.topPanelScreen = BuildTopPanel(scene, canvas, set);
  BuildFlyIcons(scene, canvas, *set.topPanelScreen);
  set.gameOverScreen->topPanelScreen = set.topPanelScreen;
  pauseScreen->topPanelScreen = set.topPanelScreen;

  set.gameScreen->messages = &messages;
  messages.messagePopupController = set.messagePopupController;
  set.gameScreen->SubscribeTo(manager);
  set.gameOverScreen->SubscribeTo(manager);
  messages.SubscribeTo(manager);
  dailyGiftScreen->topPanelScreen = set.topPanelScreen;
  set.dailyGiftScreen = dailyGiftScreen;
  set.screens = {set.gameScreen, set.gameOverScreen, pauseScreen, set.messagePopupController, dailyGiftScreen};
  return set;
}

}  // namespace quimbly
