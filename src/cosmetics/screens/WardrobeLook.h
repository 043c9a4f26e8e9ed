#pragma once
// The small upright worm every wardrobe item, egg reveal and accessory dummy draws, in its own
// canvas units with the eyes on the x axis: the accessories' `anchoredPosition` is given in these
// units. The large previews draw the same worm at their own size.
#include <glm/vec2.hpp>

namespace quimbly::wardrobe_look {

// The skins' preview pictures are 130 x 220, their head point 75 px below their top edge.
inline constexpr glm::vec2 ITEM_SIZE{180.0f, 270.0f};
inline constexpr glm::vec2 BODY_CENTRE{0.0f, -35.0f};
inline constexpr glm::vec2 BODY_SIZE{130.0f, 220.0f};
inline constexpr float EYE_X = 25.0f;
inline constexpr float EYE_Y = 5.0f;
inline constexpr glm::vec2 EYE_SIZE{34.0f, 38.0f};
inline constexpr glm::vec2 SHADOW_CENTRE{0.0f, -150.0f};
inline constexpr glm::vec2 SHADOW_SIZE{150.0f, 46.0f};
// A skin's own accessory is drawn at this share of its picture's pixel size.
inline constexpr float SKIN_ACCESSOIRE_SCALE = 0.85f;

// The large previews (the wardrobe's, the postcard's) are this many times the small worm.
inline constexpr float PREVIEW_SCALE = 3.5f;
// On the large previews the skin's own accessory sits this much higher in its holder, which
// is as much lower in the preview (PREVIEW_SCALE times): in the end it sits as on the items.
inline constexpr glm::vec2 PREVIEW_SKIN_ACCESSOIRE_OFFSET{0.0f, 50.0f};

}  // namespace quimbly::wardrobe_look
