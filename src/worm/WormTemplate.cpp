/*
 * Assembles the worm's body and the templates for the objects that go with it. BuildWormBody gives
 * the root its generator, springs, body renderer and outline, then hands the generator its
 * materials and templates. A template pairs a name with a function that adds components and
 * children to a given root and links them to each other. Sorting orders and mask ranges tie the
 * parts together: the body draws at 0, and a mask cuts away what lies in its range from renderers
 * set to VisibleOutsideMask.
 */
#include "worm/WormTemplate.h"

#include <glm/gtc/quaternion.hpp>

#include <string>

#include "game_flow/DestroyWithRestart.h"
#include "layout/DestroyWithDelay.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "worm/SpringManager.h"
#include "worm/WindOnBone.h"
#include "worm/WormAdditionalMeshGenerator.h"
#include "worm/WormController.h"
#include "worm/WormHeadMask.h"
#include "worm/WormImmortalityMesh.h"
#include "worm/WormLayer.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormShedTail.h"
#include "worm/WormShedTailMaskAnimation.h"
#include "worm/WormTailMask.h"

namespace quimbly {

namespace {
constexpr const char* ART = "art/worm/";
constexpr const char* HEAD_CONTROLLER = "config/anim/worm_head.json";
constexpr const char* WIND_CONTROLLER = "config/anim/wind_on_bone.json";
// A 150 px end sprite is therefore 1.5 units across.
constexpr float ART_PIXELS_PER_UNIT = 100.0f;
// The ends' art (end_mask.svg, end_cap.svg) is 150 px square with the round centre at its middle;
// a mask object sits 0.05 toward the end from that centre.
const glm::vec2 END_PIVOT{0.5f, 80.0f / 150.0f};
constexpr float CUT_PIECE_LIFETIME = 30.0f;
constexpr int STREAKS = 3;
// One x offset per streak, inside the strip's half width of 0.5; STREAKS and this list must change
// together.
const float STREAK_X[STREAKS] = {-0.32f, 0.06f, 0.38f};
constexpr int STREAK_SORTING_ORDER = 2;
constexpr int ICE_SORTING_ORDER = 2;
constexpr int SHADOW_SORTING_ORDER = -1;
// Under the attached body at 0, and outside the shed mask's range, which begins just above -1.
constexpr int PIECE_SORTING_ORDER = -1;
// Over the body and its outline, at the order the head and tail masks trim, so the overlay gets
// the body's round ends; a hair nearer the camera, so it draws after the other parts of its order.
constexpr int IMMORTALITY_SORTING_ORDER = WormMeshGenerator::HEAD_MASK_SORTING_ORDER;
constexpr float IMMORTALITY_NEARER = -0.01f;
// Bubbles rise over the water's surface, which covers a drowning worm.
constexpr int BUBBLES_SORTING_ORDER = 31;
constexpr float BUBBLES_LIFETIME = 2.5f;

std::string Art(const char* file) { return std::string(ART) + file; }

// The end masks, body masks and caps share this scale and pivot, so their shapes line up when
// placed at the same point.
engine::SpritePtr EndSprite(const char* file) {
  return engine::Sprite::FromAsset(Art(file), ART_PIXELS_PER_UNIT, END_PIVOT);
}

// Records the path and sampling settings; the texture is looked up later, as
// WormShedTail::Announce does through ResolveTexture.
std::shared_ptr<engine::Material> TextureMaterial(const char* name, const char* file, glm::ivec2 pixels,
                                                  engine::TextureWrap wrap) {
  auto material = engine::Material::Create(name);
  material->texturePath = Art(file);
  material->texturePixelSize = pixels;
  material->wrap = wrap;
  return material;
}

// Goes in slot 0 of the body, a cut piece or a shed tail, with PatternMaterial in slot 1.
// WormShedTail::Announce reads the slots in that order, so swapping them would swap the textures
// it reports.
std::shared_ptr<engine::Material> BaseMaterial() {
  return TextureMaterial("WormBase", "body_base.svg", {128, 32}, engine::TextureWrap::Clamp);
}
// Repeat tiles the pattern where a coordinate passes 1, while the base's Clamp holds its edge
// colour.
std::shared_ptr<engine::Material> PatternMaterial() {
  return TextureMaterial("WormPattern", "body_pattern.svg", {128, 640}, engine::TextureWrap::Repeat);
}

// On a failed load the error is logged and the animator gets no new controller, but the object is
// still built.
void SetController(engine::Animator& animator, const char* path) {
  engine::ControllerLoadResult loaded = engine::AnimatorController::Load(path);
  if (!loaded) {
    engine::Log::Error(loaded.error);
    return;
  }
  animator.SetController(loaded.value);
}

// The sorting range is not set here; for the tail, WormTailMask::SetSortingRange does it.
engine::SpriteMask* AddBodyMask(engine::GameObject& parent) {
  engine::GameObject* child = parent.scene().CreateGameObject("BodyMask", &parent.transform());
  child->layer = WORM_LAYER;
  auto* mask = child->AddComponent<engine::SpriteMask>();
  mask->sprite = EndSprite("end_body_mask.svg");
  return mask;
}

// The position is relative to the parent. The renderer is returned so that the caller can link it,
// or reach its object as the tail does for its shadow.
engine::SpriteRenderer* AddSprite(engine::GameObject& parent, const char* name, engine::SpritePtr sprite,
                                  glm::vec3 localPosition, int sortingOrder) {
  engine::GameObject* child = parent.scene().CreateGameObject(name, &parent.transform());
  child->layer = WORM_LAYER;
  child->transform().SetLocalPosition(localPosition);
  auto* renderer = child->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = sortingOrder;
  return renderer;
}

engine::Template HeadMaskTemplate() {
  return {"WormHeadMask", [](engine::GameObject& root) {
            auto* mask = root.AddComponent<engine::SpriteMask>();
            mask->sprite = EndSprite("end_mask.svg");
            auto* head = root.AddComponent<WormHeadMask>();
            head->bodyMask = AddBodyMask(root);
            head->cap = AddSprite(root, "Cap", EndSprite("end_cap.svg"), glm::vec3(0.0f), 1);
            // The eyes share one parent, so moving or hiding that takes both; their x offsets of
            // -0.19 and 0.19 mirror each other around it.
            engine::GameObject* eyes = root.scene().CreateGameObject("Eyes", &root.transform());
            eyes->layer = WORM_LAYER;
            eyes->transform().SetLocalPosition({0.0f, 0.12f, 0.0f});
            // Sized by height, 0.34 units, and not by the art's pixels per unit as the end sprites
            // are.
            auto eye = [] { return engine::Sprite::FromAssetHeight(Art("eye.svg"), 0.34f); };
            head->leftEye = AddSprite(*eyes, "LeftEye", eye(), {-0.19f, 0.0f, 0.0f}, WormHeadMask::DEFAULT_SORTING_ORDER);
            head->rightEye = AddSprite(*eyes, "RightEye", eye(), {0.19f, 0.0f, 0.0f}, WormHeadMask::DEFAULT_SORTING_ORDER);
            SetController(*root.AddComponent<engine::Animator>(), HEAD_CONTROLLER);
          }};
}

// The same mask and cap art as the head's, with a shadow in place of the eyes and no animator.
engine::Template TailMaskTemplate() {
  return {"WormTailMask", [](engine::GameObject& root) {
            auto* mask = root.AddComponent<engine::SpriteMask>();
            mask->sprite = EndSprite("end_mask.svg");
            auto* tail = root.AddComponent<WormTailMask>();
            tail->bodyMask = AddBodyMask(root);
            tail->cap = AddSprite(root, "Cap", EndSprite("end_cap.svg"), glm::vec3(0.0f), 1);
            engine::SpriteRenderer* shadow =
                AddSprite(root, "Shadow", engine::Sprite::FromAssetHeight(Art("tail_shadow.svg"), 1.0f),
                          {0.0f, 0.55f, 0.0f}, SHADOW_SORTING_ORDER);
            // WormTailMask switches the whole object on and off, so it is given the object and not
            // the renderer.
            tail->shadow = &shadow->gameObject();
          }};
}

// The animation takes the bone to cut from its own object's parent, so it must sit on this root,
// and the root directly under the bone.
engine::Template ShedTailMaskTemplate() {
  return {"WormShedTailMask", [](engine::GameObject& root) {
            auto* animation = root.AddComponent<WormShedTailMaskAnimation>();
            // Played in this order; a fourth file would put off the cut by another 0.05 s.
            for (const char* file : {"shed_pinch_1.svg", "shed_pinch_2.svg", "shed_pinch_3.svg"})
              animation->animationSprites.push_back(engine::Sprite::FromAsset(Art(file), ART_PIXELS_PER_UNIT));
            auto* mask = root.AddComponent<engine::SpriteMask>();
            // Needs the list filled above; it gives the mask a shape before Animate first sets
            // one.
            mask->sprite = animation->animationSprites.front();
            // Pinches both the body and its outline.
            mask->SetRange(-1, WormAdditionalMeshGenerator::SORTING_ORDER);
          }};
}

engine::Template WindOnBoneTemplate() {
  return {"WindOnBone", [](engine::GameObject& root) {
            auto* animator = root.AddComponent<engine::Animator>();
            SetController(*animator, WIND_CONTROLLER);
            auto* wind = root.AddComponent<WindOnBone>();
            wind->windAnimator = animator;
            engine::GameObject* streaks = root.scene().CreateGameObject("Streaks", &root.transform());
            streaks->layer = WORM_LAYER;
            for (int i = 0; i < STREAKS; ++i) {
              // Held in a local string so that the pointer from c_str() stays valid through the
              // call.
              const std::string name = "Streak" + std::to_string(i);
              AddSprite(*streaks, name.c_str(), engine::Sprite::FromAssetHeight(Art("wind_streak.svg"), 0.8f),
                        {STREAK_X[i], 0.0f, 0.0f}, STREAK_SORTING_ORDER);
            }
            // Hides the streaks alone: the root stays active, and with it the Animator and
            // WindOnBone that sit there.
            streaks->SetActive(false);
          }};
}

// A looping spray that does not play by itself: its user has to start it, and it then runs until
// stopped.
engine::Template IceParticlesTemplate() {
  return {"IceSpray", [](engine::GameObject& root) {
            auto* ps = root.AddComponent<engine::ParticleSystem>();
            ps->playOnAwake = false;
            ps->loop = true;
            ps->duration = 1.0f;
            ps->startLifetime = {0.25f, 0.5f};
            ps->startSpeed = {4.0f, 8.0f};
            ps->startSize = {0.12f, 0.26f};
            ps->startRotation = {0.0f, 360.0f};
            ps->angularVelocity = {-360.0f, 360.0f};
            ps->gravityModifier = 0.6f;
            // At 70 a second, living 0.5 s at the longest, about 35 chips are in the air at once,
            // well under the cap of 120.
            ps->rateOverTime = 70.0f;
            ps->coneAngle = 22.0f;
            ps->radius = 0.2f;
            ps->maxParticles = 120;
            // Chips already thrown keep to their own path when the emitter moves on with the worm.
            ps->simulationSpace = engine::ParticleSpace::World;
            // Alpha runs down to 0, so a chip fades out instead of vanishing at the end of its
            // life.
            ps->colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
            ps->sizeOverLifetimeEnd = 0.5f;
            ps->sprite = engine::Sprite::FromAssetHeight(Art("ice_chip.svg"), 1.0f);
            ps->sortingOrder = ICE_SORTING_ORDER;
          }};
}

// A single puff that does not loop. Its object carries two removers, one for a restart and one for
// the delay, so whoever spawns it need not destroy it.
engine::Template BubblesTemplate() {
  return {"Bubbles", [](engine::GameObject& root) {
            // The cone's axis is local +z: turned to point up the column.
            root.transform().SetLocalRotation(glm::quat(glm::vec3(glm::radians(-90.0f), 0.0f, 0.0f)));
            auto* ps = root.AddComponent<engine::ParticleSystem>();
            ps->loop = false;
            ps->duration = 1.2f;
            ps->startLifetime = {0.9f, 1.7f};
            ps->startSpeed = {1.2f, 3.2f};
            ps->startSize = {0.18f, 0.5f};
            ps->gravityModifier = -0.12f;  // they float up
            ps->rateOverTime = 8.0f;
            // The bursts add 18 to the roughly 10 that 8 a second give over 1.2 s; the total of
            // about 28 stays under the cap of 40.
            ps->bursts = {{0.0f, 12}, {0.35f, 6}};
            ps->coneAngle = 30.0f;
            ps->radius = 0.5f;
            ps->maxParticles = 40;
            ps->simulationSpace = engine::ParticleSpace::World;
            ps->colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
            ps->sizeOverLifetimeEnd = 1.3f;
            ps->sprite = engine::Sprite::FromAssetHeight(Art("bubble.svg"), 1.0f);
            ps->sortingOrder = BUBBLES_SORTING_ORDER;
            root.AddComponent<DestroyWithRestart>();
            root.AddComponent<DestroyWithDelay>()->delay = BUBBLES_LIFETIME;
          }};
}

// The body's renderer must exist already, since the follower is given both it and the overlay's
// own renderer.
engine::GameObject* AddImmortalityMesh(engine::GameObject& root, engine::SkinnedMeshRenderer* body) {
  engine::GameObject* object = root.scene().CreateGameObject("ImmortalityMesh", &root.transform());
  object->layer = WORM_LAYER;
  object->transform().SetLocalPosition({0.0f, 0.0f, IMMORTALITY_NEARER});
  object->SetActive(false);  // the controller shows it while the worm is immortal
  auto* renderer = object->AddComponent<engine::SkinnedMeshRenderer>();
  renderer->sortingOrder = IMMORTALITY_SORTING_ORDER;
  // Without this the end masks would not trim the overlay, and its square corners would show past
  // the body's round ends.
  renderer->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
  renderer->materials = {TextureMaterial("Immortality", "immortality.svg", {64, 64}, engine::TextureWrap::Clamp)};
  auto* follower = object->AddComponent<WormImmortalityMesh>();
  follower->body = body;
  follower->overlay = renderer;
  return object;
}

engine::Template CutPieceTemplate() {
  return {"WormCutPiece", [](engine::GameObject& root) {
            auto* renderer = root.AddComponent<engine::SkinnedMeshRenderer>();
            renderer->materials = {BaseMaterial(), PatternMaterial()};
            // Where a piece and the worm overlap, the worm is drawn on top.
            renderer->sortingOrder = PIECE_SORTING_ORDER;
            renderer->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
            root.AddComponent<DestroyWithRestart>();
            // Lies in the soil a while; the column moves on long before.
            root.AddComponent<DestroyWithDelay>()->delay = CUT_PIECE_LIFETIME;
          }};
}

// Has no DestroyWithDelay, unlike the cut piece: WormShedTail::Start schedules the destruction
// itself, after 4 s.
engine::Template ShedTailTemplate() {
  return {"WormShedTail", [](engine::GameObject& root) {
            auto* renderer = root.AddComponent<engine::SkinnedMeshRenderer>();
            renderer->materials = {BaseMaterial(), PatternMaterial()};
            renderer->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
            root.AddComponent<WormShedTail>();
            root.AddComponent<DestroyWithRestart>();
          }};
}
}  // namespace

// Call it once per root: the generator, springs and rigidbody are added if absent, but the body
// renderer and the outline are added on each call. A WormController has to be on the root
// beforehand for the immortality mesh and the bubbles to be set up.
void BuildWormBody(engine::GameObject& root) {
  auto* generator = root.GetComponent<WormMeshGenerator>();
  if (!generator) generator = root.AddComponent<WormMeshGenerator>();
  if (!root.GetComponent<SpringManager>()) root.AddComponent<SpringManager>();
  // The bones' colliders move with the worm: obstacles are static, so the worm carries the body.
  if (!root.GetComponent<engine::Rigidbody2D>()) root.AddComponent<engine::Rigidbody2D>();

  auto* body = root.AddComponent<engine::SkinnedMeshRenderer>();
  body->sortingOrder = 0;
  // The shed-tail pinch bites into the body.
  body->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
  body->materials = {BaseMaterial(), PatternMaterial()};

  // The outline gets an object of its own, as it needs a second skinned renderer with a different
  // order and material.
  engine::GameObject* outlineObject = root.scene().CreateGameObject("WormOutline", &root.transform());
  outlineObject->layer = WORM_LAYER;
  auto* outlineRenderer = outlineObject->AddComponent<engine::SkinnedMeshRenderer>();
  outlineRenderer->sortingOrder = WormAdditionalMeshGenerator::SORTING_ORDER;
  // The end masks trim the outline's square corners round the caps.
  outlineRenderer->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
  outlineRenderer->materials = {TextureMaterial("WormOutline", "outline.svg", {140, 20}, engine::TextureWrap::Clamp)};
  auto* outline = outlineObject->AddComponent<WormAdditionalMeshGenerator>();
  outline->skinnedMeshRenderer = outlineRenderer;

  // These links need the body renderer and the outline built above, so they come after both.
  generator->skinnedMeshRenderer = body;
  generator->wormAdditionalMeshGenerator = outline;
  // The standard pair goes to the generator as well as to the renderer, in the same roles. The
  // death material has the base's 128 by 32 size and clamping, so it can lie on the same
  // coordinates.
  generator->standardMaterialBase = BaseMaterial();
  generator->standardMaterialTexture = PatternMaterial();
  generator->deathMaterial = TextureMaterial("WormDeath", "death_base.svg", {128, 32}, engine::TextureWrap::Clamp);
  generator->headMaskTemplate = HeadMaskTemplate();
  generator->tailMaskTemplate = TailMaskTemplate();
  generator->shedTailMaskTemplate = ShedTailMaskTemplate();
  generator->windOnBoneTemplate = WindOnBoneTemplate();
  generator->iceParticlesTemplate = IceParticlesTemplate();
  generator->cutPieceTemplate = CutPieceTemplate();
  generator->shedTailTemplate = ShedTailTemplate();

  if (auto* controller = root.GetComponent<WormController>()) {
    // The overlay starts inactive and the controller is what shows it, so it is not built for a
    // root without one.
    controller->immortalityMesh = AddImmortalityMesh(root, body);
    controller->bubblesTemplate = BubblesTemplate();
  }
}

}  // namespace quimbly
