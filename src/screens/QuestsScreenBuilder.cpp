/*
 * Assembles the quests panel in code and stores handles to its parts in QuestsScreen and in the
 * skill bar animator. BuildQuestsScreen makes the root inactive, adds the dim, the safe area and
 * the frame, then the ribbon, the quest card and the buttons, and hands the panel to BuildSkillBar
 * for the card between quests and buttons. No quest row is created here: the screen receives a row
 * template and three empty sockets to fill. Positions count from the parent's centre with y
 * upward, so the ribbon at 745 with height 210 ends at 850, the panel's top edge.
 */
#include "screens/QuestsScreenBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "quests/QuestIconSlot.h"
#include "screens/QuestItem.h"
#include "screens/QuestScreenSkillProgressBarCustomAnimator.h"
#include "screens/QuestsScreen.h"
#include "screens/SafeAreaPanel.h"
#include "screens/ScreenKit.h"
#include "skills/SkillIconsBuilder.h"

namespace quimbly {

namespace {

using engine::ui::RectTransform;
using namespace kit;

// Alpha 0 makes the overlay of a row invisible at first; its alpha has to be raised before it
// shows.
const glm::vec4 DONE_GREEN{1.0f, 1.0f, 1.0f, 0.0f};
const glm::vec4 TRACK{0.23f, 0.14f, 0.09f, 0.85f};
const glm::vec4 LOCK_DIM{0.1f, 0.06f, 0.03f, 0.55f};

// Describes how to build one row on a root it is given. The lambda captures nothing, so it can run
// once for each new row, and each run fills the handles of its own QuestItem.
engine::Template RowTemplate() {
  return {"QuestItem", [](GameObject& root) {
            engine::Scene& scene = root.scene();
            auto* rect = root.AddComponent<RectTransform>();
            // With both anchors on the centre, the size delta is the row's real size. It matches
            // the 860 x 220 sockets, so change the two together.
            rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
            rect->SetSizeDelta({860.0f, 220.0f});
            auto* row = root.AddComponent<QuestItem>();
            AddImage(root, "quest_row.svg");
            GameObject* slot = Box(scene, &root, "QuestIconSlot", {-330.0f, 0.0f}, {150.0f, 150.0f});
            row->questIconSlot = slot->AddComponent<QuestIconSlot>();
            GameObject* description = Box(scene, &root, "Description", {130.0f, 0.0f}, {500.0f, 190.0f});
            TextLabel* text = AddLabel(*description, "", 44.0f, INK, HorizontalAlignment::Left);
            text->SetWordWrap(true);
            row->questDescription = text;
            GameObject* fade = Stretch(scene, &root, "Done");
            row->fade = AddImage(*fade, "quest_done.svg", DONE_GREEN);
            GameObject* star = Box(scene, &root, "Star", {-330.0f, 0.0f}, {140.0f, 140.0f});
            row->star = AddImage(*star, "icon_star.svg");
            // The star shares the icon slot's centre at -330 and starts at scale zero, so it stays
            // unseen until something scales it up.
            star->transform().SetLocalScale(glm::vec3(0.0f));
          }};
}

// Little rectangles around `centre` that burst outwards when a level is reached.
std::vector<engine::Handle<engine::ui::Image>> Rectangles(engine::Scene& scene, GameObject* parent, const char* name,
                                                         glm::vec2 reach) {
  // Each place is a fraction of `reach`: with a reach of {120, 110} the first one, {-1.0, 0.6},
  // lands at {-120, 66}, just outside the edge of a badge 200 wide. The rectangles start inactive,
  // and the handles keep the order of the table.
  std::vector<engine::Handle<engine::ui::Image>> made;
  const glm::vec2 places[6] = {{-1.0f, 0.6f}, {-0.5f, -0.9f}, {0.1f, 1.0f}, {0.6f, -0.8f}, {1.0f, 0.5f}, {-0.9f, -0.3f}};
  for (const glm::vec2& p : places) {
    GameObject* r = Box(scene, parent, name, p * reach, {34.0f, 16.0f});
    made.emplace_back(AddImage(*r, "burst_rect.svg"));
    r->SetActive(false);
  }
  return made;
}

// Builds the card with the badge, the skill name, the bar and the skills button. Several parts go
// to both the screen and the animator, so replacing one of them means setting both handles.
void BuildSkillBar(engine::Scene& scene, GameObject* panel, QuestsScreen& screen) {
  GameObject* section = Box(scene, panel, "SkillBar", {0.0f, -300.0f}, {900.0f, 260.0f});
  AddImage(*section, "card.svg");
  auto* animator = section->AddComponent<QuestScreenSkillProgressBarCustomAnimator>();
  screen.skillProgressBarCustomAnimator = animator;

  // The badge: background, icon, the dim and the padlock while the skill is locked.
  GameObject* badge = Box(scene, section, "SkillBackground", {-320.0f, 0.0f}, {200.0f, 200.0f});
  screen.skillBackground = AddImage(*badge, "skill_badge_0.svg");
  animator->skillIconBackground = screen.skillBackground;
  GameObject* icon = Box(scene, badge, "SkillImage", {0.0f, 4.0f}, {120.0f, 120.0f});
  screen.skillImage = AddImage(*icon, "skill_fast_and_frantic.svg");
  animator->skillIcon = screen.skillImage;
  GameObject* dim = Box(scene, badge, "FadeUnderLock", {0.0f, 4.0f}, {150.0f, 150.0f});
  screen.fadeUnderLock = AddImage(*dim, "quest_disc.svg", LOCK_DIM);
  animator->fade = screen.fadeUnderLock;
  // The screen gets only the whole padlock, while the animator also gets its top and bottom as
  // separate pieces.
  const Padlock lock = BuildPadlock(*badge, {56.0f, -50.0f}, {90.0f, 120.0f});
  screen.lockIcon = lock.whole;
  animator->lockWhole = RectTransform::Of(lock.whole->gameObject());
  animator->lockTopPart = lock.top;
  animator->lockBottomPart = lock.bottom;
  animator->skillIconRectangles = Rectangles(scene, badge, "IconRectangle", {120.0f, 110.0f});

  GameObject* title = Box(scene, section, "SkillName", {90.0f, 62.0f}, {560.0f, 80.0f});
  screen.skillName = AddLabel(*title, "", 54.0f, INK, HorizontalAlignment::Left);
  animator->skillTitle = screen.skillName;

  // The bar: a dark track, the skill's fill, the stars still needed over it.
  GameObject* bar = Box(scene, section, "SkillProgressBar", {60.0f, -36.0f}, {500.0f, 70.0f});
  animator->progressBarRectTransform = RectTransform::Of(*bar);
  animator->progressBarCanvasGroup = bar->AddComponent<engine::ui::CanvasGroup>();
  AddImage(*bar, "", TRACK);
  // Anchored to all sides of the bar and 12 units smaller, the area leaves a 6 unit rim of the
  // track: 488 x 58 inside 500 x 70.
  GameObject* fillArea = Node(scene, bar, "FillArea", {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec2(0.5f), {0.0f, 0.0f},
                              {-12.0f, -12.0f});
  // The fill's right anchor of 0.05 agrees with the value given to the slider below: about 24 of
  // the 488 units.
  GameObject* fill = Node(scene, fillArea, "Fill", {0.0f, 0.0f}, {0.05f, 1.0f}, glm::vec2(0.5f), {0.0f, 0.0f},
                          {0.0f, 0.0f});
  screen.progressBarFilling = AddImage(*fill, "skill_bar_locked.svg");
  auto* slider = bar->AddComponent<engine::ui::Slider>();
  slider->SetFillRect(RectTransform::Of(*fill));
  // The slider only displays progress; the player must not be able to drag it.
  slider->interactable = false;
  slider->SetValue(0.05f);
  screen.skillProgressBar = slider;
  GameObject* stars = Box(scene, bar, "RequiredStars", {0.0f, 0.0f}, {480.0f, 70.0f});
  screen.skillRequiredExperience = AddLabel(*stars, "", 44.0f, WHITE);
  screen.skillRequiredExperience->SetSprites({Art("icon_star.svg")});
  animator->progressBarRectangles = Rectangles(scene, bar, "BarRectangle", {260.0f, 60.0f});
  // The stars of finished quests fly here.
  GameObject* target = Box(scene, section, "RewardTarget", {-320.0f, 0.0f}, {10.0f, 10.0f});
  // The target sits at the badge's centre, -320, but hangs on the section, so it doesn't depend on
  // the badge's own scale or active state.
  screen.rewardTarget = RectTransform::Of(*target);

  // The button's left edge is at 320 and the bar ends at 310, so widening either one makes them
  // overlap.
  GameObject* skillsButton = Box(scene, section, "SkillsButton", {380.0f, -30.0f}, {120.0f, 120.0f});
  screen.skillsButton = AddButton(*skillsButton, "button_round_blue.svg");
  screen.skillsButton->onClick.AddListener(&screen, &QuestsScreen::OnSkillsClick);
  GameObject* skillsIcon = Box(scene, skillsButton, "Icon", {0.0f, 4.0f}, {70.0f, 70.0f});
  AddImage(*skillsIcon, "icon_skills.svg");
}

}  // namespace

QuestsScreen* BuildQuestsScreen(engine::Scene& scene, GameObject* canvas) {
  GameObject* root = Stretch(scene, canvas, "QuestsScreen");
  // Deactivated before QuestsScreen is added, so the handles and listeners below are in place
  // before the screen is first enabled.
  root->SetActive(false);
  auto* screen = root->AddComponent<QuestsScreen>();
  screen->rowTemplate = RowTemplate();

  // The dim hangs on the root and not on the safe area, so it also covers the margins that the
  // safe area leaves out.
  GameObject* dim = Stretch(scene, root, "Dim");
  AddImage(*dim, "", DIM, true);  // nothing behind takes touches
  GameObject* safeArea = Stretch(scene, root, "SafeArea");
  safeArea->AddComponent<SafeAreaPanel>();
  // In a full 1920 high area the shift of -85 puts the frame between 765 and -935, which leaves
  // 195 units free at the top and 25 at the bottom.
  GameObject* frame = Box(scene, safeArea, "Frame", {0.0f, -85.0f}, {1000.0f, QuestsScreen::PANEL_HEIGHT});
  screen->panelFrame = RectTransform::Of(*frame);
  // The panel fills the frame exactly and carries all the content, so moving or scaling the frame,
  // the only one of the two the screen knows, takes everything along.
  GameObject* panel = Box(scene, frame, "Panel", {0.0f, 0.0f}, {1000.0f, QuestsScreen::PANEL_HEIGHT});

  GameObject* ribbon = Box(scene, panel, "Ribbon", {0.0f, 745.0f}, {920.0f, 210.0f});
  AddImage(*ribbon, "ribbon_blue.svg");
  ShadowedLabel(scene, ribbon, "Title", {0.0f, 12.0f}, {660.0f, 130.0f}, "QUESTS", 92.0f, WHITE, {5.0f, -7.0f});

  GameObject* list = Box(scene, panel, "Quests", {0.0f, 255.0f}, {900.0f, 760.0f});
  AddImage(*list, "card.svg");
  // Sockets go in from the top, at y 240, 0 and -240, because the index in questSockets is the
  // row's place. A step of 240 with sockets 220 high leaves gaps of 20.
  for (int i = 0; i < 3; ++i) {
    GameObject* socket = Box(scene, list, "QuestSocket", {0.0f, 240.0f - 240.0f * static_cast<float>(i)}, {860.0f, 220.0f});
    screen->questSockets.emplace_back(RectTransform::Of(*socket));
  }

  BuildSkillBar(scene, panel, *screen);

  // The ways on: the round home button and, beside it, one wide button (play again, the egg or
  // the bonus prize). Play again comes first: it is the one a quick tap expects.
  engine::ui::Button* button = nullptr;
  TextLabel* label = nullptr;
  // The three wide buttons share one spot on this row, so only one of them can be shown at a time;
  // choosing it is left to the screen.
  const float row = -640.0f;
  WideButton(scene, panel, "FinishRestartButton", {110.0f, row}, "button_green.svg", "PLAY", {}, &button, &label);
  // Every button call overwrites `button`, so the handle is stored and the listener added before
  // the next one is built.
  screen->finishButton = button;
  button->onClick.AddListener(screen, &QuestsScreen::OnRestartClick);
  // The tag's index 0 picks the first entry of the sprite list that follows, the egg picture.
  WideButton(scene, panel, "EggButton", {110.0f, row}, "button_violet.svg", "EGG <sprite=0>",
             {Art("daily_egg_common.svg")}, &button, &label);
  screen->eggButton = button;
  button->onClick.AddListener(screen, &QuestsScreen::OnEggClick);
  WideButton(scene, panel, "NextButton", {110.0f, row}, "button_green.svg", "NEXT", {}, &button, &label);
  screen->nextButton = button;
  button->onClick.AddListener(screen, &QuestsScreen::OnNextClick);
  RoundButton(scene, panel, "ExitButton", {-330.0f, row}, "button_round_violet.svg", "icon_home.svg", &button);
  screen->exitButton = button;
  button->onClick.AddListener(screen, &QuestsScreen::OnExitClick);
  RoundButton(scene, panel, "BackButton", {0.0f, row}, "button_round_blue.svg", "icon_back.svg", &button);
  screen->backButton = button;
  button->onClick.AddListener(screen, &QuestsScreen::OnBackClick);
  return screen;
}

}  // namespace quimbly
