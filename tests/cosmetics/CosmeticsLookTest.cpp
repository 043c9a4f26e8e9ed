// The catalogue as a player sees it: the real worm body wearing every skin and every accessory,
// drawn headless into sheets under <build>/screenshots/ (cosmetics_skins.png,
// cosmetics_accessoires.png, cosmetics_dead.png) for a person to look at, and the interface's
// small previews (cosmetics_preview_skins.png, cosmetics_preview_accessoires.png). The pixels show
// that every skin looks different and that every accessory is drawn on the worm and on its preview.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cosmetics/CosmeticCatalogues.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "progress/PlayerStuff.h"
#include "worm/SpringManager.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormTemplate.h"
#include "common/Screenshots.h"

namespace quimbly::test {
namespace {

constexpr int TILE_W = 180;  // the reference aspect, so the picture has no bars
constexpr int TILE_H = 320;
constexpr int COLUMNS = 5;
constexpr float FRAME = 1.0f / 60.0f;
const glm::vec4 SOIL{0.36f, 0.24f, 0.16f, 1.0f};
// Where an accessory's `anchoredPosition` starts on a skin's preview pictures (130 x 220, the
// wardrobe's small worm): 5 units under the eyes, in interface units from the pictures' centre.
const glm::vec2 PREVIEW_HEAD{0.0f, 35.0f};

class CosmeticsLook : public ::testing::Test {
 protected:
  CosmeticsLook() : catalogues(CosmeticCatalogues::Load(engine::AssetsFolder::Path())) {
    device = engine::RenderDevice::CreateOffscreen(TILE_W, TILE_H);
  }

