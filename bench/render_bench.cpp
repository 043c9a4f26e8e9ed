// Drawing: one frame of game-like load with the software renderer at the reference resolution
// (1080 x 1920): a background, 60 sprites, a 14-bone skinned mesh with two materials, and a HUD
// of 10 images and 6 labels drawn through the painter.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Painter.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

namespace {

using namespace engine;

constexpr int BONES = 14;
constexpr float SEGMENT = 0.5f;

// There is no viewBox, so coordinates in `body` are pixels of the w x h picture.
std::string Svg(int w, int h, const std::string& body) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\">" + body + "</svg>";
}

// Art of the benchmark's own, written once into a temporary assets folder.
std::filesystem::path WriteArt() {
  const auto dir = std::filesystem::temp_directory_path() / "quimbly-render-bench";
  std::filesystem::create_directories(dir / "art");
  // Each stream is a temporary that closes at the end of the statement, so every picture is fully
  // written before the scene loads it.
  auto put = [&](const char* name, const std::string& svg) { std::ofstream(dir / "art" / name) << svg; };
  put("soil.svg", Svg(540, 960, "<rect width=\"540\" height=\"960\" fill=\"#5c3d28\"/>"
                                "<circle cx=\"120\" cy=\"200\" r=\"60\" fill=\"#4a3020\"/>"
                                "<circle cx=\"400\" cy=\"700\" r=\"90\" fill=\"#4a3020\"/>"));
  put("leaf.svg", Svg(64, 64, "<path d=\"M32 2 C58 20 58 44 32 62 C6 44 6 20 32 2 Z\" fill=\"#4caf50\"/>"));
  put("gem.svg", Svg(64, 64, "<polygon points=\"32,2 62,24 32,62 2,24\" fill=\"#29b6f6\"/>"));
  put("spade.svg", Svg(64, 128, "<rect x=\"28\" y=\"0\" width=\"8\" height=\"80\" fill=\"#8d6e63\"/>"
                                "<path d=\"M8 80 H56 V100 L32 126 L8 100 Z\" fill=\"#b0bec5\"/>"));
  put("skin.svg", Svg(64, 64, "<rect width=\"64\" height=\"64\" fill=\"#f48fb1\"/>"));
  put("pattern.svg", Svg(64, 64, "<rect width=\"64\" height=\"24\" fill=\"#ad1457\" opacity=\"0.6\"/>"));
  put("icon.svg", Svg(96, 96, "<circle cx=\"48\" cy=\"48\" r=\"44\" fill=\"#ffca28\" stroke=\"#6d4c41\" stroke-width=\"6\"/>"));
  return dir;
}

// Members are destroyed in reverse order: the label textures go before the scene, and the scene
// before this object's hold on the device. Keep `device` first. The overlay captures `this`, so an
// instance must stay where it was built.
struct GameLikeScene {
  std::shared_ptr<RenderDevice> device;
  Scene scene;
  std::vector<TexturePtr> labels;

