// The wardrobe as its builder lays it out, over a small catalogue made here: what each slot shows
// for owned, not-owned, placeholder and unobtainable items, taps that put items on and take them
// off, the sideways drag that turns pages (or snaps back), and the page a new item opens on.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cosmetics/screens/AccessoireInWardrobe.h"
#include "cosmetics/screens/EmptySkinInWardrobe.h"
#include "cosmetics/screens/SkinInWardrobe.h"
#include "cosmetics/screens/WardrobeScreen.h"
#include "cosmetics/screens/WardrobeScreenBuilder.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "progress/PlayerStuff.h"

namespace quimbly::test {
namespace {

namespace fs = std::filesystem;
constexpr float FRAME = 1.0f / 60.0f;
constexpr int WIDTH = 540, HEIGHT = 960;
constexpr int ACCESSOIRES = 20;  // two accessory pages after the one skin page

// Skin 1 owned; 2 obtainable, not owned; 3 not owned with its own locked picture; 4 neither
// obtainable nor owned; 5 obtainable, not owned, with a locked picture flag but owned later.
Skin MakeSkin(int id, bool obtainable, bool specificSprite) {
  Skin skin;
  skin.skinID = id;
  skin.skinBaseTexture = engine::Sprite::FromAsset("art/skins/pinky_base.svg");
  skin.skinAdditionalTexture = engine::Sprite::FromAsset("art/skins/pinky_pattern.svg");
  skin.canBeObtained = obtainable;
  skin.useSpecificInactiveSprite = specificSprite;
  if (specificSprite) skin.specificInactiveSprite = engine::Sprite::FromAsset("art/skins/lava_locked.svg");
  return skin;
}

class WardrobeScreenTest : public ::testing::Test {
 protected:
  WardrobeScreenTest() {
    const fs::path data = fs::path(QUIMBLY_BINARY_DIR) / "test-data" / "wardrobe" /
                          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(data);
    engine::DataFolder::SetOverride(data);
    device = engine::RenderDevice::CreateOffscreen(WIDTH, HEIGHT);
    scene = std::make_unique<engine::Scene>();
    // Only the screenshot needs drawing.
    scene->AddSystem<engine::RenderSystem>(device)->SetDrawing(false);
    input = scene->AddSystem<engine::InputSystem>();
    input->SetWindowSize(WIDTH, HEIGHT);
    input->SetViewport(0, 0, WIDTH, HEIGHT);
    scene->AddSystem<engine::TweenSystem>();
    scene->AddSystem<engine::ui::UISystem>();

    engine::GameObject* inventory = scene->CreateGameObject("PlayerStuff");
    inventory->SetActive(false);
    player = inventory->AddComponent<PlayerStuff>();
    player->skinsLibrary.skins = {MakeSkin(1, true, false), MakeSkin(2, true, false), MakeSkin(3, true, true),
                                  MakeSkin(4, false, false), MakeSkin(5, true, true)};
    player->skinsLibrary.skins[1].accessoireID = 101;
    player->skinsLibrary.skins[1].eyesOverAccessoire = true;
    for (int id = 1; id <= ACCESSOIRES; ++id) {
      Accessoire a;
      a.accessoireID = id;
      a.accessoireSprite = engine::Sprite::FromAsset("art/accessoires/straw_hat.svg");
      a.anchoredPosition = {0.0f, 60.0f};
      a.previewPosition = {0.0f, 210.0f};
      a.previewSize = {476.0f, 285.0f};
      player->accessoiresLibrary.allAccessoires.push_back(a);
    }
    Accessoire own;
    own.accessoireID = 101;
    own.accessoireSprite = engine::Sprite::FromAsset("art/accessoires/bee_antennae.svg");
    player->accessoiresLibrary.skinsRelatedAccessoires.push_back(own);
    inventory->SetActive(true);
    player->SetAvailableSkins({1});
    player->SetAvailableAccessoires({2, 17});
    player->SetActiveSkinID(1);
    player->SetActiveAccessoireID(-1);

    engine::GameObject* canvas = scene->CreateGameObject("Canvas");
    canvas->AddComponent<engine::ui::RectTransform>();
    canvas->AddComponent<engine::ui::CanvasScaler>();
    canvas->AddComponent<engine::ui::Canvas>();
    objects = BuildWardrobeScreen(*scene, *canvas, player->skinsLibrary, player->accessoiresLibrary, {});
    wardrobe = objects.screen;
    objects.rectTransform->SetAnchoredPosition({0.0f, 0.0f});  // in view, as the dive leaves it
    Step(2);
    wardrobe->Init();
    wardrobe->ResetWardrobe();
    wardrobe->WardrobeScreenOpened();
    Step(2);
  }
  ~WardrobeScreenTest() override {
    scene.reset();
    engine::DataFolder::ClearOverride();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) scene->Tick(FRAME);
  }
  void StepSeconds(float s) { Step(static_cast<int>(std::ceil(s / FRAME))); }

