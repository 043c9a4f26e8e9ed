/*
 * Assembles the consent popup from the shared popup helpers: a root with its dimmed backdrop, a
 * panel, and on it the icon, the texts and two answer buttons. The screen component sits on the
 * root, which PopupRoot leaves inactive, so nothing shows until Open is called on the returned
 * screen.
 */
#include "services/EnableNotificationsScreenBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "services/EnableNotificationsScreen.h"
#include "services/PopupBuilding.h"

namespace quimbly {

namespace ui = engine::ui;

namespace {
// Builds one answer: picture and button share an object, and the label is a child of the same
// size. PopupLabel makes the label ignore touches, so a tap on the text is left to the button's
// picture. The caller attaches the click handler.
ui::Button* AnswerButton(engine::Scene& scene, ui::RectTransform& panel, const char* name, glm::vec2 at,
                         const char* text, const char* art) {
  ui::RectTransform* rect = PopupElement(scene, panel.gameObject(), name, at, {340.0f, 150.0f});
  PopupPicture(*rect, art);
  auto* button = rect->gameObject().AddComponent<ui::Button>();
  button->pressedScale = 0.95f;
  PopupLabel(*PopupElement(scene, rect->gameObject(), "Label", {0.0f, 0.0f}, {340.0f, 150.0f}), text, 70.0f,
             POPUP_TEXT_COLOR);
  return button;
}
}  // namespace

EnableNotificationsScreen* BuildEnableNotificationsScreen(engine::Scene& scene) {
  engine::GameObject* root = PopupRoot(scene, "EnableNotificationsScreen");
  ui::RectTransform* panel = PopupElement(scene, *root, "Panel", {0.0f, 40.0f}, {860.0f, 820.0f});
  PopupPicture(*panel, "art/services/popup_panel.svg")->raycastTarget = true;
  PopupPicture(*PopupElement(scene, panel->gameObject(), "Icon", {0.0f, 215.0f}, {260.0f, 260.0f}),
               "art/services/bell.svg")
      ->raycastTarget = false;
  PopupLabel(*PopupElement(scene, panel->gameObject(), "Title", {0.0f, 22.0f}, {780.0f, 110.0f}),
             EnableNotificationsScreen::TITLE, 80.0f, POPUP_TEXT_COLOR);
  PopupLabel(*PopupElement(scene, panel->gameObject(), "Message", {0.0f, -100.0f}, {700.0f, 150.0f}),
             EnableNotificationsScreen::MESSAGE, 46.0f, POPUP_MESSAGE_COLOR)
      ->SetWordWrap(true);

  // Must exist before the buttons, whose listeners are bound to it.
  auto* screen = root->AddComponent<EnableNotificationsScreen>();
  AnswerButton(scene, *panel, "NoButton", {-190.0f, -262.0f}, EnableNotificationsScreen::NO,
               "art/services/popup_button_quiet.svg")  // the quieter answer
      ->onClick.AddListener(screen, &EnableNotificationsScreen::OnNoClick);
  // The answers mirror each other at -190 and 190: positions 380 apart, less the width of 340,
  // leave a gap of 40.
  AnswerButton(scene, *panel, "YesButton", {190.0f, -262.0f}, EnableNotificationsScreen::YES,
               "art/services/popup_button.svg")
      ->onClick.AddListener(screen, &EnableNotificationsScreen::OnYesClick);
  return screen;
}

}  // namespace quimbly