  GameLikeScene() {
    // This must come before the first sprite or texture is loaded, because the "art/..." paths are
    // relative to the overridden folder.
    AssetsFolder::SetOverride(WriteArt());
    device = RenderDevice::CreateOffscreen(1080, 1920);
    auto* rs = scene.AddSystem<RenderSystem>(device);
    GameObject* cam = scene.CreateGameObject("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 10.0f;

    GameObject* bg = scene.CreateGameObject("background");
    auto* bgr = bg->AddComponent<SpriteRenderer>();
    bgr->sprite = Sprite::FromAssetHeight("art/soil.svg", 20.0f);
    // Lower than the obstacles' 0 to 2 and the worm's 0, to keep the background behind them.
    bgr->sortingOrder = -10;

    const char* art[] = {"art/leaf.svg", "art/gem.svg", "art/spade.svg"};
    // A grid of 10 columns and 6 rows. For i = 37, column 7 and row 3 give x = -5 + 7.7 = 2.7 and
    // y = -9 + 9.6 = 0.6, the angle is 629 % 360 = 269 degrees, and 37 % 3 = 1 picks the gem. The
    // sorting order follows the picture, so leaves, gems and spades each have a layer of their
    // own.
    for (int i = 0; i < 60; ++i) {
      GameObject* o = scene.CreateGameObject("obstacle");
      o->transform().SetPosition({-5.0f + (i % 10) * 1.1f, -9.0f + (i / 10) * 3.2f, 0.0f});
      o->transform().SetEulerAngles({0, 0, static_cast<float>(i * 17 % 360)});
      auto* s = o->AddComponent<SpriteRenderer>();
      s->sprite = Sprite::FromAssetHeight(art[i % 3], i % 3 == 2 ? 1.6f : 0.8f);
      s->sortingOrder = i % 3;
    }
    BuildWorm();

    // HUD: 10 icons and 6 labels.
    TTF_Init();
    // The font comes from the real assets by its full path, since the override now points at the
    // temporary folder, which holds only the art.
    const std::filesystem::path fontPath = std::filesystem::path(QUIMBLY_ASSETS_DIR) / "fonts" / "DejaVuSans-Bold.ttf";
    // Without the font `labels` stays empty and the frame is drawn without text, which makes it
    // cheaper than the intended load.
    if (TTF_Font* f = TTF_OpenFont(fontPath.string().c_str(), 48)) {
      const char* texts[] = {"123 m", "45", "678", "Level 7", "x2", "00:15"};
      for (const char* t : texts) {
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, t, SDL_Color{255, 255, 255, 255})) {
          labels.push_back(rs->textures().FromSurface(s, t));
          // The surface still belongs to this loop after the texture is made from it, so it is
          // freed here.
          SDL_FreeSurface(s);
        }
      }
      TTF_CloseFont(f);
    }
    TexturePtr icon = rs->textures().Load("art/icon.svg", {96, 96});
    // `icon` is captured by value because the local ends with the constructor, while the overlay
    // runs on later frames. The labels are read through `this`.
    rs->AddOverlay(0, [this, icon](Painter& p) {
      // Two rows of five, 110 pixels apart: icon 7 is in column 2, row 1, at (240, 130). The last
      // column ends at 20 + 440 + 96 = 556, left of the labels at 600.
      for (int i = 0; i < 10; ++i)
        if (icon) p.DrawTexture(*icon, nullptr, RectF{20.0f + (i % 5) * 110.0f, 20.0f + (i / 5) * 110.0f, 96, 96});
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const TexturePtr& l = labels[i];
        if (l) p.DrawTexture(*l, nullptr, RectF{600.0f, 20.0f + i * 60.0f, static_cast<float>(l->width()),
                                                 static_cast<float>(l->height())});
      }
    });
    scene.Tick(1.0f / 60.0f);  // first frame: rasterise and cache
  }

  // The override is set through a static call and would otherwise outlast this object and reach
  // benchmarks that run later.
  ~GameLikeScene() { AssetsFolder::ClearOverride(); }

  // Builds a chain of bones along the root's x axis, each the child of the one before, and a flat
  // strip of mesh skinned to it. The root is turned by 90 degrees, so the 14 * 0.5 = 7 units run
  // upwards from y = -4.
  void BuildWorm() {
    GameObject* root = scene.CreateGameObject("worm");
    root->transform().SetPosition({0, -4, 0});
    root->transform().SetEulerAngles({0, 0, 90});
    std::vector<Transform*> bones;
    Transform* parent = &root->transform();
    for (int b = 0; b < BONES; ++b) {
      GameObject* bone = scene.CreateGameObject("bone", parent);
      bone->transform().SetLocalPosition({b == 0 ? 0.0f : SEGMENT, 0, 0});
      bones.push_back(&bone->transform());
      parent = &bone->transform();
    }
    MeshPtr mesh = Mesh::Create();
    std::vector<int> tris;
    // 14 segments need 15 cross-sections, hence `<=`. Each adds two vertices, with two UVs and two
    // weights in the same order, so the arrays stay parallel.
    for (int i = 0; i <= BONES; ++i) {
      const float x = i * SEGMENT;
      mesh->vertices.push_back({x, -0.35f, 0});
      mesh->vertices.push_back({x, 0.35f, 0});
      mesh->uv.push_back({0, 1.0f - i / static_cast<float>(BONES)});
      mesh->uv.push_back({1, 1.0f - i / static_cast<float>(BONES)});
      // A section follows its own bone by 0.7 and the previous one by 0.3: section 5 uses bones 5
      // and 4. The clamps keep the ends in range: section 0 uses bone 0 twice and section 14 uses
      // bone 13 twice, so the weights still add up to 1.
      const int b0 = std::min(i, BONES - 1), b1 = std::max(0, std::min(i - 1, BONES - 1));
      const BoneWeight w{b0, b1, 0.7f, 0.3f};
      mesh->boneWeights.push_back(w);
      mesh->boneWeights.push_back(w);
      // Section i owns vertices 2i and 2i + 1, so i = 3 gives triangles (6, 8, 7) and (7, 8, 9).
      // The last section has no next one to join and adds none.
      if (i < BONES) tris.insert(tris.end(), {i * 2, i * 2 + 2, i * 2 + 1, i * 2 + 1, i * 2 + 2, i * 2 + 3});
    }
    mesh->SetTriangles(tris);
    // Bind poses of the chain as built (straight enough for a benchmark).
    const glm::mat4 rootToWorld = root->transform().localToWorldMatrix();
    // Bind poses while straight, then a bend.
    for (Transform* b : bones) mesh->bindposes.push_back(b->worldToLocalMatrix() * rootToWorld);
    // Bending before the bind poses are taken would make the bent shape the rest shape. Each angle
    // is relative to the parent, so the bend adds up to 13 * 6 = 78 degrees at the last bone.
    for (std::size_t b = 1; b < bones.size(); ++b) bones[b]->SetLocalEulerAngles({0, 0, 6.0f});
    auto* r = root->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = mesh;
    r->SetBones(bones);
    auto base = Material::Create("base");
    base->texturePath = "art/skin.svg";
    auto pattern = Material::Create("pattern");
    pattern->texturePath = "art/pattern.svg";
    // With 14 bones the scale is 2.8 and the offset below is -1.8. They add up to 1, so v = 1, at
    // the root's end, stays at 1 under v * scale + offset. Change both together.
    pattern->mainTextureScale = {1.0f, 0.2f * BONES};
    pattern->mainTextureOffset = {1.0f, 1.0f - 0.2f * BONES};
    r->materials = {base, pattern};
    r->sortingOrder = 0;
    wormBones = bones;
  }

  std::vector<Transform*> wormBones;
};

void BM_RenderedFrame(benchmark::State& state) {
  // Built outside the timed loop, so writing the art, loading it and drawing the first frame are
  // not measured.
  GameLikeScene game;
  float t = 0.0f;
  for (auto _ : state) {
    // The worm sways, so skinning has real work each frame.
    t += 1.0f / 60.0f;
    // Bone 0 is left alone, so the sway starts at the second bone. These angles replace the 6
    // degree bend, and each bone is 0.5 radians ahead of the one before, which sends a wave along
    // the body.
    for (std::size_t b = 1; b < game.wormBones.size(); ++b)
      game.wormBones[b]->SetLocalEulerAngles({0, 0, 8.0f * std::sin(t * 3.0f + b * 0.5f)});
    game.scene.Tick(1.0f / 60.0f);
  }
}
BENCHMARK(BM_RenderedFrame)->Unit(benchmark::kMillisecond);

}  // namespace
