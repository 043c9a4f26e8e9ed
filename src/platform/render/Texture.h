#pragma once
// Textures and the asset texture cache. A texture belongs to one RenderDevice; once the device
// is gone its textures draw nothing (they never touch a destroyed renderer).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class RenderDevice;
class TextureCache;

// Hashes strings and string views alike: look-ups by a view build no string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class Texture {
 public:
  Texture(std::weak_ptr<RenderDevice> device, SDL_Texture* texture, int width, int height,
          std::string name);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  glm::ivec2 size() const { return {width_, height_}; }
  const std::string& name() const { return name_; }
  // Every pixel fully opaque (known for pictures loaded from files): drawn without blending.
  bool opaque() const { return opaque_; }
  void SetOpaque(bool value) { opaque_ = opaqueInside_ = value; }
  // Every pixel but those of the outer one-pixel ring fully opaque.
  bool opaqueInside() const { return opaqueInside_; }
  // nullptr once the device is gone.
  SDL_Texture* sdlTexture() const;

 private:
  friend class TextureCache;
  std::weak_ptr<RenderDevice> device_;
  SDL_Texture* texture_;
  int width_;
  int height_;
  std::string name_;
  bool opaque_ = false;
  bool opaqueInside_ = false;
  bool fromSvgAsset_ = false;  // rasterised from the SVG file `name_` by a cache
};

using TexturePtr = std::shared_ptr<Texture>;

// The size in pixels of a picture file of the assets folder (an SVG's own width and height),
// remembered per file; {0, 0} (and one Log::Error naming the file) when it is missing or broken.
glm::ivec2 AssetPixelSize(std::string_view assetPath);
bool IsSvgPath(std::string_view path);
// The pixel size an SVG file's text gives its root element (width and height in pixels, else its
// viewBox), without drawing it; false when it gives none that can be read so.
bool SvgSizeFromAttributes(std::string_view svgText, glm::ivec2* size);
// Tests: forget which files were reported, so a file is reported again.
void ResetAssetReports();

class TextureCache {
 public:
  explicit TextureCache(RenderDevice& device);
  ~TextureCache();

  // A file of the assets folder ("art/leaf.svg", "art/soil.png"). SVG is rasterised at
  // `pixelSize` (a side of 0 follows the file's aspect; both 0 = the file's own size) and cached
  // per size; PNG (and other bitmaps) load at their own size. A missing or broken file gives
  // nullptr and one Log::Error naming it.
  TexturePtr Load(std::string_view assetPath, glm::ivec2 pixelSize = {0, 0});
  // The file's own size in pixels (AssetPixelSize).
  glm::ivec2 NativeSize(std::string_view assetPath) { return AssetPixelSize(assetPath); }
  // A new texture with a copy of the surface's pixels (the surface stays the caller's). Not
  // cached: text labels keep their own.
  TexturePtr FromSurface(SDL_Surface* surface, std::string name);
  // A white copy of the asset whose alpha is 0 or 1 at `alphaCutoff` (sprite masks).
  TexturePtr LoadCoverage(std::string_view assetPath, glm::ivec2 pixelSize, float alphaCutoff);
  // The SVG picture of `texture` rasterised at exactly `pixelSize` (drawn 1:1, copies are
  // fastest); nullptr for a texture not rasterised from an SVG file.
  TexturePtr LoadExact(const Texture& texture, glm::ivec2 pixelSize);

  // The one colour (straight alpha) of every pixel of a small picture file, for a sprite that is a
  // flat colour however large it is drawn; false when the pixels differ, the file is large or
  // broken. Checked once per file.
  bool FlatColor(std::string_view assetPath, glm::vec4* color);

  // A drawing that only gathers the pictures a frame needs: between the two calls a picture file
  // not cached yet is queued and Load / LoadCoverage give nullptr for it (it draws nothing);
  // FinishPrefetch rasterises the queue on worker threads side by side, then makes and caches the
  // textures here. The frame drawn after it finds its pictures cached. Errors are reported as by
  // Load.
  void BeginPrefetch() { prefetching_ = true; }
  void FinishPrefetch();
  bool prefetching() const { return prefetching_; }
  // Textures made so far from gathered pictures (of made()).
  std::uint64_t prefetched() const { return prefetched_; }

  void Clear();
  std::size_t size() const;  // textures held
  // Called once a frame by the drawing: pictures nobody has looked up for a while and nobody else
  // holds are let go (the looks of levels passed long ago), so memory stays flat over a long run.
  void NextFrame();
  static constexpr std::uint64_t UNUSED_FRAMES = 600;
  // Textures made so far (a frame that draws something new: a picture at a new size, a glyph,
  // a label's new text).
  std::uint64_t made() const { return made_; }

  static constexpr int MAX_RASTER_SIDE = 4096;
  struct Raster;  // a picture file to read, the size to read it at, and what reading it gave

 private:
  struct Entry {
    glm::ivec2 size;
    int cut;  // alpha cut of a coverage picture; -1 for the picture itself
    TexturePtr texture;
    mutable std::uint64_t lastUse = 0;  // frame of the last look-up
  };
  struct Flat {
    bool flat;
    glm::vec4 color;
  };
  TexturePtr Find(std::string_view assetPath, glm::ivec2 pixelSize, int cut) const;
  // The cached texture, else the picture queued (prefetching) or rasterised and stored now.
  TexturePtr Obtain(std::string_view assetPath, glm::ivec2 pixelSize, int cut, bool svg);
  bool PlanRaster(const std::string& assetPath, glm::ivec2 pixelSize, int cut, Raster* raster);
  SDL_Surface* LoadSurface(const std::string& assetPath, glm::ivec2 pixelSize);
  void Queue(const std::string& assetPath, glm::ivec2 pixelSize, int cut);
  TexturePtr Store(const Raster& raster);
  RenderDevice& device_;
  std::uint64_t made_ = 0;
  std::uint64_t frame_ = 0;
  std::unordered_map<std::string, std::vector<Entry>, StringHash, std::equal_to<>> textures_;  // oldest first
  std::unordered_map<std::string, Flat, StringHash, std::equal_to<>> flat_;
  std::vector<Raster> queued_;
  bool prefetching_ = false;
  std::uint64_t prefetched_ = 0;
};

}  // namespace engine
