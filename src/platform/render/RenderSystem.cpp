#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawContext.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderInternal.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

template <class T>
void EraseValue(std::vector<T*>& v, T* value) {
  v.erase(std::remove(v.begin(), v.end(), value), v.end());
}

void FillRectExact(SDL_Renderer* r, const SDL_Rect& rect, glm::vec4 color) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderFillRect(r, &rect);
}

// The pixel rectangle of world bounds, grown by a pixel against rounding.
SDL_Rect PixelRect(const DrawContext& context, const Bounds2& b) {
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (float x : {b.min.x, b.max.x})
    for (float y : {b.min.y, b.max.y}) {
      const glm::vec2 p = context.WorldToPixel({x, y, 0.0f});
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  const int x0 = static_cast<int>(std::floor(lo.x)) - 1, y0 = static_cast<int>(std::floor(lo.y)) - 1;
  const int x1 = static_cast<int>(std::ceil(hi.x)) + 1, y1 = static_cast<int>(std::ceil(hi.y)) + 1;
  return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

Bounds2 MaskBounds(const SpriteMask& mask) {
  Bounds2 b;
  if (!mask.sprite || !mask.sprite->valid()) return b;
  const glm::vec2 size = mask.sprite->worldSize(), pivot = mask.sprite->pivot();
  const glm::mat4 m = mask.transform().localToWorldMatrix();
  for (float x : {-pivot.x * size.x, (1.0f - pivot.x) * size.x})
    for (float y : {-pivot.y * size.y, (1.0f - pivot.y) * size.y}) {
      const glm::vec4 p = m * glm::vec4(x, y, 0.0f, 1.0f);
      b.Add({p.x, p.y});
    }
  return b;
}

}  // namespace

RenderSystem::RenderSystem(std::shared_ptr<RenderDevice> device)
    : device_(std::move(device)), scratch_(std::make_unique<DrawScratch>()) {}

RenderSystem::~RenderSystem() {
  for (Renderer* r : renderers_) r->system_ = nullptr;
  for (Camera* c : cameras_) c->system_ = nullptr;
  for (SpriteMask* m : masks_) m->system_ = nullptr;
}

RenderSystem* RenderSystem::Of(Scene& scene) { return scene.GetSystem<RenderSystem>(); }

TextureCache& RenderSystem::textures() const { return device_->textures(); }

// --- registration ---------------------------------------------------------------------------

void RenderSystem::Register(Renderer* renderer) {
  if (renderer->system_ == this) return;
  renderer->system_ = this;
  if (renderer->serial_ == 0) renderer->serial_ = nextSerial_++;
  renderers_.push_back(renderer);
}

void RenderSystem::Unregister(Renderer* renderer) {
  if (renderer->system_ != this) return;
  renderer->system_ = nullptr;
  EraseValue(renderers_, renderer);
  if (renderer->visible_) {
    renderer->visible_ = false;
    pendingInvisible_.push_back(Handle<Renderer>(renderer));
  }
}

void RenderSystem::Register(Camera* camera) {
  if (camera->system_ == this) return;
  camera->system_ = this;
  if (camera->serial_ == 0) camera->serial_ = nextSerial_++;
  cameras_.push_back(camera);
}

void RenderSystem::Unregister(Camera* camera) {
  if (camera->system_ != this) return;
  camera->system_ = nullptr;
  EraseValue(cameras_, camera);
}

void RenderSystem::Register(SpriteMask* mask) {
  if (mask->system_ == this) return;
  mask->system_ = this;
  masks_.push_back(mask);
}

void RenderSystem::Unregister(SpriteMask* mask) {
  if (mask->system_ != this) return;
  mask->system_ = nullptr;
  EraseValue(masks_, mask);
}

void RenderSystem::OnObjectDestroyed(GameObject& object) {
  // Normally OnDisable has unregistered them already; this catches components that never got it.
  for (const auto& c : object.components()) {
    if (auto* r = dynamic_cast<Renderer*>(c.get())) {
      if (r->system_ == this) {
        r->system_ = nullptr;
        EraseValue(renderers_, r);
      }
    } else if (auto* cam = dynamic_cast<Camera*>(c.get())) {
      Unregister(cam);
    } else if (auto* m = dynamic_cast<SpriteMask*>(c.get())) {
      Unregister(m);
    }
  }
}

void RenderSystem::AdoptExisting(Scene& scene) {
  // Components enabled before this system was added register late, once.
  adopted_ = true;
  for (Renderer* r : scene.FindObjectsOfType<Renderer>())
    if (r->isActiveAndEnabled()) Register(r);
  for (Camera* c : scene.FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) Register(c);
  for (SpriteMask* m : scene.FindObjectsOfType<SpriteMask>())
    if (m->isActiveAndEnabled()) Register(m);
}

// --- visibility -----------------------------------------------------------------------------

void RenderSystem::PrepareAll(long frame) {
  for (Renderer* r : renderers_) {
    r->PrepareFrame();
    r->preparedFrame_ = frame;
  }
}

void RenderSystem::Notify(GameObject& object, bool visible) {
  // Snapshot the components: a callback may add or destroy some.
  notified_.clear();
  for (const auto& c : object.components()) notified_.emplace_back(c.get());
  for (std::size_t i = 0; i < notified_.size(); ++i) {
    Component* c = notified_[i].Get();
    if (!c) continue;
    if (visible)
      c->OnBecameVisible();
    else
      c->OnBecameInvisible();
  }
}

void RenderSystem::OnVisibility(Scene& scene) {
  if (!adopted_) AdoptExisting(scene);
  PrepareAll(scene.time().frameCount);

  changes_.clear();
  for (Handle<Renderer>& h : pendingInvisible_)
    if (Renderer* r = h.Get()) changes_.push_back(VisibilityChange{Handle<GameObject>(&r->gameObject()), false});
  pendingInvisible_.clear();

  views_.clear();
  for (Camera* c : cameras_) views_.emplace_back(c->ViewBounds(), c->cullingMask);
  for (Renderer* r : renderers_) {
    const Bounds2 b = r->bounds();
    bool seen = false;
    if (b.valid) {
      const unsigned layerBit = 1u << (static_cast<unsigned>(r->gameObject().layer) & 31u);
      for (const auto& [view, cullingMask] : views_) {
        if ((cullingMask & layerBit) != 0 && view.Overlaps(b)) {
          seen = true;
          break;
        }
      }
    }
    if (seen != r->visible_) {
      r->visible_ = seen;
      changes_.push_back(VisibilityChange{Handle<GameObject>(&r->gameObject()), seen});
    }
  }
  // Deliver after the pass: callbacks may enable, disable or destroy renderers.
  for (std::size_t i = 0; i < changes_.size(); ++i) {
    VisibilityChange change = changes_[i];
    if (GameObject* o = change.object.Get()) Notify(*o, change.visible);
  }
  changes_.clear();
}

// --- drawing --------------------------------------------------------------------------------

bool RenderSystem::EnsureLayers(glm::ivec2 size) {
  DrawScratch& s = *scratch_;
  auto make = [&](TexturePtr& t) {
    if (t && t->sdlTexture() && t->width() == size.x && t->height() == size.y) return true;
    SDL_Texture* raw = SDL_CreateTexture(device_->renderer(), SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!raw) {
      Log::Error(std::string("Cannot make the masking layers: ") + SDL_GetError());
      t.reset();
      return false;
    }
    t = std::make_shared<Texture>(device_->weak_from_this(), raw, size.x, size.y, "mask layer");
    return true;
  };
  return make(s.coverage) && make(s.inverse) && make(s.content) && make(s.keep);
}

void RenderSystem::RenderCamera(Camera& camera) {
  SDL_Renderer* r = device_->renderer();
  DrawScratch& s = *scratch_;
  Scene& scene = camera.scene();
  const long frame = scene.time().frameCount;
  for (Renderer* rd : renderers_)
    if (rd->preparedFrame_ != frame) {
      rd->PrepareFrame();
      rd->preparedFrame_ = frame;
    }

  SDL_Texture* target = nullptr;
  if (camera.targetTexture) {
    target = camera.targetTexture->texture()->sdlTexture();
    if (!target) return;
    SDL_SetRenderTarget(r, target);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
  } else {
    device_->TargetContent();
  }
  const glm::vec2 targetSize = camera.TargetSize();
  const RectF pr = camera.pixelRect();
  // Pixel rect with y turned down.
  const SDL_Rect view{static_cast<int>(std::lround(pr.x)),
                      static_cast<int>(std::lround(targetSize.y - pr.y - pr.h)),
                      static_cast<int>(std::lround(pr.w)), static_cast<int>(std::lround(pr.h))};
  if (view.w <= 0 || view.h <= 0) return;
  if (camera.clearFlags == CameraClearFlags::SolidColor) FillRectExact(r, view, camera.backgroundColor);
  SDL_RenderSetClipRect(r, &view);

  DrawContext context(*device_, device_->textures(), s);
  context.camera = &camera;
  context.worldToPixel = camera.WorldToTargetPixels();
  context.targetSize = targetSize;
  context.pixelsPerUnit = pr.h / (2.0f * std::max(camera.orthographicSize, 1e-4f));

  const Bounds2 viewBounds = camera.ViewBounds();
  const glm::mat4 worldToView = camera.WorldToView();
  // Masks this camera sees (the first 64 count).
  cameraMasks_.clear();
  for (SpriteMask* m : masks_) {
    const unsigned bit = 1u << (static_cast<unsigned>(m->gameObject().layer) & 31u);
    if ((camera.cullingMask & bit) && m->sprite && cameraMasks_.size() < 64) cameraMasks_.push_back(m);
  }

  s.items.clear();
  for (Renderer* rd : renderers_) {
    const unsigned bit = 1u << (static_cast<unsigned>(rd->gameObject().layer) & 31u);
    if ((camera.cullingMask & bit) == 0) continue;
    if (!rd->bounds().Overlaps(viewBounds)) continue;
    const glm::vec4 v = worldToView * glm::vec4(rd->transform().position(), 1.0f);
    // In front of the near plane or beyond the far one: not drawn.
    if (v.z < camera.nearClipPlane || v.z > camera.farClipPlane) continue;
    std::uint64_t maskSet = 0;
    if (rd->maskInteraction != SpriteMaskInteraction::None)
      for (std::size_t i = 0; i < cameraMasks_.size(); ++i)
        if (cameraMasks_[i]->Affects(rd->sortingLayerID, rd->sortingOrder)) maskSet |= 1ull << i;
    s.items.push_back(SortItem{rd, rd->sortingLayerID, rd->sortingOrder, v.z, rd->serial_, maskSet});
  }
  std::sort(s.items.begin(), s.items.end(), [](const SortItem& a, const SortItem& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.serial < b.serial;
  });

  for (std::size_t i = 0; i < s.items.size();) {
    Renderer* rd = s.items[i].renderer;
    if (rd->maskInteraction == SpriteMaskInteraction::None) {
      if (s.pendingMask.active) {
        FinishPendingMask(context);
        SDL_RenderSetClipRect(r, &view);
      }
      rd->Draw(context);
      ++drawnLastFrame_;
      ++i;
      continue;
    }
    // A run of renderers with the same masks and interaction is masked in one pass.
    std::size_t j = i + 1;
    while (j < s.items.size() && s.items[j].renderer->maskInteraction == rd->maskInteraction &&
           s.items[j].maskSet == s.items[i].maskSet)
      ++j;
    DrawMaskedGroup(context, camera, i, j);
    SDL_RenderSetClipRect(r, &view);
    i = j;
  }
  FinishPendingMask(context);
  SDL_RenderSetClipRect(r, nullptr);
  if (target) device_->TargetContent();
  if (!gathering_) camera.RaisePostRender();
}

void RenderSystem::DrawMaskedGroup(DrawContext& context, const Camera& camera, std::size_t begin,
                                   std::size_t end) {
  DrawScratch& s = *scratch_;
  SDL_Renderer* r = device_->renderer();
  const std::uint64_t maskSet = s.items[begin].maskSet;
  const bool inside = s.items[begin].renderer->maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
  auto drawPlain = [&] {
    for (std::size_t k = begin; k < end; ++k) s.items[k].renderer->Draw(context);
  };
  if (maskSet == 0) {
    if (inside) return;  // inside of no mask shows nothing; no mask hides it otherwise
    FinishPendingMask(context);
    drawPlain();
    drawnLastFrame_ += static_cast<int>(end - begin);
    return;
  }
  // The area to work on: the group's pixels (within the masks' for "inside").
  Bounds2 content, masks;
  for (std::size_t k = begin; k < end; ++k) {
    const Bounds2 b = s.items[k].renderer->bounds();
    if (b.valid) {
      content.Add(b.min);
      content.Add(b.max);
    }
  }
  for (std::size_t i = 0; i < cameraMasks_.size(); ++i)
    if (maskSet & (1ull << i)) {
      const Bounds2 b = MaskBounds(*cameraMasks_[i]);
      if (b.valid) {
        masks.Add(b.min);
        masks.Add(b.max);
      }
    }
  SDL_Rect area = PixelRect(context, content);
  const glm::ivec2 size(static_cast<int>(context.targetSize.x), static_cast<int>(context.targetSize.y));
  const SDL_Rect whole{0, 0, size.x, size.y};
  if (!SDL_IntersectRect(&area, &whole, &area)) return;
  if (inside) {
    if (!masks.valid) return;
    const SDL_Rect m = PixelRect(context, masks);
    if (!SDL_IntersectRect(&area, &m, &area)) return;
  }
  // The group counts once, however many parts it is drawn in.
  drawnLastFrame_ += static_cast<int>(end - begin);
  if (!EnsureLayers(size)) {
    FinishPendingMask(context);
    drawPlain();
    return;
  }
  PendingMask& pending = s.pendingMask;
  // While a group waits, the layer it was composed on is the current target.
  SDL_Texture* target = pending.active ? pending.target : SDL_GetRenderTarget(r);
  SDL_Rect view = area;
  if (SDL_RenderIsClipEnabled(r)) SDL_RenderGetClipRect(r, &view);

  // Coverage M (white where a mask is) and its inverse; swapped for "outside".
  auto drawMasks = [&](glm::vec4 color) {
    for (std::size_t i = 0; i < cameraMasks_.size(); ++i) {
      if (!(maskSet & (1ull << i))) continue;
      const SpriteMask& mask = *cameraMasks_[i];
      const glm::mat4 m = mask.transform().localToWorldMatrix();
      const float scale = context.pixelsPerUnit *
                          std::max(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))) /
                          mask.sprite->pixelsPerUnit();
      RectF src;
      TexturePtr cover = mask.sprite->CoverageFor(context.textures, scale, mask.alphaCutoff, &src);
      if (cover) {
        DrawSpriteQuad(context, *mask.sprite, m, color, false, false, nullptr, cover.get(), &src);
      } else if (mask.sprite->valid()) {
        // A mask made from a fixed texture covers its rectangle.
        const glm::vec2 sz = mask.sprite->worldSize(), pv = mask.sprite->pivot();
        auto& verts = context.Begin();
        for (glm::vec2 p : {glm::vec2(-pv.x, -pv.y), glm::vec2(1 - pv.x, -pv.y), glm::vec2(1 - pv.x, 1 - pv.y),
                            glm::vec2(-pv.x, 1 - pv.y)})
          verts.push_back(DrawVertex{context.WorldToPixel(glm::vec3(m * glm::vec4(p * sz, 0.0f, 1.0f))), {}, color});
        context.indices().insert(context.indices().end(), {0, 1, 2, 0, 2, 3});
        context.Submit(nullptr, nullptr, BlendMode::Alpha);
      }
    }
  };
  // Composes the group in the given parts of the target through the layers; everything drawn
  // stays in them. The parts never overlap, so each layer is visited once for all of them: a
  // change of target is what costs most on the GL.
  auto compose = [&](const SDL_Rect* parts, int count) {
    FinishPendingMask(context);
    SDL_Texture* cov = s.coverage->sdlTexture();
    SDL_Texture* inv = s.inverse->sdlTexture();
    if (!inside) std::swap(cov, inv);
    // On `layer` (the target when null), `draw` in every part with the clip on it.
    auto inEachPart = [&](SDL_Texture* layer, const auto& draw) {
      if (layer) SDL_SetRenderTarget(r, layer);
      else BackToTarget(target);
      for (int k = 0; k < count; ++k) {
        SDL_RenderSetClipRect(r, &parts[k]);
        draw(parts[k]);
      }
    };
    auto copy = [&](SDL_Texture* t, SDL_BlendMode mode, const SDL_Rect& part) {
      SDL_SetTextureBlendMode(t, mode);
      SDL_SetTextureColorMod(t, 255, 255, 255);
      SDL_SetTextureAlphaMod(t, 255);
      SDL_RenderCopy(r, t, &part, &part);
    };
    inEachPart(s.coverage->sdlTexture(), [&](const SDL_Rect& part) {
      FillRectExact(r, part, glm::vec4(0, 0, 0, 1));
      drawMasks(glm::vec4(1.0f));
    });
    inEachPart(s.inverse->sdlTexture(), [&](const SDL_Rect& part) {
      FillRectExact(r, part, glm::vec4(1.0f));
      drawMasks(glm::vec4(0, 0, 0, 1));
    });
    // C = content premultiplied, times M.
    inEachPart(s.content->sdlTexture(), [&](const SDL_Rect& part) {
      FillRectExact(r, part, glm::vec4(0, 0, 0, 1));
      drawPlain();
      copy(cov, SDL_BLENDMODE_MOD, part);
    });
    // K = 1 - alpha * M: (1 - alpha) * M + (1 - M).
    inEachPart(s.keep->sdlTexture(), [&](const SDL_Rect& part) {
      FillRectExact(r, part, glm::vec4(1.0f));
      context.silhouette = true;
      for (std::size_t k = begin; k < end; ++k) s.items[k].renderer->Draw(context);
      context.silhouette = false;
      copy(cov, SDL_BLENDMODE_MOD, part);
      copy(inv, SDL_BLENDMODE_ADD, part);
    });
    // Target = target * K + C.
    inEachPart(nullptr, [&](const SDL_Rect& part) {
      copy(s.keep->sdlTexture(), SDL_BLENDMODE_MOD, part);
      copy(s.content->sdlTexture(), SDL_BLENDMODE_ADD, part);
    });
  };
  // Where the renderer takes blend equations of its own, one layer does: the group drawn on it
  // clear holds its colour premultiplied and its coverage in alpha, and each mask drawn over it
  // keeps only what the mask leaves (FinishMaskedGroup puts the layer on the target). False when
  // a part of the group blends other than by alpha (the layer's alpha cannot carry it).
  auto composeOnLayer = [&](const PendingMask& group) {
    static const SDL_BlendMode KEEP_UNMASKED = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    const int otherBefore = context.otherBlendDraws;
    SDL_SetRenderTarget(r, group.layer->sdlTexture());
    for (int k = 0; k < group.partCount; ++k) {
      SDL_RenderSetClipRect(r, &group.parts[k]);
      FillRectExact(r, group.parts[k], glm::vec4(0.0f));
      drawPlain();
      context.blendOverride = static_cast<std::uint32_t>(KEEP_UNMASKED);
      drawMasks(glm::vec4(1.0f));
      context.blendOverride = 0;
    }
    return context.otherBlendDraws == otherBefore;
  };
  PendingMask group;
  group.active = true;
  group.begin = begin;
  group.end = end;
  group.target = target;
  group.view = view;
  group.area = area;
  // Composes `group`, through one layer where the renderer can, else through the layers. Two
  // groups in a row composed on layers share one visit of the target: the first waits for the
  // second, or for the next drawing on the target.
  auto composeGroup = [&] {
    // "Inside" needs the layer cleared wherever no mask is, which the masks' own draws cannot do.
    if (!inside && device_->customBlending()) {
      group.layer = pending.active ? s.keep.get() : s.content.get();
      if (composeOnLayer(group)) {
        if (!pending.active) {
          pending = group;
          return;
        }
        BackToTarget(target);
        FinishMaskedGroup(context, pending);
        pending.active = false;
        FinishMaskedGroup(context, group);
        return;
      }
    }
    group.layer = nullptr;
    compose(group.parts, group.partCount);
    FinishMaskedGroup(context, group);
  };
  if (inside) {
    group.parts[0] = area;
    group.partCount = 1;
    composeGroup();
    return;
  }
  // Outside the masks the group shows as it is: drawn straight there, composed only within the
  // masks' own rectangles.
  int partCount = 0;
  bool fits = true;
  for (std::size_t i = 0; i < cameraMasks_.size() && fits; ++i) {
    if (!(maskSet & (1ull << i))) continue;
    const Bounds2 b = MaskBounds(*cameraMasks_[i]);
    SDL_Rect m = b.valid ? PixelRect(context, b) : area;
    if (!SDL_IntersectRect(&m, &area, &m)) continue;
    // Overlapping rectangles merge, so that the parts never overlap.
    for (bool merged = true; merged;) {
      merged = false;
      for (int k = 0; k < partCount; ++k)
        if (SDL_HasIntersection(&m, &group.parts[k])) {
          SDL_UnionRect(&m, &group.parts[k], &m);
          group.parts[k] = group.parts[--partCount];
          merged = true;
          break;
        }
    }
    if (partCount == PendingMask::MAX_PARTS) fits = false;
    else group.parts[partCount++] = m;
  }
  if (fits) {
    group.partCount = partCount;
    group.bands = true;
  } else {
    group.parts[0] = area;
    group.partCount = 1;
  }
  composeGroup();
  (void)camera;
}

