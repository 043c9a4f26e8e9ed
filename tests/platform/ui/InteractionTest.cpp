/*
 * Drives buttons and sliders with injected touches and checks which control reacts. A touch is
 * queued on the input, and Step runs the frame in which the UI sees it; Tap wraps this up for a
 * simple press and release. Buttons record their names in a shared list, so a test can check both
 * who was clicked and in what order. Sliders record each value they announce. Positions are screen
 * pixels on a 1080 x 1920 screen, which At works out from positions measured from the canvas
 * centre.
 */
#include <vector>

#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Slider.h"

namespace engine::ui::test {
namespace {

class ButtonTest : public UiTest {
 protected:
  // A 200 x 100 button at a canvas position; its clicks are counted in `clicks`.
  Button* MakeButton(const std::string& name, GameObject* parent, glm::vec2 at) {
    RectTransform* rt = Box(name, parent, at, {200, 100});
    // The Image gives the button something for a raycast to hit, and it is the graphic whose tint
    // shows the pressed state.
    rt->gameObject().AddComponent<Image>();
    Button* b = rt->gameObject().AddComponent<Button>();
    // The name is captured by copy, since the parameter is a reference that may be gone by the
    // time of a click.
    b->onClick.AddListener([this, name] { clicks.push_back(name); });
    return b;
  }
  // Canvas position to screen pixels (the reference screen: centre at 540, 960).
  static glm::vec2 At(glm::vec2 p) { return p + glm::vec2(540, 960); }

  std::vector<std::string> clicks;
};

// The button reaches 100 to each side and 50 up and down, so (90, 40) is just inside and (110, 0)
// just outside.
TEST_F(ButtonTest, ATapClicksTheButtonUnderIt) {
  MakeButton("play", canvas, {0, 0});
  Tap(At({90, 40}));
  EXPECT_EQ(clicks, std::vector<std::string>{"play"});
  Tap(At({110, 0}));  // beside it
  EXPECT_EQ(clicks.size(), 1u);
}

// The buttons span x from -100 to 100 and from -50 to 150. A tap at 40 lies on both, one at -80 on
// the lower button alone.
TEST_F(ButtonTest, TheTopmostButtonTakesTheTouch) {
  MakeButton("below", canvas, {0, 0});
  MakeButton("above", canvas, {50, 0});  // a later sibling is drawn on top
  Tap(At({40, 0}));
  Tap(At({-80, 0}));
  EXPECT_EQ(clicks, (std::vector<std::string>{"above", "below"}));

  // A panel of a later canvas covers both; a higher sorting order puts a canvas on top.
  GameObject* overlay = MakeCanvas("overlay", 5);
  MakeButton("popup", overlay, {0, 0});
  // This canvas is made last but sorted lowest, so the final tap shows that the sorting order
  // outweighs the order of creation. All four buttons lie under that tap.
  GameObject* under = MakeCanvas("under", -5);
  MakeButton("buried", under, {0, 0});
  Tap(At({0, 0}));
  EXPECT_EQ(clicks.back(), "popup");
}

// Being disabled must not make a button transparent to touches, or a tap on a greyed-out control
// would set off what lies behind it. Press called from code obeys the same flag as a touch.
TEST_F(ButtonTest, ANonInteractableButtonStopsTheTouchAndDoesNothing) {
  MakeButton("below", canvas, {0, 0});
  Button* top = MakeButton("top", canvas, {0, 0});
  top->interactable = false;
  Tap(At({0, 0}));
  EXPECT_TRUE(clicks.empty());
  top->Press();
  EXPECT_TRUE(clicks.empty());
  top->interactable = true;
  top->Press();
  EXPECT_EQ(clicks, std::vector<std::string>{"top"});
}

// The two flags of a group act separately: interactable decides whether its controls respond,
// blocksRaycasts whether its graphics are hit at all. Each tap is at the same spot, so the flags
// alone change the outcome.
TEST_F(ButtonTest, CanvasGroupsDisableControlsOrLetTouchesThrough) {
  MakeButton("below", canvas, {0, 0});
  RectTransform* panel = Box("panel", canvas, {0, 0}, {600, 600});
  CanvasGroup* group = panel->gameObject().AddComponent<CanvasGroup>();
  MakeButton("inside", &panel->gameObject(), {0, 0});

  group->interactable = false;  // blocks, but its buttons do nothing
  Tap(At({0, 0}));
  EXPECT_TRUE(clicks.empty());
  EXPECT_EQ(panel->gameObject().GetComponentInChildren<Button>()->IsInteractable(), false);

  group->blocksRaycasts = false;  // now the touch falls through to what lies beneath
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, std::vector<std::string>{"below"});

