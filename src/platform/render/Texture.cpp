#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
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

// Sprites of a few sizes per asset stay cached; more sizes than this (a zoom animation) drop the
// oldest.
constexpr std::size_t MAX_SIZES_PER_ASSET = 4;

// Process-wide, so a broken file is named once however many caches and sprites meet it.
std::unordered_set<std::string, StringHash, std::equal_to<>>& Failed() {
  static std::unordered_set<std::string, StringHash, std::equal_to<>> failed;
  return failed;
}
std::unordered_map<std::string, glm::ivec2, StringHash, std::equal_to<>>& Sizes() {
  static std::unordered_map<std::string, glm::ivec2, StringHash, std::equal_to<>> sizes;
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

// Whether every pixel is fully opaque, and every pixel off the outer one-pixel ring (an SVG's
// anti-aliased edge).
void Opacity(SDL_Surface* surface, bool* all, bool* inside) {
  *all = *inside = true;
  if (!surface->format->Amask) return;
  *all = *inside = false;
  // Read in place when it already is RGBA (what the SVG rasteriser gives): no copy of a large picture.
  const bool own = surface->format->format != SDL_PIXELFORMAT_RGBA32;
  SDL_Surface* rgba = own ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : surface;
  if (!rgba) return;
  bool edge = true, middle = true;
  for (int y = 0; y < rgba->h && middle; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    const bool edgeRow = y == 0 || y == rgba->h - 1;
    for (int x = 0; x < rgba->w; ++x)
      if (row[x * 4 + 3] != 255) {
        if (edgeRow || x == 0 || x == rgba->w - 1) {
          edge = false;
        } else {
          middle = false;
          break;
        }
      }
  }
  if (own) SDL_FreeSurface(rgba);
  *inside = middle;
  *all = middle && edge;
}

// The value of attribute `name` in an XML start tag, empty when it is absent.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
    std::size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (!wordStart || i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return {};
    const std::size_t close = tag.find(tag[i], i + 1);
    if (close == std::string_view::npos) return {};
    return tag.substr(i + 1, close - i - 1);
  }
  return {};
}

// A length in pixels: a plain number or one with "px"; anything else (%, mm, em) is not read.
bool PixelLength(std::string_view text, float* value) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.size() > 2 && text.substr(text.size() - 2) == "px") text.remove_suffix(2);
  const std::string number(text);
  char* end = nullptr;
  const float v = std::strtof(number.c_str(), &end);
  if (number.empty() || end != number.c_str() + number.size() || !(v > 0.0f) || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

}  // namespace

bool IsSvgPath(std::string_view path) {
  if (path.size() < 4) return false;
  const std::string_view ext = path.substr(path.size() - 4);
  return ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 's' &&
         std::tolower(static_cast<unsigned char>(ext[2])) == 'v' &&
         std::tolower(static_cast<unsigned char>(ext[3])) == 'g';
}

bool SvgSizeFromAttributes(std::string_view text, glm::ivec2* size) {
  // The root element's start tag, past the prolog and comments.
  std::size_t at = text.find('<');
  while (at != std::string_view::npos) {
    if (text.compare(at, 4, "<!--") == 0) {
      const std::size_t end = text.find("-->", at + 4);
      at = end == std::string_view::npos ? end : text.find('<', end + 3);
      continue;
    }
    if (text.compare(at, 4, "<svg") == 0 && at + 4 < text.size() &&
        (std::isspace(static_cast<unsigned char>(text[at + 4])) || text[at + 4] == '>'))
      break;
    at = text.find('<', at + 1);
  }
  if (at == std::string_view::npos) return false;
  const std::size_t close = text.find('>', at);
  if (close == std::string_view::npos) return false;
  const std::string_view tag = text.substr(at, close - at);
  float w = 0.0f, h = 0.0f;
  const std::string_view width = Attribute(tag, "width"), height = Attribute(tag, "height");
  if (!width.empty() || !height.empty()) {
    if (!PixelLength(width, &w) || !PixelLength(height, &h)) return false;
  } else {
    // Only a viewBox: its width and height.
    const std::string box(Attribute(tag, "viewBox"));
    float x = 0.0f, y = 0.0f;
    if (box.empty() || std::sscanf(box.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &w, &h) != 4 || !(w > 0.0f) ||
        !(h > 0.0f))
      return false;
  }
  // As the rasteriser sizes its picture: whole pixels, rounded up.
  *size = {static_cast<int>(std::ceil(w - 1e-3f)), static_cast<int>(std::ceil(h - 1e-3f))};
  return size->x > 0 && size->y > 0;
}

