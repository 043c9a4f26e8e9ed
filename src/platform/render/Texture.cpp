#include "platform/render/Texture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <unordered_set>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/DataFolder.h"
#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SvgReader.h"

namespace engine {

Texture::Texture(std::weak_ptr<RenderDevice> device, SDL_Texture* texture, int width, int height,
                 std::string name)
    : device_(std::move(device)), texture_(texture), width_(width), height_(height),
      name_(std::move(name)) {}

Texture::~Texture() {
  // A destroyed renderer has already freed its textures.
  if (texture_ && !device_.expired()) SDL_DestroyTexture(texture_);
}

SDL_Texture* Texture::sdlTexture() const { return device_.expired() ? nullptr : texture_; }

namespace {

std::string Key(const std::string& path, glm::ivec2 size, const char* kind = "") {
  return path + "@" + std::to_string(size.x) + "x" + std::to_string(size.y) + kind;
}

// Sprites of a few sizes per asset stay cached; more sizes than this (a zoom animation) drop the
// oldest.
constexpr std::size_t MAX_SIZES_PER_ASSET = 4;

// Process-wide, so a broken file is named once however many caches and sprites meet it.
std::unordered_set<std::string>& Failed() {
  static std::unordered_set<std::string> failed;
  return failed;
}
std::unordered_map<std::string, glm::ivec2>& Sizes() {
  static std::unordered_map<std::string, glm::ivec2> sizes;
  return sizes;
}

void ReportOnce(const std::string& assetPath, const std::string& message) {
  if (Failed().insert(assetPath).second) Log::Error(message);
}

bool Exists(const std::string& assetPath, std::filesystem::path* full) {
  *full = AssetsFolder::Path() / assetPath;
  std::error_code ec;
  if (std::filesystem::is_regular_file(*full, ec)) return true;
  ReportOnce(assetPath, "Cannot load picture \"" + assetPath + "\": file not found (" +
                            full->string() + ")");
  return false;
}

bool IsOpaque(SDL_Surface* surface) {
  if (!surface->format->Amask) return true;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  bool opaque = true;
  for (int y = 0; y < rgba->h && opaque; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x)
      if (row[x * 4 + 3] != 255) {
        opaque = false;
        break;
      }
  }
  SDL_FreeSurface(rgba);
  return opaque;
}

}  // namespace

bool IsSvgPath(std::string_view path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".svg";
}

void ResetAssetReports() {
  Failed().clear();
  Sizes().clear();
}

glm::ivec2 AssetPixelSize(std::string_view assetPathView) {
  const std::string assetPath(assetPathView);
  if (auto it = Sizes().find(assetPath); it != Sizes().end()) return it->second;
  if (Failed().count(assetPath)) return {0, 0};
  std::filesystem::path full;
  if (!Exists(assetPath, &full)) return {0, 0};
  SDL_Surface* surface = nullptr;
  if (SDL_RWops* rw = SDL_RWFromFile(full.string().c_str(), "rb")) {
    // An SVG at its own size (width/height or viewBox); bitmaps as they are.
    surface = IsSvgPath(assetPath) ? ReadSvg(rw) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
  }
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    if (surface) SDL_FreeSurface(surface);
    ReportOnce(assetPath, "Cannot load picture \"" + assetPath + "\": broken file (" +
                              SDL_GetError() + ")");
    return {0, 0};
  }
  const glm::ivec2 size{surface->w, surface->h};
  SDL_FreeSurface(surface);
  Sizes()[assetPath] = size;
  return size;
}

TextureCache::TextureCache(RenderDevice& device) : device_(device) {}
TextureCache::~TextureCache() = default;

