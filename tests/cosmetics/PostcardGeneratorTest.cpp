// The look postcard over a small catalogue made here: which of its pictures show for a look,
// where the worn accessory goes, and the share that reads one drawn frame back, writes it and
// hands it with its text to the share sheet (the test fake), once per request.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "cosmetics/screens/PostcardGenerator.h"
#include "cosmetics/screens/PostcardGeneratorBuilder.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/device/DeviceFakes.h"
#include "platform/device/Devices.h"
#include "platform/render/Image.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/PlayerStuff.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
constexpr float FRAME = 1.0f / 60.0f;
// Passed to the builder and expected again at the end of the shared text.
constexpr const char* LINK = "https://play.example/details?id=quimbly&pid=share_look";

class PostcardGeneratorTest : public ::testing::Test {
 protected:
  PostcardGeneratorTest() {
    // A folder named after the running test keeps the tests from reading each other's files. It is
    // emptied first, so a picture left by an earlier run can't pass for a new one.
    const fs::path data = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "postcard" /
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(data);
    engine::DataFolder::SetOverride(data);
    fakes = engine::InstallFakeDevices();
    scene = std::make_unique<engine::Scene>();
    // Drawing off, as headless runs have it: the share must still get its frame.
    scene->AddSystem<engine::RenderSystem>(engine::RenderDevice::CreateOffscreen(90, 160))->SetDrawing(false);

    engine::GameObject* inventory = scene->CreateGameObject("PlayerStuff");
    // The object stays inactive until the libraries below are filled, so the component doesn't
    // start up over an empty catalogue.
    inventory->SetActive(false);
    player = inventory->AddComponent<PlayerStuff>();
    // The skins differ only in background, own accessory and the order of the eyes; textures and
    // eye colour are the same for all three.
    auto skin = [](int id, int background, int own, bool eyesOver) {
      Skin s;
      s.skinID = id;
      s.skinBaseTexture = engine::Sprite::FromAsset("art/skins/pinky_preview_base.svg");
      s.skinAdditionalTexture = engine::Sprite::FromAsset("art/skins/pinky_preview_pattern.svg");
      s.postcardBGID = background;
      s.accessoireID = own;
      s.eyesOverAccessoire = eyesOver;
      s.eyesColor = {0.2f, 0.9f, 0.3f, 1.0f};
      return s;
    };
    // Background IDs count from 1, so ID 1 is the first entry of the list, and 0 means none. Skin
    // 1 has no own accessory, skin 2 has the antennae, and skin 3 names an ID that no list holds.
    player->skinsLibrary.skins = {skin(1, 1, -1, false), skin(2, 2, 101, true), skin(3, 0, 999, false)};
    Accessoire hat;
    hat.accessoireID = 1;
    hat.accessoireSprite = engine::Sprite::FromAsset("art/accessoires/top_hat.svg");  // 120 x 110 px
    hat.previewPosition = {114.0f, 213.0f};
    hat.previewSize = {240.0f, 330.0f};
    player->accessoiresLibrary.allAccessoires = {hat};
    Accessoire antennae;
    antennae.accessoireID = 101;
    antennae.accessoireSprite = engine::Sprite::FromAsset("art/accessoires/bee_antennae.svg");
    antennae.anchoredPosition = {57.0f, 21.0f};
    player->accessoiresLibrary.skinsRelatedAccessoires = {antennae};
    inventory->SetActive(true);
    player->SetAvailableSkins({1, 2, 3});
    player->SetAvailableAccessoires({1});

    backgrounds = {engine::Sprite::FromAsset("art/postcards/postcard_bg_1.svg"),
                   engine::Sprite::FromAsset("art/postcards/postcard_bg_2.svg")};
    postcard = BuildPostcardGenerator(*scene, backgrounds, LINK);
    postcard->gameObject().SetActive(true);  // as the open wardrobe has it
    shares = 0;
    // The event is static and outlives the fixture, so the token is kept for the destructor to
    // remove the listener, which refers to this object.
    token = PostcardGenerator::onShareLook.AddListener([this] { ++shares; });
    Step();
  }
  // The scene goes before the fakes and the folder override, so anything it does while closing
  // still meets the fake devices and the test's own folder.
  ~PostcardGeneratorTest() override {
    PostcardGenerator::onShareLook.RemoveListener(token);
    scene.reset();
    engine::Devices::Reset();
    engine::DataFolder::ClearOverride();
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene->Tick(FRAME);
  }
  // Changes only the inventory; an accessory of -1 means nothing is worn. The tests that look at
  // the sprites call UpdateActiveSkinVisuals afterwards.
  void Wear(int skin, int accessoire) {
    player->SetActiveSkinID(skin);
    player->SetActiveAccessoireID(accessoire);
  }
  static bool Shown(const engine::Handle<engine::SpriteRenderer>& r) { return r.Get()->gameObject().activeSelf(); }

