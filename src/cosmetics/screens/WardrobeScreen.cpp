/*
 * Runs the wardrobe's slot grid, its paging by drag or dot, and the preview of the active look.
 * Init records the rest positions that page offsets are computed from, so it has to come before
 * any scrolling, and fills the slots from the player's data. Update feeds HandleDrag, whose
 * release either turns the page through PageScroll or snaps the container back; blockScroll holds
 * off drags and scrollInProgress holds off dot taps. Skins and accessories won later go into their
 * slots at once, but ResetWardrobe is what turns to their page and wobbles them.
 */
#include "cosmetics/screens/WardrobeScreen.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/AccessoireInWardrobe.h"
#include "cosmetics/screens/EmptySkinInWardrobe.h"
#include "cosmetics/screens/PostcardGenerator.h"
#include "cosmetics/screens/SkinInWardrobe.h"
#include "cosmetics/screens/WardrobeLook.h"
#include "cosmetics/screens/WardrobeVisuals.h"
#include "layout/SafeAreaHelper.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

namespace {

using engine::ui::RectTransform;

void PlaySound(const char* key) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(key);
}

// A missing rect still gets an entry, a zero, so that index j in the result stays the rest
// position of index j in the list.
std::vector<glm::vec2> AnchoredPositions(const std::vector<WardrobeScreen::RectHandle>& rects) {
  std::vector<glm::vec2> out;
  out.reserve(rects.size());
  for (const auto& r : rects) out.push_back(r ? r.Get()->anchoredPosition() : glm::vec2(0.0f));
  return out;
}

// The signed angle about the view axis, in (-180, 180].
float SignedZ(const engine::Transform& t) {
  // A reading of 340 becomes -20 here, so half of it is a small swing of 10 degrees and not one of
  // 170.
  float e = t.localEulerAngles().z;
  while (e > 180.0f) e -= 360.0f;
  while (e <= -180.0f) e += 360.0f;
  return e;
}

// Rotates `t` through `angles` one after the other, `step` seconds each, the first after `delay`,
// playing `soundAfterFirst` (if any) when the first ends. The chain lives in the transform's
// tweens: a slot destroyed on the way ends it silently.
struct RotationChain {
  std::vector<float> angles;
  float step = 0.0f;
  const char* soundAfterFirst = nullptr;
};

// Each finished rotation starts the next one, so the steps do not overlap; an index past the end
// stops the chain.
void RotateNext(engine::Transform& t, std::shared_ptr<RotationChain> chain, std::size_t index, float delay) {
  if (index >= chain->angles.size()) return;
  engine::Transform* target = &t;
  engine::TweenLocalRotate(t, {0.0f, 0.0f, chain->angles[index]}, chain->step)
      .SetDelay(delay)
      .OnComplete([target, chain, index] {
        if (index == 0 && chain->soundAfterFirst) PlaySound(chain->soundAfterFirst);
        RotateNext(*target, chain, index + 1, 0.0f);
      });
}

void RotateThrough(engine::Transform& t, std::vector<float> angles, float step, float delay,
                   const char* soundAfterFirst = nullptr) {
  auto chain = std::make_shared<RotationChain>(RotationChain{std::move(angles), step, soundAfterFirst});
  RotateNext(t, std::move(chain), 0, delay);
}

// Swings a tilted slot back to rest: half the angle the other way, a quarter this way, then 0.
void SwingBack(engine::Transform& slot) {
  // A slot leaning at 20 goes to -10, then 5, then 0; one at -20 mirrors that with 10, -5, 0.
  const float e = SignedZ(slot);
  RotateThrough(slot, {-e / 2.0f, e / 4.0f, 0.0f}, WardrobeScreen::SKIN_SINGLE_SHAKE_DURATION, 0.0f);
}

void ForEachSlot(const std::vector<WardrobeScreen::RectHandle>& a, const std::vector<WardrobeScreen::RectHandle>& b,
                 const std::function<void(engine::Transform&)>& f) {
  for (const auto* list : {&a, &b})
    for (const auto& slot : *list)
      if (RectTransform* r = slot.Get()) f(r->transform());
}

}  // namespace

float WardrobeScreen::Width() const {
  RectTransform* rect = RectTransform::Of(gameObject());
  return rect ? rect->rect().width : 0.0f;
}

