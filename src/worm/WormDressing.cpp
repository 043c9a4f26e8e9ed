/*
 * Dresses the worm's bones and renderers: materials, masks, accessories, wind and ice spray. The
 * generator calls in as the chain is built, extended or cut, and again when the skin or accessory
 * changes. Renderers carry the base material in slot 0 and the pattern in slot 1. The pattern's
 * tiling is also kept in two fields, so growth can adjust it step by step while a skin change sets
 * it afresh from the bone count. Worm and cut pieces share these methods, and flags keep a piece
 * from replacing the worm's own masks or tiling.
 */
#include "worm/WormDressing.h"

#include "cosmetics/AccessoiresLibrary.h"
#include "cosmetics/Skin.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"
#include "progress/PlayerStuff.h"
#include "worm/SpringBone.h"
#include "worm/WindOnBone.h"
#include "worm/WormController.h"
#include "worm/WormHeadMask.h"
#include "worm/WormLayer.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormTailMask.h"

namespace quimbly {

namespace {
const glm::vec4 DEATH_GREY{0.5f, 0.5f, 0.5f, 1.0f};
const glm::vec4 WHITE{1.0f};
// Accessories stand upright on a straight worm, whose bones all point down.
const glm::vec3 UPRIGHT_ON_BONE{0.0f, 0.0f, 90.0f};

std::shared_ptr<engine::Material> CloneOf(const std::shared_ptr<engine::Material>& m) {
  return m ? m->Clone() : nullptr;
}

// The pointer is borrowed from the renderer's material list, so don't keep it across a change of
// materials. A renderer with fewer than two materials has no pattern.
engine::Material* PatternMaterial(engine::SkinnedMeshRenderer* renderer) {
  return renderer && renderer->materials.size() > 1 ? renderer->materials[1].get() : nullptr;
}

// The part on its bone of the chain, upright; nothing when the bone or the art is missing.
engine::GameObject* PutPartOnBone(engine::Scene& scene, const std::vector<SpringBone*>& chain,
                                  const AccessoirePart& part) {
  // With 3 bones in the chain, indexes 0 to 2 pass. A part meant for bone 3 is skipped and gets
  // another chance only when the accessories are next rebuilt.
  if (part.targetBoneIndex < 0 || part.targetBoneIndex >= static_cast<int>(chain.size()) ||
      !part.accessoireObject.build)
    return nullptr;
  engine::Transform& bone = chain[static_cast<std::size_t>(part.targetBoneIndex)]->transform();
  engine::GameObject* go = scene.Instantiate(part.accessoireObject, bone.position(), bone.rotation(), &bone);
  go->transform().SetLocalPosition(part.localPositionOnBone);
  go->transform().SetLocalEulerAngles(UPRIGHT_ON_BONE);
  return go;
}
}  // namespace

// ---- Masks and wind ----

WormHeadMask* WormDressing::PutMaskOnHead(engine::Transform& head, int sortingOrder, bool reversed) {
  if (!worm.headMaskTemplate.build) return nullptr;
  engine::GameObject* go = worm.scene().Instantiate(worm.headMaskTemplate, head.position(), head.rotation(), &head);
  go->layer = WORM_LAYER;
  go->transform().SetLocalPosition(reversed ? glm::vec3(0.03f, 0.0f, 0.0f) : glm::vec3(0.45f, 0.0f, 0.0f));
  go->transform().SetLocalEulerAngles({0.0f, 0.0f, reversed ? -90.0f : 90.0f});
  WormHeadMask* mask = go->GetComponentInChildren<WormHeadMask>(true);
  if (!mask) return nullptr;
  // A shed tail passes 1: the head mask covers the range from 0 to 1, the body mask the one from
  // -1 to 0 that holds the piece's mesh at order 0, and the cap draws at 1.
  mask->SetSortingRange(sortingOrder - 1, sortingOrder);
  if (reversed) {
    mask->ChangeColorEyes(ActiveSkin().eyesColor);
    // Pieces have no outline for the cap's rim to join.
    if (engine::SpriteRenderer* cap = mask->cap.Get()) cap->gameObject().SetActive(false);
  } else {
    // Only the worm's own head is remembered. A reversed mask belongs to a shed piece, and storing
    // it here would send later eye colours to the piece and leave the worm's eyes unchanged.
    headMask = mask;
    if (WormController* c = controller.Get()) c->SetMaskHeadAnimator(go->GetComponentInChildren<engine::Animator>(true));
  }
  return mask;
}

WormTailMask* WormDressing::PutMaskOnTail(engine::Transform& tail, int sortingOrder, bool cutMask, bool reversed) {
  if (!worm.tailMaskTemplate.build) return nullptr;
  // The worm has one tail mask, which moves to each new last bone. A piece gets a fresh one, so
  // the worm keeps its own.
  WormTailMask* mask = cutMask ? nullptr : tailMask.Get();
  if (!mask) {
    engine::GameObject* go = worm.scene().Instantiate(worm.tailMaskTemplate, tail.position(), tail.rotation(), &tail);
    mask = go->GetComponentInChildren<WormTailMask>(true);
    if (!mask) return nullptr;
    if (!cutMask) {
      tailMask = mask;
      mask->HandleShadowActiveState(!ActiveSkin().disableBottomShadow);
    } else if (WormTailMask* main = tailMask.Get()) {
      // A piece copies the shadow state the worm's tail shows now, and asks the skin only when the
      // worm has no tail mask.
      mask->HandleShadowActiveState(main->ShadowActive());
    } else {
      mask->HandleShadowActiveState(!ActiveSkin().disableBottomShadow);
    }
    // Pieces have no outline for the cap's rim to join.
    if (engine::SpriteRenderer* cap = mask->cap.Get(); cap && cutMask) cap->gameObject().SetActive(false);
  }
  // Runs for new and reused masks alike, since a reused one still hangs on the former tail bone
  // with that parent's placement.
  engine::Transform& t = mask->transform();
  t.SetParent(&tail, false);
  t.gameObject().layer = WORM_LAYER;
  // The flip counts only for pieces; the worm's own tail ignores `reversed`.
  const bool flip = cutMask && reversed;
  t.SetLocalPosition(flip ? glm::vec3(0.47f, 0.0f, 0.0f) : glm::vec3(0.05f, 0.0f, 0.0f));
  t.SetLocalEulerAngles({0.0f, 0.0f, flip ? 90.0f : 270.0f});
  mask->SetSortingRange(sortingOrder, sortingOrder + 1);
  return mask;
}

void WormDressing::PutWindOnBone(engine::Transform& bone, bool headBone) {
  if (!worm.windOnBoneTemplate.build) return;
  engine::GameObject* go = worm.scene().Instantiate(worm.windOnBoneTemplate, bone.position(), bone.rotation(), &bone);
  go->transform().SetLocalPosition(glm::vec3(0.0f));
  if (auto* wind = go->GetComponentInChildren<WindOnBone>(true)) wind->isHead = headBone;
}

// ---- Ice spray ----

void WormDressing::CreateIceParticles() {
  const std::vector<SpringBone*>& chain = worm.SpringBones();
  // One spray serves the worm for good, so a second call does nothing. It sits on the middle bone:
  // 5 bones give index 2, 4 bones also give 2.
  if (iceParticles || !worm.iceParticlesTemplate.build || chain.empty()) return;
  engine::Transform& bone = chain[chain.size() / 2]->transform();
  engine::GameObject* go = worm.scene().Instantiate(worm.iceParticlesTemplate, bone.position(), bone.rotation(), &bone);
  go->transform().SetLocalPosition(glm::vec3(0.0f));
  iceParticles = go->GetComponentInChildren<engine::ParticleSystem>(true);
  // Stays silent until PlayIceParticles is called.
  if (engine::ParticleSystem* ps = iceParticles.Get()) ps->Stop();
}

void WormDressing::PlaceIceParticles() {
  const std::vector<SpringBone*>& chain = worm.SpringBones();
  if (!chain.empty()) MoveIceParticlesTo(chain[chain.size() / 2]->transform());
}

// Takes the bone from the caller because, during a cut, the chain still lists bones about to be
// destroyed and its middle could be one of them.
void WormDressing::MoveIceParticlesTo(engine::Transform& bone) {
  engine::ParticleSystem* ps = iceParticles.Get();
  if (!ps) return;
  ps->transform().SetParent(&bone, false);
  ps->transform().SetLocalPosition(glm::vec3(0.0f));
}

void WormDressing::PlayIceParticles(glm::vec3 eulerDegrees) {
  engine::ParticleSystem* ps = iceParticles.Get();
  if (!ps) return;
  // The angles are set even while the spray is playing, so a change of direction turns it without
  // a restart. They are relative to the bone it hangs on.
  ps->transform().SetLocalEulerAngles(eulerDegrees);
  if (!ps->isPlaying()) ps->Play();
}

void WormDressing::PauseIceParticles() {
  if (engine::ParticleSystem* ps = iceParticles.Get(); ps && ps->isPlaying()) ps->Stop();
}

// ---- Pattern tiling ----

void WormDressing::ResetPattern() {
  // This is the tiling for zero segments: no height shown, with the offset at the top edge.
  patternScale = {1.0f, 0.0f};
  patternOffset = {0.0f, 1.0f};
  ApplyPatternTiling();
}

void WormDressing::GrowPattern(int segments) {
  // Scale and offset move in opposite directions, so their sum stays the same. With a
  // skinTextureOffset of (0, 0.1), 3 segments after a reset give a y scale of 0.3 and a y offset
  // of 0.7; a count of -2 then brings them to 0.1 and 0.9.
  patternScale += worm.skinTextureOffset * static_cast<float>(segments);
  patternOffset -= worm.skinTextureOffset * static_cast<float>(segments);
  ApplyPatternTiling();
}

void WormDressing::ApplyPatternTiling() {
  if (engine::Material* pattern = PatternMaterial(worm.skinnedMeshRenderer.Get())) {
    pattern->mainTextureScale = patternScale;
    pattern->mainTextureOffset = patternOffset;
  }
}

void WormDressing::SetPatternTiling(engine::SkinnedMeshRenderer* renderer, int boneCount, float offsetX) {
  const float share = worm.skinTextureOffset.y * static_cast<float>(boneCount);
  const glm::vec2 scale{1.0f, share}, offset{offsetX, 1.0f - share};
  // Only the worm's own renderer updates the stored tiling. A piece's count stored here would make
  // the next GrowPattern continue from the wrong length.
  if (renderer == worm.skinnedMeshRenderer.Get()) {
    patternScale = scale;
    patternOffset = offset;
  }
  if (engine::Material* pattern = PatternMaterial(renderer)) {
    pattern->mainTextureScale = scale;
    pattern->mainTextureOffset = offset;
  }
}

// ---- Skin and accessories ----

Skin WormDressing::ActiveSkin() const {
  // Without a PlayerStuff a default Skin is used, so callers need not check for one.
  if (PlayerStuff* player = PlayerStuff::Instance()) return player->GetActiveSkin();
  return Skin{};
}

std::shared_ptr<engine::Material> WormDressing::BaseMaterialOf(const Skin& skin) const {
  return skin.skinMaterialBase ? skin.skinMaterialBase : worm.standardMaterialBase;
}

std::shared_ptr<engine::Material> WormDressing::PatternMaterialOf(const Skin& skin) const {
  return skin.skinMaterialTexture ? skin.skinMaterialTexture : worm.standardMaterialTexture;
}

void WormDressing::UpdateSkin() {
  const Skin skin = ActiveSkin();
  const std::vector<SpringBone*>& chain = worm.SpringBones();
  engine::SkinnedMeshRenderer* renderer = worm.skinnedMeshRenderer.Get();
  if (renderer) {
    auto base = BaseMaterialOf(skin);
    auto pattern = PatternMaterialOf(skin);
    // Each worm tiles and tints its own copies, never the skin's shared ones.
    if (base && pattern) renderer->materials = {base->Clone(), pattern->Clone()};
    // Fresh clones don't carry the worm's current tiling, so it is worked out again from the full
    // chain.
    SetPatternTiling(renderer, static_cast<int>(chain.size()), 1.0f);
  }
  if (WormHeadMask* head = headMask.Get()) {
    head->ChangeColorEyes(skin.eyesColor);
    if (skin.eyesOverAccessoire)
      head->SetEyesOverAccessoires();
    else
      head->ReturnEyesDefaultSortingOrder();
  }
  if (WormTailMask* tail = tailMask.Get()) tail->HandleShadowActiveState(!skin.disableBottomShadow);

  if (engine::SpriteRenderer* previous = skinTiedAccessoire.Get()) {
    // The death fade holds a bare pointer to this sprite renderer, so it must end before the
    // object is destroyed.
    engine::KillTweens(previous);
    worm.scene().Destroy(&previous->gameObject());
  }
  skinTiedAccessoire.Reset();
  // An accessoireID of -1 means the skin has no accessory of its own. The previous one is already
  // gone by this point, so every early return below leaves the worm without one.
  if (skin.accessoireID == -1) return;
  PlayerStuff* player = PlayerStuff::Instance();
  const Accessoire* accessoire =
      player ? player->accessoiresLibrary.GetSkinRelatedAccessoireWithID(skin.accessoireID) : nullptr;
  if (!accessoire || accessoire->accessoireParts.empty()) return;
  // Only the first part of a skin's accessory is used, unlike the player's chosen accessory, where
  // each part is placed.
  if (engine::GameObject* go = PutPartOnBone(worm.scene(), chain, accessoire->accessoireParts.front()))
    skinTiedAccessoire = go->GetComponentInChildren<engine::SpriteRenderer>(true);
}

void WormDressing::UpdateAccessoire() {
  // A handle whose part no longer exists yields null and is skipped; the list is then cleared and
  // refilled from nothing.
  for (const auto& handle : activeAccessoireParts)
    if (engine::GameObject* part = handle.Get()) worm.scene().Destroy(part);
  activeAccessoireParts.clear();
  PlayerStuff* player = PlayerStuff::Instance();
  const Accessoire* accessoire = player ? player->GetActiveAccessoire() : nullptr;
  if (!accessoire) return;
  for (const AccessoirePart& part : accessoire->accessoireParts)
    if (engine::GameObject* go = PutPartOnBone(worm.scene(), worm.SpringBones(), part))
      activeAccessoireParts.emplace_back(go);
}

void WormDressing::TransferSkinToSkinnedMeshRenderer(engine::SkinnedMeshRenderer* target, bool fullSkinTransfer) const {
  engine::SkinnedMeshRenderer* own = worm.skinnedMeshRenderer.Get();
  // Both of the worm's material slots are needed as the source. With fewer, the target keeps what
  // it has.
  if (!target || !own || own->materials.size() < 2) return;
  std::shared_ptr<engine::Material> first =
      fullSkinTransfer ? CloneOf(own->materials[0]) : (target->materials.empty() ? nullptr : target->materials[0]);
  // A partial transfer keeps the target's own base material and falls back to a copy of the worm's
  // when it has none. The pattern is copied in both cases, so tiling a piece leaves the worm's
  // pattern alone.
  if (!first) first = CloneOf(own->materials[0]);
  target->materials = {first, CloneOf(own->materials[1])};
}

// ---- Death and revive ----

void WormDressing::TintMaterialToGrey(const std::shared_ptr<engine::Material>& material, const engine::Object& owner) {
  if (!material) return;
  // An earlier fade on the same material would fight this one over the colour. The callbacks hold
  // the shared pointer, so the material lives as long as the tween does. The material is also the
  // tween's target, which is how Revive can find and stop the fade.
  engine::KillTweens(material.get());
  engine::TweenTo([material] { return material->color; }, [material](glm::vec4 c) { material->color = c; },
                  DEATH_GREY, WormMeshGenerator::DEATH_FADE)
      .SetTarget(material.get(), owner);
}

void WormDressing::DeathAnimation(engine::SkinnedMeshRenderer* renderer, bool wholeWormDeath) {
  if (!renderer) return;
  const Skin skin = ActiveSkin();
  // When only a piece dies the worm lives on, so its accessory must keep its look.
  if (skin.accessoireID != -1 && wholeWormDeath) {
    PlayerStuff* player = PlayerStuff::Instance();
    const Accessoire* accessoire =
        player ? player->accessoiresLibrary.GetSkinRelatedAccessoireWithID(skin.accessoireID) : nullptr;
    if (engine::SpriteRenderer* tied = skinTiedAccessoire.Get()) {
      if (accessoire && !accessoire->accessoireParts.empty() && accessoire->accessoireParts.front().deathStateSprite)
        tied->sprite = accessoire->accessoireParts.front().deathStateSprite;
      engine::TweenTo(*tied, [tied] { return tied->color; }, [tied](glm::vec4 c) { tied->color = c; }, DEATH_GREY,
                      WormMeshGenerator::DEATH_FADE);
    }
  }
  // The skin's death material takes one slot: the base if deathTextureChangesBaseTexture is set,
  // otherwise the pattern. The other slot gets a new copy of the skin's normal material.
  if (skin.useDeathMaterial && skin.skinDeathMaterial) {
    auto base = BaseMaterialOf(skin);
    auto pattern = PatternMaterialOf(skin);
    if (skin.deathTextureChangesBaseTexture)
      renderer->materials = {CloneOf(skin.skinDeathMaterial), CloneOf(pattern)};
    else
      renderer->materials = {CloneOf(base), CloneOf(skin.skinDeathMaterial)};
    // Counts the bones of the given renderer, not the worm's chain, because a cut piece has a
    // length of its own.
    SetPatternTiling(renderer, renderer->boneCount(), 1.0f);
  }
  // The generic grey takes slot 0 unless the death texture already claims the base or the skin
  // asks to keep it. So a skin with a death pattern can still get a grey base under it.
  if (!skin.deathTextureChangesBaseTexture && !skin.doNotChangeBaseTextureWithDeath && worm.deathMaterial) {
    auto grey = worm.deathMaterial->Clone();
    if (renderer->materials.empty())
      renderer->materials.push_back(grey);
    else
      renderer->materials[0] = grey;
    TintMaterialToGrey(grey, *renderer);
  }
}

void WormDressing::Revive() {
  // Rebuilds the materials and the skin's accessory, which drops the death sprite and its grey. If
  // the skin has no complete pair of materials, the old ones stay on the renderer, so the loop
  // below ends their fade and whitens them.
  UpdateSkin();
  if (engine::SkinnedMeshRenderer* renderer = worm.skinnedMeshRenderer.Get())
    for (const auto& material : renderer->materials)
      if (material) {
        engine::KillTweens(material.get());
        material->color = WHITE;
      }
}

}  // namespace quimbly
