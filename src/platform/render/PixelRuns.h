#pragma once
// A texture's pixels kept beside it as runs of the pixels that are not clear, for the software
// renderer's faded copies. SDL blends a copy whose colour or alpha is modulated through its
// slowest per-pixel path, the clear pixels too; the fading soil covers the whole view every
// frame. Blending the runs gives SDL's bytes at a fraction of the cost.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Texture;

struct PixelRuns {
  struct Run {
    int x;
    int length;
    std::uint32_t first;  // index of its first pixel in `pixels`
  };
  int width = 0;
  int height = 0;
  std::vector<Run> runs;
  std::vector<std::uint32_t> rowStart;  // height + 1 entries: row y's runs are [rowStart[y], rowStart[y + 1])
  std::vector<std::uint32_t> pixels;    // ARGB8888, the runs' pixels one after the other

  std::size_t Bytes() const;
};

// The texture's pixels, read back through `renderer` (which made it), as runs; false, leaving
// `out` empty, when they cannot be read.
bool ReadPixelRuns(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height, PixelRuns& out);

// Blends the `w` x `h` rectangle at (sx, sy) of the runs onto an ARGB8888 surface at (dx, dy),
// as SDL's software renderer blends a copy (blend mode BLEND) with these colour and alpha
// modulations: the same bytes. SDL blends an unmodulated copy (all 255) another way, which is
// followed too. The rectangles must lie inside the runs and the surface.
void BlendPixelRuns(const PixelRuns& runs, int sx, int sy, int w, int h, SDL_Surface* surface, int dx, int dy,
                    std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

// The runs of the few textures drawn faded lately, each dropped with its texture.
class PixelRunsCache {
 public:
  // The runs of `texture` (read on first use); nullptr when they cannot be read or the texture
  // is too large to be worth keeping.
  const PixelRuns* Find(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture);
  // The runs of `texture` only if a faded copy has read them already and they are sparse (at
  // most a third of its pixels): SDL's own unmodulated blend is quick, but visits every pixel.
  const PixelRuns* FindSparse(const std::shared_ptr<Texture>& texture);
  std::size_t size() const { return entries_.size(); }

  static constexpr std::size_t MAX_ENTRIES = 4;
  static constexpr std::size_t MAX_BYTES = 16u << 20;  // all of them together

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    const Texture* key;
    std::unique_ptr<PixelRuns> runs;  // null: could not be read (asked again only for a new texture)
    std::uint64_t lastUse;
  };
  std::vector<Entry> entries_;
  std::uint64_t uses_ = 0;
};

}  // namespace engine
