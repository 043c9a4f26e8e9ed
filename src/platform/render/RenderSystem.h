#pragma once
// Draws the scene: in OnDraw every enabled camera's view (cameras by depth, renderers by sorting
// layer, sorting order, then distance), then the overlays (UI) in their order. Delivers
// OnBecameVisible / OnBecameInvisible in OnVisibility.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Bounds2.h"

struct SDL_Texture;

namespace engine {

class Camera;
class Painter;
class Renderer;
class RenderDevice;
class SpriteMask;
class TextureCache;
struct DrawScratch;
struct PendingMask;
class DrawContext;

class RenderSystem final : public SceneSystem {
 public:
  explicit RenderSystem(std::shared_ptr<RenderDevice> device);
  ~RenderSystem() override;

  // The scene's render system, nullptr in a scene that draws nothing (logic-only tests).
  static RenderSystem* Of(Scene& scene);

  RenderDevice& device() const { return *device_; }
  const std::shared_ptr<RenderDevice>& sharedDevice() const { return device_; }
  TextureCache& textures() const;

  // Overlays are drawn after every camera, lowest order first (same order: added first first),
  // in content pixels. `owner`, when given, removes the overlay with itself. `drawsOnly`: the
  // overlay only draws (no other effect), so it may also draw unseen to gather the pictures of
  // the first frame.
  using OverlayId = std::uint32_t;
  OverlayId AddOverlay(int order, std::function<void(Painter&)> draw, Object* owner = nullptr,
                       bool drawsOnly = false);
  void RemoveOverlay(OverlayId id);

  // Clear colour of the content area before the first camera (and when there is none).
  void SetBackground(glm::vec4 color) { background_ = color; }

  // Draws one camera's view into its target (its render texture, else the content area).
  void RenderCamera(Camera& camera);
  // Everything drawn last frame, for tests: how many renderers were drawn.
  int drawnLastFrame() const { return drawnLastFrame_; }

  // Off: OnDraw draws nothing (a headless run that only simulates). Visibility, skinning and
  // bounds still run every frame, so the game sees the same world either way.
  void SetDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }

  void OnVisibility(Scene& scene) override;
  void OnDraw(Scene& scene) override;
  void OnObjectDestroyed(GameObject& object) override;

  // Registration by the components themselves (OnEnable / OnDisable).
  void Register(Renderer* renderer);
  void Unregister(Renderer* renderer);
  void Register(Camera* camera);
  void Unregister(Camera* camera);
  void Register(SpriteMask* mask);
  void Unregister(SpriteMask* mask);

 private:
  struct Overlay {
    OverlayId id;
    int order;
    std::function<void(Painter&)> draw;
    Handle<Object> owner;
    bool hasOwner;
    bool removed;  // set while the walk may be inside its call; erased after it
    bool drawsOnly;
  };
  struct VisibilityChange {
    Handle<GameObject> object;
    bool visible;
  };
  void AdoptExisting(Scene& scene);
  void DrawFrame();
  void PrepareAll(long frame);
  void DrawOverlays();
  void DrawMaskedGroup(DrawContext& context, const Camera& camera, std::size_t begin,
                       std::size_t end);
  bool EnsureLayers(glm::ivec2 size);
  void BackToTarget(SDL_Texture* target);
  // Puts a group composed on its layer onto the target (the current one), with the rest of its
  // area drawn plain; the waiting one first, when there is one.
  void FinishMaskedGroup(DrawContext& context, const PendingMask& group);
  void FinishPendingMask(DrawContext& context);
  void Notify(GameObject& object, bool visible);

  std::shared_ptr<RenderDevice> device_;
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<SpriteMask*> masks_;
  std::vector<Overlay> overlays_;
  std::vector<Overlay> pendingOverlays_;
  std::vector<Handle<Renderer>> pendingInvisible_;
  std::vector<VisibilityChange> changes_;
  std::vector<std::pair<Bounds2, unsigned>> views_;  // per camera: what it sees, its culling mask
  std::vector<Handle<Component>> notified_;
  std::vector<SpriteMask*> cameraMasks_;
  std::unique_ptr<Painter> painter_;
  bool drawingOverlays_ = false;
  std::unique_ptr<DrawScratch> scratch_;
  glm::vec4 background_{0.0f, 0.0f, 0.0f, 1.0f};
  OverlayId nextOverlayId_ = 1;
  std::uint64_t nextSerial_ = 1;
  int drawnLastFrame_ = 0;
  bool adopted_ = false;
  bool drawing_ = true;
  bool prefetched_ = false;  // the first drawn frame gathered its pictures
  bool gathering_ = false;   // this drawing only gathers pictures: nobody sees it
};

}  // namespace engine
