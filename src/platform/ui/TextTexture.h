#pragma once
// One line of text in the interface's font, drawn once into a texture.
#include <string>

#include <glm/vec4.hpp>

#include "platform/render/Texture.h"

namespace engine::ui {

// nullptr when the font is missing or the text cannot be drawn (empty text included).
TexturePtr TextTexture(TextureCache& textures, const std::string& text, int pixelSize, glm::vec4 color,
                       const std::string& name);

}  // namespace engine::ui
