#pragma once
// The SDL renderer everything is drawn with, its texture cache and the content area: the part
// of the output that keeps the game's portrait aspect (bars around it when the window's shape
// differs).
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Image.h"
#include "platform/render/Painter.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class TextureCache;
struct PixelRuns;

class RenderDevice : public std::enable_shared_from_this<RenderDevice> {
 public:
  // A software renderer drawing into memory: no window and no video driver (tests, benchmarks).
  static std::shared_ptr<RenderDevice> CreateOffscreen(int width, int height);
  // A renderer for a window (the window stays the caller's and must outlive the device).
  // nullptr and `error` set when no renderer can be made.
  static std::shared_ptr<RenderDevice> CreateForWindow(SDL_Window* window, bool software,
                                                       bool vsync, std::string* error);
  ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  bool isSoftware() const { return software_; }
  // Rectangles drawn as copies: repeating textures tile by tile, the height cut in bands, and
  // single-colour pictures as filled rectangles. Off, they go through the triangle rasteriser
  // (tests compare the two pictures).
  bool copyShortcuts() const { return copyShortcuts_; }
  void SetCopyShortcuts(bool on) { copyShortcuts_ = on; }
  // Whether the renderer takes blend equations of its own (the GL does, the software renderer
  // not): masking then composes in fewer layers. Off, it takes the way every renderer has (tests
  // compare the two pictures).
  bool customBlending() const { return customBlending_ && canBlendCustom_; }
  void SetCustomBlending(bool on) { customBlending_ = on; }
  TextureCache& textures() { return *textures_; }
  // Sets how the GL samples `texture` for the next draw: the nearest texel for a copy at its own
  // size on whole pixels (which takes each texel as it is, smoothing or not, and costs far less
  // where the GL draws on the CPU), smoothly otherwise. The software renderer always takes the
  // nearest texel and is left alone.
  void SampleFor(SDL_Texture* texture, bool unscaledCopy);
  // A rectangle of one colour alpha-blended onto the off-screen picture, as SDL's software
  // renderer blends it (the same bytes) but several pixels at a time: the darkness and the
  // screens' dimming cover the whole view. `rect` is in the current viewport, clipped as SDL
  // clips. False, drawing nothing, where it does not apply (a window, a render texture, scaled
  // drawing): the caller fills through SDL.
  bool FillBlended(int x, int y, int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  // Whether FillBlended and CopyBlended draw now.
  bool DrawsDirect();
  // An unscaled copy of the `src` rectangle of a texture's pixel runs to `dst` (its size, in the
  // current viewport, clipped as SDL clips), blended as SDL's software renderer blends a copy
  // modulated by (r, g, b, a): the same bytes. False, drawing nothing, where FillBlended would be.
  bool CopyBlended(const PixelRuns& runs, const SDL_Rect& src, const SDL_Rect& dst, std::uint8_t r,
                   std::uint8_t g, std::uint8_t b, std::uint8_t a);

  // Width / height the content keeps (0: fill the whole output). Default 9:16.
  void SetContentAspect(float aspect);
  // Recomputes the content area from the output size (call after a resize).
  void UpdateLayout();
  glm::ivec2 OutputSize() const { return outputSize_; }
  RectI ContentRect() const { return content_; }  // in output pixels
  glm::ivec2 ContentSize() const { return {content_.w, content_.h}; }

  // Frame: clear the whole output (bars) to black and aim drawing at the content area.
  void BeginFrame();
  // Aims drawing at the content area of the output (after drawing into a render texture).
  void TargetContent();
  // The content area as drawn so far (the last frame once presented). Empty image on failure.
  Image ReadContent();
  void Present();

 private:
  RenderDevice() = default;
  void Init();
  // Where drawing may land on the off-screen picture now (the viewport within the clip, in
  // picture pixels) and the viewport's origin; false when direct drawing does not apply there.
  bool DirectArea(SDL_Rect* bounds, int* originX, int* originY);

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // offscreen only
  bool software_ = false;
  bool copyShortcuts_ = true;
  bool customBlending_ = true;
  bool canBlendCustom_ = false;
  float aspect_ = 9.0f / 16.0f;
  glm::ivec2 outputSize_{0, 0};
  RectI content_;
  std::unique_ptr<TextureCache> textures_;
};

}  // namespace engine