void RenderSystem::BackToTarget(SDL_Texture* target) {
  if (!target) {
    device_->TargetContent();
  } else {
    SDL_SetRenderTarget(device_->renderer(), target);
    SDL_RenderSetViewport(device_->renderer(), nullptr);
  }
}

void RenderSystem::FinishPendingMask(DrawContext& context) {
  PendingMask& pending = scratch_->pendingMask;
  if (!pending.active) return;
  pending.active = false;
  BackToTarget(pending.target);
  FinishMaskedGroup(context, pending);
}

void RenderSystem::FinishMaskedGroup(DrawContext& context, const PendingMask& group) {
  SDL_Renderer* r = device_->renderer();
  const DrawScratch& s = *scratch_;
  if (group.layer) {
    // The layer holds premultiplied colour; the target keeps its alpha, as the layers' way keeps it.
    static const SDL_BlendMode PREMULTIPLIED = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
        SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    SDL_Texture* layer = group.layer->sdlTexture();
    SDL_SetTextureBlendMode(layer, PREMULTIPLIED);
    SDL_SetTextureColorMod(layer, 255, 255, 255);
    SDL_SetTextureAlphaMod(layer, 255);
    for (int k = 0; k < group.partCount; ++k) {
      SDL_RenderSetClipRect(r, &group.parts[k]);
      SDL_RenderCopy(r, layer, &group.parts[k], &group.parts[k]);
    }
  }
  if (!group.bands) return;
  // The rest of the area, cut into bands between the parts' edges, spans merged along each band.
  const SDL_Rect& area = group.area;
  const SDL_Rect* parts = group.parts;
  const int partCount = group.partCount;
  int ys[2 * PendingMask::MAX_PARTS + 2], xs[2 * PendingMask::MAX_PARTS + 2];
  int ny = 0, nx = 0;
  ys[ny++] = area.y;
  ys[ny++] = area.y + area.h;
  xs[nx++] = area.x;
  xs[nx++] = area.x + area.w;
  for (int k = 0; k < partCount; ++k) {
    ys[ny++] = parts[k].y;
    ys[ny++] = parts[k].y + parts[k].h;
    xs[nx++] = parts[k].x;
    xs[nx++] = parts[k].x + parts[k].w;
  }
  std::sort(ys, ys + ny);
  std::sort(xs, xs + nx);
  ny = static_cast<int>(std::unique(ys, ys + ny) - ys);
  nx = static_cast<int>(std::unique(xs, xs + nx) - xs);
  auto covered = [&](int x, int y) {
    for (int k = 0; k < partCount; ++k)
      if (x >= parts[k].x && x < parts[k].x + parts[k].w && y >= parts[k].y && y < parts[k].y + parts[k].h) return true;
    return false;
  };
  for (int j = 0; j + 1 < ny; ++j) {
    for (int i = 0; i + 1 < nx;) {
      if (covered(xs[i], ys[j])) {
        ++i;
        continue;
      }
      int k = i + 1;
      while (k + 1 < nx && !covered(xs[k], ys[j])) ++k;
      SDL_Rect band{xs[i], ys[j], xs[k] - xs[i], ys[j + 1] - ys[j]};
      if (SDL_IntersectRect(&band, &group.view, &band)) {
        SDL_RenderSetClipRect(r, &band);
        for (std::size_t n = group.begin; n < group.end; ++n) s.items[n].renderer->Draw(context);
      }
      i = k;
    }
  }
}

