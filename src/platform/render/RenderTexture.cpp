/*
 * Creates SDL target textures that can be drawn into, and copies their pixels back to memory.
 * Create returns null after logging when the size or SDL refuses; ReadPixels borrows the
 * renderer's target and hands it back before returning.
 */
#include "platform/render/RenderTexture.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::Create(RenderDevice& device, int width, int height) {
  // Each side must be 1 to 8192, both ends included, so 8192 x 1 passes and 8193 x 1 is refused
  // before SDL is asked.
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    Log::Error("Cannot make a render texture of " + std::to_string(width) + " x " + std::to_string(height));
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTexture(device.renderer(), SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_TARGET, width, height);
  if (!t) {
    Log::Error(std::string("Cannot make a render texture: ") + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  auto texture = std::make_shared<Texture>(device.weak_from_this(), t, width, height, "RenderTexture");
  return std::shared_ptr<RenderTexture>(new RenderTexture(device.weak_from_this(), std::move(texture)));
}

Image RenderTexture::ReadPixels() const {
  Image image;
  auto device = device_.lock();
  if (!device || !texture_->sdlTexture()) return image;
  SDL_Renderer* r = device->renderer();
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  SDL_SetRenderTarget(r, texture_->sdlTexture());
  image.width = width();
  image.height = height();
  image.rgba.resize(static_cast<std::size_t>(image.width) * image.height * 4);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), image.width * 4) != 0) {
    Log::Error(std::string("Cannot read a render texture: ") + SDL_GetError());
    // A failed read drops the sized buffer but carries on, so the previous target is still
    // restored below.
    image = Image{};
  }
  SDL_SetRenderTarget(r, previous);
  // A null previous target is SDL's default one, so the device also has to point drawing back at
  // its content.
  if (!previous) device->TargetContent();
  return image;
}

}  // namespace engine
