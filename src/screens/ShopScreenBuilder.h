#pragma once
// Builds the shop (inactive, shown in state Shop) on the screens' canvas, laid out for the
// 1080 x 1920 reference screen: the gems-for-a-video offer and the close button.
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class ActiveOnlyDuringSomeGameState;
class ShopScreen;

// The screen's state switch is appended to `stateSwitches`.
ShopScreen* BuildShopScreen(engine::Scene& scene, engine::GameObject* canvas,
                            std::vector<ActiveOnlyDuringSomeGameState*>& stateSwitches);

}  // namespace quimbly
