/*
 * Builds the popup's object tree once and hands the parts to its component. The root dims the
 * canvas and carries the state switch; the card on top holds the texts, stars, hole, worm and
 * buttons. The rectangles of the stars, hole, worm, eyes and buttons go into the popup's public
 * fields, and both buttons report their clicks back to it.
 */
#include "screens/RateUsPopupBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "screens/RateUsPopup.h"
#include "screens/ScreenKit.h"
#include "screens/ScreensBuilder.h"

namespace quimbly {

using namespace kit;

namespace {
constexpr int STAR_COUNT = 5;
constexpr float STAR_SPACING = 150.0f;
constexpr float HOLE_Y = -150.0f;
// The worm is 260 high with its pivot at the bottom, so its top sits at -280 + 260 = -20, just
// below the window's lower edge. At the popup's WORM_UP_Y of -15 the top is at 245, inside the 330
// high window.
constexpr float WORM_HIDDEN_Y = -280.0f;  // under the hole's rim, out of the window

// Returns the button's object for layout and its Button through `button`, which must not be null.
// With the callers' x of -190 and 190 and a width of 330, the inner edges lie at -25 and 25, a gap
// of 50.
GameObject* Answer(engine::Scene& scene, GameObject* card, const char* name, float x, const char* art,
                   const char* text, engine::ui::Button** button) {
  GameObject* object = Box(scene, card, name, {x, -380.0f}, {330.0f, 150.0f});
  *button = AddButton(*object, art);
  ShadowedLabel(scene, object, "Text", {0.0f, 10.0f}, {300.0f, 120.0f}, text, 64.0f, WHITE, {3.0f, -5.0f});
  return object;
}
}  // namespace

RateUsPopup* BuildRateUsPopup(engine::Scene& scene, GameObject* canvas, ScreensSet& set) {
  GameObject* root = Stretch(scene, canvas, "RateUsPopup");
  root->SetActive(false);
  AddStateSwitch(*root, {GameState::RateUs}, set);
  AddImage(*root, "", POPUP_DIM, true);  // keeps touches off the game under it
  auto* popup = root->AddComponent<RateUsPopup>();

  GameObject* card = Box(scene, root, "Card", {0.0f, 40.0f}, {900.0f, 1080.0f});
  AddImage(*card, "card.svg");
  GameObject* title = Box(scene, card, "Title", {0.0f, 410.0f}, {820.0f, 120.0f});
  AddLabel(*title, "Enjoying Quimbly?", 84.0f, INK);
  GameObject* line = Box(scene, card, "Line", {0.0f, 305.0f}, {820.0f, 80.0f});
  AddLabel(*line, "Rate us on the store!", 52.0f, INK_SOFT);

  for (int i = 0; i < STAR_COUNT; ++i) {
    // Centres the row on the card: star 0 is at (0 - 2) * 150 = -300 and star 4 at 300, with star
    // 2 in the middle.
    const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(STAR_COUNT - 1)) * STAR_SPACING;
    GameObject* star = Box(scene, card, "Star", {x, 170.0f}, {130.0f, 130.0f});
    AddImage(*star, "daily_star.svg");
    // Added left to right, which therefore is the order of appearance.
    popup->stars.emplace_back(RectTransform::Of(*star));
  }

  GameObject* hole = Box(scene, card, "Hole", {0.0f, HOLE_Y}, {360.0f, 110.0f});
  AddImage(*hole, "rate_hole.svg");
  popup->hole = RectTransform::Of(*hole);
  // The worm climbs out of a window that ends at the hole's middle.
  GameObject* window = Node(scene, card, "WormWindow", glm::vec2(0.5f), glm::vec2(0.5f), {0.5f, 0.0f},
                            {0.0f, HOLE_Y}, {300.0f, 330.0f});
  // Clips the worm and its eyes to the window; without the mask the lowered worm would show over
  // the card.
  window->AddComponent<engine::ui::RectMask2D>();
  GameObject* worm = Node(scene, window, "Worm", {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, WORM_HIDDEN_Y},
                          {150.0f, 260.0f});
  AddImage(*worm, "rate_worm.svg");
  popup->worm = RectTransform::Of(*worm);
  // A child of the worm, so the eyes rise and hop with it and can still be moved on their own.
  GameObject* eyes = Box(scene, worm, "Eyes", {0.0f, 70.0f}, {110.0f, 56.0f});
  AddImage(*eyes, "rate_eyes.svg");
  popup->eyes = RectTransform::Of(*eyes);

  engine::ui::Button* yes = nullptr;
  engine::ui::Button* no = nullptr;
  GameObject* yesObject = Answer(scene, card, "YesButton", -190.0f, "button_green.svg", "Rate", &yes);
  GameObject* noObject = Answer(scene, card, "NoButton", 190.0f, "button_violet.svg", "Later", &no);
  yes->onClick.AddListener(popup, &RateUsPopup::OnYesClick);
  no->onClick.AddListener(popup, &RateUsPopup::OnNoClick);
  popup->yesButton = RectTransform::Of(*yesObject);
  popup->noButton = RectTransform::Of(*noObject);
  return popup;
}

}  // namespace quimbly