void ResetAssetReports() {
  Failed().clear();
  Sizes().clear();
}

glm::ivec2 AssetPixelSize(std::string_view assetPathView) {
  if (auto it = Sizes().find(assetPathView); it != Sizes().end()) return it->second;
  if (Failed().find(assetPathView) != Failed().end()) return {0, 0};
  const std::string assetPath(assetPathView);
  std::filesystem::path full;
  if (!Exists(assetPath, &full)) return {0, 0};
  glm::ivec2 size{0, 0};
  if (IsSvgPath(assetPath)) {
    // The root's width and height say it without drawing the picture; the start of the file
    // holds them.
    std::ifstream in(full, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    if (SvgSizeFromAttributes(head, &size)) {
      Sizes()[assetPath] = size;
      return size;
    }
  }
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
  size = {surface->w, surface->h};
  SDL_FreeSurface(surface);
  Sizes()[assetPath] = size;
  return size;
}

struct TextureCache::Raster {
  std::string assetPath;
  glm::ivec2 key{0, 0};  // the size asked for, the cache's key
  int cut = -1;          // alpha cut of a coverage picture; -1 for the picture itself
  std::filesystem::path file;
  bool svg = false;
  glm::ivec2 size{0, 0};  // an SVG's size to rasterise at
  // What reading it gave: the pixels, else a message naming the file.
  SDL_Surface* surface = nullptr;
  std::string error;
  bool opaque = false;
  bool opaqueInside = false;
};

namespace {

// The file's pixels at the raster's size. Touches nothing shared, so worker threads may read
// several pictures at once.
void ReadPicture(TextureCache::Raster& raster) {
  SDL_RWops* rw = SDL_RWFromFile(raster.file.string().c_str(), "rb");
  if (!rw) {
    raster.error = "Cannot load picture \"" + raster.assetPath + "\": " + SDL_GetError();
    return;
  }
  SDL_Surface* surface = raster.svg ? ReadSvg(rw, raster.size.x, raster.size.y) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    if (surface) SDL_FreeSurface(surface);
    raster.error = "Cannot load picture \"" + raster.assetPath + "\": broken file (" + SDL_GetError() + ")";
    return;
  }
  raster.surface = surface;
}

// ReadPicture, then what the texture is made from: a coverage picture's white cut-out, else
// the picture with its opacity known.
void Rasterise(TextureCache::Raster& raster) {
  ReadPicture(raster);
  if (!raster.surface) return;
  if (raster.cut < 0) {
    Opacity(raster.surface, &raster.opaque, &raster.opaqueInside);
    return;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raster.surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raster.surface);
  raster.surface = rgba;
  if (!rgba) return;
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      std::uint8_t* p = row + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = p[3] > raster.cut ? 255 : 0;
    }
  }
}

// Rasterises `rasters` on up to `threads` threads, this one among them, largest first: the
// longest picture starts at once and the small ones fill in around it. `use` sees each finished
// raster on this thread as soon as it can, so few pixels wait beside their textures.
void RasteriseAll(std::vector<TextureCache::Raster>& rasters, unsigned threads,
                  const std::function<void(TextureCache::Raster&)>& use) {
  std::vector<TextureCache::Raster*> order;
  for (TextureCache::Raster& r : rasters) order.push_back(&r);
  auto pixels = [](const TextureCache::Raster* r) { return static_cast<long>(r->size.x) * r->size.y; };
  std::sort(order.begin(), order.end(), [&](const TextureCache::Raster* a, const TextureCache::Raster* b) {
    return pixels(a) != pixels(b) ? pixels(a) > pixels(b) : a < b;
  });
  std::atomic<std::size_t> next{0};
  std::mutex mutex;
  std::condition_variable finished;
  std::vector<TextureCache::Raster*> done;
  auto helper = [&] {
    for (std::size_t i = next++; i < order.size(); i = next++) {
      Rasterise(*order[i]);
      std::lock_guard<std::mutex> lock(mutex);
      done.push_back(order[i]);
      finished.notify_one();
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t extra = std::min<std::size_t>(order.size(), std::max(1u, threads)) - 1;
  for (std::size_t i = 0; i < extra; ++i) helpers.emplace_back(helper);
  std::vector<TextureCache::Raster*> ready;
  for (std::size_t used = 0; used < order.size();) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      if (done.empty() && next >= order.size()) finished.wait(lock, [&] { return !done.empty(); });
      ready.swap(done);
    }
    if (ready.empty()) {
      // Nothing finished yet: this thread rasterises one too.
      if (const std::size_t i = next++; i < order.size()) {
        Rasterise(*order[i]);
        ready.push_back(order[i]);
      }
    }
    for (TextureCache::Raster* r : ready) use(*r);
    used += ready.size();
    ready.clear();
  }
  for (std::thread& t : helpers) t.join();
}

}  // namespace