void RenderSystem::OnDraw(Scene& scene) {
  if (!adopted_) AdoptExisting(scene);
  drawnLastFrame_ = 0;
  if (!drawing_) return;
  TextureCache& textures = device_->textures();
  textures.NextFrame();
  if (!prefetched_) {
    // The first frame meets most of its pictures at once: one drawing that only gathers them lets
    // them be rasterised side by side, then the frame is drawn with every one of them.
    prefetched_ = true;
    textures.BeginPrefetch();
    gathering_ = true;
    DrawFrame();
    gathering_ = false;
    textures.FinishPrefetch();
    drawnLastFrame_ = 0;
  }
  DrawFrame();
}

void RenderSystem::DrawFrame() {
  device_->BeginFrame();
  // The background shows only where no camera clears the whole screen.
  bool covered = false;
  for (const Camera* cam : cameras_)
    if (!cam->targetTexture && cam->clearFlags == CameraClearFlags::SolidColor && cam->rect.x <= 0.0f &&
        cam->rect.y <= 0.0f && cam->rect.x + cam->rect.w >= 1.0f && cam->rect.y + cam->rect.h >= 1.0f)
      covered = true;
  if (!covered) {
    const RectI c = device_->ContentRect();
    FillRectExact(device_->renderer(), SDL_Rect{0, 0, c.w, c.h}, background_);
  }

  // Pictures first (a UI image may show one this frame), then the screen, each by depth.
  std::vector<Camera*>& order = scratch_->cameraOrder;
  order.assign(cameras_.begin(), cameras_.end());
  std::sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->serial_ < b->serial_;
  });
  for (std::size_t i = 0; i < order.size(); ++i) {
    // A post-render listener may disable a later camera.
    if (std::find(cameras_.begin(), cameras_.end(), order[i]) == cameras_.end()) continue;
    RenderCamera(*order[i]);
  }
  device_->TargetContent();
  DrawOverlays();
}