// The factor for turning screen pixels into canvas units: at a canvas scale of 0.5, 10 pixels are
// 20 units. No canvas or a scale of 0 gives 1, which also avoids a division by zero.
float WardrobeScreen::PixelsToCanvas() const {
  const engine::ui::Canvas* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
  return canvas && canvas->scaleFactor() > 0.0f ? 1.0f / canvas->scaleFactor() : 1.0f;
}

engine::GameObject* WardrobeScreen::SkinSlotItem(int index) const {
  return index >= 0 && index < static_cast<int>(skinSlotItems.size()) ? skinSlotItems[index].Get() : nullptr;
}

engine::GameObject* WardrobeScreen::AccessoireSlotItem(int index) const {
  return index >= 0 && index < static_cast<int>(accessoireSlotItems.size()) ? accessoireSlotItems[index].Get()
                                                                              : nullptr;
}

// Rest positions are read before anything scrolls, and the slots are filled before the listeners
// can add to them. With a width of 1080 the pages go to x 0, 1080, 2160 and so on.
void WardrobeScreen::Init() {
  if (initialized) return;  // the listeners below are added once
  initialized = true;
  // Read before GenerateWardrobe, whose refresh may hand the eyes to PutEyesOver; this parent is
  // what PutEyesBack is given later.
  if (engine::ui::Image* eye = activeSkinLeftEye.Get())
    if (engine::Transform* parent = eye->transform().parent()) eyesDefaultParent = &parent->gameObject();
  const float width = Width();
  for (std::size_t i = 0; i < skinPages.size(); ++i)
    if (RectTransform* page = skinPages[i].Get())
      page->SetAnchoredPosition({static_cast<float>(i) * width, page->anchoredPosition().y});
  if (RectTransform* s = skins.Get()) skinsDefaultPosition = s->anchoredPosition();
  skinsRarityDefaultPositions = AnchoredPositions(skinsRarityTitles);
  skinsFirstRawDefaultPositions = AnchoredPositions(skinsFirstRaw);
  skinsSecondRawDefaultPositions = AnchoredPositions(skinsSecondRaw);
  skinsThirdRawDefaultPositions = AnchoredPositions(skinsThirdRaw);
  UpdateDots();
  GenerateWardrobe();
  if (PlayerStuff* player = PlayerStuff::Instance()) {
    player->newSkinAdded.AddListener(this, &WardrobeScreen::AddNewSkin);
    player->newAccessoireAdded.AddListener(this, &WardrobeScreen::AddNewAccessoire);
  }
}

// Replaces what a slot holds and returns the new item. The old item goes first, so a template
// without a build function simply empties the slot; a bad index changes nothing.
engine::GameObject* WardrobeScreen::Fill(std::vector<engine::Handle<engine::GameObject>>& items,
                                         const std::vector<RectHandle>& slots, int index,
                                         const engine::Template& tmpl) {
  if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
  items.resize(slots.size());
  if (engine::GameObject* old = items[index].Get()) {
    old->SetActive(false);  // gone from view now, destroyed at the end of the frame
    engine::Destroy(old);
  }
  items[index].Reset();
  RectTransform* slot = slots[index].Get();
  if (!slot || !tmpl.build) return nullptr;
  engine::GameObject* item = scene().Instantiate(tmpl, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), &slot->transform());
  if (RectTransform* rect = RectTransform::Of(*item)) rect->SetAnchoredPosition({0.0f, 0.0f});
  item->transform().SetAsFirstSibling();  // under a check mark the slot may hold
  items[index] = item;
  return item;
}

void WardrobeScreen::CreateSkinItem(int index, int skinID, bool owned) {
  engine::GameObject* object = Fill(skinSlotItems, skinSlots, index, skinItemTemplate);
  if (!object) return;
  if (auto* item = object->GetComponent<SkinInWardrobe>()) {
    item->Initialize(skinID, this);
    item->SetActive(owned);
  }
}

// Accessory ids are slot positions counted from 1: index 0 shows id 1. AddNewAccessoire and the
// check mark reverse the same rule.
void WardrobeScreen::CreateAccessoireItem(int index) {
  engine::GameObject* object = Fill(accessoireSlotItems, accessoriesSlots, index, accessoireItemTemplate);
  if (!object) return;
  if (auto* item = object->GetComponent<AccessoireInWardrobe>()) item->Initialize(index + 1, this);
}

