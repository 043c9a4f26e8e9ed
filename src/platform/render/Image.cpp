/*
 * Turns pictures in memory into PNG or JPEG bytes and reads picture files back into the same RGBA
 * layout. Both encoders go through Encode, which lends the pixels to SDL_image as a surface and
 * collects what it writes in a vector; SavePng then hands those bytes to the file writer. Loading
 * converts the decoded surface to RGBA and packs its rows. The last two functions test whether a
 * file can be drawn, the second trying an SVG's size attributes before a full decode.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/core/Files.h"
#include "platform/render/SvgReader.h"
#include "platform/render/Texture.h"

namespace engine {

glm::vec4 Image::Pixel(int x, int y) const {
  // Outside coordinates must leave before the index is formed; inside, the code relies on rgba
  // holding width * height * 4 bytes. With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 =
  // 36.
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
  const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

namespace {

// A surface over the image's bytes (no copy); freed by the caller.
SDL_Surface* WrapImage(const Image& image) {
  // The surface borrows the bytes, so the image must outlive it and keep its vector unresized. The
  // cast is there because SDL takes a non-const pointer.
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()),
                                            image.width, image.height, 32, image.width * 4,
                                            SDL_PIXELFORMAT_RGBA32);
}

// The save function gets the surface and the stream, returns 0 on success and must close the
// stream, since nothing here does so afterwards. The surface stays Encode's to free.
template <class Save>
std::optional<std::vector<std::uint8_t>> Encode(const Image& image, std::string* error, Save save) {
  // SDL cannot know how long the borrowed buffer is, so a picture whose bytes fall short of its
  // dimensions is refused here.
  if (image.empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) {
    if (error) *error = "empty image";
    return std::nullopt;
  }
  SDL_Surface* surface = WrapImage(image);
  if (!surface) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  // Encode into a growing memory buffer through a custom RWops.
  std::vector<std::uint8_t> out;
  SDL_RWops* rw = SDL_AllocRW();
  // The callbacks have no captures and reach the vector through this pointer, so it has to stay in
  // scope until the save has closed the stream.
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* ctx) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
  };
  rw->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  // SDL counts written objects, not bytes: size 1 and num 500 append 500 bytes and return 500.
  rw->write = [](SDL_RWops* ctx, const void* ptr, size_t size, size_t num) -> size_t {
    auto* v = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
    const auto* b = static_cast<const std::uint8_t*>(ptr);
    v->insert(v->end(), b, b + size * num);
    return num;
  };
  rw->close = [](SDL_RWops* ctx) -> int {
    SDL_FreeRW(ctx);
    return 0;
  };
  const int rc = save(surface, rw);
  SDL_FreeSurface(surface);
  // An encoder that reports success without writing a byte counts as a failure too.
  if (rc != 0 || out.empty()) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image, std::string* error) {
  return Encode(image, error, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 1); });
}

std::optional<std::vector<std::uint8_t>> EncodeJpg(const Image& image, int quality,
                                                   std::string* error) {
  // JPEG has no alpha: flatten onto black first so transparent areas do not come out as noise.
  Image flat = image;
  // Each colour is scaled by its alpha in whole numbers, so 200 at alpha 128 becomes 200 * 128 /
  // 255 = 100. Alpha is read before it is overwritten with 255.
  for (std::size_t i = 0; i + 3 < flat.rgba.size(); i += 4) {
    const unsigned a = flat.rgba[i + 3];
    for (int c = 0; c < 3; ++c) flat.rgba[i + c] = static_cast<std::uint8_t>(flat.rgba[i + c] * a / 255);
    flat.rgba[i + 3] = 255;
  }
  const int q = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
  return Encode(flat, error, [q](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, q); });
}

bool SavePng(const Image& image, const std::filesystem::path& path, std::string* error) {
  // Encoding comes first, so a picture that cannot be encoded never reaches the file.
  auto bytes = EncodePng(image, error);
  if (!bytes) return false;
  return WriteFileAtomic(path, *bytes, error);
}

std::optional<Image> LoadImageFile(const std::filesystem::path& path, std::string* error) {
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  if (!loaded) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = SDL_GetError();
    return std::nullopt;
  }
  Image image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  // Rows are copied one by one because a surface's pitch may be wider than its pixels, while Image
  // has no padding between rows.
  for (int y = 0; y < rgba->h; ++y)
    SDL_memcpy(&image.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
               static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
               static_cast<std::size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return image;
}

bool PictureDecodes(const std::filesystem::path& file) {
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "rb");
  if (!rw) return false;
  // The 0 leaves the stream open after IMG_Load_RW, so the close below is the one that ends it.
  SDL_Surface* surface = file.extension() == ".svg" ? ReadSvg(rw, 1, 1) : IMG_Load_RW(rw, 0);
  SDL_RWclose(rw);
  const bool ok = surface && surface->w > 0 && surface->h > 0;
  if (surface) SDL_FreeSurface(surface);
  return ok;
}

bool PictureGivesItsSize(const std::filesystem::path& file) {
  if (file.extension() == ".svg") {
    std::ifstream in(file, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A file shorter than the buffer ends the read early; a 300-byte SVG leaves 300 characters
    // here, without the trailing zeros. If the size is not found in this part, the full decode
    // decides.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    glm::ivec2 size{0, 0};
    if (SvgSizeFromAttributes(head, &size)) return true;
  }
  return PictureDecodes(file);
}

}  // namespace engine
