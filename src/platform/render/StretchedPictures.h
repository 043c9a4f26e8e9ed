#pragma once
// Pictures kept stretched to the size they are drawn at. SVGs rasterise keeping their aspect,
// so a layer drawn at another shape (the side walls, 1.1 times their picture's height; the
// touch-area frame) was copied scaled, pixel by pixel through SDL's slowest paths, every frame.
// Stretched once into a picture of the drawn size, it is copied unscaled: the same nearest
// pixels, far cheaper, and faded copies can take the pixel runs (PixelRuns).
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

class RenderDevice;
class Texture;

class StretchedPictures {
 public:
  // `source` stretched to `size`, and mirrored left to right when asked (the right wall: a
  // mirrored copy goes through SDL's turning path, which makes a turned picture every call);
  // made on first use, through the device's renderer. nullptr
  // when it cannot be made or would be too large to keep (a full-screen picture would cost more
  // memory than its scaled copy costs time: it is drawn only on the menus).
  std::shared_ptr<Texture> Find(RenderDevice& device, const std::shared_ptr<Texture>& source, glm::ivec2 size,
                                bool mirrored = false);
  std::size_t size() const { return entries_.size(); }

  static constexpr std::size_t MAX_ENTRIES = 8;
  static constexpr long long MAX_PICTURE_PIXELS = 512ll << 10;
  static constexpr long long MAX_PIXELS = 2ll << 20;  // all of them together

 private:
  struct Entry {
    std::weak_ptr<Texture> source;
    const Texture* key;
    glm::ivec2 size;
    bool mirrored;
    std::shared_ptr<Texture> stretched;  // null: could not be made
    std::uint64_t lastUse;
  };
  std::vector<Entry> entries_;
  std::uint64_t uses_ = 0;
};

}  // namespace engine
