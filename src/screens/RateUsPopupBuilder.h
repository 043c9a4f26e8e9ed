#pragma once
// Builds the rate-us popup (shown only in the RateUs state): a card with five stars, a worm in its
// hole and the two answers.
namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace quimbly {

class RateUsPopup;
struct ScreensSet;

RateUsPopup* BuildRateUsPopup(engine::Scene& scene, engine::GameObject* canvas, ScreensSet& set);

}  // namespace quimbly
