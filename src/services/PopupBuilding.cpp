/*
 * Supplies the shared pieces of the service popups. PopupRoot comes first and returns the inactive
 * canvas object; PopupElement then adds placed children, and PopupPicture or PopupLabel gives such
 * a child its content.
 */
#include "services/PopupBuilding.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UISystem.h"

namespace quimbly {

namespace ui = engine::ui;

namespace {
const glm::vec4 DIM_COLOR{0.05f, 0.03f, 0.02f, 0.72f};
}

engine::GameObject* PopupRoot(engine::Scene& scene, const char* name) {
  // Popups need the UI system, so the first one built adds it when the scene has none.
  if (!scene.GetSystem<ui::UISystem>()) scene.AddSystem<ui::UISystem>();
  engine::GameObject* root = scene.CreateGameObject(name);
  // Switched off before any component is added, so the popup is not active half-built; showing it
  // is left to its screen.
  root->SetActive(false);
  root->AddComponent<ui::RectTransform>();
  root->AddComponent<ui::CanvasScaler>()->matchWidthOrHeight = 0.5f;
  root->AddComponent<ui::Canvas>()->sortingOrder = POPUP_SORTING_ORDER;
  root->AddComponent<ui::CanvasGroup>();

  // The dimmed game behind takes every touch while the popup is up.
  engine::GameObject* dim = scene.CreateGameObject("Dim", &root->transform());
  auto* dimRect = dim->AddComponent<ui::RectTransform>();
  // Anchored to opposite corners with no extra size, the backdrop covers the whole canvas at any
  // screen size.
  dimRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  dimRect->SetSizeDelta({0.0f, 0.0f});
  dim->AddComponent<ui::Image>()->color = DIM_COLOR;
  return root;
}

ui::RectTransform* PopupElement(engine::Scene& scene, engine::GameObject& parent, const char* name, glm::vec2 at,
                                glm::vec2 size) {
  engine::GameObject* o = scene.CreateGameObject(name, &parent.transform());
  auto* rect = o->AddComponent<ui::RectTransform>();
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(at);
  return rect;
}

ui::Image* PopupPicture(ui::RectTransform& rect, const char* asset) {
  auto* image = rect.gameObject().AddComponent<ui::Image>();
  image->SetSprite(engine::Sprite::FromAsset(asset));
  return image;
}

// Adds centred text to an element. It takes no touches, so a label lying over a button does not
// block it.
ui::TextLabel* PopupLabel(ui::RectTransform& rect, const char* text, float fontSize, glm::vec4 color) {
  auto* label = rect.gameObject().AddComponent<ui::TextLabel>();
  label->SetFontSize(fontSize);
  label->SetAlignment(ui::HorizontalAlignment::Center, ui::VerticalAlignment::Middle);
  label->SetText(text);
  label->color = color;
  label->raycastTarget = false;
  return label;
}

}  // namespace quimbly
