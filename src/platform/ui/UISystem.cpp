/*
 * Lays out, draws and hit-tests a scene's canvases and sends touches to the controls on them.
 * OnInput lays out first, then follows each touch through pointers_, which remembers the handler
 * that took the press until the touch ends. Drawing runs as an overlay callback of the render
 * system and lays out again before it paints. Layout, drawing and raycasting are separate walks
 * over the same tree that pass canvas-group state down by value. Raycasting visits it in the
 * reverse of the drawing order, so the frontmost element wins.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawContext.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

namespace {

glm::vec2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

// The screen-aligned bounds of an element's rectangle, in screen pixels.
Rect ScreenBounds(const RectTransform& rt) {
  // A rotated element gets the box around it, so a rotated mask clips to more than its own shape.
  const auto c = rt.GetWorldCorners();
  glm::vec2 lo{c[0]}, hi{c[0]};
  for (const glm::vec3& p : c) {
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  }
  return Rect::MinMax(lo, hi);
}

// A canvas below an enabled one is reached by that one's walk, and would be drawn twice if it also
// counted as a root. Disabled canvases above it do not matter.
bool IsRootCanvas(const Canvas& canvas) {
  for (const Transform* p = canvas.transform().parent(); p; p = p->parent())
    if (const Canvas* outer = p->gameObject().GetComponent<Canvas>(); outer && outer->enabled()) return false;
  return true;
}

}  // namespace

UISystem::UISystem() : context_(), overlayOwner_(std::make_unique<Object>()) {
  canvases_.reserve(16);
  pointers_.reserve(10);
}

UISystem::~UISystem() = default;

UISystem* UISystem::Of(Scene& scene) { return scene.GetSystem<UISystem>(); }

void UISystem::EnsureOverlay(Scene& scene) {
  // Both OnInput and OnDraw come here, and the first call that finds a render system registers the
  // overlay. Until then each call tries again. The callback keeps `this` and the scene's address,
  // so both must outlive it.
  if (overlayAdded_) return;
  RenderSystem* render = RenderSystem::Of(scene);
  if (!render) return;
  Scene* s = &scene;
  render->AddOverlay(OVERLAY_ORDER, [this, s](Painter& painter) { Draw(*s, painter); }, overlayOwner_.get(), true);
  overlayAdded_ = true;
}

void UISystem::CollectCanvases(Scene& scene) {
  canvases_.clear();
  for (Canvas* c : Canvas::Enabled())
    if (&c->scene() == &scene && c->gameObject().activeInHierarchy() && IsRootCanvas(*c)) canvases_.push_back(c);
  // Insertion sort: a handful of canvases, and no scratch buffer as stable_sort would take.
  auto before = [](const Canvas* a, const Canvas* b) {
    // Lower orders are drawn first and so lie behind. Equal orders fall back to the enable serial,
    // so the canvas with the higher serial lies in front.
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->EnableSerial() < b->EnableSerial();
  };
  for (std::size_t i = 1; i < canvases_.size(); ++i)
    for (std::size_t j = i; j > 0 && before(canvases_[j], canvases_[j - 1]); --j) std::swap(canvases_[j], canvases_[j - 1]);
}

void UISystem::Layout(Scene& scene) {
  CollectCanvases(scene);
  const glm::vec2 screen = ScreenSize();
  for (Canvas* c : canvases_) {
    c->UpdateLayout(screen);
    LayoutNode(c->transform(), true);
  }
}

// Parents are synced before their children. `interactable` is this call's own copy, so a group's
// verdict reaches its object and everything below but not its siblings. A group that ignores its
// parents starts afresh: it can allow touches under a parent that forbids them.
void UISystem::LayoutNode(Transform& t, bool interactable) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  for (const auto& component : go.components()) {
    Component* c = component.get();
    if (auto* rt = dynamic_cast<RectTransform*>(c)) {
      rt->Sync();
    } else if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->enabled()) {
      interactable = g->ignoreParentGroups ? g->interactable : interactable && g->interactable;
    }
  }
  // Selectables after the groups of their own object have been seen.
  for (const auto& component : go.components())
    if (auto* s = dynamic_cast<Selectable*>(component.get()); s && s->enabled()) s->RefreshTransition(interactable);
  for (Transform* child : t.children()) LayoutNode(*child, interactable);
}

void UISystem::OnDraw(Scene& scene) { EnsureOverlay(scene); }

void UISystem::Draw(Scene& scene, Painter& painter) {
  // Repeated here so that changes made since OnInput show in this frame.
  Layout(scene);
  const glm::vec2 screen = ScreenSize();
  // Made on the first draw, because it needs a painter, and reused from then on.
  if (!context_) context_ = std::make_unique<DrawContext>(painter, screen);
  else context_->Reset(painter, screen);
  for (Canvas* c : canvases_) DrawNode(c->transform(), DrawState{1.0f, 1.0f, glm::vec2(0.0f)});
}

void UISystem::DrawNode(Transform& t, DrawState state) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  DrawContext& ctx = *context_;
  Graphic* graphic = nullptr;
  RectTransform* rt = nullptr;
  bool clipped = false;
  for (const auto& component : go.components()) {
    Component* c = component.get();
    if (!rt) rt = dynamic_cast<RectTransform*>(c);
    if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->enabled()) {
      state.alpha = g->ignoreParentGroups ? g->alpha : state.alpha * g->alpha;
    } else if (auto* s = dynamic_cast<Selectable*>(c);
               s && s->enabled() && s->IsPressed() && s->pressedScale != 1.0f) {
      // Scale the subtree about the control's pivot: p' = k p + (1 - k) pivot, inside the outer one.
      const glm::vec2 pivot = glm::vec2(t.position());
      const float k = s->pressedScale;
      // With pivot 100 and scale 0.9 the offset is 10, so 100 stays in place and 120 moves to 118.
      // The offset must be updated before the scale, because it is measured in the outer scale.
      state.visualOffset += state.visualScale * (1.0f - k) * pivot;
      state.visualScale *= k;
    } else if (!graphic) {
      if (auto* gr = dynamic_cast<Graphic*>(c); gr && gr->enabled()) graphic = gr;
    }
  }
  if (state.alpha <= 0.0f) return;  // nothing under a transparent group shows
  // The context is shared by all nodes and children overwrite these values, so they are set for
  // each node and its own graphic is drawn before the children.
  ctx.alpha = state.alpha;
  ctx.visualScale = state.visualScale;
  ctx.visualOffset = state.visualOffset;
  if (rt) {
    if (const RectMask2D* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled()) {
      const Rect b = ScreenBounds(*rt);
      const glm::vec2 a = ctx.ToPainter({b.x, b.y + b.height, 0.0f});  // top-left in painter pixels
      const glm::vec2 z = ctx.ToPainter({b.x + b.width, b.y, 0.0f});
      // Rounded outwards so that partly covered pixels stay: 10.4 to 20.2 becomes 10 to 21, a
      // width of 11.
      const int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
      const int x1 = static_cast<int>(std::ceil(z.x)), y1 = static_cast<int>(std::ceil(z.y));
      ctx.painter().PushClip(RectI{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
      clipped = true;
    }
  }
  const RectI clip = ctx.painter().CurrentClip();
  // An empty clip skips the whole subtree, since nothing below could show. There must be no return
  // between PushClip and PopClip, or the clip would stay on for later elements.
  if (clip.w > 0 && clip.h > 0) {
    if (graphic && rt) graphic->Draw(ctx);
    for (Transform* child : t.children()) DrawNode(*child, state);
  }
  if (clipped) ctx.painter().PopClip();
}

Graphic* UISystem::Raycast(Scene& scene, glm::vec2 point) {
  CollectCanvases(scene);
  // The last canvas drawn is on top, so it is asked first.
  for (auto it = canvases_.rbegin(); it != canvases_.rend(); ++it)
    if (Graphic* hit = RaycastNode((*it)->transform(), point, true)) return hit;
  return nullptr;
}

Graphic* UISystem::RaycastNode(Transform& t, glm::vec2 point, bool blocks) {
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return nullptr;
  Graphic* graphic = nullptr;
  RectTransform* rt = nullptr;
  bool masked = false;
  for (const auto& component : go.components()) {
    Component* c = component.get();
    if (!rt) rt = dynamic_cast<RectTransform*>(c);
    if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->enabled()) {
      // A group that does not block leaves the walk going, because a group further down may ignore
      // its parents and be hit. Alpha plays no part here: an invisible group still takes touches
      // unless it stops blocking.
      blocks = g->ignoreParentGroups ? g->blocksRaycasts : blocks && g->blocksRaycasts;
    } else if (auto* m = dynamic_cast<RectMask2D*>(c); m && m->enabled()) {
      masked = true;
    } else if (!graphic) {
      if (auto* gr = dynamic_cast<Graphic*>(c); gr && gr->enabled()) graphic = gr;
    }
  }
  if (masked && rt && !ScreenBounds(*rt).Contains(point)) return nullptr;  // clipped, children too
  const auto& children = t.children();
  // Later children lie over earlier ones, and all of them over this object's own graphic, which is
  // therefore tested last.
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Graphic* hit = RaycastNode(**it, point, blocks)) return hit;
  if (graphic && rt && blocks && graphic->raycastTarget && rt->ContainsScreenPoint(point)) return graphic;
  return nullptr;
}

Component* UISystem::FindHandler(Graphic* hit) {
  if (!hit) return nullptr;
  // Climbs from the graphic that was hit, so a touch on a label inside a button reaches the
  // button. Handlers that are disabled or inactive are passed over.
  for (Transform* t = &hit->transform(); t; t = t->parent())
    for (const auto& component : t->gameObject().components())
      if (dynamic_cast<PointerHandler*>(component.get()) && component->isActiveAndEnabled()) return component.get();
  return nullptr;
}

UISystem::Pointer* UISystem::FindPointer(int fingerId) {
  for (Pointer& p : pointers_)
    if (p.fingerId == fingerId) return &p;
  return nullptr;
}

bool UISystem::IsTouchOverUi(int fingerId) const {
  for (const Pointer& p : pointers_)
    if (p.fingerId == fingerId) return p.overUi;
  return false;
}

void UISystem::OnInput(Scene& scene) {
  EnsureOverlay(scene);
  InputSystem* input = scene.GetSystem<InputSystem>();
  // Comes before the raycasts so that they test this frame's rectangles, and runs even without an
  // input system.
  Layout(scene);
  if (!input) return;
  input->OnInput(scene);  // this frame's touches, whichever system runs first

  // Touches that ended last frame are forgotten; presses whose touch is gone without an end
  // (the input system was reset) are released.
  for (std::size_t i = pointers_.size(); i-- > 0;) {
    if (!pointers_[i].ended && input->FindTouch(pointers_[i].fingerId)) continue;
    // Touches that ended normally had their handler cleared, so only lost ones get a release here.
    // Their last position is not kept, and the press position stands in for it.
    if (Component* c = pointers_[i].handler.Get()) {
      PointerEvent e{pointers_[i].fingerId, pointers_[i].pressPosition, pointers_[i].pressPosition, {}};
      dynamic_cast<PointerHandler*>(c)->OnPointerUp(e);
    }
    pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  for (const Touch& touch : input->touches()) {
    PointerEvent e{touch.fingerId, touch.position, touch.startPosition, touch.deltaPosition};
    switch (touch.phase) {
      case TouchPhase::Began: {
        Graphic* hit = Raycast(scene, touch.position);
        Component* handler = FindHandler(hit);
        // Any graphic under the finger counts as UI, even one without a handler. The pointer is
        // stored before OnPointerDown runs, so IsTouchOverUi already answers inside that callback.
        const Pointer pointer{touch.fingerId, Handle<Component>(handler), touch.position, hit != nullptr, false};
        if (Pointer* old = FindPointer(touch.fingerId)) *old = pointer;
        else pointers_.push_back(pointer);
        if (handler) dynamic_cast<PointerHandler*>(handler)->OnPointerDown(e);
        break;
      }
      case TouchPhase::Moved: {
        Pointer* p = FindPointer(touch.fingerId);
        if (p && !p->ended) {
          e.pressPosition = p->pressPosition;
          // Drags go to the handler that took the press, even after the finger has left it.
          if (Component* c = p->handler.Get()) dynamic_cast<PointerHandler*>(c)->OnDrag(e);
        }
        break;
      }
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        Pointer* p = FindPointer(touch.fingerId);
        if (!p || p->ended) break;
        e.pressPosition = p->pressPosition;
        // Taken out because the stored handle is cleared before the callbacks run. It is asked
        // again after OnPointerUp, which may have destroyed the control.
        Handle<Component> pressed = p->handler;
        p->ended = true;  // kept for this frame, so IsTouchOverUi still answers
        p->handler.Reset();
        Component* c = pressed.Get();
        if (!c) break;
        dynamic_cast<PointerHandler*>(c)->OnPointerUp(e);
        // A click needs the finger to lift over the same handler it pressed, so sliding off gives
        // it up. A cancelled touch releases the control without a click.
        if (touch.phase == TouchPhase::Ended && pressed.Get() &&
            FindHandler(Raycast(scene, touch.position)) == pressed.Get())
          dynamic_cast<PointerHandler*>(pressed.Get())->OnPointerClick(e);
        break;
      }
    }
  }
}

}  // namespace engine::ui