// Each mapped slot falls under one of three cases: a skin neither owned nor obtainable leaves it
// empty, an owned skin or one without its own inactive picture gets a skin item, and the rest get
// a placeholder with that picture.
void WardrobeScreen::GenerateWardrobe() {
  PlayerStuff* player = PlayerStuff::Instance();
  if (!player) return;
  skinSlotItems.resize(skinSlots.size());
  accessoireSlotItems.resize(accessoriesSlots.size());
  const auto& ownedSkins = player->AvailableSkins();
  for (std::size_t i = 0; i < skinsMapping.size() && i < skinSlots.size(); ++i) {
    const int index = static_cast<int>(i);
    const Skin skin = player->skinsLibrary.GetSkinWithID(skinsMapping[i]);
    const bool owned = std::find(ownedSkins.begin(), ownedSkins.end(), skinsMapping[i]) != ownedSkins.end();
    if (!skin.canBeObtained && !owned) {
      Fill(skinSlotItems, skinSlots, index, {});  // stays empty
    } else if (owned || !skin.useSpecificInactiveSprite) {
      CreateSkinItem(index, skinsMapping[i], owned);
    } else if (engine::GameObject* empty = Fill(skinSlotItems, skinSlots, index, emptySlotTemplate)) {
      if (auto* placeholder = empty->GetComponent<EmptySkinInWardrobe>())
        placeholder->SetInactiveSkinImage(skin.specificInactiveSprite);
    }
  }
  const auto& ownedAccessoires = player->AvailableAccessoires();
  for (int id = 1; id <= static_cast<int>(accessoriesSlots.size()); ++id) {
    if (std::find(ownedAccessoires.begin(), ownedAccessoires.end(), id) != ownedAccessoires.end())
      CreateAccessoireItem(id - 1);
    else
      Fill(accessoireSlotItems, accessoriesSlots, id - 1, emptySlotTemplate);
  }
  UpdateActiveSkinVisuals();
}

void WardrobeScreen::UpdateActiveSkinVisuals() {
  PlayerStuff* player = PlayerStuff::Instance();
  if (!player) return;
  const Skin skin = player->GetActiveSkin();
  wardrobe_visuals::ShowSkinLayers(skin, activeSkinBaseTexture.Get(), activeSkinAdditionalTexture.Get(),
                                   activeSkinLeftEye.Get(), activeSkinRightEye.Get(), activeSkinTailShadow.Get());
  const Accessoire* worn = player->GetActiveAccessoire();
  wardrobe_visuals::ShowWornAccessoire(worn, activeSkinAccessoire.Get());
  const Accessoire* own =
      skin.accessoireID == -1 ? nullptr : player->accessoiresLibrary.GetSkinRelatedAccessoireWithID(skin.accessoireID);
  wardrobe_visuals::ShowSkinAccessoire(own, activeSkinSkinRelatedAccessoire.Get(), wardrobe_look::PREVIEW_SKIN_ACCESSOIRE_OFFSET,
                                       wardrobe_look::PREVIEW_SCALE);
  // One of the branches runs on every refresh, so the eyes go back when an eyes-over skin is
  // followed by a normal one.
  if (skin.eyesOverAccessoire)
    wardrobe_visuals::PutEyesOver(activeSkinSkinRelatedAccessoire.Get(), activeSkinLeftEye.Get(), activeSkinRightEye.Get());
  else
    wardrobe_visuals::PutEyesBack(eyesDefaultParent.Get(), activeSkinLeftEye.Get(), activeSkinRightEye.Get());

  // One mark object wanders between the slots. It goes last among the siblings to lie over the
  // item, and without a slot it is hidden.
  auto placeMark = [](RectTransform* mark, RectTransform* slot) {
    if (!mark) return;
    if (!slot) {
      mark->gameObject().SetActive(false);
      return;
    }
    mark->transform().SetParent(&slot->transform(), false);
    mark->transform().SetAsLastSibling();
    mark->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    mark->SetAnchoredPosition(CHECKMARK_POSITION);
    mark->gameObject().SetActive(true);
  };
  const auto skinAt = std::find(skinsMapping.begin(), skinsMapping.end(), player->ActiveSkinID());
  const std::size_t skinIndex = static_cast<std::size_t>(skinAt - skinsMapping.begin());
  placeMark(selectedSkinCheckmark.Get(), skinAt != skinsMapping.end() && skinIndex < skinSlots.size()
                                             ? skinSlots[skinIndex].Get() : nullptr);
  // Id 3 marks slot index 2; the id -1 used for wearing nothing gives -2 and fails the range
  // check.
  const int accessoireIndex = player->ActiveAccessoireID() - 1;
  placeMark(selectedAccessoireCheckMark.Get(),
            worn && accessoireIndex >= 0 && accessoireIndex < static_cast<int>(accessoriesSlots.size())
                ? accessoriesSlots[static_cast<std::size_t>(accessoireIndex)].Get() : nullptr);
  if (engine::Animator* animator = shareButtonAnimator.Get()) animator->Play("Ping", -1, 0.0f);
}

