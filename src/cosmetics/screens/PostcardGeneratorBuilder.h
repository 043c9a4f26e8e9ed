#pragma once
// Builds the look postcard's scene (what an editor would store): its camera far from the game's
// world, drawing only its own layer into a 600 x 800 picture, and the background, worm and
// accessory pictures the generator fills. Built inactive: the wardrobe switches it on while open.
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace engine {
class Scene;
}

namespace quimbly {

class PostcardGenerator;

// The layer only the postcard camera draws.
inline constexpr int POSTCARD_LAYER = 20;

PostcardGenerator* BuildPostcardGenerator(engine::Scene& scene, std::vector<engine::SpritePtr> backgrounds,
                                          std::string storeLink);

}  // namespace quimbly