SDL_Surface* TextureCache::LoadSurface(const std::string& assetPath, glm::ivec2 pixelSize,
                                       glm::ivec2* size) {
  if (Failed().count(assetPath)) return nullptr;
  std::filesystem::path full;
  if (!Exists(assetPath, &full)) return nullptr;
  SDL_RWops* rw = SDL_RWFromFile(full.string().c_str(), "rb");
  if (!rw) {
    ReportOnce(assetPath, "Cannot load picture \"" + assetPath + "\": " + SDL_GetError());
    return nullptr;
  }
  SDL_Surface* surface = nullptr;
  if (IsSvgPath(assetPath)) {
    const glm::ivec2 native = AssetPixelSize(assetPath);
    if (native.x <= 0 || native.y <= 0) {
      SDL_RWclose(rw);
      return nullptr;  // NativeSize reported it
    }
    glm::ivec2 want = pixelSize;
    if (want.x <= 0 && want.y <= 0) want = native;
    if (want.x <= 0) want.x = std::max(1, static_cast<int>(want.y * native.x / static_cast<float>(native.y) + 0.5f));
    if (want.y <= 0) want.y = std::max(1, static_cast<int>(want.x * native.y / static_cast<float>(native.x) + 0.5f));
    surface = ReadSvg(rw, want.x, want.y);
    SDL_RWclose(rw);
  } else {
    surface = IMG_Load_RW(rw, 1);
  }
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    if (surface) SDL_FreeSurface(surface);
    ReportOnce(assetPath, "Cannot load picture \"" + assetPath + "\": broken file (" +
                              SDL_GetError() + ")");
    return nullptr;
  }
  if (size) *size = {surface->w, surface->h};
  return surface;
}

TexturePtr TextureCache::Load(std::string_view assetPathView, glm::ivec2 pixelSize) {
  const std::string assetPath(assetPathView);
  if (!IsSvgPath(assetPath)) pixelSize = {0, 0};  // bitmaps have one size
  const std::string key = Key(assetPath, pixelSize);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  SDL_Surface* surface = LoadSurface(assetPath, pixelSize, nullptr);
  if (!surface) return nullptr;
  TexturePtr texture = FromSurface(surface, assetPath);
  if (texture) texture->SetOpaque(IsOpaque(surface));
  SDL_FreeSurface(surface);
  if (!texture) {
    ReportOnce(assetPath, "Cannot make a texture of \"" + assetPath + "\": " + SDL_GetError());
    return nullptr;
  }
  // Evict the oldest sizes of this asset beyond the limit.
  auto& order = sizesByAsset_[assetPath];
  order.push_back(key);
  while (order.size() > MAX_SIZES_PER_ASSET) {
    textures_.erase(order.front());
    order.erase(order.begin());
  }
  textures_[key] = texture;
  return texture;
}

TexturePtr TextureCache::LoadCoverage(std::string_view assetPathView, glm::ivec2 pixelSize,
                                      float alphaCutoff) {
  const std::string assetPath(assetPathView);
  if (!IsSvgPath(assetPath)) pixelSize = {0, 0};
  const int cut = std::clamp(static_cast<int>(alphaCutoff * 255.0f), 0, 254);
  const std::string key = Key(assetPath, pixelSize, "#mask") + std::to_string(cut);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  SDL_Surface* loaded = LoadSurface(assetPath, pixelSize, nullptr);
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return nullptr;
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      std::uint8_t* p = row + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = p[3] > cut ? 255 : 0;
    }
  }
  TexturePtr texture = FromSurface(rgba, assetPath + "#mask");
  SDL_FreeSurface(rgba);
  if (texture) textures_[key] = texture;
  return texture;
}

TexturePtr TextureCache::FromSurface(SDL_Surface* surface, std::string name) {
  if (!surface || !device_.renderer()) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(device_.renderer(), surface);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Smooth sampling where it is cheap (GPU); the software renderer stays with the nearest pixel.
  if (!device_.isSoftware()) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return std::make_shared<Texture>(device_.weak_from_this(), t, surface->w, surface->h,
                                   std::move(name));
}

void TextureCache::Clear() {
  textures_.clear();
  sizesByAsset_.clear();
}

}  // namespace engine
