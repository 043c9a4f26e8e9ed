#pragma once
// Animation bindings of platform/render's properties; call once at start-up.
//   SpriteRenderer.color.r|g|b|a, SpriteMeshInstance.color.r|g|b|a
//   SpriteRenderer.sprite: keys are asset paths; a new sprite keeps the pixels per unit and
//     pivot of the one the renderer had when bound (that one comes back for its own path)
//   Renderer.material.<name>: a named float of the renderer's first material (a material
//     shared by several renderers changes for all of them)

namespace engine {

void RegisterRenderAnimationBindings();

}  // namespace engine
