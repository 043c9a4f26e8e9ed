#pragma once
// An off-screen picture a camera can draw into, and read back as RGBA pixels.
#include <memory>

#include "platform/render/Image.h"
#include "platform/render/Texture.h"

namespace engine {

class RenderDevice;

class RenderTexture {
 public:
  // nullptr (and a logged error) when the device cannot make one.
  static std::shared_ptr<RenderTexture> Create(RenderDevice& device, int width, int height);

  int width() const { return texture_->width(); }
  int height() const { return texture_->height(); }
  // To draw the picture elsewhere (a UI raw image).
  const TexturePtr& texture() const { return texture_; }
  // The pixels as last drawn (rows top to bottom). Empty when the device is gone.
  Image ReadPixels() const;

 private:
  RenderTexture(std::weak_ptr<RenderDevice> device, TexturePtr texture)
      : device_(std::move(device)), texture_(std::move(texture)) {}
  std::weak_ptr<RenderDevice> device_;
  TexturePtr texture_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