  // One worm of five segments wearing `skinID` and `accessoireID`, straight, head at the top.
  engine::Image Draw(int skinID, int accessoireID, bool dead = false) {
    engine::Scene scene;
    scene.AddSystem<engine::RenderSystem>(device)->SetBackground(SOIL);
    scene.AddSystem<engine::TweenSystem>();
    engine::GameObject* cameraObject = scene.CreateGameObject("Camera");
    cameraObject->transform().SetPosition({0.0f, -1.35f, -10.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 2.1f;
    camera->backgroundColor = SOIL;

    engine::GameObject* inventory = scene.CreateGameObject("PlayerStuff");
    inventory->SetActive(false);
    auto* player = inventory->AddComponent<PlayerStuff>();
    player->skinsLibrary = catalogues.skinsLibrary;
    player->accessoiresLibrary = catalogues.accessoiresLibrary;
    inventory->SetActive(true);
    player->SetActiveSkinID(skinID);
    player->SetActiveAccessoireID(accessoireID);

    engine::Template worm{"Worm", [](engine::GameObject& root) {
                            root.AddComponent<SpringManager>();
                            root.AddComponent<WormMeshGenerator>()->nodesCount = 5;
                            BuildWormBody(root);
                          }};
    engine::GameObject* root = scene.Instantiate(worm);
    for (int i = 0; i < 3; ++i) scene.Tick(FRAME);
    if (dead) {
      auto* generator = root->GetComponent<WormMeshGenerator>();
      generator->DeathAnimation(generator->GetSkinnedMeshRenderer(), true);
      for (int i = 0; i < 45; ++i) scene.Tick(FRAME);  // the grey fade
    }
    return device->ReadContent();
  }

  // The interface's small preview as the wardrobe's slots show it: the skin's two preview layers,
  // its eyes, its own accessory and the accessory's picture at `anchoredPosition`, 100 interface
  // units to the world unit. `skinAccessoireLift` raises the skin's own accessory (the egg
  // reveal lifts it by 25).
  engine::Image DrawPreview(const Skin& skin, const Accessoire* accessoire, float skinAccessoireLift = 0.0f) {
    engine::Scene scene;
    scene.AddSystem<engine::RenderSystem>(device)->SetBackground(SOIL);
    engine::GameObject* cameraObject = scene.CreateGameObject("Camera");
    cameraObject->transform().SetPosition({0.0f, 0.3f, -10.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 2.1f;
    camera->backgroundColor = SOIL;
    int order = 0;
    auto add = [&](const engine::SpritePtr& sprite, glm::vec2 at, glm::vec4 colour = glm::vec4(1.0f)) {
      if (!sprite) return;
      engine::GameObject* object = scene.CreateGameObject("Layer");
      object->transform().SetPosition({at.x, at.y, 0.0f});
      auto* renderer = object->AddComponent<engine::SpriteRenderer>();
      renderer->sprite = sprite;
      renderer->sortingOrder = order++;
      renderer->color = colour;
    };
    auto ui = [](const engine::SpritePtr& sprite) {
      return sprite ? engine::Sprite::FromAsset(sprite->assetPath(), 100.0f) : nullptr;
    };
    add(ui(skin.skinBaseTexture), {0.0f, 0.0f});
    add(ui(skin.skinAdditionalTexture), {0.0f, 0.0f});
    const glm::vec2 head = PREVIEW_HEAD / 100.0f;
    const auto eye = engine::Sprite::FromAssetHeight("art/worm/eye.svg", 0.38f);
    auto eyes = [&] {
      add(eye, head + glm::vec2(-0.25f, 0.05f), skin.eyesColor);
      add(eye, head + glm::vec2(0.25f, 0.05f), skin.eyesColor);
    };
    if (!skin.eyesOverAccessoire) eyes();
    if (const Accessoire* own = catalogues.accessoiresLibrary.GetSkinRelatedAccessoireWithID(skin.accessoireID))
      add(ui(own->accessoireSprite), head + (own->anchoredPosition + glm::vec2(0.0f, skinAccessoireLift)) / 100.0f);
    if (skin.eyesOverAccessoire) eyes();
    if (accessoire) add(ui(accessoire->accessoireSprite), head + accessoire->anchoredPosition / 100.0f);
    scene.Tick(FRAME);
    return device->ReadContent();
  }

  // The tiles side by side, COLUMNS to a row, saved for a person to look at.
  static void SaveSheet(const std::vector<engine::Image>& tiles, const std::string& name) {
    engine::Image sheet;
    const int rows = (static_cast<int>(tiles.size()) + COLUMNS - 1) / COLUMNS;
    sheet.width = TILE_W * COLUMNS;
    sheet.height = TILE_H * rows;
    sheet.rgba.assign(static_cast<std::size_t>(sheet.width * sheet.height * 4), 255);
    for (std::size_t t = 0; t < tiles.size(); ++t) {
      const int ox = static_cast<int>(t % COLUMNS) * TILE_W, oy = static_cast<int>(t / COLUMNS) * TILE_H;
      for (int y = 0; y < TILE_H; ++y)
        std::copy_n(&tiles[t].rgba[static_cast<std::size_t>(y * TILE_W * 4)], TILE_W * 4,
                    &sheet.rgba[static_cast<std::size_t>(((oy + y) * sheet.width + ox) * 4)]);
    }
    SaveScreenshot(sheet, "", name);
  }

  // How many pixels of the two pictures differ noticeably.
  static int DifferentPixels(const engine::Image& a, const engine::Image& b) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(a.rgba[i + c] - b.rgba[i + c]);
      count += d > 40;
    }
    return count;
  }

  // Pixels that are not soil: the worm and what it wears.
  static int WormPixels(const engine::Image& image) {
    int count = 0;
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
      int d = 0;
      for (int c = 0; c < 3; ++c) d += std::abs(image.rgba[i + c] - static_cast<int>(SOIL[c] * 255.0f + 0.5f));
      count += d > 40;
    }
    return count;
  }

  CosmeticCatalogues catalogues;
  std::shared_ptr<engine::RenderDevice> device;
};

TEST_F(CosmeticsLook, EverySkinLooksDifferentAliveAndDead) {
  ASSERT_TRUE(catalogues) << catalogues.Message();
  const auto& skins = catalogues.skinsLibrary.skins;
  std::vector<engine::Image> alive, dead;
  for (const Skin& skin : skins) {
    alive.push_back(Draw(skin.skinID, -1));
    dead.push_back(Draw(skin.skinID, -1, true));
  }
  SaveSheet(alive, "cosmetics_skins.png");
  SaveSheet(dead, "cosmetics_dead.png");
  const int area = TILE_W * TILE_H;
  for (std::size_t i = 0; i < skins.size(); ++i) {
    SCOPED_TRACE("skin " + std::to_string(skins[i].skinID));
    EXPECT_GT(WormPixels(alive[i]), area / 6);
    for (std::size_t j = i + 1; j < skins.size(); ++j)
      EXPECT_GT(DifferentPixels(alive[i], alive[j]), area / 50) << "and skin " << skins[j].skinID;
    // A skin that keeps its base and has no death material of its own looks the same dead.
    if (skins[i].useDeathMaterial || !skins[i].doNotChangeBaseTextureWithDeath) {
      EXPECT_GT(DifferentPixels(alive[i], dead[i]), area / 50);
    }
  }
}

TEST_F(CosmeticsLook, EveryAccessoryIsDrawnOnTheWorm) {
  ASSERT_TRUE(catalogues) << catalogues.Message();
  const engine::Image bare = Draw(1, -1);
  std::vector<engine::Image> tiles{bare};
  for (const Accessoire& a : catalogues.accessoiresLibrary.allAccessoires) {
    tiles.push_back(Draw(1, a.accessoireID));
    // Even the smallest accessory covers a few hundred pixels of this picture.
    EXPECT_GT(DifferentPixels(tiles.back(), bare), 300) << a.accessoireName;
  }
  SaveSheet(tiles, "cosmetics_accessoires.png");
}

TEST_F(CosmeticsLook, ThePreviewsShowEverySkinAndEveryAccessoryOnTheWorm) {
  ASSERT_TRUE(catalogues) << catalogues.Message();
  const auto& skins = catalogues.skinsLibrary.skins;
  std::vector<engine::Image> skinTiles;
  for (const Skin& skin : skins) skinTiles.push_back(DrawPreview(skin, nullptr, 25.0f));
  SaveSheet(skinTiles, "cosmetics_preview_skins.png");
  const int area = TILE_W * TILE_H;
  for (std::size_t i = 0; i < skins.size(); ++i) {
    SCOPED_TRACE("skin " + std::to_string(skins[i].skinID));
    EXPECT_GT(WormPixels(skinTiles[i]), area / 8);  // a worm, not a strip of material
    for (std::size_t j = i + 1; j < skins.size(); ++j)
      EXPECT_GT(DifferentPixels(skinTiles[i], skinTiles[j]), area / 60) << "and skin " << skins[j].skinID;
  }

  const engine::Image bare = DrawPreview(skins.front(), nullptr);
  std::vector<engine::Image> tiles{bare};
  for (const Accessoire& a : catalogues.accessoiresLibrary.allAccessoires) {
    tiles.push_back(DrawPreview(skins.front(), &a));
    EXPECT_GT(DifferentPixels(tiles.back(), bare), 300) << a.accessoireName;
    // Its picture sits on the worm's preview (1.3 x 2.2 units), not somewhere beside it.
    const glm::vec2 at = PREVIEW_HEAD + a.anchoredPosition;
    EXPECT_LT(std::abs(at.x), 130.0f) << a.accessoireName;
    EXPECT_LT(std::abs(at.y), 150.0f) << a.accessoireName;
    // The large preview is the small one three and a half times over.
    EXPECT_NEAR(a.previewPosition.x, 3.5f * a.anchoredPosition.x, 1.0f) << a.accessoireName;
    EXPECT_NEAR(a.previewPosition.y, 3.5f * a.anchoredPosition.y, 1.0f) << a.accessoireName;
  }
  SaveSheet(tiles, "cosmetics_preview_accessoires.png");
}

}  // namespace
}  // namespace quimbly::test