void WardrobeScreen::ChangeActiveSkin(int id) {
  if (PlayerStuff* player = PlayerStuff::Instance()) player->ChangeActiveSkin(id);
  UpdateActiveSkinVisuals();
  PlaySound(AudioClipsKeys::SkinChange);
}

void WardrobeScreen::ChangeActiveAccessoire(int id) {
  PlayerStuff* player = PlayerStuff::Instance();
  if (!player) return;
  // Tapping the worn accessory takes it off.
  player->ChangeActiveAccessoire(id == player->ActiveAccessoireID() ? -1 : id);
  UpdateActiveSkinVisuals();
  PlaySound(AudioClipsKeys::SkinChange);
}

// Fills the slot and notes it for ResetWardrobe, without turning the page here. If several skins
// arrive before that reset, the last one's slot is the one shown.
void WardrobeScreen::AddNewSkin(int id) {
  const auto at = std::find(skinsMapping.begin(), skinsMapping.end(), id);
  if (at == skinsMapping.end()) return;  // a skin without a slot
  const int index = static_cast<int>(at - skinsMapping.begin());
  if (index >= static_cast<int>(skinSlots.size())) return;
  newSkinSlotIndex = index;
  engine::GameObject* current = SkinSlotItem(index);
  SkinInWardrobe* item = current ? current->GetComponent<SkinInWardrobe>() : nullptr;
  // A placeholder, or an empty slot of a skin that could not be won, becomes the skin.
  if (!item) CreateSkinItem(index, id, true);
  else item->SetActive(true);
  newSkinAdded = true;
}

// Id 4 goes to index 3. The index is checked here because ResetWardrobe later uses it on the slots
// without a check.
void WardrobeScreen::AddNewAccessoire(int id) {
  const int index = id - 1;
  if (index < 0 || index >= static_cast<int>(accessoriesSlots.size())) return;  // no slot for it
  CreateAccessoireItem(index);
  newAccessoireAdded = true;
  newAccessoireSlotIndex = index;
}

// Moves titles and rows without animation. Positions come from the recorded ones, so repeated
// calls do not drift: width 1080, page 2 and a rest x of 100 give -2060. Running tweens are ended
// first, or they would move the rows on afterwards.
void WardrobeScreen::PlaceTitlesAndRows() {
  const float shift = Width() * static_cast<float>(activePage);
  auto place = [shift](const std::vector<RectHandle>& rects, const std::vector<glm::vec2>& defaults) {
    for (std::size_t j = 0; j < rects.size() && j < defaults.size(); ++j)
      if (RectTransform* r = rects[j].Get()) {
        engine::KillTweens(r);
        r->SetAnchoredPosition(defaults[j] - glm::vec2(shift, 0.0f));
      }
  };
  place(skinsRarityTitles, skinsRarityDefaultPositions);
  place(skinsFirstRaw, skinsFirstRawDefaultPositions);
  place(skinsSecondRaw, skinsSecondRawDefaultPositions);
  place(skinsThirdRaw, skinsThirdRawDefaultPositions);
}

// Tilts the slot at once and lets it hang at 20 degrees through the delay before it swings to -10,
// 5 and 0. The kill is needed because ResetWardrobe has just started a straightening tween on this
// slot.
void WardrobeScreen::Wobble(engine::Transform& slot, float delay) {
  engine::KillTweens(&slot);
  slot.SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
  RotateThrough(slot, {-10.0f, 5.0f, 0.0f}, SKIN_SINGLE_SHAKE_DURATION, delay, AudioClipsKeys::SkinBack);
}