  // Where an object's rectangle is on the screen.
  static glm::vec2 Centre(engine::GameObject& object) {
    const auto corners = engine::ui::RectTransform::Of(object)->GetWorldCorners();
    return (glm::vec2(corners[0]) + glm::vec2(corners[2])) * 0.5f;
  }
  void Tap(engine::GameObject& object) {
    input->InjectTap(0, Centre(object));
    Step(3);
  }
  // A drag from the screen's middle by `dx` (share of the width) and `dy` (share of the height).
  void Drag(float dx, float dy, bool release = true) {
    const glm::vec2 start{WIDTH * 0.5f, HEIGHT * 0.3f};
    input->InjectTouch(0, engine::TouchPhase::Began, start);
    Step();
    for (int i = 1; i <= 6; ++i) {
      input->InjectTouch(0, engine::TouchPhase::Moved, start + glm::vec2(dx * WIDTH, dy * HEIGHT) * (i / 6.0f));
      Step();
    }
    if (release) Release(start + glm::vec2(dx * WIDTH, dy * HEIGHT));
  }
  void Release(glm::vec2 at) {
    input->InjectTouch(0, engine::TouchPhase::Ended, at);
    Step();
  }
  float SkinsX() const { return wardrobe->skins.Get()->anchoredPosition().x; }
  bool MarkShownIn(const WardrobeScreen::RectHandle& mark, const WardrobeScreen::RectHandle& slot) const {
    engine::ui::RectTransform* m = mark.Get();
    return m->gameObject().activeSelf() && m->transform().parent() == &slot.Get()->transform();
  }