  // A nested group that ignores its parents takes touches again.
  RectTransform* inner = Box("inner", &panel->gameObject(), {0, 0}, {300, 300});
  // Both flags are still off on the outer panel, so without ignoreParentGroups this button could
  // neither be hit nor respond.
  CanvasGroup* fresh = inner->gameObject().AddComponent<CanvasGroup>();
  fresh->ignoreParentGroups = true;
  MakeButton("fresh", &inner->gameObject(), {0, 0});
  Tap(At({0, 0}));
  EXPECT_EQ(clicks.back(), "fresh");
}

TEST_F(ButtonTest, AClickNeedsTheTouchToEndOnTheSameButton) {
  Button* a = MakeButton("a", canvas, {0, -200});
  MakeButton("b", canvas, {0, 200});
  // Each phase gets its own Step, so that the pressed state can be looked at between frames.
  input->InjectTouch(0, TouchPhase::Began, At({0, -200}));
  Step();
  EXPECT_TRUE(a->IsPressed());
  EXPECT_EQ(a->targetGraphic()->transitionTint(), a->pressedColor);
  input->InjectTouch(0, TouchPhase::Moved, At({0, 200}));
  Step();
  input->InjectTouch(0, TouchPhase::Ended, At({0, 200}));
  Step();
  EXPECT_TRUE(clicks.empty());  // neither the one pressed nor the one released on
  EXPECT_FALSE(a->IsPressed());
  EXPECT_EQ(a->targetGraphic()->transitionTint(), a->normalColor);

  // Sliding off and back on still clicks; a canceled touch never does.
  input->InjectTouch(0, TouchPhase::Began, At({0, -200}));
  Step();
  // This point is off both buttons. The release below, at (10, -190), is back inside the first
  // one, which spans y from -250 to -150.
  input->InjectTouch(0, TouchPhase::Moved, At({300, 300}));
  Step();
  input->InjectTouch(0, TouchPhase::Ended, At({10, -190}));
  Step();
  EXPECT_EQ(clicks, std::vector<std::string>{"a"});
  input->InjectTouch(0, TouchPhase::Began, At({0, -200}));
  Step();
  // The position is still on the button, so only the phase can be what prevents the click.
  input->InjectTouch(0, TouchPhase::Canceled, At({0, -200}));
  Step();
  EXPECT_EQ(clicks.size(), 1u);
}

// One way of hiding the cover is tried at a time, and each is undone before the next, so every
// extra click has a single cause. The count stays at 3 once the button itself is inactive.
TEST_F(ButtonTest, HiddenDisabledAndNonTargetElementsTakeNoTouches) {
  Button* b = MakeButton("b", canvas, {0, 0});
  RectTransform* cover = Box("cover", canvas, {0, 0}, {400, 400});
  Image* coverImage = cover->gameObject().AddComponent<Image>();
  Tap(At({0, 0}));
  EXPECT_TRUE(clicks.empty());  // the cover is on top
  coverImage->raycastTarget = false;
  Tap(At({0, 0}));
  EXPECT_EQ(clicks.size(), 1u);
  coverImage->raycastTarget = true;
  coverImage->SetEnabled(false);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks.size(), 2u);
  coverImage->SetEnabled(true);
  cover->gameObject().SetActive(false);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks.size(), 3u);
  b->gameObject().SetActive(false);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks.size(), 3u);
  EXPECT_EQ(ui->Raycast(scene, At({0, 0})), nullptr);
}

// The raycast reports the topmost graphic, here the icon, which has no Button of its own. The
// click has to be passed up the parents to one that does.
TEST_F(ButtonTest, AClickOnAChildGraphicReachesTheButtonAbove) {
  Button* b = MakeButton("b", canvas, {0, 0});
  RectTransform* icon = Box("icon", &b->gameObject(), {0, 0}, {50, 50});
  Image* iconImage = icon->gameObject().AddComponent<Image>();
  EXPECT_EQ(ui->Raycast(scene, At({0, 0})), iconImage);
  Tap(At({0, 0}));
  EXPECT_EQ(clicks, std::vector<std::string>{"b"});
}

// The mask spans x from -50 to 50 while the button reaches 100. The tap at 80 would hit the button
// if the mask clipped drawing alone.
TEST_F(ButtonTest, AMaskClipsTouchesToItsRectangle) {
  RectTransform* window = Box("window", canvas, {0, 0}, {100, 100});
  window->gameObject().AddComponent<RectMask2D>();
  MakeButton("wide", &window->gameObject(), {0, 0});  // 200 wide, sticks out of the mask
  Tap(At({40, 0}));
  EXPECT_EQ(clicks.size(), 1u);
  Tap(At({80, 0}));  // on the button, outside the mask
  EXPECT_EQ(clicks.size(), 1u);
}

// Touches are followed by id. The second finger lifts first, so its button comes first in the
// list, although the left one was pressed first.
TEST_F(ButtonTest, TwoFingersPressTwoButtonsAtOnce) {
  MakeButton("left", canvas, {-300, 0});
  MakeButton("right", canvas, {300, 0});
  input->InjectTouch(0, TouchPhase::Began, At({-300, 0}));
  input->InjectTouch(1, TouchPhase::Began, At({300, 0}));
  Step();
  EXPECT_TRUE(ui->IsTouchOverUi(0));
  input->InjectTouch(1, TouchPhase::Ended, At({300, 0}));
  Step();
  input->InjectTouch(0, TouchPhase::Ended, At({-300, 0}));
  input->InjectTouch(2, TouchPhase::Began, At({0, 600}));  // on nothing
  Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"right", "left"}));
  EXPECT_TRUE(ui->IsTouchOverUi(0));  // still known in the frame it ends
  EXPECT_FALSE(ui->IsTouchOverUi(2));
  Step();
  EXPECT_FALSE(ui->IsTouchOverUi(0));
}

