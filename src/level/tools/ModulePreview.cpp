#include "level/tools/ModulePreview.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>

#include "level/LevelCatalogue.h"
#include "level/LevelObstacles.h"
#include "level/ModuleMap.h"
#include "level/ObstacleRegistry.h"
#include "level/SafeLevelModule.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Files.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly {

namespace {

constexpr float PIXELS_PER_UNIT = 32.0f;
constexpr float VIEW_WIDTH = 11.25f;  // the game's view at 9:16 and an orthographic size of 10
constexpr float WALL_WIDTH = 2.0f;
// The game's art sizes (see LevelWorldBuilder): the backdrop's height, the soil's and the walls' repeat.
constexpr float BACKGROUND_HEIGHT = 20.0f;
constexpr float SOIL_TILE = 10.0f;
constexpr float WALL_TILE_HEIGHT = 20.0f;

struct Look {
  std::string background = "art/level/bg_meadow.svg";
  std::string relief = "art/level/wall_meadow.svg";
  std::string texture = "art/level/soil_meadow.svg";
};

// The look of the first catalogue entry that uses the map; the meadow look otherwise.
Look LookOf(const std::string& assetPath, const std::filesystem::path& assetsDir) {
  Look look;
  CatalogueResult catalogue = LevelCatalogue::Load(assetsDir, false);
  for (const auto& [name, level] : catalogue.levels)
    for (const ModuleEntry& e : level->levelModules)
      if (e.mapFile == assetPath) {
        look.background = e.moduleBackgroundPath;
        look.relief = e.moduleReliefPath;
        look.texture = e.moduleBackgroundTexturePath;
        return look;
      }
  return look;
}

// The picture `art` tall `tile` units, repeated up the module. Every other copy is mirrored, so
// two copies meet at the same row of pixels and no seam shows.
void Backdrop(engine::Scene& scene, const std::string& art, float width, float tile, float height, int order) {
  engine::SpritePtr sprite = engine::Sprite::FromAsset(art, PIXELS_PER_UNIT);
  const glm::vec2 own = sprite->worldSize();
  if (own.x <= 0.0f || own.y <= 0.0f) return;
  int copy = 0;
  for (float y = tile * 0.5f; y - tile * 0.5f < height; y += tile, ++copy) {
    engine::GameObject* o = scene.CreateGameObject("Preview " + art);
    o->transform().SetPosition({0.0f, y, 0.0f});
    o->transform().SetLocalScale({width / own.x, tile / own.y, 1.0f});
    auto* r = o->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingOrder = order;
    r->flipY = copy % 2 == 1;
  }
}

// A strip `width` x `height` from the module's bottom whose picture repeats every `tile` units
// (x, y), the way the game draws the soil and the walls.
engine::Material* Strip(engine::Scene& scene, const std::string& art, float x, glm::vec2 size, glm::vec2 tile,
                        int order, bool mirror) {
  engine::GameObject* o = scene.CreateGameObject("Preview " + art);
  o->transform().SetPosition({x, 0.0f, 0.0f});
  if (mirror) o->transform().SetLocalRotation(glm::quat(glm::vec3(0.0f, glm::radians(180.0f), 0.0f)));
  engine::MeshPtr mesh = engine::MakeQuadMesh(size, {0.5f, 0.0f});
  for (glm::vec2& uv : mesh->uv) uv *= size / tile;
  mesh->RecalculateBounds();
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  r->sortingOrder = order;
  auto material = engine::Material::Create("Preview " + art);
  material->texturePath = art;
  material->wrap = engine::TextureWrap::Repeat;
  r->SetMaterial(material);
  return material.get();
}

}  // namespace

int RunModulePreview(const std::filesystem::path& mapFile, const std::filesystem::path& screenshot,
                     std::ostream& out, std::ostream& err) {
  const std::filesystem::path assetsDir = engine::AssetsFolder::Path();
  std::filesystem::path full = mapFile;
  if (!engine::IsFile(full)) full = assetsDir / mapFile;
  std::string assetPath = mapFile.generic_string();
  std::error_code ec;
  const auto relative = std::filesystem::absolute(full, ec).lexically_relative(assetsDir);
  if (!ec && !relative.empty() && relative.native()[0] != '.') assetPath = relative.generic_string();

  std::string error;
  auto bytes = engine::ReadFileBytes(full, &error);
  if (!bytes) {
    err << "quimbly: " << mapFile.string() << ": cannot be read (" << error << ")\n";
    return 1;
  }
  ModuleMapResult parsed = ModuleMap::Parse(std::string(bytes->begin(), bytes->end()), assetPath);
  for (const auto& e : parsed.errors) err << "error: " << e << "\n";
  if (!parsed.map) return 1;
  const ModuleMapData& map = *parsed.map;

  RegisterLevelObstacles(ObstacleRegistry::Instance());
  const Look look = LookOf(assetPath, assetsDir);

  const int width = static_cast<int>(std::lround(VIEW_WIDTH * PIXELS_PER_UNIT));
  const int height = static_cast<int>(std::lround(map.height * PIXELS_PER_UNIT));
  engine::Scene scene;
  auto device = engine::RenderDevice::CreateOffscreen(width, height);
  if (!device) {
    err << "quimbly: cannot create an offscreen renderer\n";
    return 1;
  }
  device->SetContentAspect(0.0f);
  device->UpdateLayout();
  scene.AddSystem<engine::RenderSystem>(device);

  engine::GameObject* cameraObject = scene.CreateGameObject("Preview Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition({0.0f, map.height * 0.5f, -10.0f});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = map.height * 0.5f;
  camera->backgroundColor = {0.1f, 0.08f, 0.06f, 1.0f};

  // The surroundings at the game's sizes: backdrop, soil, side walls.
  Backdrop(scene, look.background, VIEW_WIDTH, BACKGROUND_HEIGHT, map.height, -100);
  Strip(scene, look.texture, 0.0f, {VIEW_WIDTH, map.height}, {SOIL_TILE, SOIL_TILE}, -90, false);
  const float wallX = VIEW_WIDTH * 0.5f - WALL_WIDTH * 0.5f;
  Strip(scene, look.relief, -wallX, {WALL_WIDTH, map.height}, {WALL_WIDTH, WALL_TILE_HEIGHT}, 20, false);
  Strip(scene, look.relief, wallX, {WALL_WIDTH, map.height}, {WALL_WIDTH, WALL_TILE_HEIGHT}, 20, true);

  // Built as the spawner builds it: the root builder, then every object through its class.
  engine::GameObject* module = scene.Instantiate(ModuleMap::MakeTemplate(parsed.map));
  // A safe module shows a two-digit level number, as after level 11.
  if (auto* safe = module ? module->GetComponent<SafeLevelModule>() : nullptr) safe->InitLevelNumber(12);
  scene.Tick(0.0f);
  engine::Image picture = device->ReadContent();
  if (picture.empty()) {
    err << "quimbly: nothing was drawn\n";
    return 1;
  }
  if (!engine::SavePng(picture, screenshot, &error)) {
    err << "quimbly: " << screenshot.string() << ": " << error << "\n";
    return 1;
  }
  out << "preview of " << assetPath << " (" << map.objects.size() << " objects) written to "
      << screenshot.string() << "\n";
  return 0;
}

}  // namespace quimbly
