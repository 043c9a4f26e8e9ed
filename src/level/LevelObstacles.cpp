/*
 * Turns the objects of a module map into working game objects. RegisterLevelObstacles pairs each
 * type name with its properties and a Build function, and hands ModuleMap the builder for module
 * roots. A Build function typically settles the size, adds the sprite, then the colliders, then
 * the behaviour components. That order matters: AddSprite may rescale the object, and AddBox and
 * AddCircle divide by the scale they find. Animated tools are built on a child object, so the
 * placed object keeps its position.
 */
#include "level/LevelObstacles.h"

#include <algorithm>
#include <string>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "audio/SoundManager.h"
#include "game_flow/TutorialTrigger.h"
#include "layout/AnimationEventHelper.h"
#include "layout/CycledScaleAnimation.h"
#include "layout/StickToScreenEdge.h"
#include "layout/TriggerAreaActivator.h"
#include "layout/TriggerAreaAnimation.h"
#include "level/FinishLevelCounter.h"
#include "level/GemToCarry.h"
#include "level/LevelModule.h"
#include "level/ModuleMap.h"
#include "level/ObstacleRegistry.h"
#include "level/Obstacle_Alert.h"
#include "level/Obstacle_Boer.h"
#include "level/Obstacle_Cut.h"
#include "level/Obstacle_Deadly.h"
#include "level/Obstacle_Food.h"
#include "level/Obstacle_Gem.h"
#include "level/Obstacle_Push.h"
#include "level/Obstacle_Slow.h"
#include "level/Obstacle_Tutorial.h"
#include "level/Pipe.h"
#include "level/PrizeIdleBob.h"
#include "level/SafeLevelModule.h"
#include "level/Scythe.h"
#include "level/Shovel.h"
#include "level/SkinEgg.h"
#include "level/Wind.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly {

namespace {
using Type = PropertySpec::Type;

// A picture 64 pixels wide is 2 units wide before any stretching.
constexpr float ART_PIXELS_PER_UNIT = 32.0f;
// Drawing order of module contents (the worm's body draws at about 0).
constexpr int DECORATION_ORDER = -30;
// Below 0, so the worm passes over leaves and gems; the positive orders below draw over it.
constexpr int PICKUP_ORDER = -5;
constexpr int CARRIED_ORDER = 12;  // over the worm that carries it
constexpr int OBSTACLE_ORDER = 5;
constexpr int PARTICLES_ORDER = 6;
constexpr int PIPE_ORDER = 25;  // over the walls
constexpr int COUNTER_ORDER = -20;
constexpr float DIGIT_HEIGHT = 2.0f;
constexpr float BUMPER_RING = 0.4f;  // the drift-blocking ring around a bumper

const char* SPADE_CONTROLLER = "config/anim/level_spade.json";
const char* SCYTHE_CONTROLLER = "config/anim/level_scythe.json";
const char* DRILL_CONTROLLER = "config/anim/level_drill.json";
const char* WIND_CONTROLLER = "config/anim/level_wind.json";
const char* SWAY_CONTROLLER = "config/anim/level_sway.json";
const char* GLINT_ART = "art/ui/light_glow.svg";
// A touched crystal's glint: about twice its size, swelling out from it again and again.
constexpr float GLINT_SIZE = 2.2f;
constexpr float GLINT_MIN_SCALE = 0.8f, GLINT_MAX_SCALE = 1.2f, GLINT_STEP = 0.01f;

// The object's own `sprite` property wins over the default picture of its type.
std::string ArtOf(const MapObject& source, const std::string& fallback) {
  return source.properties.GetString("sprite", fallback);
}

// The sprite at the art's own scale, stretched by the object's scale to the designer's rectangle
// (points keep the art's size). Colliders added afterwards are given in world units.
engine::SpriteRenderer* AddSprite(engine::GameObject& object, const MapObject& source, const std::string& art,
                                  int order, glm::vec2 size) {
  auto* renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer->sprite = engine::Sprite::FromAsset(art, ART_PIXELS_PER_UNIT);
  // Either source can ask for the flip; when both do, the picture is still flipped only once.
  renderer->flipX = source.flipX || source.properties.GetBool("flipX", false);
  renderer->sortingOrder = source.properties.GetInt("sortingOrder", order);
  // A missing sprite counts as size zero, which skips the stretching below and its division.
  // Otherwise each axis is scaled separately: art of 2 by 1 units in a 4 by 4 rectangle gets the
  // scale (2, 4).
  const glm::vec2 own = renderer->sprite ? renderer->sprite->worldSize() : glm::vec2(0.0f);
  if (size.x > 0.0f && size.y > 0.0f && own.x > 0.0f && own.y > 0.0f)
    object.transform().SetLocalScale({size.x / own.x, size.y / own.y, 1.0f});
  return renderer;
}

// The lower bound keeps divisions by the result finite when an axis has no scale.
glm::vec2 Scale2(const engine::GameObject& object) {
  const glm::vec3 s = object.transform().localScale();
  return {std::max(s.x, 1e-4f), std::max(s.y, 1e-4f)};
}

// Undoes the object's scale so that the box ends up at `worldSize`: 4 units on a scale of 2 are
// stored as 2. Call it after AddSprite, because a later change of scale would stretch the box too.
// Only the object's own scale is undone, not that of a parent.
engine::BoxCollider2D* AddBox(engine::GameObject& object, glm::vec2 worldSize, bool trigger) {
  auto* box = object.AddComponent<engine::BoxCollider2D>();
  box->size = worldSize / Scale2(object);
  box->isTrigger = trigger;
  object.layer = LEVEL_LAYER;
  return box;
}

engine::CircleCollider2D* AddCircle(engine::GameObject& object, float worldRadius, bool trigger) {
  auto* circle = object.AddComponent<engine::CircleCollider2D>();
  const glm::vec2 s = Scale2(object);
  // One radius has to serve both axes, so the larger scale is undone: a radius of 1 on the scale
  // (2, 4) is stored as 0.25.
  circle->radius = worldRadius / std::max(s.x, s.y);
  circle->isTrigger = trigger;
  object.layer = LEVEL_LAYER;
  return circle;
}

// Both sides must be positive for the map's size to count; a size of 3 by 0 is replaced as a
// whole, not side by side.
glm::vec2 SizeOr(const MapObject& source, glm::vec2 fallback) {
  return (source.size.x > 0.0f && source.size.y > 0.0f) ? source.size : fallback;
}

engine::AudioSource* AddSound(engine::GameObject& object, const char* key) {
  auto* source = object.AddComponent<engine::AudioSource>();
  // The sound must wait until it is asked for, not start as the module is created.
  source->playOnAwake = false;
  // Level objects sound through the in-game mixer: silent with the sound switch off and whenever
  // the game is not being played (pause, menus, reward screens, videos).
  source->outputAudioMixerGroup = SoundManager::InGameOutput();
  // Without an audio manager the source is still added, just with no clip.
  if (AudioManager* audio = AudioManager::Instance()) source->clip = audio->GetAudioClipFromLibraryByKey(key);
  return source;
}

engine::Animator* AddAnimator(engine::GameObject& object, const char* controllerPath) {
  engine::ControllerLoadResult loaded = engine::AnimatorController::Load(controllerPath);
  // A controller that fails to load costs only the animation: the error is logged, and the callers
  // build the rest of the object with a null animator.
  if (!loaded) {
    engine::Log::Error(loaded.error);
    return nullptr;
  }
  auto* animator = object.AddComponent<engine::Animator>();
  animator->SetController(loaded.value);
  return animator;
}

// Animated tools: the placed object holds the animated one, so the animation moves it relative to
// where the designer put it.
engine::GameObject& AddHeld(engine::GameObject& holder, const char* name) {
  engine::GameObject* child = holder.scene().CreateGameObject(name, &holder.transform());
  child->layer = LEVEL_LAYER;
  return *child;
}

// Returns a recipe, not an object: the function below runs on the root of the particles when the
// template is built.
engine::Template CollectedParticles() {
  return {"LeafCollected", [](engine::GameObject& root) {
            auto* ps = root.AddComponent<engine::ParticleSystem>();
            ps->loop = false;
            ps->duration = Obstacle_Food::PARTICLES_LIFETIME;
            ps->startLifetime = {0.2f, Obstacle_Food::PARTICLES_LIFETIME};
            ps->startSpeed = {2.0f, 4.5f};
            ps->startSize = {0.12f, 0.25f};
            ps->startColor = {0.55f, 0.85f, 0.3f, 1.0f};
            ps->colorOverLifetimeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
            // No steady stream: the burst of 10 at time 0 is the whole effect, and with `loop` off
            // it is not repeated.
            ps->rateOverTime = 0.0f;
            ps->bursts = {{0.0f, 10}};
            ps->shape = engine::ParticleShape::Circle;
            ps->radius = 0.2f;
            // In world space, particles already sent out stay where they are if their object
            // moves.
            ps->simulationSpace = engine::ParticleSpace::World;
            ps->sortingOrder = PARTICLES_ORDER;
          }};
}

void BuildFood(engine::GameObject& object, const MapObject& source) {
  const int weight = source.properties.GetInt("pointsWeight", 1);
  // Only the picture is limited to the three leaf drawings: a weight of 5 shows leaf 3 but is
  // stored as 5 below.
  const std::string art = "art/level/leaf_" + std::to_string(std::clamp(weight, 1, 3)) + ".svg";
  const glm::vec2 size = SizeOr(source, {1.0f, 1.0f});
  engine::SpriteRenderer* renderer = AddSprite(object, source, ArtOf(source, art), PICKUP_ORDER, size);
  // Half the shorter side keeps the circle inside the picture: a leaf of 1 by 2 gets a radius of
  // 0.5.
  AddCircle(object, 0.5f * std::min(size.x, size.y), true);
  auto* food = object.AddComponent<Obstacle_Food>();
  food->pointsWeight = weight;
  food->spriteRenderer = renderer;
  // Loaded up front for SwapToGem, which LevelModule subscribes for each leaf it finds.
  food->gemSprite = engine::Sprite::FromAsset("art/level/gem.svg", ART_PIXELS_PER_UNIT);
  food->collectedParticles = CollectedParticles();
}

void BuildGem(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {1.0f, 1.0f});
  AddSprite(object, source, ArtOf(source, "art/level/gem.svg"), PICKUP_ORDER, size);
  // Sized as for a leaf, by the shorter side.
  AddCircle(object, 0.5f * std::min(size.x, size.y), true);
  object.AddComponent<Obstacle_Gem>()->pointsWeight = source.properties.GetInt("pointsWeight", 1);
}