// Puts the wardrobe back to rest and picks the page to show: the newest skin's, else the newest
// accessory's, else the first. Straightening comes before the wobble, which then takes over its
// one slot.
void WardrobeScreen::ResetWardrobe() {
  auto straighten = [](engine::Transform& t) {
    engine::KillTweens(&t);
    engine::TweenLocalRotate(t, {0.0f, 0.0f, 0.0f}, SKIN_FULL_ROTATION_DURATION);
  };
  ForEachSlot(skinSlots, accessoriesSlots, straighten);
  if (RectTransform* s = skins.Get()) {
    engine::KillTweens(s);
    s->SetAnchoredPosition(skinsDefaultPosition);
  }
  // A page turn cut short by the dive must not land on its page afterwards.
  scrollInProgress = false;
  const int pages = std::max(PageCount(), 1);
  // A skin wins over an accessory, and both flags are cleared, so an accessory won in the same
  // round gets no wobble of its own later.
  if (newSkinAdded) {
    activePage = std::min(newSkinSlotIndex / SLOTS_PER_PAGE, pages - 1);
    PlaceTitlesAndRows();
    if (RectTransform* slot = skinSlots[static_cast<std::size_t>(newSkinSlotIndex)].Get())
      Wobble(slot->transform(), NEW_SKIN_WOBBLE_DELAY);
    newSkinAdded = false;
    newAccessoireAdded = false;
  } else if (newAccessoireAdded) {
    // Accessories are counted after the skins: with 27 skin slots and 9 slots a page, accessory
    // index 2 would give 29 / 9, page 3.
    activePage = std::min((newAccessoireSlotIndex + static_cast<int>(skinSlots.size())) / SLOTS_PER_PAGE, pages - 1);
    PlaceTitlesAndRows();
    if (RectTransform* slot = accessoriesSlots[static_cast<std::size_t>(newAccessoireSlotIndex)].Get())
      Wobble(slot->transform(), NEW_ACCESSOIRE_WOBBLE_DELAY);
    newAccessoireAdded = false;
  } else {
    activePage = 0;
    PlaceTitlesAndRows();
  }
  UpdateDots();
  // Cleared by hand, since the tweens stopped above can no longer be relied on to lift the block
  // when they end.
  blockScroll = false;
}

// The height is built from a fixed base plus the safe-area offset, turned from pixels into canvas
// units, so calling this again does not add the offset twice.
void WardrobeScreen::UpdateDots() {
  const float bottomOffset = SafeAreaHelper::safeAreaBottomOffset.y * PixelsToCanvas();
  for (std::size_t i = 0; i < dots.size(); ++i) {
    engine::ui::Image* dot = dots[i].Get();
    if (!dot) continue;
    const bool active = static_cast<int>(i) == activePage;
    dot->SetSprite(active ? dotActive : dotInactive);
    dot->SetNativeSize();
    RectTransform* rect = RectTransform::Of(dot->gameObject());
    rect->SetAnchoredPosition({rect->anchoredPosition().x, (active ? activeDotYPosition : inactiveDotYPosition) + bottomOffset});
    if (dot->transform().childCount() > 0) dot->transform().GetChild(0)->SetLocalScale(glm::vec3(active ? 1.2f : 0.8f));
  }
}

void WardrobeScreen::WardrobeScreenOpened() {
  opened = true;
  if (PostcardGenerator* postcard = postcardGenerator.Get()) postcard->gameObject().SetActive(true);
  UpdateActiveSkinVisuals();
}

void WardrobeScreen::WardrobeScreenClosed() {
  opened = false;
  if (PostcardGenerator* postcard = postcardGenerator.Get()) postcard->gameObject().SetActive(false);
  // Makes the next touch count as a new one and keeps the broken-off drag from turning a page on
  // reopening.
  pointerReleased = true;
  verticalSwipe = false;
  // Left with the finger still dragging the pages (the back key): the stack must not stay locked.
  horizontalSwipe = false;
}

void WardrobeScreen::NavigationDotClicked(int targetPage) {
  if (scrollInProgress) return;
  targetPage = std::clamp(targetPage, 0, std::max(PageCount() - 1, 0));
  PlaySound(AudioClipsKeys::ButtonClick);
  if (targetPage > activePage) ForwardPageScroll(targetPage);
  else if (targetPage < activePage) BackwardsPageScroll(targetPage);
}

void WardrobeScreen::NextSkinPage() {
  // Holds off drags until the movement ends: CurrentPageScroll lifts the block after a bounce on
  // the last page, PageScrollFinished after a page turn.
  blockScroll = true;
  if (activePage + 1 >= PageCount()) CurrentPageScroll();
  else ForwardPageScroll(activePage + 1);
}

