/*
 * Lays out the special-level bar as a vertical track on the HUD and fills in the fields of the
 * SpecialLevelProgressBar it is given. Three lines join four marks, and the heights below place
 * both, so lines and marks stay together when one is changed. Lines are made first, then marks,
 * then the worm's circle, so that each is drawn over the one before.
 */
#include "screens/SpecialLevelProgressBarBuilder.h"

#include "level/SpecialLevelProgressBar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "layout/ScreenBuilding.h"

namespace quimbly {

using namespace screen_building;
using engine::ui::RectTransform;

namespace {
// Heights of the marks on the bar, bottom to top (canvas units from the bar's centre).
constexpr float FIRST_Y = -300.0f;
// The marks are not evenly spaced: the first gap is 190 units, the other two are 205.
constexpr float SECOND_Y = -110.0f;
constexpr float SPECIAL_Y = 95.0f;
constexpr float END_Y = 300.0f;
constexpr float MARK_SIZE = 64.0f;

// Makes a line between two heights that fills upward from its bottom end. From -300 to -110 the
// centre is -205 and the height 190; toY must be the greater, or the height turns negative.
engine::ui::Image* Line(engine::Scene& scene, GameObject* bar, const char* name, float fromY, float toY) {
  GameObject* line = Box(scene, bar, name, {0.0f, 0.5f * (fromY + toY)}, {16.0f, toY - fromY});
  engine::ui::Image* image = AddImage(*line, "bar_line.svg");
  image->type = engine::ui::ImageType::Filled;
  image->fillMethod = engine::ui::FillMethod::Vertical;
  image->fillOrigin = static_cast<int>(engine::ui::OriginVertical::Bottom);
  return image;
}
}  // namespace

void BuildSpecialLevelProgressBar(engine::Scene& scene, GameObject& hud, SpecialLevelProgressBar& bar) {
  // The bar's own object moves onto the HUD, so it appears (and fades in) with it.
  GameObject& root = bar.gameObject();
  root.transform().SetParent(&hud.transform(), false);
  // An object that already has a RectTransform keeps it; a second is not added.
  auto* rect = root.GetComponent<RectTransform>();
  if (!rect) rect = root.AddComponent<RectTransform>();
  // Anchors and pivot all at the top right corner, so the offset below reads as 44 units in from
  // the right edge and 210 down.
  rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
  rect->SetPivot({1.0f, 1.0f});
  rect->SetSizeDelta({110.0f, 720.0f});
  rect->SetAnchoredPosition({-44.0f, -210.0f});
  bar.localCanvasGroup = root.AddComponent<engine::ui::CanvasGroup>();

  GameObject* self = &root;
  bar.firstLine = Line(scene, self, "FirstLine", FIRST_Y, SECOND_Y);
  bar.secondLine = Line(scene, self, "SecondLine", SECOND_Y, SPECIAL_Y);
  bar.thirdLine = Line(scene, self, "ThirdLine", SPECIAL_Y, END_Y);

  bar.notStartedLevelSprite = Art("bar_mark.svg");
  bar.startedLevelSprite = Art("bar_mark_done.svg");
  bar.notStartedEggLevelSprite = Art("bar_egg.svg");
  bar.startedEggLevelSprite = Art("bar_egg_done.svg");
  bar.notStartedRubyLevelSprite = Art("bar_ruby.svg");
  bar.startedRubyLevelSprite = Art("bar_ruby_done.svg");

  bar.firstLevelImage = AddImage(*Box(scene, self, "FirstLevel", {0.0f, FIRST_Y}, glm::vec2(MARK_SIZE)), "bar_mark.svg");
  bar.secondLevelImage =
      AddImage(*Box(scene, self, "SecondLevel", {0.0f, SECOND_Y}, glm::vec2(MARK_SIZE)), "bar_mark.svg");
  // Starts with the egg picture; the ruby sprites above are the other pair the bar is given for
  // this mark.
  bar.specialLevelImage = AddImage(*Box(scene, self, "SpecialLevel", {0.0f, SPECIAL_Y}, {84.0f, 96.0f}), "bar_egg.svg");
  GameObject* end = Box(scene, self, "SpecialLevelEnd", {0.0f, END_Y}, {56.0f, 56.0f});
  AddImage(*end, "bar_end.svg");
  bar.specialLevelEndImageRectTransform = RectTransform::Of(*end);
  // Starts on the first mark, and at 72 units covers its 64.
  GameObject* circle = Box(scene, self, "WormCircle", {0.0f, FIRST_Y}, {72.0f, 72.0f});
  AddImage(*circle, "bar_worm.svg");
  bar.wormCircle = RectTransform::Of(*circle);
}

}  // namespace quimbly
