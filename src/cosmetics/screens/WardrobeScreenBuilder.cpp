/*
 * Builds the wardrobe's object tree under the canvas and hands the finished pieces to the
 * WardrobeScreen component through its public fields. The root comes first, then the preview, the
 * share button, the pages with their rows and slots, the check marks and finally the page dots.
 * The slots are left empty here; the templates stored on the screen describe what can go into
 * them. Order matters throughout, because the screen finds slots, rows, titles, pages and dots by
 * their position in the lists filled here, and accessory pages follow the skin pages in the same
 * page list.
 */
#include "cosmetics/screens/WardrobeScreenBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cosmetics/AccessoiresLibrary.h"
#include "cosmetics/SkinsLibrary.h"
#include "cosmetics/screens/AccessoireInWardrobe.h"
#include "cosmetics/screens/EmptySkinInWardrobe.h"
#include "cosmetics/screens/SkinInWardrobe.h"
#include "cosmetics/screens/WardrobeLook.h"
#include "cosmetics/screens/WardrobeScreen.h"
#include "cosmetics/screens/WardrobeVisuals.h"
#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/GameState.h"
#include "layout/ScreenBuilding.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace quimbly {

namespace {

using namespace screen_building;
using engine::ui::RectTransform;

// The root is built this far below its resting place, one full height of the reference canvas.
constexpr float SCREEN_HEIGHT = 1920.0f;
constexpr glm::vec2 SLOT_SIZE{190.0f, 290.0f};
// Slots are 190 wide and stand 200 apart, which leaves a gap of 10; five of them take 1000 of the
// grid's 1080 units.
constexpr float SLOT_SPACING = 200.0f;
constexpr int COLUMNS = 5;
// The tops are 300 apart for slots 290 high. The third row ends at -210 - 290 = -500, exactly the
// lower edge of the 1000 high grid, so taller slots or another row would need a taller grid.
constexpr float ROW_Y[3] = {390.0f, 90.0f, -210.0f};  // row tops, from the grid's centre
constexpr glm::vec2 GRID_CENTRE{0.0f, -300.0f};
constexpr glm::vec2 GRID_SIZE{1080.0f, 1000.0f};
// A title is 90 high and centred here, so it spans 405 to 495: above the first row's top at 390
// and just inside the grid's upper edge at 500.
constexpr float TITLE_Y = 450.0f;
constexpr glm::vec2 PREVIEW_EYES{-30.0f, 540.0f};
constexpr float PREVIEW_SIZE = 0.5f;  // of the preview's own units
// The small worm and an accessory in a slot, centred on the card below the hook.
constexpr float SKIN_IN_SLOT = 0.75f, ACCESSOIRE_IN_SLOT = 1.05f;
constexpr glm::vec2 SKIN_IN_SLOT_AT{0.0f, 0.0f};
constexpr glm::vec2 ACCESSOIRE_IN_SLOT_AT{0.0f, -55.0f};
constexpr float DOT_SPACING = 64.0f;
// Both heights are equal, so the active dot differs by its picture and not by being raised.
constexpr float INACTIVE_DOT_Y = 60.0f, ACTIVE_DOT_Y = 60.0f;
const glm::vec4 TITLE_COLOR{1.0f, 0.93f, 0.7f, 1.0f};

// Division rounded up, and never below one page: 15 items give 1, 16 give 2, and 0 still gives 1.
int Pages(int items) { return std::max(1, (items + WardrobeScreen::SLOTS_PER_PAGE - 1) / WardrobeScreen::SLOTS_PER_PAGE); }

// Each word carries its own trailing space, so that a rarity without a word adds nothing and the
// title is the bare kind.
const char* RarityWord(int rarity) {
  switch (rarity) {
    case 0: return "COMMON ";
    case 1: return "RARE ";
    case 2: return "LEGENDARY ";
    case 4: return "VIDEO ";
    default: return "";
  }
}

// "RARE SKINS" when every item of the page has that rarity, else "SKINS".
std::string PageTitle(const std::vector<int>& rarities, const char* kind) {
  // A page without items, as with an empty catalogue, has to leave here because front() below
  // needs at least one element.
  if (rarities.empty()) return kind;
  const bool same = std::all_of(rarities.begin(), rarities.end(), [&](int r) { return r == rarities.front(); });
  return (same ? std::string(RarityWord(rarities.front())) : std::string()) + kind;
}

// The item's look, an item-sized node moved and scaled to sit on the slot's card.
GameObject* LookInSlot(GameObject& root, glm::vec2 at, float scale) {
  // The scale goes on this child and not on the root, so the item keeps its full-size rect while
  // only its picture shrinks or grows.
  GameObject* look = Box(root.scene(), &root, "Look", at, wardrobe_look::ITEM_SIZE);
  look->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
  return look;
}

engine::Template SkinItemTemplate() {
  return {"SkinInWardrobe", [](GameObject& root) {
            auto* rect = root.AddComponent<RectTransform>();
            rect->SetSizeDelta(wardrobe_look::ITEM_SIZE);
            auto* item = root.AddComponent<SkinInWardrobe>();
            GameObject* look = LookInSlot(root, SKIN_IN_SLOT_AT, SKIN_IN_SLOT);
            BuildSkinInWardrobeLook(root.scene(), *look, *item);
          }};
}

engine::Template AccessoireItemTemplate() {
  return {"AccessoireInWardrobe", [](GameObject& root) {
            auto* rect = root.AddComponent<RectTransform>();
            rect->SetSizeDelta(wardrobe_look::ITEM_SIZE);
            AddImage(root, "", glm::vec4(0.0f), true);  // the tap area
            auto* item = root.AddComponent<AccessoireInWardrobe>();
            GameObject* look = LookInSlot(root, ACCESSOIRE_IN_SLOT_AT, ACCESSOIRE_IN_SLOT);
            // Built with no size, so whoever sets the picture must set its size too, or nothing
            // shows.
            GameObject* picture = Box(root.scene(), look, "Accessoire", {0.0f, 0.0f}, {0.0f, 0.0f});
            item->accessoireImage = AddImage(*picture, "");
          }};
}

engine::Template EmptySlotTemplate() {
  return {"EmptySkinInWardrobe", [](GameObject& root) {
            auto* rect = root.AddComponent<RectTransform>();
            rect->SetSizeDelta(wardrobe_look::ITEM_SIZE);
            auto* empty = root.AddComponent<EmptySkinInWardrobe>();
            GameObject* mark = Box(root.scene(), &root, "Unknown", {0.0f, -20.0f}, {70.0f, 94.0f});
            AddImage(*mark, "wardrobe_question.svg");
            GameObject* look = LookInSlot(root, SKIN_IN_SLOT_AT, SKIN_IN_SLOT);
            GameObject* picture = Box(root.scene(), look, "InactiveSkin", wardrobe_look::BODY_CENTRE, {0.0f, 0.0f});
            empty->inactiveSkinImage = AddImage(*picture, "");
            // Starts hidden, so a fresh empty slot shows just the question mark.
            picture->SetActive(false);
          }};
}

// A grid row: its row object and five slots, hanging from the row's top.
void BuildRow(engine::Scene& scene, GameObject* page, int row, int firstSlot, int slotCount,
              std::vector<WardrobeScreen::RectHandle>& rowObjects, std::vector<WardrobeScreen::RectHandle>& slots,
              std::vector<WardrobeScreen::RectHandle>& rowSlots) {
  static const char* NAMES[3] = {"FirstRow", "SecondRow", "ThirdRow"};
  // The pivot is the middle of the row's top edge, so a row that is rotated swings from there like
  // a hanging sign, and ROW_Y can give the top directly.
  GameObject* rowObject = Node(scene, page, NAMES[row], glm::vec2(0.5f), glm::vec2(0.5f), {0.5f, 1.0f},
                               {0.0f, ROW_Y[row]}, {SLOT_SPACING * COLUMNS, SLOT_SIZE.y});
  // Added even if the row gets no slots, so each row list keeps one entry per page and can be
  // indexed by page.
  rowObjects.emplace_back(RectTransform::Of(*rowObject));
  for (int c = 0; c < COLUMNS; ++c) {
    // Counts through the whole catalogue and not just the page: with firstSlot 15, row 1 and
    // column 2 this is 15 + 5 + 2 = 22.
    const int index = firstSlot + row * COLUMNS + c;
    if (index >= slotCount) break;
    // Columns are centred on the row, at x = -400, -200, 0, 200 and 400. The middle one is number
    // 2, so this offset has to change along with COLUMNS.
    GameObject* slot = Node(scene, rowObject, "Slot", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                            {(static_cast<float>(c) - 2.0f) * SLOT_SPACING, 0.0f}, SLOT_SIZE);
    AddImage(*slot, "wardrobe_slot.svg");  // the card; what the slot holds draws over it
    // The same slot goes into two lists: the flat one, where its position equals index, and the
    // one for its grid row across pages.
    slots.emplace_back(RectTransform::Of(*slot));
    rowSlots.emplace_back(RectTransform::Of(*slot));
  }
}

// Anchored to the middle of its parent's top edge, so the position fits once the mark is a child
// of a slot: 260 down in a slot 290 high is 30 above its lower edge. It stays hidden until then.
RectTransform* CheckMark(engine::Scene& scene, GameObject* parent, const char* name) {
  GameObject* mark = Node(scene, parent, name, {0.5f, 1.0f}, {0.5f, 1.0f}, glm::vec2(0.5f),
                          WardrobeScreen::CHECKMARK_POSITION, {86.0f, 86.0f});
  AddImage(*mark, "daily_checkmark.svg");
  mark->SetActive(false);
  return RectTransform::Of(*mark);
}

}  // namespace