// The settings shared by the shovel, scythe, drill and blade. `animator` may be null: the blade
// has none, and a controller may have failed to load.
void SetUpCutter(Obstacle_Cut& cut, const MapObject& source, engine::Animator* animator) {
  cut.seekForHighestBone = source.properties.GetBool("seekForHighestBone", true);
  cut.animator = animator;
}

void BuildShovel(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {1.0f, 3.0f});
  // The parts go on the held child, including the stretched scale, so the placed object keeps its
  // own transform.
  engine::GameObject& spade = AddHeld(object, "Spade");
  AddSprite(spade, source, ArtOf(source, "art/level/spade.svg"), OBSTACLE_ORDER, size);
  // Narrower than the picture: a spade of 1 by 3 cuts over 0.8 by 3, so brushing its side edge
  // does not count as a touch.
  AddBox(spade, {size.x * 0.8f, size.y}, true);
  AddSound(spade, AudioClipsKeys::Spade);
  engine::Animator* animator = AddAnimator(spade, SPADE_CONTROLLER);
  SetUpCutter(*spade.AddComponent<Obstacle_Cut>(), source, animator);
  spade.AddComponent<Shovel>();
}

void BuildScythe(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {3.0f, 3.0f});
  engine::GameObject& scythe = AddHeld(object, "Scythe");
  AddSprite(scythe, source, ArtOf(source, "art/level/scythe.svg"), OBSTACLE_ORDER, size);
  // Trimmed on both axes, as the corners of the rectangle lie furthest from the blade: 3 by 3
  // becomes 2.55 by 2.55.
  AddBox(scythe, {size.x * 0.85f, size.y * 0.85f}, true);
  AddSound(scythe, AudioClipsKeys::Scythe);
  engine::Animator* animator = AddAnimator(scythe, SCYTHE_CONTROLLER);
  SetUpCutter(*scythe.AddComponent<Obstacle_Cut>(), source, animator);
  scythe.AddComponent<Scythe>();
}

