/*
 * Describes the skeleton as nested templates: the outer one adds a WormSkeletonGenerator and hands
 * it three piece templates, each adding one sprite. The same three path constants feed the
 * templates and the asset list, so the two cannot drift apart. A fourth picture would have to be
 * added to both.
 */
#include "scene/WormSkeletonArt.h"

#include "game_flow/WormSkeletonGenerator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly {

namespace {
const char* HEAD_ART = "art/worm/skeleton_head.svg";
const char* BONE_ART = "art/worm/skeleton_bone.svg";
const char* TAIL_ART = "art/worm/skeleton_tail.svg";
// Behind the worm and the obstacles, in front of the module's soil and decorations.
constexpr int SKELETON_ORDER = -8;

// The lambda runs after this function has returned, so it copies its arguments; the art pointer
// stays valid because the paths are string literals.
engine::Template Piece(const char* name, const char* art, float height) {
  return {name, [art, height](engine::GameObject& root) {
            auto* sprite = root.AddComponent<engine::SpriteRenderer>();
            sprite->sprite = engine::Sprite::FromAssetHeight(art, height);
            sprite->sortingOrder = SKELETON_ORDER;
          }};
}
}  // namespace

engine::Template WormSkeletonTemplate() {
  return {"WormSkeleton", [](engine::GameObject& root) {
            auto* generator = root.AddComponent<WormSkeletonGenerator>();
            generator->wormHead = Piece("SkeletonHead", HEAD_ART, 0.95f);
            generator->wormBone = Piece("SkeletonBone", BONE_ART, 0.6f);
            generator->wormTail = Piece("SkeletonTail", TAIL_ART, 0.55f);
          }};
}

std::vector<std::string> WormSkeletonArtFiles() { return {HEAD_ART, BONE_ART, TAIL_ART}; }

}  // namespace quimbly