TextureCache::TextureCache(RenderDevice& device) : device_(device) {}
TextureCache::~TextureCache() {
  for (Raster& r : queued_)
    if (r.surface) SDL_FreeSurface(r.surface);
}

bool TextureCache::PlanRaster(const std::string& assetPath, glm::ivec2 pixelSize, int cut, Raster* raster) {
  if (Failed().count(assetPath)) return false;
  raster->assetPath = assetPath;
  raster->key = pixelSize;
  raster->cut = cut;
  if (!Exists(assetPath, &raster->file)) return false;
  raster->svg = IsSvgPath(assetPath);
  if (!raster->svg) return true;
  const glm::ivec2 native = AssetPixelSize(assetPath);
  if (native.x <= 0 || native.y <= 0) return false;  // AssetPixelSize reported it
  glm::ivec2 want = pixelSize;
  if (want.x <= 0 && want.y <= 0) want = native;
  if (want.x <= 0) want.x = std::max(1, static_cast<int>(want.y * native.x / static_cast<float>(native.y) + 0.5f));
  if (want.y <= 0) want.y = std::max(1, static_cast<int>(want.x * native.y / static_cast<float>(native.x) + 0.5f));
  raster->size = want;
  return true;
}

SDL_Surface* TextureCache::LoadSurface(const std::string& assetPath, glm::ivec2 pixelSize) {
  Raster raster;
  if (!PlanRaster(assetPath, pixelSize, -1, &raster)) return nullptr;
  ReadPicture(raster);
  if (!raster.surface) ReportOnce(assetPath, raster.error);
  return raster.surface;
}

void TextureCache::Queue(const std::string& assetPath, glm::ivec2 pixelSize, int cut) {
  for (const Raster& r : queued_)
    if (r.assetPath == assetPath && r.key == pixelSize && r.cut == cut) return;
  Raster raster;
  if (PlanRaster(assetPath, pixelSize, cut, &raster)) queued_.push_back(std::move(raster));
}

TexturePtr TextureCache::Store(const Raster& raster) {
  const bool coverage = raster.cut >= 0;
  TexturePtr texture = FromSurface(raster.surface, coverage ? raster.assetPath + "#mask" : raster.assetPath);
  if (coverage) {
    if (texture) textures_[raster.assetPath].push_back(Entry{raster.key, raster.cut, texture, frame_});
    return texture;
  }
  if (!texture) {
    ReportOnce(raster.assetPath, "Cannot make a texture of \"" + raster.assetPath + "\": " + SDL_GetError());
    return nullptr;
  }
  texture->opaque_ = raster.opaque;
  texture->opaqueInside_ = raster.opaqueInside;
  texture->fromSvgAsset_ = raster.svg;
  // Evict the oldest sizes of this asset beyond the limit.
  std::vector<Entry>& entries = textures_[raster.assetPath];
  entries.push_back(Entry{raster.key, -1, texture, frame_});
  auto plain = [](const Entry& e) { return e.cut == -1; };
  while (static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), plain)) > MAX_SIZES_PER_ASSET)
    entries.erase(std::find_if(entries.begin(), entries.end(), plain));
  return texture;
}

void TextureCache::FinishPrefetch() {
  prefetching_ = false;
  if (queued_.empty()) return;
  const unsigned cores = std::thread::hardware_concurrency();
  // Textures are made here, on the renderer's thread.
  RasteriseAll(queued_, std::min(cores == 0 ? 1u : cores, 4u), [this](Raster& r) {
    if (!r.surface) return;
    if (Store(r)) ++prefetched_;
    SDL_FreeSurface(r.surface);
    r.surface = nullptr;
  });
  // Broken files are named in the order the drawing met them.
  for (const Raster& r : queued_)
    if (!r.error.empty()) ReportOnce(r.assetPath, r.error);
  queued_.clear();
}

TexturePtr TextureCache::Find(std::string_view assetPath, glm::ivec2 pixelSize, int cut) const {
  auto it = textures_.find(assetPath);
  if (it == textures_.end()) return nullptr;
  for (const Entry& e : it->second)
    if (e.cut == cut && e.size == pixelSize) {
      e.lastUse = frame_;
      return e.texture;
    }
  return nullptr;
}