void BuildBoer(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {1.5f, 3.5f});
  // A child of the placed object and not of the drill, so the drill's animation does not carry the
  // sign along.
  engine::GameObject* sign = object.scene().CreateGameObject("DrillAlert", &object.transform());
  // Just below the drill's rectangle: for the default height of 3.5 the sign's centre is at -1.75
  // - 0.8 = -2.55.
  sign->transform().SetLocalPosition({0.0f, -0.5f * size.y - 0.8f, 0.0f});
  // The path is given directly, so a `sprite` property changes the drill but not its sign. The
  // size is fixed too, whatever the size of the drill.
  AddSprite(*sign, source, "art/level/drill_alert.svg", OBSTACLE_ORDER + 1, {1.2f, 1.2f});
  // Hidden from the start; the drill component receives it below as `alertSign`.
  sign->SetActive(false);

  engine::GameObject& drill = AddHeld(object, "Drill");
  AddSprite(drill, source, ArtOf(source, "art/level/drill.svg"), OBSTACLE_ORDER, size);
  AddBox(drill, {size.x * 0.7f, size.y}, true);
  drill.AddComponent<AnimationEventHelper>();
  AddSound(drill, AudioClipsKeys::Boer);
  engine::Animator* animator = AddAnimator(drill, DRILL_CONTROLLER);
  auto* boer = drill.AddComponent<Obstacle_Boer>();
  SetUpCutter(*boer, source, animator);
  boer->alertSign = sign;
}

void BuildAlert(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {1.5f, 1.5f});
  engine::GameObject& blade = AddHeld(object, "Blade");
  AddSprite(blade, source, ArtOf(source, "art/level/blade.svg"), OBSTACLE_ORDER, size);
  // Slightly inside the picture's edge: the default 1.5 by 1.5 gives a radius of 0.675 instead of
  // 0.75.
  AddCircle(blade, 0.45f * std::min(size.x, size.y), true);
  // The blade has no controller here, hence the null animator.
  SetUpCutter(*blade.AddComponent<Obstacle_Alert>(), source, nullptr);
}

void BuildDeadly(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {4.0f, 1.5f});
  AddSprite(object, source, ArtOf(source, "art/level/spikes.svg"), OBSTACLE_ORDER, size);
  // The full rectangle counts here, without the trimming the cutting tools get.
  AddBox(object, size, true);
  object.AddComponent<Obstacle_Deadly>();
}

void BuildPush(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {2.0f, 2.0f});
  AddSprite(object, source, ArtOf(source, "art/level/bumper.svg"), OBSTACLE_ORDER, size);
  const float radius = 0.5f * std::min(size.x, size.y);
  // Two circles share one centre. The solid one blocks bodies; the trigger reaches BUMPER_RING
  // further, so it can notice a worm that the solid one keeps out. The default size gives radii of
  // 1 and 1.4.
  AddCircle(object, radius, false);
  AddCircle(object, radius + BUMPER_RING, true);
  object.AddComponent<Obstacle_Push>();
}

void BuildSlow(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {4.0f, 2.0f});
  // One step under the pickups, so leaves and gems lying on the slime stay visible.
  AddSprite(object, source, ArtOf(source, "art/level/slime.svg"), PICKUP_ORDER - 1, size);
  AddBox(object, size, true);
  object.AddComponent<Obstacle_Slow>()->slowModifier = source.properties.GetFloat("slowModifier", 0.75f);
}

void BuildTutorialObstacle(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {2.0f, 2.0f});
  AddSprite(object, source, ArtOf(source, "art/level/tutorial_block.svg"), OBSTACLE_ORDER, size);
  AddBox(object, size, true);
  object.AddComponent<Obstacle_Tutorial>();
}

void BuildTutorialTrigger(engine::GameObject& object, const MapObject& source) {
  // No sprite is added, so the strip is invisible. Its default width of 10 equals
  // LevelCatalogue::MODULE_WIDTH, so a centred strip spans the whole module.
  AddBox(object, SizeOr(source, {10.0f, 1.0f}), true);
  auto* trigger = object.AddComponent<TutorialTrigger>();
  const std::string type = source.properties.GetString("triggerType", "TutorialStarted");
  if (!TutorialTrigger::ParseTriggerType(type, trigger->triggerType))
    engine::Log::Error("TutorialTrigger: unknown triggerType \"" + type + "\"");
}

