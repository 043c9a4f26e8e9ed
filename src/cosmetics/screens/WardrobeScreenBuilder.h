#pragma once
// Builds the wardrobe (what an editor would store): the large preview with the share button, and
// the pages of slots, one slot a skin (in the catalogue's order) then one an accessory (by ID),
// fifteen to a page, with their titles and page dots. Laid out on the 1080 x 1920 reference
// canvas, one screen below the start screen until the camera dive places it.
#include <functional>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

namespace quimbly {

class ActiveOnlyDuringSomeGameState;
struct AccessoiresLibrary;
struct SkinsLibrary;
class WardrobeScreen;

struct WardrobeScreenObjects {
  WardrobeScreen* screen = nullptr;
  engine::ui::RectTransform* rectTransform = nullptr;  // the full-screen rect the dive moves
  ActiveOnlyDuringSomeGameState* stateSwitch = nullptr;  // shown before a run only
};

// `addSafeArea` gives a node the scene's safe-area fitting.
WardrobeScreenObjects BuildWardrobeScreen(engine::Scene& scene, engine::GameObject& canvas, const SkinsLibrary& skins,
                                          const AccessoiresLibrary& accessoires,
                                          const std::function<void(engine::GameObject&)>& addSafeArea);

}  // namespace quimbly
