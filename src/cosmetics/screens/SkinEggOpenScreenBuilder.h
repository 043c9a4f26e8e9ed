#pragma once
// Builds the skin-egg reveal (what an editor would store): the dimmed panel with its caption, the
// skin egg templates of the three rarities, the revealed skin's picture and the put-on and next
// buttons. Laid out on the 1080 x 1920 reference canvas.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class SkinEggOpenScreen;

SkinEggOpenScreen* BuildSkinEggOpenScreen(engine::Scene& scene, engine::GameObject& canvas);

}  // namespace quimbly
