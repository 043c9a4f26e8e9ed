/*
 * Turns a texture into runs of its visible pixels, blends those runs onto a surface on the CPU,
 * and caches them for a few textures. ReadPixelRuns copies the texture strip by strip through a
 * render target and scans each row; BlendPixelRuns then walks only the stored pixels. The cache
 * fills through Find, while FindSparse merely looks up what Find has read. Returned pointers
 * belong to the cache and last until a later Find drops their entry.
 */
#include "platform/render/PixelRuns.h"

#include <algorithm>

#include <SDL.h>

#include "platform/render/RenderInternal.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

// floor(v / 255) for v <= 255 * 255, as SDL's blending divides.
inline std::uint32_t Div255(std::uint32_t v) { return (v * 0x8081u) >> 23; }

}  // namespace

std::size_t PixelRuns::Bytes() const {
  // Counts the elements in use, not spare capacity; ReadPixelRuns trims the two vectors that grow
  // unpredictably.
  return runs.size() * sizeof(Run) + rowStart.size() * sizeof(std::uint32_t) + pixels.size() * sizeof(std::uint32_t);
}

bool ReadPixelRuns(SDL_Renderer* renderer, SDL_Texture* texture, int width, int height, PixelRuns& out) {
  out = PixelRuns{};
  if (!renderer || !texture || width <= 0 || height <= 0) return false;
  // Through a layer a few rows high, so that reading a large picture costs little memory.
  constexpr int STRIP_ROWS = 32;
  const int strip = std::min(height, STRIP_ROWS);
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(strip));
  KeepRenderState keep(renderer);
  SDL_Texture* layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, strip);
  if (!layer) return false;
  bool ok = true;
  {
    // Nothing clears the layer between strips, so the copy has to replace its pixels outright; a
    // blended one would mix with the strip before.
    PlainCopyOf plain(texture);
    ok = SDL_SetRenderTarget(renderer, layer) == 0;
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    out.width = width;
    out.height = height;
    out.rowStart.reserve(static_cast<std::size_t>(height) + 1);
    for (int y0 = 0; ok && y0 < height; y0 += strip) {
      // The last strip may be shorter: a height of 70 is read as 32, 32 and 6 rows.
      const int n = std::min(strip, height - y0);
      const SDL_Rect from{0, y0, width, n}, to{0, 0, width, n};
      ok = SDL_RenderCopy(renderer, texture, &from, &to) == 0 &&
           SDL_RenderReadPixels(renderer, &to, SDL_PIXELFORMAT_ARGB8888, rows.data(), width * 4) == 0;
      for (int y = 0; ok && y < n; ++y) {
        // Recorded before the row is scanned, so a row with no visible pixels gets the same start
        // as the next one and an empty range.
        out.rowStart.push_back(static_cast<std::uint32_t>(out.runs.size()));
        const std::uint32_t* row = rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width;) {
          if ((row[x] >> 24) == 0) {
            ++x;
            continue;
          }
          int end = x + 1;
          while (end < width && (row[end] >> 24) != 0) ++end;
          // Alphas 0, 9, 9, 0, 5 in the first row give the runs {1, 2, 0} and {4, 1, 2}. The pixel
          // count must be taken before the insert below, as it is the index of the run's first
          // pixel.
          out.runs.push_back(PixelRuns::Run{x, end - x, static_cast<std::uint32_t>(out.pixels.size())});
          out.pixels.insert(out.pixels.end(), row + x, row + end);
          x = end;
        }
      }
    }
  }
  // The layer must not be the current target when it is destroyed.
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_DestroyTexture(layer);
  if (!ok) {
    // A failure halfway leaves some rows filled in; they are thrown away so the caller gets all or
    // nothing.
    out = PixelRuns{};
    return false;
  }
  // The extra entry closes the last row's range, so readers can use rowStart[y + 1] for every row.
  out.rowStart.push_back(static_cast<std::uint32_t>(out.runs.size()));
  out.runs.shrink_to_fit();
  out.pixels.shrink_to_fit();
  return true;
}