  engine::FakeDevices fakes;
  std::unique_ptr<engine::Scene> scene;
  PlayerStuff* player = nullptr;
  std::vector<engine::SpritePtr> backgrounds;
  PostcardGenerator* postcard = nullptr;
  int shares = 0;
  engine::ListenerToken token{};
};

TEST_F(PostcardGeneratorTest, ThePostcardShowsTheActiveLook) {
  struct Case {
    const char* name;
    int skin, accessoire;
    int background;  // index into the backgrounds, -1: hidden
    bool worn, own;
    int eyesOrder;
  };
  // The eyes are expected at order 6 when the skin wants them over its accessory and at 3
  // otherwise. An own accessory that can't be found is simply hidden.
  const Case cases[] = {
      {"first background, hat worn, no skin accessory", 1, 1, 0, true, false, 3},
      {"second background, nothing worn, own accessory under the eyes", 2, -1, 1, false, true, 6},
      {"no background, an own accessory the catalogue lacks", 3, -1, -1, false, false, 3},
  };
  // The rows share one postcard, so each also checks that the look before it is undone: the second
  // hides the hat of the first, and the third hides the background and antennae and brings the
  // eyes back from 6 to 3.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wear(c.skin, c.accessoire);
    postcard->UpdateActiveSkinVisuals();
    EXPECT_EQ(Shown(postcard->background), c.background >= 0);
    if (c.background >= 0) {
      EXPECT_EQ(postcard->background.Get()->sprite, backgrounds[static_cast<std::size_t>(c.background)]);
    }
    EXPECT_EQ(Shown(postcard->activeSkinAccessoire), c.worn);
    EXPECT_EQ(Shown(postcard->activeSkinSkinRelatedAccessoire), c.own);
    EXPECT_TRUE(Shown(postcard->activeSkinBaseTexture));
    EXPECT_EQ(postcard->activeSkinLeftEye.Get()->sortingOrder, c.eyesOrder);
    EXPECT_EQ(postcard->activeSkinRightEye.Get()->color, glm::vec4(0.2f, 0.9f, 0.3f, 1.0f));
  }
}

