#pragma once
// The shop as the main scene builds it (inactive, shown in state Shop): the gems-for-a-video
// offer and the close button.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class ShopScreen;
struct ScreensSet;

// Above the gift's popup, under the wallet bar and the shop's flying gems.
ShopScreen* BuildShopScreen(engine::Scene& scene, engine::GameObject* canvas, ScreensSet& set);

}  // namespace quimbly