// The Step after Destroy runs a frame with the press still held and its target gone. Neither that
// frame nor the release may reach the old button.
TEST_F(ButtonTest, AButtonDestroyedWhilePressedIsForgotten) {
  Button* b = MakeButton("b", canvas, {0, 0});
  input->InjectTouch(0, TouchPhase::Began, At({0, 0}));
  Step();
  scene.Destroy(&b->gameObject());
  Step();
  input->InjectTouch(0, TouchPhase::Ended, At({0, 0}));
  Step();
  EXPECT_TRUE(clicks.empty());
}

// The bar covers x from 340 to 740 and y from 940 to 980 in screen pixels, which is where the
// expected numbers below come from.
class SliderTest : public UiTest {
 protected:
  // A 400 x 40 bar: fill area stretched over it, a fill and a handle inside.
  SliderTest() {
    bar = Box("bar", canvas, {0, 0}, {400, 40});
    bar->gameObject().AddComponent<Image>();
    RectTransform* area = MakeRect("area", &bar->gameObject(), {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    // Its anchors meet at the left edge and its size delta is zero, so any width it has comes from
    // the anchors the slider sets.
    fill = MakeRect("fill", &area->gameObject(), {0, 0}, {0, 1}, {.5f, .5f}, {0, 0}, {0, 0});
    fill->gameObject().AddComponent<Image>();
    handle = MakeRect("handle", &area->gameObject(), {0, 0}, {0, 1}, {.5f, .5f}, {0, 0}, {20, 0});
    slider = bar->gameObject().AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    // Added after the setup calls, so the list holds just the changes a test makes.
    slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
  }
  RectTransform* bar = nullptr;
  RectTransform* fill = nullptr;
  RectTransform* handle = nullptr;
  Slider* slider = nullptr;
  std::vector<float> values;
};

// A quarter of 400 makes the fill 100 wide from 340, and puts the handle at its end, 440.
TEST_F(SliderTest, TheValueSizesTheFillAndPlacesTheHandle) {
  slider->SetValue(0.25f);
  EXPECT_EQ(values, std::vector<float>{0.25f});
  ui->Layout(scene);
  EXPECT_NEAR(fill->size().x, 100.0f, 1e-3f);
  EXPECT_NEAR(fill->GetWorldCorners()[0].x, 340.0f, 1e-3f);
  EXPECT_NEAR(handle->transform().position().x, 440.0f, 1e-3f);
  slider->SetValue(3.0f);  // clamped
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  EXPECT_NEAR(fill->size().x, 400.0f, 1e-3f);
  slider->SetValue(1.0f);  // no change, no notice
  // The fill must still move to half, 200 wide, though no notice goes out.
  slider->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(values, (std::vector<float>{0.25f, 1.0f}));
  EXPECT_NEAR(fill->size().x, 200.0f, 1e-3f);

  // At a value of 0.5 the fill now takes the right half, 540 to 740.
  slider->SetDirection(Slider::Direction::RightToLeft);
  EXPECT_NEAR(fill->GetWorldCorners()[0].x, 540.0f, 1e-3f);
  EXPECT_NEAR(fill->GetWorldCorners()[2].x, 740.0f, 1e-3f);

  slider->SetMinValue(10.0f);
  slider->SetMaxValue(20.0f);
  slider->SetWholeNumbers(true);
  // 0.44 of the way from 10 to 20 is 14.4, which whole numbers round to 14.
  slider->SetNormalizedValue(0.44f);
  EXPECT_FLOAT_EQ(slider->value(), 14.0f);
}

TEST_F(SliderTest, AFilledImageTakesTheValueAsItsFillAmount) {
  Image* image = fill->gameObject().GetComponent<Image>();
  // Set before the value changes, so that the slider finds a filled image when it updates its
  // parts.
  image->type = ImageType::Filled;
  slider->SetValue(0.6f);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.6f);
  EXPECT_EQ(fill->anchorMax(), glm::vec2(1.0f));  // the rectangle stays whole
}

// A press sets the value at once, before any movement: (440 - 340) / 400 is 0.25. The drag then
// goes on beyond the bar, where 1.65 is clamped to 1. The last press is at the left end and would
// give 0 if the slider still responded.
TEST_F(SliderTest, DraggingSetsTheValueWhileInteractable) {
  input->InjectTouch(0, TouchPhase::Began, {440, 960});  // a quarter along the bar
  Step();
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  input->InjectTouch(0, TouchPhase::Moved, {1000, 900});  // beyond the end, off the bar
  Step();
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  input->InjectTouch(0, TouchPhase::Ended, {1000, 900});
  Step();
  slider->interactable = false;
  input->InjectTouch(0, TouchPhase::Began, {340, 960});
  Step();
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

}  // namespace
}  // namespace engine::ui::test