void TextureCache::NextFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  for (auto it = textures_.begin(); it != textures_.end();) {
    std::vector<Entry>& entries = it->second;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) {
                                   return frame_ - e.lastUse > UNUSED_FRAMES && e.texture.use_count() == 1;
                                 }),
                  entries.end());
    it = entries.empty() ? textures_.erase(it) : std::next(it);
  }
}

TexturePtr TextureCache::Obtain(std::string_view assetPathView, glm::ivec2 pixelSize, int cut, bool svg) {
  if (TexturePtr found = Find(assetPathView, pixelSize, cut)) return found;
  const std::string assetPath(assetPathView);
  if (prefetching_ && svg) {
    Queue(assetPath, pixelSize, cut);
    return nullptr;
  }
  Raster raster;
  if (!PlanRaster(assetPath, pixelSize, cut, &raster)) return nullptr;
  Rasterise(raster);
  if (!raster.surface) {
    if (!raster.error.empty()) ReportOnce(assetPath, raster.error);
    return nullptr;
  }
  TexturePtr texture = Store(raster);
  SDL_FreeSurface(raster.surface);
  return texture;
}

TexturePtr TextureCache::Load(std::string_view assetPathView, glm::ivec2 pixelSize) {
  const bool svg = IsSvgPath(assetPathView);
  if (!svg) pixelSize = {0, 0};  // bitmaps have one size
  return Obtain(assetPathView, pixelSize, -1, svg);
}

TexturePtr TextureCache::LoadExact(const Texture& texture, glm::ivec2 pixelSize) {
  if (!texture.fromSvgAsset_ || pixelSize.x <= 0 || pixelSize.y <= 0 || pixelSize.x > MAX_RASTER_SIDE ||
      pixelSize.y > MAX_RASTER_SIDE)
    return nullptr;
  return Load(texture.name(), pixelSize);
}

TexturePtr TextureCache::LoadCoverage(std::string_view assetPathView, glm::ivec2 pixelSize,
                                      float alphaCutoff) {
  const bool svg = IsSvgPath(assetPathView);
  if (!svg) pixelSize = {0, 0};
  const int cut = std::clamp(static_cast<int>(alphaCutoff * 255.0f), 0, 254);
  return Obtain(assetPathView, pixelSize, cut, svg);
}

TexturePtr TextureCache::FromSurface(SDL_Surface* surface, std::string name) {
  if (!surface || !device_.renderer()) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(device_.renderer(), surface);
  if (!t) return nullptr;
  ++made_;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // Smooth sampling where it is cheap (GPU); the software renderer stays with the nearest pixel.
  if (!device_.isSoftware()) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return std::make_shared<Texture>(device_.weak_from_this(), t, surface->w, surface->h,
                                   std::move(name));
}

bool TextureCache::FlatColor(std::string_view assetPathView, glm::vec4* color) {
  if (auto it = flat_.find(assetPathView); it != flat_.end()) {
    if (it->second.flat && color) *color = it->second.color;
    return it->second.flat;
  }
  // Large pictures are not worth reading for it: they are rarely one colour.
  constexpr int MAX_PIXELS = 256 * 256;
  const std::string assetPath(assetPathView);
  Flat result{false, glm::vec4(1.0f)};
  const glm::ivec2 native = AssetPixelSize(assetPath);
  if (native.x > 0 && native.y > 0 && native.x * native.y <= MAX_PIXELS) {
    if (SDL_Surface* loaded = LoadSurface(assetPath, native)) {
      if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
        const auto* first = static_cast<const std::uint8_t*>(rgba->pixels);
        bool same = true;
        for (int y = 0; y < rgba->h && same; ++y) {
          const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
          for (int x = 0; x < rgba->w && same; ++x) same = std::equal(row + x * 4, row + x * 4 + 4, first);
        }
        if (same) result = Flat{true, glm::vec4(first[0], first[1], first[2], first[3]) / 255.0f};
        SDL_FreeSurface(rgba);
      }
      SDL_FreeSurface(loaded);
    }
  }
  flat_.emplace(assetPath, result);
  if (result.flat && color) *color = result.color;
  return result.flat;
}

void TextureCache::Clear() {
  flat_.clear();
  textures_.clear();
}

std::size_t TextureCache::size() const {
  std::size_t n = 0;
  for (const auto& [path, entries] : textures_) n += entries.size();
  return n;
}

}  // namespace engine
