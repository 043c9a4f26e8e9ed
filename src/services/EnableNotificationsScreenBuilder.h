#pragma once
// The notification consent popup (inactive), on a canvas of its own above the other screens,
// laid out for the 1080 x 1920 reference screen.
namespace engine {
class Scene;
}

namespace quimbly {

class EnableNotificationsScreen;

EnableNotificationsScreen* BuildEnableNotificationsScreen(engine::Scene& scene);

}  // namespace quimbly