// Names are matched exactly, including case. For an unknown name `out` is left untouched, so the
// caller keeps the value it had.
bool ParseEdge(const std::string& name, StickToScreenEdge::Edge& out) {
  using Edge = StickToScreenEdge::Edge;
  if (name == "Top") out = Edge::Top;
  else if (name == "Bottom") out = Edge::Bottom;
  else if (name == "Left") out = Edge::Left;
  else if (name == "Right") out = Edge::Right;
  else return false;
  return true;
}

void BuildPipe(engine::GameObject& object, const MapObject& source) {
  // The holder keeps the designer's height; the pipe itself goes to the screen edge.
  engine::GameObject* pipeObject = object.scene().CreateGameObject("Pipe", &object.transform());
  // Uses the map's size without a fallback: a pipe placed as a point keeps the size of its art.
  AddSprite(*pipeObject, source, ArtOf(source, "art/level/pipe.svg"), PIPE_ORDER, source.size);
  auto* stick = pipeObject->AddComponent<StickToScreenEdge>();
  auto* pipe = pipeObject->AddComponent<Pipe>();
  const std::string edge = source.properties.GetString("edgeToStick", "Left");
  // An unknown edge is logged and the pipe is still built, with the edge its component starts
  // with.
  if (!ParseEdge(edge, pipe->edgeToStick)) engine::Log::Error("Pipe: unknown edgeToStick \"" + edge + "\"");
  pipe->stickToScreenEdgeScript = stick;
}

void BuildWind(engine::GameObject& object, const MapObject& source) {
  engine::GameObject& wind = AddHeld(object, "Wind");
  // One step over the decorations but under the pickups. No collider is added here.
  AddSprite(wind, source, ArtOf(source, "art/level/wind.svg"), DECORATION_ORDER + 1, source.size);
  AddAnimator(wind, WIND_CONTROLLER);
  wind.AddComponent<Wind>();
}

void BuildCounter(engine::GameObject& object, const MapObject& source) {
  // The digits are placed by offset; the number object itself sits at the counter's centre.
  engine::GameObject* number = object.scene().CreateGameObject("Number", &object.transform());
  auto* renderer = number->AddComponent<engine::SpriteRenderer>();
  // This renderer is created directly, without AddSprite, so the `sortingOrder` property has to be
  // read here as well.
  renderer->sortingOrder = source.properties.GetInt("sortingOrder", COUNTER_ORDER);
  auto* counter = object.AddComponent<FinishLevelCounter>();
  counter->number = renderer;
  counter->offset = source.properties.GetFloat("offset", 0.6f);
  // Only the height is taken from the map; a counter placed as a point gets DIGIT_HEIGHT. All ten
  // digits share it, so the number keeps its height as it changes.
  const float height = source.size.y > 0.0f ? source.size.y : DIGIT_HEIGHT;
  // The index in `allNumber` is the digit itself, so the order of loading must stay 0 to 9.
  for (int d = 0; d < 10; ++d)
    counter->allNumber[static_cast<std::size_t>(d)] =
        engine::Sprite::FromAssetHeight("art/level/digit_" + std::to_string(d) + ".svg", height);
  // Shows 0 until the counter sets another digit.
  renderer->sprite = counter->allNumber[0];
}

// Picture only: with no collider, the worm passes without any reaction.
void BuildDecoration(engine::GameObject& object, const MapObject& source) {
  AddSprite(object, source, ArtOf(source, ""), DECORATION_ORDER, source.size);
}

// A decoration with a trigger area the size of its picture; the picture is a child, so what
// animates it leaves the designer's placement alone. Returns the picture's size.
glm::vec2 AddTouchableDecoration(engine::GameObject& object, const MapObject& source) {
  engine::GameObject* picture = object.scene().CreateGameObject("Picture", &object.transform());
  engine::SpriteRenderer* renderer = AddSprite(*picture, source, ArtOf(source, ""), DECORATION_ORDER, source.size);
  // The size actually shown, after stretching: art of 2 by 1 at the scale (2, 4) gives 4 by 4. A
  // point yields the art's own size, and a missing sprite yields 1 by 1, so the trigger area never
  // collapses to nothing.
  const glm::vec2 size = (renderer->sprite ? renderer->sprite->worldSize() : glm::vec2(1.0f)) * Scale2(*picture);
  // The box goes on the parent, which the picture's stretching does not affect.
  AddBox(object, size, true);
  return size;
}

