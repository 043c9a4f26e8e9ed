/*
 * Connects UI properties to the animation system under string names. The registration function
 * hands over one binder per name; given a target, a binder finds the component, returns false if
 * there is none, and otherwise fills in its Life() and a get/set pair. Plain fields are written
 * directly, while image and rectangle values go through the component's own setters. The sprite
 * binding also carries a map of sprites already made, shared by the copies of its setter.
 */
#include "platform/anim/ui/UiAnimationBindings.h"

#include <string>
#include <unordered_map>

#include "platform/anim/AnimationBindings.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

template <class C>
void RegisterColor(const std::string& type) {
  // Letters are in the order of the colour's components, so i = 1 registers "Image.color.g" and
  // touches color[1] alone.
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

using RectGet = glm::vec2 (*)(ui::RectTransform&);
using RectSet = void (*)(ui::RectTransform&, glm::vec2);

// "<name>.x" and "<name>.y": one axis each of a RectTransform vector.
void RegisterRectAxes(const std::string& name, RectGet get, RectSet set) {
  // With the name "RectTransform.sizeDelta", axis 1 registers "RectTransform.sizeDelta.y" and
  // works on element 1 of the vector.
  for (int axis = 0; axis < 2; ++axis) {
    AnimationBindings::RegisterFloat(
        name + "." + "xy"[axis],
        [axis, get, set](GameObject& target, std::string_view, FloatBinding& out) {
          ui::RectTransform* r = ui::RectTransform::Of(target);
          if (!r) return false;
          out.life = r->Life();
          out.get = [r, axis, get] { return get(*r)[axis]; };
          out.set = [r, axis, get, set](float v) {
            // The setter takes a whole vector, so the current one is read first and one element
            // replaced. Setting x to 5 on (2, 7) writes (5, 7); separate x and y curves thus leave
            // each other's result in place.
            glm::vec2 value = get(*r);
            value[axis] = v;
            set(*r, value);
          };
          return true;
        });
  }
}

bool BindImageSprite(GameObject& target, std::string_view, ReferenceBinding& out) {
  auto* image = target.GetComponent<ui::Image>();
  if (!image) return false;
  // Held by shared_ptr because the setter is stored and may be copied; each copy then uses the
  // same map instead of loading its own sprites.
  auto sprites = std::make_shared<std::unordered_map<std::string, SpritePtr>>();
  SpritePtr original = image->sprite();
  // Seeding the map makes the image's own path return this very sprite, not a second one loaded
  // from the asset.
  if (original) sprites->emplace(original->assetPath(), original);
  out.life = image->Life();
  out.get = [image] { return image->sprite() ? image->sprite()->assetPath() : std::string(); };
  out.set = [image, sprites, original](const std::string& path) {
    // An empty path clears the image. It matches the getter, which reports a missing sprite as an
    // empty string, so a value read back can be set again.
    if (path.empty()) {
      image->SetSprite(nullptr);
      return;
    }
    SpritePtr& s = (*sprites)[path];
    // The original supplies scale and pivot for each newly loaded sprite; an image bound without a
    // sprite falls back to FromAsset's defaults.
    if (!s)
      s = original ? Sprite::FromAsset(path, original->pixelsPerUnit(), original->pivot())
                   : Sprite::FromAsset(path);
    image->SetSprite(s);
  };
  return true;
}

}  // namespace

void RegisterUiAnimationBindings() {
  RegisterColor<ui::Graphic>("Graphic");
  RegisterColor<ui::Image>("Image");
  AnimationBindings::RegisterFloat("Image.fillAmount",
                                   [](GameObject& target, std::string_view, FloatBinding& out) {
                                     auto* image = target.GetComponent<ui::Image>();
                                     if (!image) return false;
                                     out.life = image->Life();
                                     out.get = [image] { return image->fillAmount(); };
                                     out.set = [image](float v) { image->SetFillAmount(v); };
                                     return true;
                                   });
  AnimationBindings::RegisterReference("Image.sprite", BindImageSprite);
  AnimationBindings::RegisterFloat("CanvasGroup.alpha",
                                   [](GameObject& target, std::string_view, FloatBinding& out) {
                                     auto* group = target.GetComponent<ui::CanvasGroup>();
                                     if (!group) return false;
                                     out.life = group->Life();
                                     out.get = [group] { return group->alpha; };
                                     out.set = [group](float v) { group->alpha = v; };
                                     return true;
                                   });
  // These lambdas capture nothing, which is what lets them convert to the plain function pointers
  // RectGet and RectSet.
  RegisterRectAxes(
      "RectTransform.anchoredPosition", [](ui::RectTransform& r) { return r.anchoredPosition(); },
      [](ui::RectTransform& r, glm::vec2 v) { r.SetAnchoredPosition(v); });
  RegisterRectAxes(
      "RectTransform.sizeDelta", [](ui::RectTransform& r) { return r.sizeDelta(); },
      [](ui::RectTransform& r, glm::vec2 v) { r.SetSizeDelta(v); });
}

}  // namespace engine
