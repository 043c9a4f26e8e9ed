/*
 * Owns an SDL renderer, the surface under it when drawing off-screen, and the texture cache, and
 * keeps the letterboxed content rectangle that frames are drawn into. Both factories finish in
 * Init, which ends by computing the layout and announcing the device to Screen. A frame runs from
 * BeginFrame to Present, with ReadContent in between if the picture is wanted. On an off-screen
 * device, FillBlended and CopyBlended can bypass SDL and write the surface's pixels themselves;
 * each depends on DirectArea to say whether that is possible and where.
 */
#include "platform/render/RenderDevice.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"
#include "platform/render/PixelRuns.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace engine {

// The only path that sets surface_, and so the only kind of device that can draw directly. On
// failure the shared pointer releases whatever was already made.
std::shared_ptr<RenderDevice> RenderDevice::CreateOffscreen(int width, int height) {
  std::shared_ptr<RenderDevice> device(new RenderDevice());
  device->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
  if (!device->surface_) {
    Log::Error(std::string("Cannot make an off-screen picture: ") + SDL_GetError());
    return nullptr;
  }
  device->renderer_ = SDL_CreateSoftwareRenderer(device->surface_);
  if (!device->renderer_) {
    Log::Error(std::string("Cannot make a software renderer: ") + SDL_GetError());
    return nullptr;
  }
  device->software_ = true;
  device->Init();
  return device;
}

std::shared_ptr<RenderDevice> RenderDevice::CreateForWindow(SDL_Window* window, bool software,
                                                            bool vsync, std::string* error) {
  std::shared_ptr<RenderDevice> device(new RenderDevice());
  // Render targets are asked for because the renderer also draws into textures.
  Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
  if (software) {
    flags |= SDL_RENDERER_SOFTWARE;
  } else {
    flags |= SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
  }
  device->renderer_ = SDL_CreateRenderer(window, -1, flags);
  if (!device->renderer_ && !software) {
    // No GPU renderer here: fall back to the software one.
    Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "), using software");
    device->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!device->renderer_) {
    if (error) *error = SDL_GetError();
    return nullptr;
  }
  SDL_RendererInfo info;
  // Taken from the renderer actually obtained, which after the fallback differs from the one
  // requested.
  if (SDL_GetRendererInfo(device->renderer_, &info) == 0)
    device->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  device->Init();
  return device;
}

// Needs renderer_ and, since the blend probe depends on it, software_ to be set already.
void RenderDevice::Init() {
  textures_ = std::make_unique<TextureCache>(*this);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  if (!software_) {
    // SDL refuses a blend mode the renderer cannot do; ask with the ones masking uses.
    const SDL_BlendMode probe = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    // Textures and plain fills must both accept the mode. The probe changes the renderer's draw
    // mode, so it is set back to normal blending below.
    canBlendCustom_ = t && SDL_SetTextureBlendMode(t, probe) == 0 && SDL_SetRenderDrawBlendMode(renderer_, probe) == 0;
    if (t) SDL_DestroyTexture(t);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
  UpdateLayout();
}

RenderDevice::~RenderDevice() {
  textures_.reset();  // before the renderer they belong to
  if (renderer_) SDL_DestroyRenderer(renderer_);
  // Freed after the renderer, which draws into this memory.
  if (surface_) SDL_FreeSurface(surface_);
  Screen::ClearDevice(this);
}

void RenderDevice::SetContentAspect(float aspect) {
  aspect_ = aspect;
  UpdateLayout();
}

// The output size is read only here, so a change of size needs another call before BeginFrame and
// TargetContent use it.
void RenderDevice::UpdateLayout() {
  int w = 0, h = 0;
  // When SDL cannot tell the size, the off-screen surface's own is used; with neither, the content
  // area is empty.
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    w = surface_ ? surface_->w : 0;
    h = surface_ ? surface_->h : 0;
  }
  outputSize_ = {w, h};
  RectI c{0, 0, w, h};
  // An aspect of zero or less means no bars: the content fills the output.
  if (aspect_ > 0.0f && w > 0 && h > 0) {
    if (static_cast<float>(w) / h > aspect_) {
      // Output too wide, so bars go left and right: 1920 x 1080 at 0.5625 gives a width of 608 and
      // x = 656.
      c.w = std::max(1, static_cast<int>(std::lround(h * aspect_)));
      c.x = (w - c.w) / 2;
    } else {
      // Output too tall, so bars go above and below: 1080 x 2400 at 0.5625 gives a height of 1920
      // and y = 240.
      c.h = std::max(1, static_cast<int>(std::lround(w / aspect_)));
      c.y = (h - c.h) / 2;
    }
  }
  content_ = c;
  Screen::SetDevice(this);
}

