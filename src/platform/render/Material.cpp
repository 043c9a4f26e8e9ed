/*
 * Holds the settings a mesh or sprite is drawn with and finds the texture for them. ResolveTexture
 * loads by path through the cache and remembers the result until path or size changes. The main
 * texture's scale and offset live in public fields that the named setters and getters share, while
 * other slots and the float parameters sit in maps keyed by name.
 */
#include "platform/render/Material.h"

namespace engine {

namespace {
constexpr std::string_view MAIN_TEX = "_MainTex";
}

Material::Material(std::string n, std::string s) : name(std::move(n)), shader(std::move(s)) {}

MaterialPtr Material::Create(std::string n, std::string s) {
  return std::make_shared<Material>(std::move(n), std::move(s));
}

// The maps are copied by value, but the texture pointers are shared, so the copy starts with what
// this one has already resolved.
MaterialPtr Material::Clone() const { return std::make_shared<Material>(*this); }

TexturePtr Material::ResolveTexture(TextureCache& cache) const {
  if (texture) return texture;
  if (texturePath.empty()) return nullptr;
  // The public path and size can be assigned at any time, so they are compared with those of the
  // last load. A null result is not remembered: the cache is asked again on the next call.
  if (!resolved_ || resolvedSize_ != texturePixelSize || resolvedPath_ != texturePath) {
    resolved_ = cache.Load(texturePath, texturePixelSize);
    resolvedSize_ = texturePixelSize;
    resolvedPath_ = texturePath;
  }
  return resolved_;
}

void Material::SetTextureOffset(std::string_view n, glm::vec2 offset) {
  if (n == MAIN_TEX) {
    mainTextureOffset = offset;
    return;
  }
  auto it = otherTextures_.find(n);
  // A new slot starts with scale (1, 1) and offset (0, 0), so setting one of the pair leaves the
  // other neutral.
  if (it == otherTextures_.end()) it = otherTextures_.emplace(std::string(n), glm::vec4(1, 1, 0, 0)).first;
  it->second.z = offset.x;
  it->second.w = offset.y;
}

void Material::SetTextureScale(std::string_view n, glm::vec2 scale) {
  if (n == MAIN_TEX) {
    mainTextureScale = scale;
    return;
  }
  auto it = otherTextures_.find(n);
  if (it == otherTextures_.end()) it = otherTextures_.emplace(std::string(n), glm::vec4(1, 1, 0, 0)).first;
  it->second.x = scale.x;
  it->second.y = scale.y;
}

glm::vec2 Material::GetTextureOffset(std::string_view n) const {
  if (n == MAIN_TEX) return mainTextureOffset;
  auto it = otherTextures_.find(n);
  // Reading an unknown slot gives the neutral value and adds no entry.
  return it == otherTextures_.end() ? glm::vec2(0.0f) : glm::vec2(it->second.z, it->second.w);
}

glm::vec2 Material::GetTextureScale(std::string_view n) const {
  if (n == MAIN_TEX) return mainTextureScale;
  auto it = otherTextures_.find(n);
  return it == otherTextures_.end() ? glm::vec2(1.0f) : glm::vec2(it->second.x, it->second.y);
}

void Material::SetFloat(std::string_view n, float value) {
  auto it = floats_.find(n);
  if (it == floats_.end())
    floats_.emplace(std::string(n), value);
  else
    it->second = value;
}

float Material::GetFloat(std::string_view n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}

// Tells a parameter stored as 0 from one never set, which GetFloat cannot.
bool Material::HasFloat(std::string_view n) const { return floats_.find(n) != floats_.end(); }

}  // namespace engine
