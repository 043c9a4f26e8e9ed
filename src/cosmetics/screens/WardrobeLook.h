#pragma once
// The small upright worm every wardrobe item, egg reveal and accessory dummy draws, in its own
// canvas units with the eyes on the x axis: the accessories' `anchoredPosition` is given in these
// units. The large previews draw the same worm at their own size.
#include <glm/vec2.hpp>

namespace quimbly::wardrobe_look {

// The skins' preview pictures are 160 x 280 with the head point 60 px below their top edge.
inline constexpr glm::vec2 ITEM_SIZE{160.0f, 280.0f};
inline constexpr glm::vec2 BODY_CENTRE{0.0f, -80.0f};
inline constexpr glm::vec2 BODY_SIZE{160.0f, 280.0f};
inline constexpr float EYE_X = 23.0f;
inline constexpr float EYE_Y = 2.0f;
inline constexpr glm::vec2 EYE_SIZE{36.5f, 41.0f};
inline constexpr glm::vec2 SHADOW_CENTRE{0.0f, -214.0f};
inline constexpr glm::vec2 SHADOW_SIZE{150.0f, 46.0f};
// From the head point to the top of the tallest hats and to the bottom of the shadow.
inline constexpr float LOOK_TOP = 160.0f;
inline constexpr float LOOK_BOTTOM = -240.0f;
// A skin's own accessory is drawn at this share of its picture's pixel size.
inline constexpr float SKIN_ACCESSOIRE_SCALE = 0.85f;

// The large previews (the wardrobe's, the postcard's) are this many times the small worm.
inline constexpr float PREVIEW_SCALE = 3.5f;
// On the large previews the skin's own accessory sits this much higher in its holder, which
// is as much lower in the preview (PREVIEW_SCALE times): in the end it sits as on the items.
inline constexpr glm::vec2 PREVIEW_SKIN_ACCESSOIRE_OFFSET{0.0f, 50.0f};

}  // namespace quimbly::wardrobe_look