void RenderDevice::BeginFrame() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  // Only the bars need it: the content area is filled by the frame itself.
  if (content_.x != 0 || content_.y != 0 || content_.w != outputSize_.x || content_.h != outputSize_.y) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  TargetContent();
}

void RenderDevice::TargetContent() {
  // The target comes first because SDL keeps a viewport and clip per target; set earlier, they
  // would apply to the old one.
  SDL_SetRenderTarget(renderer_, nullptr);
  const SDL_Rect r{content_.x, content_.y, content_.w, content_.h};
  // From here on, drawing coordinates count from the content's top-left corner.
  SDL_RenderSetViewport(renderer_, &r);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Call it before Present, after which SDL no longer guarantees the back buffer's contents. An
// empty image means no content area or a failed read. Any clip set before the call is gone
// afterwards.
Image RenderDevice::ReadContent() {
  Image image;
  if (content_.w <= 0 || content_.h <= 0) return image;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);  // the read rectangle is in output pixels
  image.width = content_.w;
  image.height = content_.h;
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  const SDL_Rect r{content_.x, content_.y, content_.w, content_.h};
  if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                           image.width * 4) != 0) {
    Log::Error(std::string("Cannot read the frame back: ") + SDL_GetError());
    image = Image{};
  }
  // Reached after a failure too, so drawing can go on in the content area.
  TargetContent();
  return image;
}

void RenderDevice::Present() { SDL_RenderPresent(renderer_); }

namespace {

// floor(v * k / 255) for v, k in 0..255: what SDL's blending takes.
unsigned Scale255(unsigned v, unsigned k) { return v * k / 255u; }

}  // namespace

// True when drawing may write surface_ directly. The bounds are then the visible part in surface
// pixels, and the origin is what must be added to viewport coordinates. With nothing visible it
// still returns true, with empty bounds.
bool RenderDevice::DirectArea(SDL_Rect* bounds, int* originX, int* originY) {
  if (!surface_ || SDL_GetRenderTarget(renderer_) || surface_->format->format != SDL_PIXELFORMAT_ARGB8888 ||
      SDL_MUSTLOCK(surface_))
    return false;
  float sx = 1.0f, sy = 1.0f;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  // Under a scale or logical size, a drawing unit is no longer one surface pixel.
  if (sx != 1.0f || sy != 1.0f || lw != 0 || lh != 0) return false;
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  *originX = view.x;
  *originY = view.y;
  *bounds = SDL_Rect{0, 0, surface_->w, surface_->h};
  if (!SDL_IntersectRect(bounds, &view, bounds)) *bounds = SDL_Rect{0, 0, 0, 0};
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    // SDL gives the clip relative to the viewport: a clip at x 10 in a viewport at 656 starts at
    // 666 on the surface.
    clip.x += view.x;
    clip.y += view.y;
    if (!SDL_IntersectRect(bounds, &clip, bounds)) *bounds = SDL_Rect{0, 0, 0, 0};
  }
  return true;
}

