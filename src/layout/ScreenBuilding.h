#pragma once
// The building blocks the screens' builders share: rect nodes, images, labels with shadows,
// buttons and animators, in the game's palette. Laid out in canvas units of the 1080 x 1920
// reference screen. Art names are files under art/ui/ of the assets.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace engine {
class Animator;
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace quimbly {
class Timer;
}

namespace quimbly::screen_building {

using engine::GameObject;
using engine::ui::HorizontalAlignment;
using engine::ui::TextLabel;
using engine::ui::VerticalAlignment;

// The game's palette.
inline const glm::vec4 WHITE{1.0f};
inline const glm::vec4 INK{0.231f, 0.141f, 0.086f, 1.0f};    // outlines and dark text, #3b2416
inline const glm::vec4 INK_SOFT{0.54f, 0.35f, 0.23f, 1.0f};  // secondary text on cream
inline const glm::vec4 CREAM{1.0f, 0.957f, 0.863f, 1.0f};    // #fff4dc
inline const glm::vec4 DIM{0.08f, 0.04f, 0.02f, 0.62f};
inline const glm::vec4 POPUP_DIM{0.05f, 0.03f, 0.02f, 0.5f};

engine::SpritePtr Art(const std::string& file);

GameObject* Node(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 pivot, glm::vec2 position, glm::vec2 size);
// Centred in the parent.
GameObject* Box(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size);
// Covers the parent.
GameObject* Stretch(engine::Scene& scene, GameObject* parent, const char* name);

engine::ui::Image* AddImage(GameObject& object, const std::string& art, glm::vec4 color = WHITE,
                            bool raycastTarget = false);
TextLabel* AddLabel(GameObject& object, const std::string& text, float size, glm::vec4 color,
                    HorizontalAlignment horizontal = HorizontalAlignment::Center,
                    VerticalAlignment vertical = VerticalAlignment::Middle);
// A label with a soft shadow under it: the shadow is the earlier sibling.
TextLabel* ShadowedLabel(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position, glm::vec2 size,
                         const std::string& text, float fontSize, glm::vec4 color,
                         glm::vec2 shadowOffset = {5.0f, -7.0f});
engine::ui::Button* AddButton(GameObject& object, const std::string& art);
// A round button with an icon on it.
GameObject* RoundButton(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                        const std::string& art, const std::string& iconArt, engine::ui::Button** button);

// A wide button with a shadowed caption (its inline sprites given).
GameObject* WideButton(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                       const std::string& art, const std::string& text, std::vector<engine::SpritePtr> sprites,
                       engine::ui::Button** button, TextLabel** label);

// The animator of a controller asset; none (logged) when the asset is broken, and the screen
// then finishes in code what the clip would have called.
engine::Animator* AddAnimator(GameObject& object, const std::string& controllerAsset);

// A video button's countdown: a round badge at `position` (the button's corner) with the time in
// it. `badge` receives the picture, hidden when the countdown shows no time.
Timer* AddTimerBadge(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                     GameObject** badge);

}  // namespace quimbly::screen_building