void BlendPixelRuns(const PixelRuns& runs, int sx, int sy, int w, int h, SDL_Surface* surface, int dx, int dy,
                    std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // A clear pixel, or one that the alpha modulation makes clear, leaves the target as it is.
  const bool plain = (r & g & b & a) == 255;
  for (int row = 0; row < h; ++row) {
    const int y = sy + row;
    if (y < 0 || y >= runs.height) continue;
    // Shifted by dx - sx so that the source column x indexes the target too. The surface's edges
    // are not tested here; the caller clips to them first, as RenderDevice::CopyBlended does.
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 static_cast<std::ptrdiff_t>(dy + row) * surface->pitch) +
                (dx - sx);
    for (std::uint32_t k = runs.rowStart[y]; k < runs.rowStart[y + 1]; ++k) {
      const PixelRuns::Run& run = runs.runs[k];
      // A run from 10 to 30 cut to a source rectangle from 15 to 25 leaves 15 to 25. Without
      // overlap x0 is not below x1 and the loop does nothing.
      const int x0 = std::max(run.x, sx), x1 = std::min(run.x + run.length, sx + w);
      // Shifted likewise: in[run.x] is the run's first pixel.
      const std::uint32_t* in = runs.pixels.data() + run.first - run.x;
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t s = in[x];
        if (plain) {
          // SDL's unmodulated blend: each channel s * a / 256 + d * (255 - a) / 256, rounded down
          // apiece, the alpha channel's own s taken as 255; opaque pixels copied.
          const std::uint32_t pa = s >> 24;
          if (pa == 255) {
            out[x] = s;
            continue;
          }
          const std::uint32_t d = out[x], keep = 255u - pa;
          // Red 200 at alpha 128 over an opaque red 100 gives 100 + 49 = 149, and the alpha comes
          // out as 127 + 126 = 253. Rounding each part by itself is what matches SDL, so the terms
          // must not be merged.
          out[x] = ((pa * 255u >> 8) + ((d >> 24) * keep >> 8)) << 24 |
                   ((((s >> 16) & 0xFFu) * pa >> 8) + (((d >> 16) & 0xFFu) * keep >> 8)) << 16 |
                   ((((s >> 8) & 0xFFu) * pa >> 8) + (((d >> 8) & 0xFFu) * keep >> 8)) << 8 |
                   (((s & 0xFFu) * pa >> 8) + ((d & 0xFFu) * keep >> 8));
          continue;
        }
        // Pixel alpha 128 with modulation 128 gives 64; alpha 1 gives 0 and is skipped.
        const std::uint32_t sa = Div255((s >> 24) * a);
        if (sa == 0) continue;
        std::uint32_t sr = Div255(((s >> 16) & 0xFFu) * r);
        std::uint32_t sg = Div255(((s >> 8) & 0xFFu) * g);
        std::uint32_t sb = Div255((s & 0xFFu) * b);
        // At 255 the multiplication would change nothing, so it is left out.
        if (sa < 255) {
          sr = Div255(sr * sa);
          sg = Div255(sg * sa);
          sb = Div255(sb * sa);
        }
        const std::uint32_t keep = 255u - sa;
        const std::uint32_t d = out[x];
        // The target's share is at most keep and the source's at most sa, so a sum never passes
        // 255 or spills into the next channel.
        const std::uint32_t da = sa + Div255((d >> 24) * keep);
        const std::uint32_t dr = sr + Div255(((d >> 16) & 0xFFu) * keep);
        const std::uint32_t dg = sg + Div255(((d >> 8) & 0xFFu) * keep);
        const std::uint32_t db = sb + Div255((d & 0xFFu) * keep);
        out[x] = (da << 24) | (dr << 16) | (dg << 8) | db;
      }
    }
  }
}

// Never reads pixels, so it needs no renderer; a texture Find has not met gives nullptr.
const PixelRuns* PixelRunsCache::FindSparse(const std::shared_ptr<Texture>& texture) {
  if (!texture) return nullptr;
  for (Entry& e : entries_)
    if (e.key == texture.get() && !e.texture.expired()) {
      if (!e.runs) return nullptr;
      e.lastUse = ++uses_;
      const std::size_t area = static_cast<std::size_t>(e.runs->width) * static_cast<std::size_t>(e.runs->height);
      // For 100 x 100 pixels, 3333 visible ones still count as sparse and 3334 do not.
      return e.runs->pixels.size() * 3 <= area ? e.runs.get() : nullptr;
    }
  return nullptr;
}

const PixelRuns* PixelRunsCache::Find(SDL_Renderer* renderer, const std::shared_ptr<Texture>& texture) {
  if (!texture) return nullptr;
  ++uses_;
  // Goes before the search by address, since a new texture can be allocated where a dead one was.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.texture.expired(); }),
                 entries_.end());
  for (Entry& e : entries_)
    if (e.key == texture.get()) {
      e.lastUse = uses_;
      return e.runs.get();
    }
  const std::size_t area = static_cast<std::size_t>(std::max(texture->width(), 0)) *
                           static_cast<std::size_t>(std::max(texture->height(), 0));
  auto runs = std::make_unique<PixelRuns>();
  // The first test avoids reading a picture whose pixels alone could pass the limit: 2048 x 2048
  // just gets through. The last one catches the added cost of runs and row starts. A refusal is
  // stored as null runs, so it is not tried again while the entry stays.
  if (area * 4 > MAX_BYTES ||
      !ReadPixelRuns(renderer, texture->sdlTexture(), texture->width(), texture->height(), *runs) ||
      runs->Bytes() > MAX_BYTES)
    runs.reset();
  // Room for it: the least lately used go first.
  auto bytes = [&] {
    std::size_t n = runs ? runs->Bytes() : 0;
    for (const Entry& e : entries_) n += e.runs ? e.runs->Bytes() : 0;
    return n;
  };
  // The new runs are counted in bytes() and fit the limit alone, so evicting always makes enough
  // room.
  while (!entries_.empty() && (entries_.size() >= MAX_ENTRIES || bytes() > MAX_BYTES)) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& x, const Entry& y) { return x.lastUse < y.lastUse; });
    entries_.erase(oldest);
  }
  // The weak reference lets the texture die while cached. The runs sit on the heap, so growth of
  // the vector does not move them.
  entries_.push_back(Entry{texture, texture.get(), std::move(runs), uses_});
  return entries_.back().runs.get();
}

}  // namespace engine