// Reeds and the like: while a moving worm pushes through, the picture leans and straightens every
// half second; it comes to rest when the worm stops or has gone.
void BuildSwayingDecoration(engine::GameObject& object, const MapObject& source) {
  AddTouchableDecoration(object, source);
  auto* reaction = object.AddComponent<TriggerAreaAnimation>();
  reaction->animatorToTrigger = AddAnimator(object, SWAY_CONTROLLER);
  // Both names have to match parameters of the controller loaded above.
  reaction->startAnimationBool = "Sway";
  reaction->endAnimationBool = "Rest";
}

// Crystals: the first touch of the worm lights a glint behind the picture that keeps pulsing.
void BuildGlintingDecoration(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = AddTouchableDecoration(object, source);
  engine::GameObject* glint = object.scene().CreateGameObject("Glint", &object.transform());
  auto* renderer = glint->AddComponent<engine::SpriteRenderer>();
  // Measured by the longer side: a crystal of 2 by 1 gets a glint 4.4 high, which the pulse below
  // swings between 3.52 and 5.28.
  renderer->sprite = engine::Sprite::FromAssetHeight(GLINT_ART, GLINT_SIZE * std::max(size.x, size.y));
  // Under the decorations, so the light shows around the crystal and not over it.
  renderer->sortingOrder = DECORATION_ORDER - 1;
  auto* pulse = glint->AddComponent<CycledScaleAnimation>();
  pulse->minimumScale = {GLINT_MIN_SCALE, GLINT_MIN_SCALE, 1.0f};
  pulse->maximumScale = {GLINT_MAX_SCALE, GLINT_MAX_SCALE, 1.0f};
  // The depth step is zero because both limits have a depth of 1; only width and height pulse.
  pulse->scaleStep = {GLINT_STEP, GLINT_STEP, 0.0f};
  // Switched off here so that the activator has something to light at the first touch.
  glint->SetActive(false);
  object.AddComponent<TriggerAreaActivator>()->gameObjectToActivate = glint;
}

// A prize to carry: its picture (drawn over the worm once carried), a shadow and a gentle bob while
// it lies in the level, and the trigger the worm's body picks it up with.
engine::SpriteRenderer* BuildPrize(engine::GameObject& object, const std::string& art, glm::vec2 size) {
  engine::GameObject* shadowObject = object.scene().CreateGameObject("Shadow", &object.transform());
  // Near the bottom edge of the prize: for a height of 1.8 the shadow's centre is 0.81 below the
  // middle.
  shadowObject->transform().SetLocalPosition({0.0f, -0.45f * size.y, 0.0f});
  auto* shadowRenderer = shadowObject->AddComponent<engine::SpriteRenderer>();
  shadowRenderer->sprite = engine::Sprite::FromAssetHeight("art/level/prize_shadow.svg", 0.3f * size.y);
  shadowRenderer->sortingOrder = PICKUP_ORDER - 1;
  engine::GameObject* picture = object.scene().CreateGameObject("Picture", &object.transform());
  auto* renderer = picture->AddComponent<engine::SpriteRenderer>();
  // Only the height is set; the width follows from the art, and the object's scale stays as it is.
  renderer->sprite = engine::Sprite::FromAssetHeight(art, size.y);
  renderer->sortingOrder = CARRIED_ORDER;
  // The bob is an object of its own that moves the picture from outside, so it can be handed over
  // below as `animatedPart` without the picture.
  engine::GameObject* bob = object.scene().CreateGameObject("Idle", &object.transform());
  bob->AddComponent<PrizeIdleBob>()->target = picture;
  // Unlike leaves and gems, the longer side counts, which makes a prize easier to pick up: 1.4 by
  // 1.8 gives a radius of 0.9.
  AddCircle(object, 0.5f * std::max(size.x, size.y), true);
  // The carrying component must already be on the object, which is why both callers add it before
  // they call this. Otherwise the shadow and the bob would never be linked to it.
  auto* carry = object.GetComponent<ObjectToCarry>();
  if (carry) {
    carry->shadow = shadowObject;
    carry->animatedPart = bob;
  }
  return renderer;
}

