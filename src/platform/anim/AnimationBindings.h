#pragma once
// How clip curves reach properties other than the transform: a registry of resolvers by
// property name ("SpriteRenderer.color.a", "active"), or by prefix when the name ends in '*'
// ("Renderer.material.*"; the longest prefix wins, an exact name before any prefix). A resolver
// looks at the animated object (or the child the curve's path names) and, when the property is
// there, fills a binding. Modules register their own properties, so platform/anim knows no
// renderer or UI type (see platform/anim/render and platform/anim/ui).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

namespace engine {

struct FloatBinding {
  std::shared_ptr<LifeToken> life;  // of what the binding writes to; skipped once it is gone
  std::function<float()> get;
  std::function<void(float)> set;
};

struct ReferenceBinding {
  std::shared_ptr<LifeToken> life;
  std::function<std::string()> get;
  std::function<void(const std::string&)> set;
};

// `property` is the curve's full property name (useful to prefix resolvers).
using FloatResolver =
    std::function<bool(GameObject& target, std::string_view property, FloatBinding& out)>;
using ReferenceResolver =
    std::function<bool(GameObject& target, std::string_view property, ReferenceBinding& out)>;

struct AnimationBindings {
  // A later registration of the same name replaces the earlier one.
  static void RegisterFloat(std::string property, FloatResolver resolver);
  static void RegisterReference(std::string property, ReferenceResolver resolver);
  static const FloatResolver* FindFloat(std::string_view property);
  static const ReferenceResolver* FindReference(std::string_view property);

  // A float field of a component: RegisterComponentFloat<Wobble>("Wobble.amount", &Wobble::amount).
  template <class C>
  static void RegisterComponentFloat(std::string property, float C::*field) {
    RegisterFloat(std::move(property),
                  [field](GameObject& target, std::string_view, FloatBinding& out) {
                    C* c = target.GetComponent<C>();
                    if (!c) return false;
                    out.life = c->Life();
                    out.get = [c, field] { return c->*field; };
                    out.set = [c, field](float v) { c->*field = v; };
                    return true;
                  });
  }
};

}  // namespace engine
