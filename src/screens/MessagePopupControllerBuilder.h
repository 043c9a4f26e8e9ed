#pragma once
// The popup of the caption queue as the main scene builds it.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

struct ScreensSet;

class MessagePopupController;

// The popup of the caption queue, over the whole canvas.
MessagePopupController* BuildMessagePopup(engine::Scene& scene, engine::GameObject* canvas);

}  // namespace quimbly