void WardrobeScreen::PreviousSkinPage() {
  blockScroll = true;
  if (activePage <= 0) {
    CurrentPageScroll();
    return;
  }
  scrollInProgress = true;
  BackwardsPageScroll(activePage - 1);
}

void WardrobeScreen::ForwardPageScroll(int targetPage) { PageScroll(targetPage, skinSlotsAngleDuringNextPageScroll); }

void WardrobeScreen::BackwardsPageScroll(int targetPage) {
  PageScroll(targetPage, skinSlotsAngleDuringPreviousPageScroll);
}

// Slides the container back to x 0 to undo the drag offset; the page itself is held in the row
// positions. It also runs within a page turn, and then leaves the block for PageScrollFinished to
// lift.
void WardrobeScreen::CurrentPageScroll() {
  RectTransform* s = skins.Get();
  engine::Handle<WardrobeScreen> self(this);
  auto done = [self] {
    WardrobeScreen* w = self.Get();
    if (w && !w->scrollInProgress) w->blockScroll = false;
  };
  if (!s) {
    done();
    return;
  }
  engine::KillTweens(s);
  engine::ui::TweenAnchorPosX(*s, 0.0f, SNAP_BACK_TIME).OnComplete(done);
}

// The flag is set before CurrentPageScroll, whose callback would otherwise lift the block too
// early. Targets are absolute, so width 1080 and page 2 move a row resting at x 0 to -2160 from
// whichever page it starts.
void WardrobeScreen::PageScroll(int targetPage, glm::vec3 angle) {
  scrollInProgress = true;
  CurrentPageScroll();
  PlaySound(AudioClipsKeys::WardrobeScroll);
  const float shift = Width() * static_cast<float>(targetPage);
  engine::Handle<WardrobeScreen> self(this);
  // Moves every row object of one grid row to the target page; `after` runs when the last ends.
  auto moveRow = [&](const std::vector<RectHandle>& rects, const std::vector<glm::vec2>& defaults, float delay,
                     engine::TweenCallback after) {
    // The tweens of one row share delay and duration, so the last one made can speak for the row.
    engine::Tween last;
    bool any = false;
    for (std::size_t j = 0; j < rects.size() && j < defaults.size(); ++j)
      if (RectTransform* r = rects[j].Get()) {
        engine::KillTweens(r);
        last = engine::ui::TweenAnchorPosX(*r, defaults[j].x - shift, FULL_SCROLL_TIME).SetDelay(delay);
        any = true;
      }
    if (!after) return;
    // A row without objects reports at once; for the third row that still lets the page turn
    // finish and the locks open.
    if (any) last.OnComplete(std::move(after));
    else after();
  };
  auto tilt = [angle](const std::vector<RectHandle>& a, const std::vector<RectHandle>& b, float delay) {
    ForEachSlot(a, b, [angle, delay](engine::Transform& t) {
      engine::KillTweens(&t);
      engine::TweenLocalRotate(t, angle, SKIN_FULL_ROTATION_DURATION).SetDelay(delay);
    });
  };
  auto swingRow = [self](int row) -> engine::TweenCallback {
    return [self, row] {
      if (WardrobeScreen* w = self.Get()) w->SwingRowBack(row);
    };
  };

  moveRow(skinsRarityTitles, skinsRarityDefaultPositions, 0.0f, {});
  // Each row's slots lean one delay before the row moves: with a delay d they tilt at 0, d and 2d,
  // and the rows move at d, 2d and 3d.
  moveRow(skinsFirstRaw, skinsFirstRawDefaultPositions, ONE_MOVING_RAW_DELAY, swingRow(0));
  tilt(skinsSlotsFirstRaw, accessoriesSlotsFirstRaw, 0.0f);
  moveRow(skinsSecondRaw, skinsSecondRawDefaultPositions, 2.0f * ONE_MOVING_RAW_DELAY, swingRow(1));
  tilt(skinsSlotsSecondRaw, accessoriesSlotsSecondRaw, ONE_MOVING_RAW_DELAY);
  tilt(skinsSlotsThirdRaw, accessoriesSlotsThirdRaw, 2.0f * ONE_MOVING_RAW_DELAY);
  // The third row starts last and moves for the same time as the others, so its end is the end of
  // the whole turn.
  moveRow(skinsThirdRaw, skinsThirdRawDefaultPositions, 3.0f * ONE_MOVING_RAW_DELAY, [self, targetPage] {
    if (WardrobeScreen* w = self.Get()) {
      w->SwingRowBack(2);
      w->PageScrollFinished(targetPage);
    }
  });
}