  std::shared_ptr<engine::RenderDevice> device;
  std::unique_ptr<engine::Scene> scene;
  engine::InputSystem* input = nullptr;
  PlayerStuff* player = nullptr;
  WardrobeScreenObjects objects;
  WardrobeScreen* wardrobe = nullptr;
};

TEST_F(WardrobeScreenTest, SlotsShowOwnedFadedPlaceholderOrNothing) {
  ASSERT_EQ(wardrobe->PageCount(), 3);
  ASSERT_EQ(wardrobe->skinSlots.size(), 15u);  // the skin page is whole: accessories start on the next
  ASSERT_EQ(wardrobe->accessoriesSlots.size(), static_cast<std::size_t>(ACCESSOIRES));
  struct Case {
    int slot;
    bool item;         // a SkinInWardrobe
    float alpha;       // its group's opacity
    bool placeholder;  // an EmptySkinInWardrobe showing the locked picture
  };
  const Case cases[] = {
      {0, true, 1.0f, false},   // owned
      {1, true, 0.3f, false},   // obtainable, not owned
      {2, false, 0.0f, true},   // not owned, own locked picture
      {3, false, 0.0f, false},  // cannot be obtained, not owned: empty
      {5, false, 0.0f, false},  // past the catalogue: empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot));
    engine::GameObject* content = wardrobe->SkinSlotItem(c.slot);
    auto* item = content ? content->GetComponent<SkinInWardrobe>() : nullptr;
    auto* empty = content ? content->GetComponent<EmptySkinInWardrobe>() : nullptr;
    EXPECT_EQ(item != nullptr, c.item);
    if (item) {
      EXPECT_FLOAT_EQ(item->skinCanvasGroup.Get()->alpha, c.alpha);
    }
    EXPECT_EQ(empty != nullptr, c.placeholder);
    if (empty) {
      EXPECT_TRUE(empty->inactiveSkinImage.Get()->gameObject().activeSelf());
    }
    if (!c.item && !c.placeholder) {
      EXPECT_EQ(content, nullptr);
    }
  }
  // Accessories: owned ones are items, the others plain placeholders without a picture.
  for (int slot : {0, 1, 16}) {
    SCOPED_TRACE("accessory slot " + std::to_string(slot));
    engine::GameObject* content = wardrobe->AccessoireSlotItem(slot);
    ASSERT_NE(content, nullptr);
    const bool owned = slot == 1 || slot == 16;
    EXPECT_EQ(content->GetComponent<AccessoireInWardrobe>() != nullptr, owned);
    if (auto* empty = content->GetComponent<EmptySkinInWardrobe>()) {
      EXPECT_FALSE(empty->inactiveSkinImage.Get()->gameObject().activeSelf());
    }
  }
}

TEST_F(WardrobeScreenTest, TapsPutItemsOnAndTakeTheWornAccessoryOff) {
  EXPECT_TRUE(MarkShownIn(wardrobe->selectedSkinCheckmark, wardrobe->skinSlots[0]));
  EXPECT_FALSE(wardrobe->selectedAccessoireCheckMark.Get()->gameObject().activeSelf());

  Tap(*wardrobe->SkinSlotItem(1));  // not owned: nothing
  EXPECT_EQ(player->ActiveSkinID(), 1);

  player->AddNewSkin(2);  // the inventory's event turns the faded item into an owned one
  Tap(*wardrobe->SkinSlotItem(1));
  EXPECT_EQ(player->ActiveSkinID(), 2);
  EXPECT_TRUE(MarkShownIn(wardrobe->selectedSkinCheckmark, wardrobe->skinSlots[1]));
  // Skin 2 wears its own accessory with the eyes drawn over it.
  engine::ui::Image* own = wardrobe->activeSkinSkinRelatedAccessoire.Get();
  EXPECT_TRUE(own->gameObject().activeSelf());
  EXPECT_EQ(wardrobe->activeSkinLeftEye.Get()->transform().parent(), own->transform().parent());

  wardrobe->NavigationDotClicked(1);
  StepSeconds(1.5f);
  ASSERT_EQ(wardrobe->ActivePage(), 1);
  Tap(*wardrobe->AccessoireSlotItem(1));
  EXPECT_EQ(player->ActiveAccessoireID(), 2);
  EXPECT_TRUE(wardrobe->activeSkinAccessoire.Get()->gameObject().activeSelf());
  EXPECT_TRUE(MarkShownIn(wardrobe->selectedAccessoireCheckMark, wardrobe->accessoriesSlots[1]));

  Tap(*wardrobe->AccessoireSlotItem(1));  // the worn one again: off
  EXPECT_EQ(player->ActiveAccessoireID(), -1);
  EXPECT_FALSE(wardrobe->activeSkinAccessoire.Get()->gameObject().activeSelf());
  EXPECT_FALSE(wardrobe->selectedAccessoireCheckMark.Get()->gameObject().activeSelf());

  wardrobe->NavigationDotClicked(0);
  StepSeconds(1.5f);
  Tap(*wardrobe->SkinSlotItem(0));  // back to skin 1: no accessory of its own, eyes back home
  EXPECT_FALSE(own->gameObject().activeSelf());
  EXPECT_NE(wardrobe->activeSkinLeftEye.Get()->transform().parent(), own->transform().parent());
}

TEST_F(WardrobeScreenTest, SwipesTurnPagesOrSnapBack) {
  struct Case {
    const char* name;
    int startPage;
    float dx, dy;  // shares of the screen
    int page;      // after the release
  };
  const Case cases[] = {
      {"left swipe turns forward", 0, -0.3f, 0.0f, 1},
      {"right swipe turns back", 1, 0.3f, 0.0f, 0},
      {"right swipe on the first page snaps back", 0, 0.3f, 0.0f, 0},
      {"left swipe on the last page snaps back", 2, -0.3f, 0.0f, 2},
      {"released half-way snaps back", 1, -0.15f, 0.0f, 1},
      {"vertical first: no page change", 0, -0.3f, 0.15f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (wardrobe->ActivePage() != c.startPage) {
      wardrobe->NavigationDotClicked(c.startPage);
      StepSeconds(1.5f);
    }
    ASSERT_EQ(wardrobe->ActivePage(), c.startPage);
    if (c.dy != 0.0f) {
      // The vertical part comes first: the sideways part must not pull the pages then.
      const glm::vec2 start{WIDTH * 0.5f, HEIGHT * 0.3f};
      input->InjectTouch(0, engine::TouchPhase::Began, start);
      Step();
      input->InjectTouch(0, engine::TouchPhase::Moved, start + glm::vec2(0.0f, c.dy * HEIGHT));
      Step();
      input->InjectTouch(0, engine::TouchPhase::Moved, start + glm::vec2(c.dx * WIDTH, c.dy * HEIGHT));
      Step();
      EXPECT_FALSE(wardrobe->HorizontalSwipe());
      EXPECT_FLOAT_EQ(SkinsX(), 0.0f);
      Release(start + glm::vec2(c.dx * WIDTH, c.dy * HEIGHT));
    } else {
      Drag(c.dx, c.dy, false);
      EXPECT_TRUE(wardrobe->HorizontalSwipe());
      EXPECT_NE(SkinsX(), 0.0f);  // the pages follow the finger
      Release({WIDTH * (0.5f + c.dx), HEIGHT * 0.3f});
    }
    EXPECT_FALSE(wardrobe->HorizontalSwipe());
    EXPECT_TRUE(wardrobe->ScrollBlocked());
    StepSeconds(1.5f);
    EXPECT_EQ(wardrobe->ActivePage(), c.page);
    EXPECT_FLOAT_EQ(SkinsX(), 0.0f);
    EXPECT_FALSE(wardrobe->ScrollBlocked());
    // Every slot is upright again after the tilt.
    for (const auto& slot : wardrobe->skinsSlotsFirstRaw) {
      EXPECT_NEAR(std::abs(std::remainder(slot.Get()->transform().localEulerAngles().z, 360.0f)), 0.0f, 0.01f);
    }
  }
}

TEST_F(WardrobeScreenTest, DotsTurnToTheirPageWithinTheWardrobe) {
  struct Case {
    int target, page;
  };
  // Past the last page and before the first one the wardrobe stops at its ends.
  for (const Case& c : {Case{2, 2}, Case{7, 2}, Case{1, 1}, Case{-3, 0}}) {
    SCOPED_TRACE("dot " + std::to_string(c.target));
    wardrobe->NavigationDotClicked(c.target);
    StepSeconds(1.5f);
    EXPECT_EQ(wardrobe->ActivePage(), c.page);
    // The page's rows are in view.
    for (const auto* rows : {&wardrobe->skinsFirstRaw, &wardrobe->skinsSecondRaw, &wardrobe->skinsThirdRaw}) {
      EXPECT_NEAR(Centre((*rows)[static_cast<std::size_t>(c.page)].Get()->gameObject()).x, WIDTH * 0.5f, 1.0f);
    }
  }
  // A dot tapped while the rows are still moving is ignored.
  wardrobe->NavigationDotClicked(2);
  Step(3);
  ASSERT_TRUE(wardrobe->ScrollInProgress());
  wardrobe->NavigationDotClicked(1);
  StepSeconds(1.5f);
  EXPECT_EQ(wardrobe->ActivePage(), 2);
  EXPECT_FALSE(wardrobe->ScrollInProgress());
}

TEST_F(WardrobeScreenTest, ADragInsideTheDeadZoneMovesNothing) {
  Drag(-0.08f, 0.0f, false);
  EXPECT_FALSE(wardrobe->HorizontalSwipe());
  EXPECT_FLOAT_EQ(SkinsX(), 0.0f);
  Release({WIDTH * 0.42f, HEIGHT * 0.3f});
  StepSeconds(0.5f);
  EXPECT_EQ(wardrobe->ActivePage(), 0);
}

TEST_F(WardrobeScreenTest, TheWardrobeOpensOnTheNewItemsPageAndWobblesIt) {
  struct Case {
    const char* name;
    bool skin;
    int id;
    int page;
  };
  const Case cases[] = {
      {"new skin (slot 4)", true, 5, 0},
      {"new accessory 18 (slot 17 + 15 skin slots)", false, 18, 2},
      {"new accessory 3", false, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wardrobe->WardrobeScreenClosed();
    if (c.skin) player->AddNewSkin(c.id);
    else player->AddNewAccessoire(c.id);
    Step();
    wardrobe->ResetWardrobe();
    EXPECT_EQ(wardrobe->ActivePage(), c.page);
    const auto& slot = c.skin ? wardrobe->skinSlots[4] : wardrobe->accessoriesSlots[c.id - 1];
    EXPECT_NEAR(slot.Get()->transform().localEulerAngles().z, 20.0f, 0.01f);  // tilted, waiting to wobble
    engine::GameObject* content = c.skin ? wardrobe->SkinSlotItem(4) : wardrobe->AccessoireSlotItem(c.id - 1);
    ASSERT_NE(content, nullptr);
    if (c.skin) {
      EXPECT_TRUE(content->GetComponent<SkinInWardrobe>()->IsOwned());
    } else {
      EXPECT_NE(content->GetComponent<AccessoireInWardrobe>(), nullptr);
    }
    StepSeconds(1.2f);
    EXPECT_NEAR(std::abs(std::remainder(slot.Get()->transform().localEulerAngles().z, 360.0f)), 0.0f, 0.01f);
    wardrobe->WardrobeScreenOpened();
  }
  // With no new item the next opening starts on the first page.
  wardrobe->ResetWardrobe();
  EXPECT_EQ(wardrobe->ActivePage(), 0);
}

TEST_F(WardrobeScreenTest, ClosingMidSwipeLeavesTheStackFree) {
  Drag(-0.3f, 0.0f, false);
  ASSERT_TRUE(wardrobe->HorizontalSwipe());
  wardrobe->WardrobeScreenClosed();
  EXPECT_FALSE(wardrobe->HorizontalSwipe());
  Release({WIDTH * 0.2f, HEIGHT * 0.3f});
  EXPECT_EQ(wardrobe->ActivePage(), 0);  // a closed wardrobe does not turn pages
}

TEST_F(WardrobeScreenTest, TheBackKeyLeavesAnOpenWardrobe) {
  int back = 0;
  wardrobe->backToStartScreen = [&back] { ++back; };
  input->InjectBack();
  Step(2);
  EXPECT_EQ(back, 1);
  wardrobe->WardrobeScreenClosed();
  input->InjectBack();
  Step(2);
  EXPECT_EQ(back, 1);
}

}  // namespace
}  // namespace quimbly::test