engine::Template GemToCarryTemplate(glm::vec2 size) {
  // `size` is captured by value, because the template can be built long after the function that
  // made it has returned.
  return {"GemToCarry", [size](engine::GameObject& root) {
            root.layer = LEVEL_LAYER;
            root.AddComponent<GemToCarry>();
            BuildPrize(root, "art/level/super_ruby.svg", size);
          }};
}

void BuildSkinEgg(engine::GameObject& object, const MapObject& source) {
  const glm::vec2 size = SizeOr(source, {1.4f, 1.8f});
  auto* egg = object.AddComponent<SkinEgg>();
  egg->eggSprite = BuildPrize(object, ArtOf(source, "art/level/skin_egg.svg"), size);
  // The same height as the normal egg, so exchanging the sprites does not change the size.
  egg->greyEggVersion = engine::Sprite::FromAssetHeight("art/level/skin_egg_grey.svg", size.y);
  // The gem is given the egg's size, so it can take the egg's place at a matching scale.
  egg->gemToCarryTemplate = GemToCarryTemplate(size);
}

void BuildModuleRoot(engine::GameObject& root, const ModuleMapData& map) {
  root.layer = LEVEL_LAYER;
  // Added before the module component, because LevelModule::Awake looks for a box and makes it the
  // centre line.
  root.AddComponent<engine::BoxCollider2D>()->isTrigger = true;
  // Any other value of `moduleRoot` yields a regular module. A safe module takes its height from
  // the map, while a regular one has the fixed LevelModuleLength.
  if (map.moduleRoot == "SafeLevelModule") {
    root.AddComponent<SafeLevelModule>()->topPointHeight = map.height;
  } else {
    root.AddComponent<LevelModule>();
  }
}
}  // namespace

// Must run before maps that use these types are built. The property names listed here have to
// match those the Build functions read: a getter given a different name would quietly return its
// default.
void RegisterLevelObstacles(ObstacleRegistry& registry) {
  // Shared by the four cutting tools, which all read it in SetUpCutter.
  const PropertySpec seek{"seekForHighestBone", Type::Bool, false};
  registry.Register({"Obstacle_Food", {{"pointsWeight", Type::Int, true}}, BuildFood});
  registry.Register({"Obstacle_Gem", {{"pointsWeight", Type::Int, true}}, BuildGem});
  registry.Register({"Shovel", {seek}, BuildShovel});
  registry.Register({"Scythe", {seek}, BuildScythe});
  registry.Register({"Obstacle_Boer", {seek}, BuildBoer});
  registry.Register({"Obstacle_Alert", {seek}, BuildAlert});
  registry.Register({"Obstacle_Deadly", {}, BuildDeadly});
  registry.Register({"Obstacle_Push", {}, BuildPush});
  registry.Register({"Obstacle_Slow", {{"slowModifier", Type::Float, false}}, BuildSlow});
  registry.Register({"Obstacle_Tutorial", {}, BuildTutorialObstacle});
  registry.Register({"TutorialTrigger", {{"triggerType", Type::String, true}}, BuildTutorialTrigger});
  registry.Register({"Pipe", {{"edgeToStick", Type::String, true}}, BuildPipe});
  registry.Register({"Wind", {}, BuildWind});
  registry.Register({"FinishLevelCounter", {{"offset", Type::Float, true}}, BuildCounter});
  registry.Register({"SkinEgg", {}, BuildSkinEgg});
  // The decorations list `sprite` as a property of their own, since their picture is chosen per
  // object and not by type.
  registry.Register({"Decoration", {{"sprite", Type::String, true}}, BuildDecoration});
  registry.Register({"SwayingDecoration", {{"sprite", Type::String, true}}, BuildSwayingDecoration});
  registry.Register({"GlintingDecoration", {{"sprite", Type::String, true}}, BuildGlintingDecoration});
  // The root goes to ModuleMap and not to the registry: it is built from the data of the whole
  // map, not from a single object in it.
  ModuleMap::SetRootBuilder(BuildModuleRoot);
}

}  // namespace quimbly
