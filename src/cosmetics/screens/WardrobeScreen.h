#pragma once
// The wardrobe, one screen below the start screen: every skin and accessory in slots of 15 on
// pages scrolled sideways (skin pages first), and above them a large preview of the worm in the
// active skin and accessory. A tap on an owned skin puts it on; a tap on an owned accessory puts
// it on, or takes it off when it is worn. A sideways drag pulls the pages; released beyond a
// fifth of the screen's width it turns the page, row after row, each row tilting as it goes.
// The camera dive of the menu stack opens and closes it (Init, ResetWardrobe,
// WardrobeScreenOpened, WardrobeScreenClosed) and reads HorizontalSwipe.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIScreen.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class PostcardGenerator;

class WardrobeScreen : public engine::ui::UIScreen {
 public:
  using RectHandle = engine::Handle<engine::ui::RectTransform>;
  using ImageHandle = engine::Handle<engine::ui::Image>;

  static constexpr int SLOTS_PER_PAGE = 15;  // three rows of five
  static constexpr float FULL_SCROLL_TIME = 0.5f;
  static constexpr float ONE_MOVING_RAW_DELAY = 0.25f;
  static constexpr float SKIN_SINGLE_SHAKE_DURATION = 0.1f;
  static constexpr float SKIN_FULL_ROTATION_DURATION = 0.2f;
  static constexpr float SNAP_BACK_TIME = 0.1f;
  static constexpr float DRAG_DEAD_ZONE = 0.1f;     // of the screen's width (or height, vertically)
  static constexpr float PAGE_TURN_DISTANCE = 0.2f;  // of the screen's width
  static constexpr float DRAG_FOLLOW = 0.25f;        // the pages follow a quarter of the finger
  static constexpr glm::vec3 skinSlotsAngleDuringNextPageScroll{0.0f, 0.0f, -15.0f};
  static constexpr glm::vec3 skinSlotsAngleDuringPreviousPageScroll{0.0f, 0.0f, 15.0f};
  static constexpr glm::vec2 CHECKMARK_POSITION{-30.0f, -260.0f};  // in the slot, from its top
  static constexpr float NEW_SKIN_WOBBLE_DELAY = 0.5f;
  static constexpr float NEW_ACCESSOIRE_WOBBLE_DELAY = 0.25f;

  // Slot layout (scene data): skin slot i shows skin skinsMapping[i]; accessory slot i shows the
  // accessory with ID i + 1. The same slots by grid row, every page's, for the tilt.
  std::vector<int> skinsMapping;
  std::vector<RectHandle> skinSlots, accessoriesSlots;
  std::vector<RectHandle> skinsSlotsFirstRaw, skinsSlotsSecondRaw, skinsSlotsThirdRaw;
  std::vector<RectHandle> accessoriesSlotsFirstRaw, accessoriesSlotsSecondRaw, accessoriesSlotsThirdRaw;
  // The moving layout: `skins` follows the finger; the rest is one entry per page.
  RectHandle skins;
  std::vector<RectHandle> skinPages, skinsRarityTitles, skinsFirstRaw, skinsSecondRaw, skinsThirdRaw;
  std::vector<ImageHandle> dots;
  engine::SpritePtr dotInactive, dotActive;
  float inactiveDotYPosition = 0.0f, activeDotYPosition = 0.0f;
  // Templates of a slot's content.
  engine::Template skinItemTemplate, accessoireItemTemplate, emptySlotTemplate;
  // The preview.
  ImageHandle activeSkinBaseTexture, activeSkinAdditionalTexture, activeSkinAccessoire,
      activeSkinSkinRelatedAccessoire, activeSkinLeftEye, activeSkinRightEye, activeSkinTailShadow;
  RectHandle selectedSkinCheckmark, selectedAccessoireCheckMark;
  engine::Handle<engine::Animator> shareButtonAnimator;
  engine::Handle<PostcardGenerator> postcardGenerator;
  // The back key while the wardrobe is open (the dive back up to the start screen).
  std::function<void()> backToStartScreen;

  void Init();
  void GenerateWardrobe();
  void UpdateActiveSkinVisuals();
  void ChangeActiveSkin(int id);
  void ChangeActiveAccessoire(int id);
  void AddNewSkin(int id);
  void AddNewAccessoire(int id);
  void ResetWardrobe();
  void WardrobeScreenOpened();
  void WardrobeScreenClosed();
  void ResetNewSkinAddedMark() { newSkinAdded = false; }
  void NavigationDotClicked(int targetPage);
  void NextSkinPage();
  void PreviousSkinPage();
  void ForwardPageScroll(int targetPage);
  void BackwardsPageScroll(int targetPage);
  void CurrentPageScroll();
  void ShareLook();

  // True while the finger drags the pages sideways.
  bool HorizontalSwipe() const { return horizontalSwipe; }
  // Items take a tap only when the touch did not drag the pages or the stack.
  bool AcceptsTap() const { return !touchDragged; }

  int ActivePage() const { return activePage; }
  int PageCount() const { return static_cast<int>(skinPages.size()); }
  bool IsOpened() const { return opened; }
  bool ScrollBlocked() const { return blockScroll; }
  bool ScrollInProgress() const { return scrollInProgress; }
  // What slot i holds now (null when it is empty).
  engine::GameObject* SkinSlotItem(int index) const;
  engine::GameObject* AccessoireSlotItem(int index) const;

  void Update() override;

 private:
  void UpdateDots();
  void PlaceTitlesAndRows();
  void PageScroll(int targetPage, glm::vec3 angle);
  void SwingRowBack(int row);
  void PageScrollFinished(int targetPage);
  void HandleDrag();
  void ReleaseDrag();
  float Width() const;
  float PixelsToCanvas() const;
  engine::GameObject* Fill(std::vector<engine::Handle<engine::GameObject>>& items,
                           const std::vector<RectHandle>& slots, int index, const engine::Template& tmpl);
  void CreateSkinItem(int index, int skinID, bool owned);
  void CreateAccessoireItem(int index);
  void Wobble(engine::Transform& slot, float delay);

  std::vector<engine::Handle<engine::GameObject>> skinSlotItems, accessoireSlotItems;
  engine::Handle<engine::GameObject> eyesDefaultParent;
  glm::vec2 skinsDefaultPosition{0.0f};
  std::vector<glm::vec2> skinsRarityDefaultPositions, skinsFirstRawDefaultPositions, skinsSecondRawDefaultPositions,
      skinsThirdRawDefaultPositions;

  int activePage = 0;
  bool initialized = false;
  bool opened = false;
  bool blockScroll = false;
  bool scrollInProgress = false;
  bool pointerReleased = true;
  bool verticalSwipe = false;
  bool horizontalSwipe = false;
  bool touchDragged = false;
  glm::vec2 startPointerPosition{0.0f};
  glm::vec2 startSkinsPosition{0.0f};
  float xDelta = 0.0f, yDelta = 0.0f;
  bool newSkinAdded = false;
  int newSkinSlotIndex = 0;
  bool newAccessoireAdded = false;
  int newAccessoireSlotIndex = 0;
};

}  // namespace quimbly
