/*
 * Builds the daily gift popup once, as an inactive object tree, and hands the finished parts to
 * the DailyGiftScreen component through its scene data fields. BuildDailyGiftScreen lays out the
 * dimmed background, the safe area, the panel and the button. BuildEntry makes the first four
 * cards and BuildLastEntry the wide fifth one with its four eggs; both leave the parts common to
 * all days to FillEntry. At the end the screen is hooked to the rewards controller, whose event
 * calls Open.
 */
#include "screens/ScreenBuilders.h"

#include <string>

#include "layout/ScreenBuilding.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "progress/DailyRewardsController.h"
#include "screens/DailyGiftEgg.h"
#include "screens/DailyGiftEntry.h"
#include "screens/DailyGiftLastEntry.h"
#include "screens/DailyGiftScreen.h"
#include "screens/SafeAreaPanel.h"

namespace quimbly {

namespace {

using namespace screen_building;
using engine::ui::RectTransform;

constexpr const char* EGG_ANIMATION = "config/anim/daily_gift_egg.json";
const glm::vec2 ENTRY_SIZE{280.0f, 380.0f};
const glm::vec2 LAST_ENTRY_SIZE{600.0f, 380.0f};
const glm::vec4 GOLD_TEXT{1.0f, 0.93f, 0.7f, 1.0f};

struct StarSpot {
  glm::vec2 at;
  float size;
};

// The parts every day's card has; the gems sit in `gemsParent` (the card, or the last day's gems
// look, which covers its card).
DailyGiftEntry* FillEntry(engine::Scene& scene, GameObject* card, DailyGiftEntry* entry, int day, GameObject* gemsParent,
                          glm::vec2 gemsAt, std::initializer_list<StarSpot> stars) {
  // Rows are measured from the card's own edges. With both card sizes 380 high, half is 190, so
  // the count sits at y -112, the day label at 146, the checkmark at -98 and the "tomorrow" tag at
  // -184. Changing a card's height moves all four with it.
  const float halfHeight = RectTransform::Of(*card)->sizeDelta().y * 0.5f;
  GameObject* light = Box(scene, card, "Light", gemsAt, {320.0f, 320.0f});
  entry->lightImage = AddImage(*light, "daily_light.svg");
  GameObject* glow = Box(scene, card, "Glow", gemsAt, {360.0f, 360.0f});
  entry->glowImage = AddImage(*glow, "daily_glow.svg");
  glow->SetActive(false);
  // Only the gems and their count go under gemsParent. On the last card that is RubiesLayout, so
  // switching that layout off for the egg takes these two away while the label, stars and
  // checkmark stay on the card.
  GameObject* gems = Box(scene, gemsParent, "Gems", gemsAt, {190.0f, 147.0f});
  entry->gemsImage = AddImage(*gems, "daily_gems.svg");
  GameObject* count = Box(scene, gemsParent, "Count", {gemsAt.x, -halfHeight + 78.0f}, {240.0f, 70.0f});
  entry->countText = AddLabel(*count, "0", 58.0f, INK);

  GameObject* label = Box(scene, card, "Label", {0.0f, halfHeight - 44.0f}, {240.0f, 84.0f});
  entry->labelImage = AddImage(*label, "daily_label_purple.svg");
  ShadowedLabel(scene, label, "Day", {0.0f, 6.0f}, {230.0f, 70.0f}, "DAY " + std::to_string(day), 44.0f, WHITE,
                {3.0f, -4.0f});

  for (const StarSpot& spot : stars) {
    GameObject* star = Box(scene, card, "Star", spot.at, glm::vec2(spot.size));
    AddImage(*star, "daily_star.svg");
    // Stars, glow, checkmark and "tomorrow" tag all start hidden, so a fresh card shows only its
    // plain look until the entry's state is applied to it.
    star->SetActive(false);
    entry->shineStars.emplace_back(RectTransform::Of(*star));
  }
  // The checkmark keeps 62 units from the right edge whatever the card's width: x is 78 on a 280
  // wide card and 238 on the 600 wide last one.
  GameObject* check = Box(scene, card, "Checkmark", {RectTransform::Of(*card)->sizeDelta().x * 0.5f - 62.0f, -halfHeight + 92.0f},
                          {110.0f, 110.0f});
  entry->checkmark = AddImage(*check, "daily_checkmark.svg");
  check->SetActive(false);
  GameObject* tomorrow = Box(scene, card, "Tomorrow", {0.0f, -halfHeight + 6.0f}, {220.0f, 64.0f});
  AddImage(*tomorrow, "daily_tomorrow.svg");
  GameObject* tomorrowText = Box(scene, tomorrow, "Text", {0.0f, 3.0f}, {210.0f, 56.0f});
  AddLabel(*tomorrowText, "TOMORROW", 28.0f, WHITE);
  tomorrow->SetActive(false);
  entry->tomorrowLabel = tomorrow;
  return entry;
}

DailyGiftEntry* BuildEntry(engine::Scene& scene, GameObject* panel, int day, glm::vec2 at) {
  GameObject* card = Box(scene, panel, "DailyGiftEntry", at, ENTRY_SIZE);
  AddImage(*card, "daily_entry.svg");
  auto* entry = card->AddComponent<DailyGiftEntry>();
  return FillEntry(scene, card, entry, day, card, {0.0f, 10.0f},
                   {{{-100.0f, 70.0f}, 46.0f}, {{98.0f, 52.0f}, 56.0f}, {{-84.0f, -56.0f}, 36.0f}, {{92.0f, -40.0f}, 40.0f}});
}

// Shell, top and bottom are stretched over the same box, so the two halves lie exactly on the
// whole shell and can replace it when the egg breaks. Only the whole shell starts active. The look
// is part of the picture names: "rare" gives daily_egg_rare.svg, daily_egg_rare_top.svg and
// daily_egg_rare_bottom.svg, so a new look needs all three.
DailyGiftEgg* BuildEgg(engine::Scene& scene, GameObject* eggLayout, AccessoireRarity rarity, const std::string& look) {
  GameObject* object = Box(scene, eggLayout, "DailyGiftEgg", DailyGiftEgg::LAST_ENTRY_POSITION, {200.0f, 255.0f});
  object->transform().SetLocalScale(glm::vec3(DailyGiftEgg::LAST_ENTRY_SCALE));
  object->SetActive(false);
  auto* group = object->AddComponent<engine::ui::CanvasGroup>();
  // The egg is only a picture: it must not take clicks from what lies under it.
  group->blocksRaycasts = false;
  GameObject* shell = Stretch(scene, object, "Shell");
  AddImage(*shell, "daily_egg_" + look + ".svg");
  GameObject* top = Stretch(scene, object, "Top");
  AddImage(*top, "daily_egg_" + look + "_top.svg");
  top->SetActive(false);
  GameObject* bottom = Stretch(scene, object, "Bottom");
  AddImage(*bottom, "daily_egg_" + look + "_bottom.svg");
  bottom->SetActive(false);
  auto* egg = object->AddComponent<DailyGiftEgg>();
  egg->rarity = rarity;
  egg->eggRectTransform = RectTransform::Of(*object);
  egg->alphaGroup = group;
  egg->shell = shell;
  egg->shellTop = top;
  egg->shellBottom = bottom;
  egg->animator = AddAnimator(*object, EGG_ANIMATION);
  return egg;
}

DailyGiftLastEntry* BuildLastEntry(engine::Scene& scene, GameObject* panel, glm::vec2 at, DailyGiftScreen& screen) {
  GameObject* card = Box(scene, panel, "DailyGiftLastEntry", at, LAST_ENTRY_SIZE);
  AddImage(*card, "daily_entry_last.svg");
  auto* entry = card->AddComponent<DailyGiftLastEntry>();
  // Same size as the card and centred on it, so positions that FillEntry works out from the card's
  // height also fit the gems and count placed in this layout.
  GameObject* rubies = Box(scene, card, "RubiesLayout", {0.0f, 0.0f}, LAST_ENTRY_SIZE);
  FillEntry(scene, card, entry, 5, rubies, {0.0f, 10.0f},
            {{{-200.0f, 80.0f}, 54.0f}, {{190.0f, 60.0f}, 62.0f}, {{-150.0f, -60.0f}, 40.0f}, {{210.0f, -50.0f}, 44.0f},
             {{-240.0f, -10.0f}, 34.0f}});
  // Text positions here are relative to the layout, which is itself 90 above the card's centre:
  // the egg text at -222 ends up at -132 on the card.
  GameObject* eggs = Box(scene, card, "EggLayout", {0.0f, 90.0f}, {600.0f, 300.0f});
  GameObject* text = Box(scene, eggs, "EggText", {0.0f, -222.0f}, {520.0f, 70.0f});
  screen.eggText = AddLabel(*text, DailyGiftScreen::EggText(1), 46.0f, INK);
  const struct {
    AccessoireRarity rarity;
    const char* look;
  } kinds[4] = {{AccessoireRarity::Video, "video"},
                {AccessoireRarity::Common, "common"},
                {AccessoireRarity::Rare, "rare"},
                {AccessoireRarity::Legendary, "legendary"}};
  // The table's order decides each egg's index in entry->eggs: 0 video, 1 common, 2 rare, 3
  // legendary. The array and the table must keep the same length as this loop.
  for (std::size_t i = 0; i < 4; ++i) entry->eggs[i] = BuildEgg(scene, eggs, kinds[i].rarity, kinds[i].look);
  // The gems look and the egg look share one card, so just one of them starts active: the gems.
  eggs->SetActive(false);
  screen.rubiesLayout = rubies;
  screen.eggLayout = eggs;
  return entry;
}

}  // namespace

DailyGiftScreen* BuildDailyGiftScreen(engine::Scene& scene, GameObject* canvas) {
  GameObject* root = Stretch(scene, canvas, "DailyGiftScreen");
  // Switched off before any child is added, so the popup is put together out of sight.
  root->SetActive(false);
  auto* group = root->AddComponent<engine::ui::CanvasGroup>();
  auto* screen = root->AddComponent<DailyGiftScreen>();
  screen->screenCanvasGroup = group;
  screen->purpleLabel = Art("daily_label_purple.svg");
  screen->greenLabel = Art("daily_label_green.svg");
  screen->redLabel = Art("daily_label_red.svg");

  GameObject* dim = Stretch(scene, root, "Dim");
  AddImage(*dim, "", DIM, true);  // the start screen behind cannot be touched
  GameObject* safeArea = Stretch(scene, root, "SafeArea");
  safeArea->AddComponent<SafeAreaPanel>();
  // The safe area takes part in the fitting, so the frame hangs under it, while the dim above is a
  // child of the root and covers the cut-outs too.
  GameObject* frame = Box(scene, safeArea, "Frame", {0.0f, -85.0f}, {1000.0f, DailyGiftScreen::FRAME_HEIGHT});
  screen->panelFrame = RectTransform::Of(*frame);
  // The ribbon stands out above the panel: the two together are centred in the frame.
  GameObject* panel = Box(scene, frame, "Panel", {0.0f, -47.0f}, {1000.0f, 1320.0f});
  AddImage(*panel, "daily_panel.svg", WHITE, true);

  // Inside the 1460 high frame the panel reaches down to -47 - 660 = -707, and the ribbon's top is
  // at -47 + 650 + 105 = 708. Moving the ribbon or resizing the panel needs a new panel offset,
  // and maybe a new FRAME_HEIGHT.
  GameObject* ribbon = Box(scene, panel, "Ribbon", {0.0f, 650.0f}, {920.0f, 210.0f});
  AddImage(*ribbon, "ribbon.svg");
  ShadowedLabel(scene, ribbon, "Title", {0.0f, 12.0f}, {660.0f, 130.0f}, "DAILY GIFT", 88.0f, WHITE, {5.0f, -7.0f});
  GameObject* subtitle = Box(scene, panel, "Subtitle", {0.0f, 480.0f}, {880.0f, 70.0f});
  AddLabel(*subtitle, "Come back every day: the fifth gift is an egg!", 34.0f, INK_SOFT);

  // Three columns, 310 apart, at x -310, 0 and 310. The last card, 600 wide and centred on 155,
  // spans -145 to 455 and so fills the second and third columns of the bottom row.
  const float topRow = 225.0f, bottomRow = -195.0f;
  for (int day = 1; day <= 3; ++day)
    screen->dailyGiftEntries[static_cast<std::size_t>(day - 1)] =
        BuildEntry(scene, panel, day, {-310.0f + 310.0f * static_cast<float>(day - 1), topRow});
  screen->dailyGiftEntries[3] = BuildEntry(scene, panel, 4, {-310.0f, bottomRow});
  DailyGiftLastEntry* last = BuildLastEntry(scene, panel, {155.0f, bottomRow}, *screen);
  // The same card is stored twice: in the array as the fifth day among equals, and in lastEntry
  // with its own type for the egg parts.
  screen->dailyGiftEntries[4] = last;
  screen->lastEntry = last;

  GameObject* collect = Box(scene, panel, "CollectButton", {0.0f, -520.0f}, {640.0f, 200.0f});
  engine::ui::Button* button = AddButton(*collect, "button_green.svg");
  button->onClick.AddListener(screen, &DailyGiftScreen::OnCollectClick);
  ShadowedLabel(scene, collect, "Text", {0.0f, 14.0f}, {600.0f, 150.0f}, DailyGiftScreen::COLLECT_TEXT, 80.0f, WHITE,
                {4.0f, -6.0f});
  screen->collectButtonCanvasGroup = collect->AddComponent<engine::ui::CanvasGroup>();
  screen->collectButtonRectTransform = RectTransform::Of(*collect);

  // The middle of the screen, where the egg breaks (above the cards, so it is not hidden).
  GameObject* centre = Box(scene, root, "ScreenCentre", {0.0f, 0.0f}, {10.0f, 10.0f});
  // A child of the root rather than of the panel, so the offsets of frame and panel do not shift
  // it from the middle.
  last->screenCentre = RectTransform::Of(*centre);

  // Just a recipe: no gem exists yet. The function gives a new object its 92 x 92 rect first, then
  // the icon.
  screen->gemFly = {"GemFly", [](GameObject& gem) {
                      auto* rect = gem.AddComponent<RectTransform>();
                      rect->SetSizeDelta({92.0f, 92.0f});
                      AddImage(gem, "icon_gem.svg");
                    }};

  // Without a controller in the scene the popup is still complete, but nothing opens it by itself;
  // Open has to be called directly.
  if (DailyRewardsController* rewards = DailyRewardsController::Instance()) {
    screen->dailyRewardsController = rewards;
    rewards->DailyGiftDueAddListener(screen, &DailyGiftScreen::Open);
  }
  return screen;
}

}  // namespace quimbly
