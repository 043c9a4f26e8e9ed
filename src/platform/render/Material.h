#pragma once
// What a mesh or sprite is drawn with: a texture whose scale and offset wrap, a colour, named
// float parameters ("_Height", "_Width") and the shader that reads them.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Painter.h"
#include "platform/render/Texture.h"

namespace engine {

enum class TextureWrap : std::uint8_t { Repeat, Clamp };

class Material;
using MaterialPtr = std::shared_ptr<Material>;

class Material {
 public:
  // Built-in shaders: "Default" (texture x colour) and "Sprites/HeightCut" (see Shader.h).
  explicit Material(std::string name = "Material", std::string shader = "Default");
  static MaterialPtr Create(std::string name = "Material", std::string shader = "Default");
  // A copy to change without touching the renderers sharing this one.
  MaterialPtr Clone() const;

  std::string name;
  std::string shader;
  glm::vec4 color{1.0f};
  TextureWrap wrap = TextureWrap::Repeat;
  BlendMode blend = BlendMode::Alpha;

  // The main texture: a fixed texture, or an asset rasterised at `texturePixelSize` (0: its own).
  TexturePtr texture;
  std::string texturePath;
  glm::ivec2 texturePixelSize{0, 0};
  TexturePtr ResolveTexture(TextureCache& cache) const;
  // The texture when it is fixed or has been resolved once (UI raw images of the worm's skin).
  TexturePtr mainTexture() const { return texture ? texture : resolved_; }

  glm::vec2 mainTextureScale{1.0f};
  glm::vec2 mainTextureOffset{0.0f};
  // Named texture slots; only "_MainTex" is drawn, the others are kept for the game to read.
  void SetTextureOffset(std::string_view name, glm::vec2 offset);
  void SetTextureScale(std::string_view name, glm::vec2 scale);
  glm::vec2 GetTextureOffset(std::string_view name) const;
  glm::vec2 GetTextureScale(std::string_view name) const;

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;  // 0 when never set
  bool HasFloat(std::string_view name) const;

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, glm::vec4, std::less<>> otherTextures_;  // scale xy, offset zw
  mutable TexturePtr resolved_;
  mutable glm::ivec2 resolvedSize_{-1, -1};
  mutable std::string resolvedPath_;
};

}  // namespace engine