// False means nothing was drawn and the caller has to go through SDL; true covers a rectangle
// clipped away entirely.
bool RenderDevice::FillBlended(int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                               std::uint8_t a) {
  SDL_Rect bounds;
  int ox = 0, oy = 0;
  if (!DirectArea(&bounds, &ox, &oy)) return false;
  SDL_Rect area{x + ox, y + oy, w, h};
  if (!SDL_IntersectRect(&area, &bounds, &area)) return true;
  SDL_RenderFlush(renderer_);  // what is queued lies beneath
  // Premultiplied colour, then each channel (alpha too) = channel * (255 - a) / 255 + colour.
  const unsigned keep = 255u - a;
  // Computed once for the whole fill. Red 255 at alpha 64 adds 64; a target red of 100 keeps 100 *
  // 191 / 255 = 74, giving 138.
  const std::uint8_t add[4] = {static_cast<std::uint8_t>(Scale255(b, a)), static_cast<std::uint8_t>(Scale255(g, a)),
                               static_cast<std::uint8_t>(Scale255(r, a)), a};  // B, G, R, A in memory
  for (int row = 0; row < area.h; ++row) {
    auto* p = static_cast<std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(area.y + row) * surface_->pitch +
              static_cast<std::ptrdiff_t>(area.x) * 4;
    int n = area.w;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i c = _mm_setr_epi16(add[0], add[1], add[2], add[3], add[0], add[1], add[2], add[3]);
    // floor(v / 255) for v <= 65025 is (v * 0x8081) >> 23.
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    // Four pixels at a time, with unaligned loads because a row can start at any pixel.
    for (; n >= 4; n -= 4, p += 16) {
      const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      // Bytes are widened to 16 bits; the largest product, 255 * 255 = 65025, still fits unsigned.
      __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), k);
      __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), k);
      // Taking the high half shifts by 16 and the next step by 7, together the 23 of the formula.
      // 19100 becomes 74, as in the scalar loop.
      lo = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(lo, magic), 7), c);
      hi = _mm_add_epi16(_mm_srli_epi16(_mm_mulhi_epu16(hi, magic), 7), c);
      // Sums stay within 255, so the saturating pack alters nothing.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_packus_epi16(lo, hi));
    }
#endif
    // Takes the up to three pixels left over, or the entire row without SSE2, and gives the same
    // bytes as the vector loop.
    for (; n > 0; --n, p += 4)
      for (int ch = 0; ch < 4; ++ch) p[ch] = static_cast<std::uint8_t>(Scale255(p[ch], keep) + add[ch]);
  }
  return true;
}

// The answer holds only until the target, scale or logical size changes.
bool RenderDevice::DrawsDirect() {
  SDL_Rect bounds;
  int ox = 0, oy = 0;
  return DirectArea(&bounds, &ox, &oy);
}

// Copies one to one only: a scaled copy or a source reaching outside the runs is refused before
// anything is drawn.
bool RenderDevice::CopyBlended(const PixelRuns& runs, const SDL_Rect& src, const SDL_Rect& dst, std::uint8_t r,
                               std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  if (src.w != dst.w || src.h != dst.h || src.x < 0 || src.y < 0 || src.x + src.w > runs.width ||
      src.y + src.h > runs.height)
    return false;
  SDL_Rect bounds;
  int ox = 0, oy = 0;
  if (!DirectArea(&bounds, &ox, &oy)) return false;
  SDL_Rect area{dst.x + ox, dst.y + oy, dst.w, dst.h};
  if (!SDL_IntersectRect(&area, &bounds, &area)) return true;
  SDL_RenderFlush(renderer_);  // what is queued lies beneath
  // What clipping cut from the left and top is skipped in the source too: a copy to x = -5 with
  // the origin at 0 starts at area.x = 0 and reads from src.x + 5.
  BlendPixelRuns(runs, src.x + (area.x - dst.x - ox), src.y + (area.y - dst.y - oy), area.w, area.h, surface_, area.x,
                 area.y, r, g, b, a);
  return true;
}

// To be called before the draw it is meant for. Nearest keeps the texels of an unscaled copy
// exact; linear smooths a scaled one.
void RenderDevice::SampleFor(SDL_Texture* texture, bool unscaledCopy) {
  if (software_ || !texture) return;
  const SDL_ScaleMode wanted = unscaledCopy ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  SDL_ScaleMode current;
  // Returning when the mode already fits avoids a flush that would break up SDL's batching.
  if (SDL_GetTextureScaleMode(texture, &current) != 0 || current == wanted) return;
  // The GL sets the filter at once: the draws still queued keep the one they were made with.
  SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(texture, wanted);
}

}  // namespace engine