void WardrobeScreen::SwingRowBack(int row) {
  const auto& a = row == 0 ? skinsSlotsFirstRaw : row == 1 ? skinsSlotsSecondRaw : skinsSlotsThirdRaw;
  const auto& b = row == 0 ? accessoriesSlotsFirstRaw : row == 1 ? accessoriesSlotsSecondRaw : accessoriesSlotsThirdRaw;
  ForEachSlot(a, b, SwingBack);
}

// The page number changes only when the rows have arrived, and before UpdateDots, which reads it.
void WardrobeScreen::PageScrollFinished(int targetPage) {
  activePage = targetPage;
  UpdateDots();
  blockScroll = false;
  scrollInProgress = false;
}

void WardrobeScreen::ShareLook() {
  PlaySound(AudioClipsKeys::ButtonClick);
  if (PostcardGenerator* postcard = postcardGenerator.Get()) postcard->SharePostcard();
}

void WardrobeScreen::Update() {
  if (!opened) return;
  // The frame ends here, because the callback may have closed the screen and a drag must not go on
  // after it.
  if (engine::Input::BackPressed() && backToStartScreen) {
    backToStartScreen();
    return;
  }
  if (!blockScroll) HandleDrag();
}

// Follows the first touch and decides between a vertical and a sideways swipe; the first one
// recognised holds until release. Distances are in screen pixels.
void WardrobeScreen::HandleDrag() {
  const bool held = engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).IsActive();
  if (held) {
    const glm::vec2 pointer = engine::Input::GetTouch(0).position;
    if (pointerReleased) {
      pointerReleased = false;
      touchDragged = false;
      startPointerPosition = pointer;
      if (RectTransform* s = skins.Get()) startSkinsPosition = s->anchoredPosition();
    }
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    xDelta = pointer.x - startPointerPosition.x;
    yDelta = pointer.y - startPointerPosition.y;
    // Checked before the sideways pull, so when both limits are passed in one frame the vertical
    // swipe wins and the pages stay put.
    if (std::abs(yDelta) > DRAG_DEAD_ZONE * height && !horizontalSwipe) verticalSwipe = true;
    float pulled = 0.0f;
    // The dead zone is taken off, so the pages start from 0 without a jump: with a zone of 50
    // pixels, a pull of 70 gives 20 and one of -70 gives -20.
    if (!verticalSwipe && xDelta > DRAG_DEAD_ZONE * width) pulled = xDelta - DRAG_DEAD_ZONE * width;
    else if (!verticalSwipe && xDelta < -DRAG_DEAD_ZONE * width) pulled = xDelta + DRAG_DEAD_ZONE * width;
    if (pulled != 0.0f) {
      horizontalSwipe = true;
      // Set from the start position and not added up by frame, so the offset fits the finger
      // however many frames pass.
      if (RectTransform* s = skins.Get())
        s->SetAnchoredPosition(startSkinsPosition + glm::vec2(pulled * DRAG_FOLLOW * PixelsToCanvas(), 0.0f));
    }
    if (horizontalSwipe || verticalSwipe) touchDragged = true;
    return;
  }
  if (!pointerReleased) ReleaseDrag();
}

// A pull to the right leads to the previous page, one to the left to the next. The limit is in
// pixels like the distances: at 1000 wide and a share of 0.2, 250 pixels would turn the page and
// 150 snap back.
void WardrobeScreen::ReleaseDrag() {
  pointerReleased = true;
  const float width = static_cast<float>(engine::Screen::width());
  if (xDelta > PAGE_TURN_DISTANCE * width && !verticalSwipe) {
    PreviousSkinPage();
  } else if (xDelta < -PAGE_TURN_DISTANCE * width && !verticalSwipe) {
    NextSkinPage();
  } else {
    blockScroll = true;
    CurrentPageScroll();
  }
  // Cleared after the decision above, which still needs the vertical flag and the distance.
  verticalSwipe = false;
  horizontalSwipe = false;
  xDelta = yDelta = 0.0f;
}

}  // namespace quimbly