// --- overlays -------------------------------------------------------------------------------

RenderSystem::OverlayId RenderSystem::AddOverlay(int order, std::function<void(Painter&)> draw,
                                                 Object* owner, bool drawsOnly) {
  const OverlayId id = nextOverlayId_++;
  Overlay o{id, order, std::move(draw), Handle<Object>(owner), owner != nullptr, false, drawsOnly};
  // Kept sorted by order, then by arrival.
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int value, const Overlay& x) { return value < x.order; });
  if (drawingOverlays_) {
    // Drawn from the next frame on; inserting now would move the ones being walked.
    pendingOverlays_.push_back(std::move(o));
  } else {
    overlays_.insert(at, std::move(o));
  }
  return id;
}

void RenderSystem::RemoveOverlay(OverlayId id) {
  for (Overlay& o : overlays_)
    if (o.id == id) o.removed = true;
  for (Overlay& o : pendingOverlays_)
    if (o.id == id) o.removed = true;
  if (!drawingOverlays_)
    overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [](const Overlay& o) { return o.removed; }),
                    overlays_.end());
}

void RenderSystem::DrawOverlays() {
  if (!painter_) painter_ = std::make_unique<Painter>(*device_);
  drawingOverlays_ = true;
  for (std::size_t i = 0; i < overlays_.size(); ++i) {
    Overlay& o = overlays_[i];
    if (o.removed || (gathering_ && !o.drawsOnly)) continue;
    if (o.hasOwner && !o.owner) {
      o.removed = true;
      continue;
    }
    painter_->Restart();
    o.draw(*painter_);
  }
  drawingOverlays_ = false;
  painter_->Restart();
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [](const Overlay& o) { return o.removed; }),
                  overlays_.end());
  for (Overlay& o : pendingOverlays_) {
    if (o.removed) continue;
    auto at = std::upper_bound(overlays_.begin(), overlays_.end(), o.order,
                               [](int value, const Overlay& x) { return value < x.order; });
    overlays_.insert(at, std::move(o));
  }
  pendingOverlays_.clear();
}

}  // namespace engine
