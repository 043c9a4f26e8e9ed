/*
 * Creates the level objects of the main scene in code and links them to each other. The entry
 * point that loads the catalogue hands over to the one that receives it; that one sets the physics
 * layers, then builds the progress bar, the water, the darkness, the spawner and the randomiser in
 * turn. Backgrounds, soil and walls hang under the camera and come in pairs, the next one drawn a
 * step behind the current one. The spawner's object stays switched off until its references are
 * filled in. Both failures are reported before anything is created in the scene.
 */
#include "level/LevelWorldBuilder.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "game_flow/GameManager.h"
#include "level/BackgroundTexture.h"
#include "level/Darkness.h"
#include "level/LevelCatalogue.h"
#include "level/LevelModule.h"
#include "level/LevelObstacles.h"
#include "level/LevelSpawner.h"
#include "level/LevelsContainer.h"
#include "level/ObstacleRegistry.h"
#include "level/Obstacle_Drown.h"
#include "level/Pipe.h"
#include "level/Relief.h"
#include "level/SpecialLevelProgressBar.h"
#include "level/SpecialLevelsRandomizer.h"
#include "level/VisualTransitionMask.h"
#include "level/Water.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteMeshInstance.h"
#include "platform/render/SpriteRenderer.h"
#include "worm/WormLayer.h"