TEST_F(PostcardGeneratorTest, AccessoriesArePlacedByThePreviewConversion) {
  Wear(1, 1);
  postcard->UpdateActiveSkinVisuals();
  const engine::Transform& hat = postcard->activeSkinAccessoire.Get()->transform();
  // (114 / 57, 213 / 71 - 30 / 71) and 1.65 x the preview size over the picture's pixels.
  EXPECT_NEAR(hat.localPosition().x, 2.0f, 1e-4f);
  // The height loses 30 before the division: 213 - 30 = 183, and 183 / 71 is about 2.58.
  EXPECT_NEAR(hat.localPosition().y, 183.0f / 71.0f, 1e-4f);
  // Width and height are scaled separately, so the picture is stretched to the preview size: 1.65
  // x 240 / 120 = 3.3 across and 1.65 x 330 / 110 = 4.95 up.
  EXPECT_NEAR(hat.localScale().x, 1.65f * 240.0f / 120.0f, 1e-4f);
  EXPECT_NEAR(hat.localScale().y, 1.65f * 330.0f / 110.0f, 1e-4f);

  Wear(2, -1);
  postcard->UpdateActiveSkinVisuals();
  const engine::Transform& own = postcard->activeSkinSkinRelatedAccessoire.Get()->transform();
  EXPECT_NEAR(own.localPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(own.localPosition().y, 71.0f / 71.0f - 30.0f / 71.0f, 1e-4f);  // (21 + 50) / 71 - 30 / 71
  // The antennae were given no preview size, and the expected scale is a fixed 1.65 x 0.85 =
  // 1.4025.
  EXPECT_NEAR(own.localScale().x, 1.65f * 0.85f, 1e-4f);
}

TEST_F(PostcardGeneratorTest, OneRequestSharesOnePictureWithTheInvitation) {
  Wear(1, 1);
  postcard->SharePostcard();
  // The request only marks the share as pending; the picture is read back and handed over during
  // the next frame, so nothing may be expected of the share sheet before the step.
  EXPECT_TRUE(postcard->SharePending());
  Step();
  EXPECT_FALSE(postcard->SharePending());
  ASSERT_EQ(fakes.share->requests.size(), 1u);
  const engine::ShareRequest& request = fakes.share->requests[0];
  EXPECT_EQ(request.title, "Check my new look!");
  EXPECT_EQ(request.text, std::string("I just created a new awesome look in Quimbly game. Check it out!\nAndroid: ") + LINK);
  EXPECT_EQ(request.file, PostcardGenerator::LookFile());
  EXPECT_EQ(request.file.parent_path().filename(), "Looks");
  std::string error;
  const auto picture = engine::LoadImageFile(request.file, &error);
  ASSERT_TRUE(picture) << error;
  // The picture is 600 by 800 although the device is only 90 by 160, so its size doesn't depend on
  // the screen.
  EXPECT_EQ(picture->width, 600);
  EXPECT_EQ(picture->height, 800);
  EXPECT_EQ(shares, 1);
  Step(5);  // no second picture without a second request
  EXPECT_EQ(fakes.share->requests.size(), 1u);
  EXPECT_EQ(shares, 1);
}

TEST_F(PostcardGeneratorTest, SharingTwiceOverwritesTheSameFile) {
  Wear(1, 1);
  postcard->SharePostcard();
  Step();
  // The first picture is loaded into memory before the second share, which writes over the file.
  const auto first = engine::LoadImageFile(PostcardGenerator::LookFile());
  Wear(2, -1);  // another background and no hat
  postcard->SharePostcard();
  Step();
  ASSERT_EQ(fakes.share->requests.size(), 2u);
  EXPECT_EQ(fakes.share->requests[0].file, fakes.share->requests[1].file);
  const auto second = engine::LoadImageFile(PostcardGenerator::LookFile());
  ASSERT_TRUE(first && second);
  // The differing pixels show that the second share drew the new look and didn't hand out the old
  // file again.
  EXPECT_NE(first->rgba, second->rgba);
  EXPECT_EQ(shares, 2);
}

TEST_F(PostcardGeneratorTest, AFailedShareIsNotCounted) {
  // The fake still records the request but answers with an error, so the test can tell a share
  // that was tried from one that is counted.
  fakes.share->result = engine::Error{"no share sheet"};
  postcard->SharePostcard();
  Step();
  EXPECT_EQ(fakes.share->requests.size(), 1u);
  EXPECT_EQ(shares, 0);
  // The request is cleared on failure too; otherwise it would stay pending and could be carried
  // out again in a later frame.
  EXPECT_FALSE(postcard->SharePending());
}

}  // namespace
}  // namespace quimbly::test
