/*
 * Makes renderer colours, sprites and material floats readable and writable by property name. Each
 * binder looks up its component on the target and returns false when it is absent; otherwise it
 * stores the component's Life() and a get/set pair holding a raw pointer to that component. The
 * lookup therefore happens once per binding, and later reads and writes go straight to the
 * component.
 */
#include "platform/anim/render/RenderAnimationBindings.h"

#include <string>
#include <unordered_map>

#include "platform/anim/AnimationBindings.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteMeshInstance.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

namespace {

template <class C>
void RegisterColor(const std::string& type) {
  // The letter's position is also the index into color: i = 3 registers "SpriteRenderer.color.a"
  // and reads color[3].
  static constexpr char CHANNELS[] = "rgba";
  for (int i = 0; i < 4; ++i) {
    AnimationBindings::RegisterFloat(type + ".color." + CHANNELS[i],
                                     [i](GameObject& target, std::string_view, FloatBinding& out) {
                                       C* c = target.GetComponent<C>();
                                       if (!c) return false;
                                       out.life = c->Life();
                                       out.get = [c, i] { return c->color[i]; };
                                       out.set = [c, i](float v) { c->color[i] = v; };
                                       return true;
                                     });
  }
}

bool BindSprite(GameObject& target, std::string_view, ReferenceBinding& out) {
  auto* r = target.GetComponent<SpriteRenderer>();
  if (!r) return false;
  // Sprites made for keyed paths are kept, so a flip-book loads each picture once.
  auto sprites = std::make_shared<std::unordered_map<std::string, SpritePtr>>();
  SpritePtr original = r->sprite;
  if (original) sprites->emplace(original->assetPath(), original);
  out.life = r->Life();
  out.get = [r] { return r->sprite ? r->sprite->assetPath() : std::string(); };
  out.set = [r, sprites, original](const std::string& path) {
    if (path.empty()) {
      r->sprite = nullptr;
      return;
    }
    // A new path inserts a null entry that is filled through the reference, so an entry still null
    // is loaded again on the next set.
    SpritePtr& s = (*sprites)[path];
    if (!s)
      s = original ? Sprite::FromAsset(path, original->pixelsPerUnit(), original->pivot())
                   : Sprite::FromAsset(path);
    r->sprite = s;
  };
  return true;
}

bool BindMaterialFloat(GameObject& target, std::string_view property, FloatBinding& out) {
  constexpr std::string_view PREFIX = "Renderer.material.";
  auto* r = target.GetComponent<Renderer>();
  if (!r || !r->material()) return false;
  // Copied into a string because the lambdas outlive this call. "Renderer.material.glow" gives
  // "glow"; a property shorter than the prefix would make substr throw.
  std::string name(property.substr(PREFIX.size()));
  out.life = r->Life();
  // The material is fetched anew on each access, so a replaced one is followed and a removed one
  // reads as 0.
  out.get = [r, name] { return r->material() ? r->material()->GetFloat(name) : 0.0f; };
  out.set = [r, name](float v) {
    if (r->material()) r->material()->SetFloat(name, v);
  };
  return true;
}

}  // namespace

void RegisterRenderAnimationBindings() {
  RegisterColor<SpriteRenderer>("SpriteRenderer");
  RegisterColor<SpriteMeshInstance>("SpriteMeshInstance");
  AnimationBindings::RegisterReference("SpriteRenderer.sprite", BindSprite);
  AnimationBindings::RegisterFloat("Renderer.material.*", BindMaterialFloat);
}

}  // namespace engine
