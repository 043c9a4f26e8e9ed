/*
 * Replaces a renderer's first material, and joins or leaves the render system as the component is
 * enabled or disabled.
 */
#include "platform/render/Renderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderSystem.h"

namespace engine {

void Renderer::SetMaterial(MaterialPtr m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
}

void Renderer::OnEnable() {
  if (RenderSystem* rs = RenderSystem::Of(scene())) rs->Register(this);
}

void Renderer::OnDisable() {
  // Without a system there is nothing to leave.
  if (system_) system_->Unregister(this);
}

}  // namespace engine
