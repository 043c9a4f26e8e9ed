#pragma once
// What the services' popups are built from: a canvas of their own above every screen, a dimmed
// backdrop that takes every touch, and centred pictures and labels, in canvas units of the
// 1080 x 1920 reference screen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

inline constexpr int POPUP_SORTING_ORDER = 500;  // above every screen
inline const glm::vec4 POPUP_TEXT_COLOR{1.0f, 0.914f, 0.702f, 1.0f};
inline const glm::vec4 POPUP_MESSAGE_COLOR{0.96f, 0.89f, 0.80f, 1.0f};

// An inactive root with its canvas, scaler, canvas group and the dimmed backdrop.
engine::GameObject* PopupRoot(engine::Scene& scene, const char* name);
// A centred element `size` big at `at` (canvas units from the parent's centre).
engine::ui::RectTransform* PopupElement(engine::Scene& scene, engine::GameObject& parent, const char* name, glm::vec2 at,
                                        glm::vec2 size);
engine::ui::Image* PopupPicture(engine::ui::RectTransform& rect, const char* asset);
engine::ui::TextLabel* PopupLabel(engine::ui::RectTransform& rect, const char* text, float fontSize, glm::vec4 color);

}  // namespace quimbly
