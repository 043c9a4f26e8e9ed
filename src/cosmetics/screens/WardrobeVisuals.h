#pragma once
// How a skin and an accessory are drawn on the interface's worm pictures (wardrobe items, the
// wardrobe's large preview, egg reveals, accessory dummies): one place, so that they all agree.
#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace quimbly {

struct Accessoire;
struct Skin;

namespace wardrobe_visuals {

// The pictures of one worm, children of its root in drawing order.
struct WormLook {
  engine::ui::Image* shadow = nullptr;
  engine::ui::Image* base = nullptr;
  engine::ui::Image* pattern = nullptr;
  engine::GameObject* eyes = nullptr;  // the eyes' default parent
  engine::ui::Image* leftEye = nullptr;
  engine::ui::Image* rightEye = nullptr;
  engine::ui::Image* wornAccessoire = nullptr;  // only on the large previews
  engine::ui::Image* skinAccessoire = nullptr;
};

// `scale` times the small worm of wardrobe_look. The skin's own accessory goes into a holder
// `skinAccessoireHolderY` (in the root's units) below the root's centre.
WormLook BuildWormLook(engine::Scene& scene, engine::GameObject& root, float scale, bool withWornAccessoire = false,
                       float skinAccessoireHolderY = 0.0f);

// The skin's two preview layers, its eye colour and its tail shadow.
void ShowSkinLayers(const Skin& skin, engine::ui::Image* base, engine::ui::Image* pattern, engine::ui::Image* leftEye,
                    engine::ui::Image* rightEye, engine::ui::Image* shadow);
// The skin's own accessory at `scale` x 85 % of its picture's pixels, at (anchoredPosition +
// offset) x scale; hidden when there is none.
void ShowSkinAccessoire(const Accessoire* accessoire, engine::ui::Image* image, glm::vec2 offset, float scale);
// A worn accessory on a large preview: previewSize at previewPosition; hidden when none.
void ShowWornAccessoire(const Accessoire* accessoire, engine::ui::Image* image);
// An accessory in its own pixel size at its anchoredPosition (items, dummies).
void ShowItemAccessoire(const Accessoire* accessoire, engine::ui::Image* image);
// Moves the eyes under the accessory picture's parent (drawn over it) or back under `eyes`,
// keeping where they are on the screen.
void PutEyesOver(engine::ui::Image* accessoire, engine::ui::Image* leftEye, engine::ui::Image* rightEye);
void PutEyesBack(engine::GameObject* eyes, engine::ui::Image* leftEye, engine::ui::Image* rightEye);

}  // namespace wardrobe_visuals
}  // namespace quimbly