namespace quimbly {

namespace {
constexpr float ART_PIXELS_PER_UNIT = 32.0f;
// In front of the camera (which looks along +z from z = -10), on the play plane.
constexpr float PLANE_DEPTH = 10.0f;

// Drawing order of the surroundings (the worm draws at about 0).
constexpr int BACKGROUND_ORDER = -200;
// The second copy of a pair takes the order just below, so the soil uses -150 and -151. From back
// to front the stack is background, soil, full dark, worm, walls, water, darkness; a new layer
// needs a gap of at least two if it also comes in a pair.
constexpr int SOIL_ORDER = -150;
constexpr int FULL_DARK_ORDER = -100;
constexpr int WALL_ORDER = 20;
constexpr int WATER_ORDER = 30;
constexpr int DARKNESS_ORDER = 40;

// Art sizes in world units (32 px each).
constexpr float BACKGROUND_ART_WIDTH = 11.25f;
// At 32 px to the unit this is a 360 x 640 px picture, the 9:16 shape of the default view.
constexpr float BACKGROUND_ART_HEIGHT = 20.0f;
constexpr float WALL_WIDTH = 2.0f;
// The scrolls move a texture by a fixed share of its repeat per unit of camera travel, so the
// repeat lengths decide what the player sees move. The soil moves with the world (with the
// leaves and the tools). The walls carry pipes, which sit in the modules and are pushed on by
// every one of the four walls' scroll steps: the wall picture keeps pace with them exactly, so
// no pipe slides against its wall.
constexpr float SOIL_TILE = 1.0f / BackgroundTexture::SCROLL_FACTOR;
constexpr int WALLS = 4;
constexpr float PIPE_SCREEN_SPEED = 1.0f + WALLS * Pipe::DISPLACE_FACTOR * Relief::SCROLL_FACTOR;
// Chosen so that one scroll step, a share of the repeat length, equals the pipe's speed: with the
// factors above the tile is 1.2 / 0.1 = 12 units high, and a tenth of it is 1.2 units. Changing
// the number of walls or either factor must go through these constants, or the pipes drift along
// the wall.
constexpr float WALL_TILE_HEIGHT = PIPE_SCREEN_SPEED / Relief::SCROLL_FACTOR;
constexpr float WATER_WIDTH = 14.0f;
constexpr float WATER_DEPTH = 40.0f;
constexpr float SURFACE_THICKNESS = 0.6f;
constexpr float FULL_DARK_SIZE = 60.0f;
constexpr float MASK_THICKNESS = 0.5f;

const char* WATER_CONTROLLER = "config/anim/level_water.json";

// The camera's visible area in world units. The defaults are a view 20 units high at 9:16.
struct View {
  float width = 11.25f;
  float height = 20.0f;
};

// The orthographic size is half the visible height: a size of 10 on a 1080 x 1920 screen gives a
// view of 11.25 x 20. While the screen has no size yet, 9:16 stands in for its aspect and avoids a
// division by zero.
View ViewOf(const engine::Camera& camera) {
  const float h = 2.0f * camera.orthographicSize;
  const int sw = engine::Screen::width(), sh = engine::Screen::height();
  const float aspect = (sw > 0 && sh > 0) ? static_cast<float>(sw) / static_cast<float>(sh) : 9.0f / 16.0f;
  return {h * aspect, h};
}

// The position is local, so under a scaled parent, such as the water, it is measured in the
// parent's units.
engine::GameObject* Child(engine::Scene& scene, const char* name, engine::Transform* parent, glm::vec3 local) {
  engine::GameObject* object = scene.CreateGameObject(name, parent);
  object->transform().SetLocalPosition(local);
  return object;
}

engine::SpriteRenderer* AddBackground(engine::Scene& scene, const char* name, engine::Transform& camera, View view,
                                      int order, bool cut) {
  engine::GameObject* object = Child(scene, name, &camera, {0.0f, 0.0f, PLANE_DEPTH});
  // Cover the whole view whatever its aspect.
  const float scale = std::max(view.width / BACKGROUND_ART_WIDTH, view.height / BACKGROUND_ART_HEIGHT) * 1.02f;
  object->transform().SetLocalScale({scale, scale, 1.0f});
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->sortingOrder = order;
  // Only the current background gets the cutting shader. The next one keeps its default material,
  // since it lies behind and shows where the front one is cut away.
  if (cut) renderer->SetMaterial(engine::Material::Create(name, "Sprites/HeightCut"));
  return renderer;
}

// Makes a quad slightly larger than the view that stays with the camera; the soil's apparent
// movement comes from its texture coordinates, not from moving the object.
engine::MeshRenderer* AddSoil(engine::Scene& scene, const char* name, engine::Transform& camera, View view, int order) {
  engine::GameObject* object = Child(scene, name, &camera, {0.0f, 0.0f, PLANE_DEPTH});
  // Built inactive: BackgroundTexture hands its order to the renderer when it wakes, so the field
  // must be set first (an active object would wake it at 0, level with the worm's body).
  object->SetActive(false);
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  // The 5% margin keeps the quad's edges out of sight: a view of 11.25 x 20 gets a quad of about
  // 11.8 x 21. Dividing this size by the tile length below gives the number of repeats, so a wider
  // view shows more soil instead of stretched soil.
  const glm::vec2 size{view.width * 1.05f, view.height * 1.05f};
  engine::MeshPtr mesh = engine::MakeQuadMesh(size);
  // The soil tiles at its own size.
  for (glm::vec2& uv : mesh->uv) uv *= size / SOIL_TILE;
  mesh->RecalculateBounds();
  renderer->mesh = mesh;
  object->AddComponent<BackgroundTexture>()->sortingOrder = order;
  object->SetActive(true);
  return renderer;
}

// Builds one side wall with its picture and its trigger area on the same object. Left and right
// differ only in the turn below, and both start at the camera's centre line.
engine::SpriteMeshInstance* AddWall(engine::Scene& scene, const char* name, engine::Transform& camera, View view,
                                    bool right, int order) {
  engine::GameObject* object = Child(scene, name, &camera, {0.0f, 0.0f, PLANE_DEPTH});
  // Half a turn about the vertical axis mirrors the strip, so both sides can use the same picture
  // with its inner edge facing the tunnel.
  if (right) object->transform().SetLocalRotation(glm::quat(glm::vec3(0.0f, glm::radians(180.0f), 0.0f)));
  auto* wall = object->AddComponent<engine::SpriteMeshInstance>();
  wall->sortingOrder = order;
  // A strip from the bottom of the view upward, its picture repeating along it (and scrolling).
  const float height = view.height * 1.25f;
  // The pivot at the bottom centre makes the strip grow upward from the object's position. With a
  // view 20 units high it is 25 units long, which leaves a quarter of a view to spare.
  engine::MeshPtr mesh = engine::MakeQuadMesh({WALL_WIDTH, height}, {0.5f, 0.0f});
  // Turns the vertical coordinate into a count of repeats, so the picture keeps its tile height
  // whatever the length of the strip.
  for (glm::vec2& uv : mesh->uv) uv.y *= height / WALL_TILE_HEIGHT;
  mesh->RecalculateBounds();
  wall->mesh = mesh;
  auto material = engine::Material::Create(name);
  // Scrolling takes the coordinates beyond the picture's own range; without repeating, the edge
  // pixels would be smeared along the wall.
  material->wrap = engine::TextureWrap::Repeat;
  wall->SetMaterial(material);
  auto* area = object->AddComponent<engine::BoxCollider2D>();
  area->isTrigger = true;
  area->size = {WALL_WIDTH, height};
  // The collider is centred on its offset while the mesh starts at its bottom edge, so half the
  // height lines the two up.
  area->offset = {0.0f, 0.5f * height};
  object->layer = LEVEL_LAYER;
  object->AddComponent<Relief>();
  return wall;
}

// Builds the water as one object with two children: the deep part that fills the screen below the
// surface art, and the thin trigger that drowns the worm. Moving the parent moves all three
// together.
Water* AddWater(engine::Scene& scene) {
  engine::GameObject* object = scene.CreateGameObject("Water");
  object->transform().SetPosition({0.0f, WATER_START_Y, 0.0f});
  auto* surface = object->AddComponent<engine::SpriteRenderer>();
  // The pivot at the top centre puts the object's y at the water line, which is also what the
  // children measure from.
  surface->sprite = engine::Sprite::FromAsset("art/level/water.svg", ART_PIXELS_PER_UNIT, {0.5f, 1.0f});
  surface->sortingOrder = WATER_ORDER;
  if (surface->sprite && surface->sprite->worldSize().x > 0.0f) {
    // One factor for both axes keeps the art's proportions: art 7 units wide is doubled to reach
    // 14. Without a usable sprite the scale stays at 1, and the divisions by it below still hold.
    const float s = WATER_WIDTH / surface->sprite->worldSize().x;
    object->transform().SetLocalScale({s, s, 1.0f});
  }
  const glm::vec3 scale = object->transform().localScale();

  // The water below its surface band.
  engine::GameObject* deep = Child(scene, "Deep", &object->transform(), {0.0f, 0.0f, 0.0f});
  auto* deepRenderer = deep->AddComponent<engine::SpriteRenderer>();
  deepRenderer->sprite = engine::Sprite::FromAsset("art/level/darkness_full.svg", ART_PIXELS_PER_UNIT, {0.5f, 1.0f});
  deepRenderer->color = {0.16f, 0.42f, 0.72f, 1.0f};
  deepRenderer->sortingOrder = WATER_ORDER - 1;
  if (deepRenderer->sprite && deepRenderer->sprite->worldSize().x > 0.0f) {
    const glm::vec2 own = deepRenderer->sprite->worldSize();
    // The child inherits the parent's scale, so it is divided out here. With a parent scale of 2,
    // art 1 unit wide gets a local 14 / 1 / 2 = 7, which the parent brings back to 14 units in the
    // world.
    deep->transform().SetLocalScale({WATER_WIDTH / own.x / scale.x, WATER_DEPTH / own.y / scale.y, 1.0f});
    // Measured in the surface art's unscaled units, as the parent scales positions too. The deep
    // part starts 60% of the way down the art and is drawn one step behind it, so the two overlap
    // and no gap opens between them.
    const float band = surface->sprite ? surface->sprite->worldSize().y * 0.6f : 1.0f;
    deep->transform().SetLocalPosition({0.0f, -band, 0.0f});
  }

  // The drowning line rides on the surface.
  engine::GameObject* line = Child(scene, "Surface", &object->transform(), {0.0f, 0.0f, 0.0f});
  line->layer = LEVEL_LAYER;
  auto* area = line->AddComponent<engine::BoxCollider2D>();
  area->isTrigger = true;
  // World sizes divided by the parent's scale: at a scale of 2 the strip is 0.3 high locally and
  // 0.6 in the world. The offset of half that height lays its top edge on the water line.
  area->size = {WATER_WIDTH / scale.x, SURFACE_THICKNESS / scale.y};
  area->offset = {0.0f, -0.5f * SURFACE_THICKNESS / scale.y};
  line->AddComponent<Obstacle_Drown>();

  auto* water = object->AddComponent<Water>();
  // A controller that fails to load is logged and leaves the water without an animator; the rest
  // of the water is still built.
  if (engine::ControllerLoadResult loaded = engine::AnimatorController::Load(WATER_CONTROLLER)) {
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(loaded.value);
    water->waterAnimator = animator;
  } else {
    engine::Log::Error(loaded.error);
  }
  auto* sound = object->AddComponent<engine::AudioSource>();
  sound->playOnAwake = false;
  sound->loop = true;
  sound->outputAudioMixerGroup = SoundManager::InGameOutput();  // a level sound, like the obstacles'
  water->waterAudioSource = sound;
  return water;
}

// Makes two overlays under one switch: a picture drawn over the walls and the water, and a plain
// sheet behind the worm but over the soil. Both start fully transparent, so switching the object
// on shows nothing by itself.
Darkness* AddDarkness(engine::Scene& scene) {
  engine::GameObject* object = scene.CreateGameObject("Darkness");
  auto* lit = object->AddComponent<engine::SpriteRenderer>();
  lit->sprite = engine::Sprite::FromAsset("art/level/darkness.svg", ART_PIXELS_PER_UNIT);
  lit->sortingOrder = DARKNESS_ORDER;
  lit->color.a = 0.0f;
  engine::GameObject* full = Child(scene, "FullDark", &object->transform(), {0.0f, 0.0f, 0.0f});
  auto* fullRenderer = full->AddComponent<engine::SpriteRenderer>();
  fullRenderer->sprite = engine::Sprite::FromAsset("art/level/darkness_full.svg", ART_PIXELS_PER_UNIT);
  fullRenderer->sortingOrder = FULL_DARK_ORDER;
  fullRenderer->color.a = 0.0f;
  if (fullRenderer->sprite && fullRenderer->sprite->worldSize().x > 0.0f) {
    // Stretches the sheet to 60 units across, far wider than the default view, so its edges stay
    // outside the screen.
    const float s = FULL_DARK_SIZE / fullRenderer->sprite->worldSize().x;
    full->transform().SetLocalScale({s, s, 1.0f});
  }
  auto* darkness = object->AddComponent<Darkness>();
  darkness->darknessSprite = lit;
  darkness->fullDarkSprite = fullRenderer;
  object->SetActive(false);  // until a dark level
  return darkness;
}

// Nothing is created here: the function inside runs on a fresh root each time the template is
// instantiated.
engine::Template TransitionMaskTemplate() {
  return {"LocationTransitionMask", [](engine::GameObject& root) {
            root.layer = LEVEL_LAYER;
            auto* area = root.AddComponent<engine::BoxCollider2D>();
            area->isTrigger = true;
            area->size = {LevelModule::TRIGGER_WIDTH, MASK_THICKNESS};
            root.AddComponent<VisualTransitionMask>();
          }};
}

// Sets up one row of the collision table. The loop also switches off the level layer against
// itself, so walls, water and module contents don't trigger one another. A new layer that should
// touch level objects has to be allowed here.
void SetUpLayers(engine::Scene& scene) {
  engine::PhysicsSettings& settings = engine::PhysicsSystem::Of(scene).settings();
  settings.SetLayerName(WORM_LAYER, "Worm");
  settings.SetLayerName(LEVEL_LAYER, "Level");
  // Module contents meet the worm only.
  for (int layer = 0; layer < engine::PhysicsSettings::LAYER_COUNT; ++layer)
    settings.SetLayerCollision(LEVEL_LAYER, layer, layer == WORM_LAYER);
}
}  // namespace

engine::Result<LevelWorld> BuildLevelWorld(engine::Scene& scene) {
  RegisterLevelObstacles(ObstacleRegistry::Instance());
  CatalogueResult catalogue = LevelCatalogue::LoadOrError();
  if (!catalogue) {
    // An empty message would leave the caller with a blank error, so a general one takes its
    // place.
    const std::string message = catalogue.Message();
    return engine::Error{message.empty() ? "the level catalogue could not be loaded" : message};
  }
  return BuildLevelWorld(scene, catalogue.container);
}

// Builds the world around a catalogue that is already loaded. A missing camera is not an error:
// the world then has no backgrounds, soil or walls, and the spawner's handles to them stay empty.
engine::Result<LevelWorld> BuildLevelWorld(engine::Scene& scene, std::shared_ptr<const LevelsContainer> catalogue) {
  if (!catalogue) return engine::Error{"no level catalogue"};
  LevelWorld world;
  // Repeated for callers that bring their own catalogue. The loading overload has registered the
  // same classes by now, so registration has to bear being run twice.
  RegisterLevelObstacles(ObstacleRegistry::Instance());
  // Done before the first collider exists, so no contact is ever tested under other rules.
  SetUpLayers(scene);
  world.catalogue = catalogue;

  engine::Camera* camera = scene.FindObjectOfType<engine::Camera>();
  engine::Transform* cameraTransform = camera ? &camera->transform() : nullptr;
  const View view = camera ? ViewOf(*camera) : View{};

  // The HUD's bar of the three-level cycle.
  world.progressBar = scene.CreateGameObject("SpecialLevelProgressBar")->AddComponent<SpecialLevelProgressBar>();

  world.water = AddWater(scene);
  world.darkness = AddDarkness(scene);

  // The spawner first, then the randomiser: on a restart the randomiser reads the reset run.
  engine::GameObject* spawnerObject = scene.CreateGameObject("LevelSpawner");
  spawnerObject->SetActive(false);
  engine::GameObject* spawnPoint = Child(scene, "NextSpawnPoint", &spawnerObject->transform(),
                                         {0.0f, FIRST_SPAWN_POINT_Y, 0.0f});
  auto* spawner = spawnerObject->AddComponent<LevelSpawner>();
  spawner->allLevels = catalogue;
  spawner->nextSpawnPoint = spawnPoint;
  spawner->locationTransitionMask = TransitionMaskTemplate();
  spawner->darkness = world.darkness;
  spawner->water = world.water;
  spawner->mainCamera = camera;
  spawner->specialLevelProgressBar = world.progressBar;
  // Everything in this block is a child of the camera. The true flag gives the front background
  // its cutting shader; in the walls it marks the right side.
  if (cameraTransform) {
    spawner->background = AddBackground(scene, "Background", *cameraTransform, view, BACKGROUND_ORDER, true);
    spawner->nextBackground = AddBackground(scene, "NextBackground", *cameraTransform, view, BACKGROUND_ORDER - 1, false);
    spawner->backgroundTexture = AddSoil(scene, "BackgroundTexture", *cameraTransform, view, SOIL_ORDER);
    spawner->nextBackgroundTexture = AddSoil(scene, "NextBackgroundTexture", *cameraTransform, view, SOIL_ORDER - 1);
    spawner->leftReliefSpriteMesh = AddWall(scene, "LeftRelief", *cameraTransform, view, false, WALL_ORDER);
    spawner->rightReliefSpriteMesh = AddWall(scene, "RightRelief", *cameraTransform, view, true, WALL_ORDER);
    spawner->nextLeftReliefSpriteMesh = AddWall(scene, "NextLeftRelief", *cameraTransform, view, false, WALL_ORDER - 1);
    spawner->nextRightReliefSpriteMesh = AddWall(scene, "NextRightRelief", *cameraTransform, view, true, WALL_ORDER - 1);
  }

  engine::GameObject* randomizerObject = scene.CreateGameObject("SpecialLevelsRandomizer");
  world.randomizer = randomizerObject->AddComponent<SpecialLevelsRandomizer>();
  // The two refer to each other: the spawner draws special levels from the randomiser, which reads
  // the run's special-level index and previous ID from the spawner. Neither link can be set until
  // both exist.
  world.randomizer->levelSpawner = spawner;
  spawner->specialLevelsRandomizer = world.randomizer;
  // Every run begins with an empty bar that shows the icon of its first special level.
  world.progressBar->randomizer = world.randomizer;
  world.randomizer->SpecialLevelSetOnGameStartAddListener(world.progressBar, &SpecialLevelProgressBar::HardResetProgressBar);
  // Only now do the spawner's components wake, with the randomiser and the progress bar's listener
  // already in place.
  spawnerObject->SetActive(true);
  world.spawner = spawner;
  return world;
}

}  // namespace quimbly