WardrobeScreenObjects BuildWardrobeScreen(engine::Scene& scene, GameObject& canvas, const SkinsLibrary& skinsLibrary,
                                          const AccessoiresLibrary& accessoires,
                                          const std::function<void(GameObject&)>& addSafeArea) {
  WardrobeScreenObjects out;
  // Anchors at opposite corners with a zero size delta make the root fill the canvas; the anchored
  // position then shifts the whole of it down.
  GameObject* root = Node(scene, &canvas, "WardrobeScreen", {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec2(0.5f),
                          {0.0f, -SCREEN_HEIGHT}, {0.0f, 0.0f});
  out.rectTransform = RectTransform::Of(*root);
  auto* screen = root->AddComponent<WardrobeScreen>();
  out.screen = screen;
  out.stateSwitch = root->AddComponent<ActiveOnlyDuringSomeGameState>();
  out.stateSwitch->activeGameState = StateBit(GameState::PreGame);
  screen->skinItemTemplate = SkinItemTemplate();
  screen->accessoireItemTemplate = AccessoireItemTemplate();
  screen->emptySlotTemplate = EmptySlotTemplate();

  GameObject* safe = Stretch(scene, root, "SafeArea");
  // Calling an empty std::function throws, so callers may pass none and get a plain full-size
  // node.
  if (addSafeArea) addSafeArea(*safe);

  // The large preview, eyes at PREVIEW_EYES.
  GameObject* preview = Box(scene, safe, "Preview", PREVIEW_EYES, wardrobe_look::ITEM_SIZE * wardrobe_look::PREVIEW_SCALE);
  preview->transform().SetLocalScale(glm::vec3(PREVIEW_SIZE, PREVIEW_SIZE, 1.0f));
  // The holder is moved by the negated, scaled y offset. ShowSkinAccessoire adds the offset before
  // scaling, so with the same offset and scale the two cancel and the picture's height is
  // anchoredPosition.y times the scale.
  const wardrobe_visuals::WormLook look = wardrobe_visuals::BuildWormLook(
      scene, *preview, wardrobe_look::PREVIEW_SCALE, true,
      -wardrobe_look::PREVIEW_SKIN_ACCESSOIRE_OFFSET.y * wardrobe_look::PREVIEW_SCALE);
  screen->activeSkinBaseTexture = look.base;
  screen->activeSkinAdditionalTexture = look.pattern;
  screen->activeSkinLeftEye = look.leftEye;
  screen->activeSkinRightEye = look.rightEye;
  screen->activeSkinTailShadow = look.shadow;
  screen->activeSkinAccessoire = look.wornAccessoire;
  screen->activeSkinSkinRelatedAccessoire = look.skinAccessoire;

  // The share button beside the preview.
  GameObject* share = Box(scene, safe, "ShareButton", {330.0f, 300.0f}, {200.0f, 200.0f});
  engine::ui::Button* shareButton = AddButton(*share, "button_round_orange.svg");
  AddImage(*Box(scene, share, "Icon", {0.0f, 8.0f}, {110.0f, 110.0f}), "icon_share.svg");
  screen->shareButtonAnimator = AddAnimator(*share, "config/anim/wardrobe_share_button.json");
  // The listener holds a handle and looks it up on each click, so a click after the screen is gone
  // does nothing.
  shareButton->onClick.AddListener([s = engine::Handle<WardrobeScreen>(screen)] {
    if (WardrobeScreen* w = s.Get()) w->ShareLook();
  });

  // The pages: skins first, then accessories.
  for (const Skin& skin : skinsLibrary.skins) screen->skinsMapping.push_back(skin.skinID);
  const int skinCount = static_cast<int>(screen->skinsMapping.size());
  const int accessoireCount = static_cast<int>(accessoires.allAccessoires.size());
  const int skinPages = Pages(skinCount);
  // Without accessories there is no accessory page at all, whereas the skins keep one page even
  // when there are none.
  const int accessoirePages = accessoireCount > 0 ? Pages(accessoireCount) : 0;
  GameObject* skins = Box(scene, safe, "Skins", GRID_CENTRE, GRID_SIZE);
  screen->skins = RectTransform::Of(*skins);
  for (int p = 0; p < skinPages + accessoirePages; ++p) {
    const bool skinPage = p < skinPages;
    // Numbering starts again at 0 for accessories. With 20 skins and 8 accessories there are two
    // skin pages, starting at 0 and 15, and page 2 starts at accessory 0.
    const int first = (skinPage ? p : p - skinPages) * WardrobeScreen::SLOTS_PER_PAGE;
    // Pages are all built on the same spot, the grid's centre; nothing here spreads them sideways.
    GameObject* page = Box(scene, skins, "Page", {0.0f, 0.0f}, GRID_SIZE);
    screen->skinPages.emplace_back(RectTransform::Of(*page));
    std::vector<int> rarities;
    // The last page may run past the end of the catalogue, so each read is guarded: 20 skins give
    // the second page 5 rarities and not 15.
    for (int i = first; i < first + WardrobeScreen::SLOTS_PER_PAGE; ++i) {
      if (skinPage && i < skinCount) rarities.push_back(static_cast<int>(skinsLibrary.skins[i].rarity));
      if (!skinPage && i < accessoireCount)
        rarities.push_back(static_cast<int>(accessoires.allAccessoires[i].accessoireRarity));
    }
    GameObject* title = Box(scene, page, "Title", {0.0f, TITLE_Y}, {1000.0f, 90.0f});
    ShadowedLabel(scene, title, "Text", {0.0f, 0.0f}, {1000.0f, 90.0f},
                  PageTitle(rarities, skinPage ? "SKINS" : "ACCESSORIES"), 64.0f, TITLE_COLOR);
    screen->skinsRarityTitles.emplace_back(RectTransform::Of(*title));
    // Skin pages hold every slot of the page (those past the catalogue stay empty), so that the
    // accessory pages start on a page of their own.
    const int slotCount = skinPage ? skinPages * WardrobeScreen::SLOTS_PER_PAGE : accessoireCount;
    // The rows must be built in the order 0, 1, 2. Each call appends to the flat slot list, and
    // another order would break the match between a slot's position there and its item.
    BuildRow(scene, page, 0, first, slotCount, screen->skinsFirstRaw, skinPage ? screen->skinSlots : screen->accessoriesSlots,
             skinPage ? screen->skinsSlotsFirstRaw : screen->accessoriesSlotsFirstRaw);
    BuildRow(scene, page, 1, first, slotCount, screen->skinsSecondRaw, skinPage ? screen->skinSlots : screen->accessoriesSlots,
             skinPage ? screen->skinsSlotsSecondRaw : screen->accessoriesSlotsSecondRaw);
    BuildRow(scene, page, 2, first, slotCount, screen->skinsThirdRaw, skinPage ? screen->skinSlots : screen->accessoriesSlots,
             skinPage ? screen->skinsSlotsThirdRaw : screen->accessoriesSlotsThirdRaw);
  }
  // The marks are made after the pages, so they draw over them, and as children of the moving node
  // they travel with it.
  screen->selectedSkinCheckmark = CheckMark(scene, skins, "SelectedSkin");
  screen->selectedAccessoireCheckMark = CheckMark(scene, skins, "SelectedAccessoire");

  // The page dots along the bottom edge (the safe area's bottom offset is added by the screen).
  screen->dotInactive = Art("wardrobe_dot.svg");
  screen->dotActive = Art("wardrobe_dot_active.svg");
  screen->inactiveDotYPosition = INACTIVE_DOT_Y;
  screen->activeDotYPosition = ACTIVE_DOT_Y;
  const int pages = static_cast<int>(screen->skinPages.size());
  for (int p = 0; p < pages; ++p) {
    // Centres the row of dots on the screen: three pages give x = -64, 0 and 64, a single page
    // gives 0.
    const float x = (static_cast<float>(p) - static_cast<float>(pages - 1) * 0.5f) * DOT_SPACING;
    // Children of the root and not of the moving node, so the dots stay put while the pages
    // scroll.
    GameObject* dot = Node(scene, root, "Dot", {0.5f, 0.0f}, {0.5f, 0.0f}, glm::vec2(0.5f), {x, INACTIVE_DOT_Y},
                           {30.0f, 30.0f});
    engine::ui::Image* image = AddImage(*dot, "wardrobe_dot.svg", WHITE, true);
    AddImage(*Box(scene, dot, "Shine", {0.0f, 0.0f}, {14.0f, 14.0f}), "", glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    auto* button = dot->AddComponent<engine::ui::Button>();
    // The page number is captured by value, since p changes with each turn of the loop.
    button->onClick.AddListener([s = engine::Handle<WardrobeScreen>(screen), p] {
      if (WardrobeScreen* w = s.Get()) w->NavigationDotClicked(p);
    });
    screen->dots.emplace_back(image);
  }
  return out;
}

}  // namespace quimbly
