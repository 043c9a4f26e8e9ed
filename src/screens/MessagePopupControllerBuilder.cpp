/*
 * Puts together the popup's objects under the canvas and stores the parts in the controller's
 * fields, which it reads whenever a caption is shown. The rectangle positions set here are the
 * ones InitScreen records as defaults, so the layout has to be complete before that call.
 */
#include "screens/ScreenBuilders.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "screens/MessagePopupController.h"
#include "screens/ScreenKit.h"
#include "screens/ScreensBuilder.h"

namespace quimbly {

using namespace kit;

MessagePopupController* BuildMessagePopup(engine::Scene& scene, GameObject* canvas) {
  GameObject* popupObject = Stretch(scene, canvas, "MessagePopup");
  GameObject* background = Stretch(scene, popupObject, "Background");
  auto* backgroundImage = AddImage(*background, "", POPUP_DIM);
  // Caption, rectangles and icon share this parent, so they can be moved together while the
  // background keeps covering the popup.
  GameObject* content = Box(scene, popupObject, "Content", {0.0f, 430.0f}, {1080.0f, 700.0f});

  auto* popup = popupObject->AddComponent<MessagePopupController>();
  popup->backgroundImage = backgroundImage;
  struct RectangleSpec {
    const char* name;
    glm::vec2 position;
    glm::vec2 size;
  };
  // Each right rectangle mirrors a left one in x, which lets the tight layout shift both sides by
  // one offset with opposite signs. The order must match the four assignments below.
  const RectangleSpec rectangles[4] = {
      {"RectangleLeftOne", {-300.0f, 60.0f}, {130.0f, 57.0f}},
      {"RectangleLeftTwo", {-330.0f, -50.0f}, {92.0f, 40.0f}},
      {"RectangleRightOne", {300.0f, 60.0f}, {130.0f, 57.0f}},
      {"RectangleRightTwo", {330.0f, -50.0f}, {92.0f, 40.0f}},
  };
  engine::ui::Image* images[4];
  for (int i = 0; i < 4; ++i) {
    GameObject* r = Box(scene, content, rectangles[i].name, rectangles[i].position, rectangles[i].size);
    // Transparent from the start; the burst fades it in and out.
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

  // The empty text, the size and the colour are only starting values, since ShowMessage sets all
  // three for each caption.
  popup->messageText = ShadowedLabel(scene, content, "Caption", {0.0f, 0.0f}, {1060.0f, 420.0f}, "", 140.0f, WHITE,
                                     {8.0f, -11.0f});
  // A caption wider than the screen ("Quest complete!") goes onto a second line.
  popup->messageText->SetWordWrap(true);
  return popup;
}

}  // namespace quimbly
