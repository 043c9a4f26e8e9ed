/*
 * Builds two separate trees: the skills panel and the row of skill icons for the game screen. Each
 * helper makes the objects and stores them in the component's fields, so SkillItem, SkillsScreen
 * and TriggeredSkillsIcons find their parts ready. Texts and pictures set on the cards are
 * placeholders that SkillItem::Init replaces from the skill.
 */
#include "screens/SkillsScreenBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextLabel.h"
#include "screens/SafeAreaPanel.h"
#include "screens/ScreenKit.h"
#include "screens/SkillItem.h"
#include "screens/SkillsScreen.h"
#include "screens/TriggeredSkillsIcons.h"
#include "skills/SkillIconsBuilder.h"

namespace quimbly {

namespace {

using engine::ui::RectTransform;
using namespace kit;

const glm::vec4 TRACK{0.23f, 0.14f, 0.09f, 0.85f};

// The cards in the order of the panel, top first.
constexpr SkillType CARD_ORDER[] = {SkillType::FastAndFrantic, SkillType::RubyHunter,   SkillType::Hallelujah,
                                    SkillType::Wormhole,       SkillType::GrowEvenMore, SkillType::IDontWatchTV};
constexpr float CARD_HEIGHT = 188.0f;
// Cards are 188 high, so this step leaves a gap of 12 between them.
constexpr float CARD_STEP = 200.0f;

// A bar of `size` whose fill follows a 0..1 slider; the label sits over it.
engine::ui::Slider* Bar(engine::Scene& scene, GameObject* parent, glm::vec2 position, glm::vec2 size,
                        engine::ui::Image** fillImage) {
  GameObject* bar = Box(scene, parent, "ProgressBar", position, size);
  AddImage(*bar, "", TRACK);
  // Stretched over the bar and 8 units smaller each way, which leaves a rim of 4 on every side: a
  // bar of 580 x 44 has a fill area of 572 x 36.
  GameObject* area = Node(scene, bar, "FillArea", {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec2(0.5f), {0.0f, 0.0f},
                          {-8.0f, -8.0f});
  // The fill starts at 5 percent of the width, the same least share that SkillItem::SetProgress
  // gives an empty bar.
  GameObject* fill = Node(scene, area, "Fill", {0.0f, 0.0f}, {0.05f, 1.0f}, glm::vec2(0.5f), {0.0f, 0.0f}, {0.0f, 0.0f});
  *fillImage = AddImage(*fill, "skill_bar_locked.svg");
  auto* slider = bar->AddComponent<engine::ui::Slider>();
  slider->SetFillRect(RectTransform::Of(*fill));
  // The player must not drag it; its value is set from code alone.
  slider->interactable = false;
  return slider;
}

// Builds one card at height y in the list. The skill type is stored on it because SkillsScreen
// looks up each card's skill by that field.
SkillItem* Card(engine::Scene& scene, GameObject* parent, SkillType type, float y) {
  GameObject* card = Box(scene, parent, "SkillItem", {0.0f, y}, {880.0f, CARD_HEIGHT});
  AddImage(*card, "quest_row.svg");
  auto* item = card->AddComponent<SkillItem>();
  item->skillType = type;
  // The badge covers x from -425 to -265 and the texts begin at -230, so a wider badge soon runs
  // into the title.
  GameObject* badge = Box(scene, card, "Background", {-345.0f, 0.0f}, {160.0f, 160.0f});
  item->skillBackground = AddImage(*badge, "skill_badge_0.svg");
  GameObject* icon = Box(scene, badge, "Icon", {0.0f, 4.0f}, {96.0f, 96.0f});
  item->skillIconImage = AddImage(*icon, "icon_star.svg");
  // The image of the whole padlock is kept, since SkillItem shows and hides the lock by switching
  // that image's object.
  item->lockImage = BuildPadlock(*badge, {50.0f, -46.0f}, {70.0f, 92.0f}).whole;

  GameObject* title = Box(scene, card, "Title", {90.0f, 56.0f}, {640.0f, 60.0f});
  item->skillTitle = AddLabel(*title, "", 44.0f, INK, HorizontalAlignment::Left);
  GameObject* description = Box(scene, card, "Description", {90.0f, -2.0f}, {640.0f, 70.0f});
  item->skillDescription = AddLabel(*description, "", 28.0f, INK_SOFT, HorizontalAlignment::Left);
  item->skillDescription->SetWordWrap(true);
  engine::ui::Image* fill = nullptr;
  item->skillProgressBar = Bar(scene, card, {60.0f, -62.0f}, {580.0f, 44.0f}, &fill);
  item->progressBarFilling = fill;
  // A child of the bar, so hiding the bar on a card hides the star count with it.
  GameObject* stars = Box(scene, &item->skillProgressBar->gameObject(), "RequiredStars", {0.0f, 0.0f}, {560.0f, 44.0f});
  item->requiredStars = AddLabel(*stars, "", 32.0f, WHITE);
  item->requiredStars->SetSprites({Art("icon_star.svg")});
  return item;
}

}  // namespace

SkillsScreen* BuildSkillsScreen(engine::Scene& scene, GameObject* canvas) {
  GameObject* root = Stretch(scene, canvas, "SkillsScreen");
  root->SetActive(false);
  auto* screen = root->AddComponent<SkillsScreen>();
  // Nothing behind takes touches; the panel it may cover (the quests) stays only faintly seen.
  AddImage(*Stretch(scene, root, "Dim"), "", glm::vec4(DIM.r, DIM.g, DIM.b, 0.86f), true);
  // The dim is a sibling of the safe area, not its child, so it still covers the whole screen
  // while the panel keeps inside the safe part.
  GameObject* safeArea = Stretch(scene, root, "SafeArea");
  safeArea->AddComponent<SafeAreaPanel>();
  // The frame is what SkillsScreen::FitPanel adjusts to the room under the wallet bar; the panel
  // and everything on it hang below and follow.
  GameObject* frame = Box(scene, safeArea, "Frame", {0.0f, -85.0f}, {1000.0f, SkillsScreen::PANEL_HEIGHT});
  screen->panelFrame = RectTransform::Of(*frame);
  GameObject* panel = Box(scene, frame, "Panel", {0.0f, 0.0f}, {1000.0f, SkillsScreen::PANEL_HEIGHT});

  GameObject* ribbon = Box(scene, panel, "Ribbon", {0.0f, 745.0f}, {920.0f, 210.0f});
  AddImage(*ribbon, "ribbon_blue.svg");
  ShadowedLabel(scene, ribbon, "Title", {0.0f, 12.0f}, {660.0f, 130.0f}, "SKILLS", 92.0f, WHITE, {5.0f, -7.0f});

  // Six cards reach from 594 down to -594, which leaves 21 units free at each end of the 1230-high
  // list.
  GameObject* list = Box(scene, panel, "Skills", {0.0f, -10.0f}, {920.0f, 1230.0f});
  AddImage(*list, "card.svg");
  // Centres six cards on the list: 500, 300, 100, -100, -300, -500. The 2.5 is half of the card
  // count less one, so it must change with CARD_ORDER.
  float y = 2.5f * CARD_STEP;
  for (SkillType type : CARD_ORDER) {
    // The top card has to go in first, because SkillsScreen takes the position of the first entry
    // as the top place.
    screen->skillItems.emplace_back(Card(scene, list, type, y));
    y -= CARD_STEP;
  }
  engine::ui::Button* button = nullptr;
  RoundButton(scene, panel, "CloseButton", {0.0f, -738.0f}, "button_round_blue.svg", "icon_back.svg", &button);
  screen->closeButton = button;
  button->onClick.AddListener(screen, &SkillsScreen::OnCloseClick);
  return screen;
}

TriggeredSkillsIcons* BuildTriggeredSkillsIcons(engine::Scene& scene, GameObject* gameScreen) {
  // Down the right edge, under the pause button.
  GameObject* row = Node(scene, gameScreen, "TriggeredSkillsIcons", {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f},
                         {-40.0f, -200.0f}, {130.0f, 420.0f});
  auto* icons = row->AddComponent<TriggeredSkillsIcons>();
  // Sockets hang from the row's top edge at 0, -140 and -280, 10 units apart; the last ends at 410
  // of the row's 420.
  for (int i = 0; i < 3; ++i) {
    GameObject* socket = Node(scene, row, "SkillSocket", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                              {0.0f, -140.0f * static_cast<float>(i)}, {130.0f, 130.0f});
    icons->skillSockets.emplace_back(RectTransform::Of(*socket));
  }
  // Makes a hidden icon in the middle of the row, not in a socket, and returns its canvas group,
  // which is what the component keeps for each icon.
  auto makeIcon = [&](const char* name, const char* badge, const char* picture) {
    GameObject* icon = Box(scene, row, name, {0.0f, 0.0f}, {130.0f, 130.0f});
    auto* group = icon->AddComponent<engine::ui::CanvasGroup>();
    AddImage(*icon, badge);
    AddImage(*Box(scene, icon, "Picture", {0.0f, 3.0f}, {80.0f, 80.0f}), picture);
    icon->SetActive(false);
    return group;
  };
  icons->fastAndFranticIcon = makeIcon("FastAndFranticIcon", "skill_badge_3.svg", "skill_fast_and_frantic.svg");
  // The burst's time left: a ring that empties around the badge.
  GameObject* ring = Box(scene, &icons->fastAndFranticIcon->gameObject(), "Duration", {0.0f, 0.0f}, {130.0f, 130.0f});
  engine::ui::Image* fill = AddImage(*ring, "quest_disc.svg", glm::vec4(1.0f, 0.85f, 0.2f, 0.55f));
  // A radial fill starting at the top lets fillAmount show the ring as a share of a full turn.
  fill->type = engine::ui::ImageType::Filled;
  fill->fillMethod = engine::ui::FillMethod::Radial360;
  fill->fillOrigin = static_cast<int>(engine::ui::Origin360::Top);
  // Moved before the picture among the badge's children, so the ring is drawn over the badge but
  // under the skill's picture.
  ring->transform().SetSiblingIndex(0);
  icons->fastAndFranticDuration = fill;
  icons->hallelujahIcon = makeIcon("HallelujahIcon", "skill_badge_3.svg", "skill_hallelujah.svg");
  icons->rubyHunterIcon = makeIcon("RubyHunterIcon", "skill_badge_3.svg", "skill_ruby_hunter.svg");
  return icons;
}

}  // namespace quimbly
