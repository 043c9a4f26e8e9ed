/*
 * Keeps a small cache of pictures redrawn at the size they are shown at. Find looks an entry up by
 * source, size and mirroring, and on a miss stretches the picture on the renderer and evicts old
 * entries to make room. Failures are cached too, so a picture that could not be made is not tried
 * again while its entry lasts.
 */
#include "platform/render/StretchedPictures.h"

#include <algorithm>

#include <SDL.h>

#include "platform/render/RenderDevice.h"
#include "platform/render/RenderInternal.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

long long Pixels(glm::ivec2 size) { return static_cast<long long>(size.x) * static_cast<long long>(size.y); }

// A copy of `source` at `size`, drawn by the renderer's own scaled copy; nullptr on failure.
std::shared_ptr<Texture> Stretch(RenderDevice& device, const Texture& source, glm::ivec2 size, bool mirrored) {
  SDL_Renderer* r = device.renderer();
  SDL_Texture* from = source.sdlTexture();
  if (!r || !from) return nullptr;
  KeepRenderState keep(r);
  SDL_Texture* raw = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
  if (!raw) return nullptr;
  // The Texture owns raw from here on, so the failure return below frees it along with the
  // wrapper.
  auto stretched = std::make_shared<Texture>(device.weak_from_this(), raw, size.x, size.y, source.name() + "#stretched");
  bool ok = false;
  {
    PlainCopyOf plain(from);
    device.SampleFor(from, false);
    ok = SDL_SetRenderTarget(r, raw) == 0 && SDL_RenderSetViewport(r, nullptr) == 0 &&
         SDL_RenderSetClipRect(r, nullptr) == 0 && SDL_RenderCopyEx(r, from, nullptr, nullptr, 0.0, nullptr, mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
  }
  if (!ok) return nullptr;
  SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
  if (!device.isSoftware()) SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
  return stretched;
}

}  // namespace

std::shared_ptr<Texture> StretchedPictures::Find(RenderDevice& device, const std::shared_ptr<Texture>& source,
                                                 glm::ivec2 size, bool mirrored) {
  if (!source || size.x <= 0 || size.y <= 0) return nullptr;
  ++uses_;
  // Entries are matched by raw address, so those with a dead source go before the search, or a new
  // texture at the same address could match one.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.source.expired(); }),
                 entries_.end());
  for (Entry& e : entries_)
    if (e.key == source.get() && e.size == size && e.mirrored == mirrored) {
      e.lastUse = uses_;
      return e.stretched;
    }
  std::shared_ptr<Texture> stretched = Pixels(size) <= MAX_PICTURE_PIXELS ? Stretch(device, *source, size, mirrored) : nullptr;
  // Room for it: the least lately used go first.
  auto pixels = [&] {
    long long n = stretched ? Pixels(size) : 0;
    for (const Entry& e : entries_) n += e.stretched ? Pixels(e.size) : 0;
    return n;
  };
  // A 1024 by 512 picture has 524288 pixels, just within the single limit; four fill MAX_PIXELS
  // exactly, and a fifth evicts one. Null entries add no pixels but still take a slot.
  while (!entries_.empty() && (entries_.size() >= MAX_ENTRIES || pixels() > MAX_PIXELS)) {
    auto oldest = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& x, const Entry& y) { return x.lastUse < y.lastUse; });
    entries_.erase(oldest);
  }
  entries_.push_back(Entry{source, source.get(), size, mirrored, stretched, uses_});
  return stretched;
}

}  // namespace engine
