#include "platform/render/RenderDevice.h"

#include <cmath>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace engine {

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
  if (SDL_GetRendererInfo(device->renderer_, &info) == 0)
    device->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  device->Init();
  return device;
}

void RenderDevice::Init() {
  textures_ = std::make_unique<TextureCache>(*this);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  UpdateLayout();
}

RenderDevice::~RenderDevice() {
  textures_.reset();  // before the renderer they belong to
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  Screen::ClearDevice(this);
}

void RenderDevice::SetContentAspect(float aspect) {
  aspect_ = aspect;
  UpdateLayout();
}

void RenderDevice::UpdateLayout() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
    w = surface_ ? surface_->w : 0;
    h = surface_ ? surface_->h : 0;
  }
  outputSize_ = {w, h};
  RectI c{0, 0, w, h};
  if (aspect_ > 0.0f && w > 0 && h > 0) {
    if (static_cast<float>(w) / h > aspect_) {
      c.w = std::max(1, static_cast<int>(std::lround(h * aspect_)));
      c.x = (w - c.w) / 2;
    } else {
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
  SDL_SetRenderTarget(renderer_, nullptr);
  const SDL_Rect r{content_.x, content_.y, content_.w, content_.h};
  SDL_RenderSetViewport(renderer_, &r);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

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
  TargetContent();
  return image;
}

void RenderDevice::Present() { SDL_RenderPresent(renderer_); }

void RenderDevice::SampleFor(SDL_Texture* texture, bool unscaledCopy) {
  if (software_ || !texture) return;
  const SDL_ScaleMode wanted = unscaledCopy ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
  SDL_ScaleMode current;
  if (SDL_GetTextureScaleMode(texture, &current) != 0 || current == wanted) return;
  // The GL sets the filter at once: the draws still queued keep the one they were made with.
  SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(texture, wanted);
}

}  // namespace engine
