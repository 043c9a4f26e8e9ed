/*
 * Assembles the reward screens as object trees under one canvas, fills the public fields of their
 * screen components and hooks the buttons to their handlers. BuildRewardScreens loads the tail
 * scale configuration first and builds nothing if that fails or the canvas is missing. It then
 * runs one Build function per screen, each starting from ScreenRoot, and returns the pointers in a
 * RewardScreens set. Scales, marks, strips, chests and flying gems are stored as templates whose
 * lambdas run later, at instantiation, so they capture by value. Child order matters throughout,
 * since later siblings draw over earlier ones.
 */
#include "rewards/RewardScreensBuilder.h"

#include <array>
#include <memory>

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "audio/SoundManager.h"
#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/GameState.h"
#include "layout/ScreenBuilding.h"
#include "layout/Timer.h"
#include "level/LevelChest.h"
#include "level/tools/AssetCheck.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "rewards/BonusChestScreen.h"
#include "rewards/GetPrizeScreen.h"
#include "rewards/Partition.h"
#include "rewards/SuperRubyScreen.h"
#include "rewards/TailScaleScreen.h"
#include "rewards/WormRawImageTail.h"
#include "rewards/WormScaleConfigsCollection.h"
#include "rewards/WormScaleController.h"

namespace quimbly {

namespace {
using namespace screen_building;
using engine::ui::RectTransform;

const glm::vec4 GOLD_TEXT{1.0f, 0.86f, 0.28f, 1.0f};
const glm::vec4 SCREEN_DIM{0.06f, 0.03f, 0.02f, 0.66f};
// Indexed by chest rarity, 0 to 4. Each entry is a stem: MarkChest adds ".svg", and ChestTemplate
// adds both ".svg" and "_open.svg", so rarity 3 needs chest_gold.svg and chest_gold_open.svg. The
// loops that fill chestTemplates count to 5 by hand and must change together with this array.
constexpr const char* CHEST_ART[5] = {"chest_wood", "chest_copper", "chest_silver", "chest_gold", "chest_magic"};
constexpr float CHEST_SIZE = 300.0f;
constexpr float MARK_CHEST_SIZE = 150.0f;

// Ties the object's visibility to one game state, stored as a bit from StateBit rather than as the
// plain enum value. The switch is also listed in the set, so whoever holds the set can reach it
// while its object is inactive.
ActiveOnlyDuringSomeGameState* AddStateSwitch(GameObject& object, GameState state, RewardScreens& set) {
  auto* stateSwitch = object.AddComponent<ActiveOnlyDuringSomeGameState>();
  stateSwitch->activeGameState = StateBit(state);
  set.stateSwitches.push_back(stateSwitch);
  return stateSwitch;
}

// A full-screen panel under the canvas, drawn under the wallet bar so the flights land on top.
// Its content keeps below the HUD's counters and the wallet bar, also under a notch, so the
// counters the gems fly to stay in view.
GameObject* ScreenRoot(engine::Scene& scene, const RewardScreensLinks& links, const char* name) {
  GameObject* root = Stretch(scene, links.canvas, name);
  // A sibling index means something only among children of the same parent, hence the check.
  // Taking the bar's index pushes the bar one place up: with the bar at 3, the root becomes 3 and
  // the bar 4. Each further root lands right under the bar too, so a screen built later draws over
  // one built earlier.
  if (links.topPanel && links.topPanel->transform().parent() == root->transform().parent())
    root->transform().SetSiblingIndex(links.topPanel->transform().GetSiblingIndex());
  return root;
}

// Call it before adding the content of the same parent: the dim covers the full area, and as a
// later child it would lie over that content and take its touches.
void Dim(engine::Scene& scene, GameObject* parent) {
  GameObject* dim = Stretch(scene, parent, "Dim");
  AddImage(*dim, "", SCREEN_DIM, true);  // the level behind cannot be touched
}

// Hands back the title label instead of the ribbon object, so a caller whose text changes can keep
// it; the bonus chest screen does, the others drop it.
TextLabel* Ribbon(engine::Scene& scene, GameObject* parent, const char* art, float y, const std::string& text) {
  GameObject* ribbon = Box(scene, parent, "Ribbon", {0.0f, y}, {920.0f, 210.0f});
  AddImage(*ribbon, art);
  return ShadowedLabel(scene, ribbon, "Title", {0.0f, 12.0f}, {820.0f, 130.0f}, text, 74.0f, WHITE, {5.0f, -7.0f});
}

// A wide button with a caption; sprite 0 of the caption is the gem, sprite 1 the video.
engine::ui::Button* WideButton(engine::Scene& scene, GameObject* parent, const char* name, glm::vec2 position,
                               const char* art, const std::string& text, TextLabel** label = nullptr) {
  GameObject* object = Box(scene, parent, name, position, {640.0f, 200.0f});
  engine::ui::Button* button = AddButton(*object, art);
  TextLabel* caption = ShadowedLabel(scene, object, "Text", {0.0f, 14.0f}, {600.0f, 150.0f}, text, 72.0f, WHITE,
                                     {4.0f, -6.0f});
  // These indices are what <sprite=0> and <sprite=1> in a caption refer to, so the order must
  // match the caption strings below. A caller may replace the list through the label, as
  // BuildTailScale does.
  caption->SetSprites({Art("icon_gem.svg"), Art("icon_video.svg")});
  if (label) *label = caption;
  return button;
}

// Adds a fresh group on each call, so call it once per button. The group's alpha covers the button
// and its caption together, which lets a screen fade both with one value.
engine::ui::CanvasGroup* GroupOf(engine::ui::Button* button) {
  return button->gameObject().AddComponent<engine::ui::CanvasGroup>();
}

// The size is captured by value because the lambda runs long after this call has returned. Marks,
// chests and the super ruby use it with sizes of their own: 64, 80 and 90.
engine::Template GemPicture(float size) {
  return {"Gem", [size](GameObject& root) {
            auto* rect = root.AddComponent<RectTransform>();
            rect->SetSizeDelta(glm::vec2(size));
            AddImage(root, "icon_gem.svg");
          }};
}

// ---- The tail scale ----

engine::Template ScaleTemplate() {
  return {"WormScale", [](GameObject& root) {
            auto* rect = root.AddComponent<RectTransform>();
            // With the pivot in the middle of the left edge, the scale is placed by its left end,
            // and a change of width moves only the right end.
            rect->SetPivot({0.0f, 0.5f});
            rect->SetSizeDelta({450.0f, 140.0f});
            root.AddComponent<engine::ui::CanvasGroup>();
            engine::Scene& scene = root.scene();
            // The bar's round ends reach beyond the points, so a strip starts inside the bar.
            GameObject* bar = Stretch(scene, &root, "Bar");
            // Offsets of -28 and 28 widen the bar past the root on both sides: a root of 450 gets
            // a bar of 450 + 56 = 506.
            RectTransform::Of(*bar)->SetOffsetMin({-28.0f, 0.0f});
            RectTransform::Of(*bar)->SetOffsetMax({28.0f, 0.0f});
            AddImage(*bar, "scale_bar.svg");
            GameObject* mask = Stretch(scene, &root, "ScaleMask");
            // The mask is 14 narrower than the root on each side, 450 - 28 = 422, and 40 taller
            // above and below, 140 + 80 = 220. Its content is clipped to that area, whose left
            // pivot keeps the start in place when the width changes.
            RectTransform::Of(*mask)->SetOffsetMin({14.0f, -40.0f});
            RectTransform::Of(*mask)->SetOffsetMax({-14.0f, 40.0f});
            RectTransform::Of(*mask)->SetPivot({0.0f, 0.5f});
            mask->AddComponent<engine::ui::RectMask2D>();
            // The marks are a sibling of the mask, not a child, so they are not clipped. A mark's
            // gem reaches 134 + 32 = 166 above the middle, while the mask ends at 110. Being
            // created after the mask, they also draw over its content.
            GameObject* marks = Stretch(scene, &root, "Marks");
            auto* controller = root.AddComponent<WormScaleController>();
            controller->scaleMask = RectTransform::Of(*mask);
            controller->marksParent = RectTransform::Of(*marks);
            controller->gemPictureTemplate = GemPicture(64.0f);
          }};
}

// One mark on the scale: a post with a gem above and a done sign below. Both pictures are built
// active, and Partition receives them as objects so that it can switch them.
engine::Template PartitionTemplate() {
  return {"Partition", [](GameObject& root) {
            engine::Scene& scene = root.scene();
            auto* rect = root.AddComponent<RectTransform>();
            // Both anchors sit in the middle of the parent's left edge, so the mark's x position
            // is its distance from the start of the scale, whatever the scale's width.
            rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            rect->SetSizeDelta({24.0f, 150.0f});
            GameObject* post = Box(scene, &root, "Post", {0.0f, 12.0f}, {36.0f, 180.0f});
            AddImage(*post, "scale_mark.svg");
            GameObject* gem = Box(scene, &root, "RewardGem", {0.0f, 134.0f}, {64.0f, 64.0f});
            AddImage(*gem, "icon_gem.svg");
            GameObject* done = Box(scene, &root, "Done", {0.0f, -112.0f}, {72.0f, 72.0f});
            AddImage(*done, "scale_done.svg");
            auto* partition = root.AddComponent<Partition>();
            partition->rewardGemImage = gem;
            partition->doneImage = done;
            // The trigger is the root's own rect, 24 wide and 150 high, not the wider post picture
            // of 36 by 180. Resizing the post therefore leaves the trigger as it is.
            partition->trigger = rect;
          }};
}

// The rarity must be 0 to 4, as it indexes CHEST_ART unchecked. The file name is put together
// here, and the lambda keeps its own copy of the string.
engine::Template MarkChest(int rarity) {
  const std::string art = std::string(CHEST_ART[rarity]) + ".svg";
  return {"FinalRewardChest", [art](GameObject& root) {
            auto* rect = root.AddComponent<RectTransform>();
            rect->SetSizeDelta(glm::vec2(MARK_CHEST_SIZE));
            AddImage(root, art);
          }};
}

// The strip that shows the worm's tail on a scale. Shadow, base, skin and eyes are created in
// drawing order, from the bottom up, so moving one of these blocks changes what covers what.
engine::Template TailTemplate() {
  return {"WormRawImageTail", [](GameObject& root) {
            engine::Scene& scene = root.scene();
            root.tag = WormRawImageTail::TAG;
            auto* rect = root.AddComponent<RectTransform>();
            rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            // The strip starts with a fixed width and no height. Shadow, base and skin are
            // stretched over the root, so they follow when its height is set.
            rect->SetSizeDelta({WormRawImageTail::STRIP_WIDTH, 0.0f});
            auto* tail = root.AddComponent<WormRawImageTail>();
            GameObject* shadow = Stretch(scene, &root, "Shadow");
            AddImage(*shadow, "", glm::vec4(0.1f, 0.05f, 0.02f, 0.35f));
            tail->tailShadow = shadow;
            GameObject* base = Stretch(scene, &root, "Base");
            tail->baseTexture = base->AddComponent<engine::ui::RawImage>();
            GameObject* skin = Stretch(scene, &root, "Skin");
            tail->skinTexture = skin->AddComponent<engine::ui::RawImage>();
            // The eyes are anchored to the middle of the strip's bottom edge, 24 to either side
            // and 30 up. They keep that place when the strip changes its height, and the sign of x
            // picks the name and the field.
            for (float x : {-24.0f, 24.0f}) {
              GameObject* eye = Node(scene, &root, x < 0.0f ? "LeftEye" : "RightEye", {0.5f, 0.0f}, {0.5f, 0.0f},
                                     glm::vec2(0.5f), {x, 30.0f}, {34.0f, 34.0f});
              (x < 0.0f ? tail->leftEye : tail->rightEye) = AddImage(*eye, "");
              eye->GetComponent<engine::ui::Image>()->SetSprite(engine::Sprite::FromAsset("art/worm/eye.svg"));
            }
            auto* sound = root.AddComponent<engine::AudioSource>();
            // The loop stays silent until something plays it, since the strip exists before its
            // sound is wanted.
            sound->playOnAwake = false;
            sound->loop = true;
            sound->outputAudioMixerGroup = SoundManager::BaseOutput();
            // The clip is looked up when a strip is instantiated, not when the template is made.
            // Without an audio manager at that moment the source simply has no clip.
            if (AudioManager* audio = AudioManager::Instance())
              sound->clip = audio->GetAudioClipFromLibraryByKey(AudioClipsKeys::WormTailScale);
          }};
}

TailScaleScreen* BuildTailScale(engine::Scene& scene, const RewardScreensLinks& links,
                                std::shared_ptr<const WormScaleConfigsCollection> collection, RewardScreens& set) {
  GameObject* root = ScreenRoot(scene, links, "TailScaleScreen");
  // The root is already inactive while its component and fields are being set up. The switch added
  // next ties it to the TailScale state, and it is the only switch this builder creates.
  root->SetActive(false);
  AddStateSwitch(*root, GameState::TailScale, set);
  auto* screen = root->AddComponent<TailScaleScreen>();
  // The collection came in as a by-value shared pointer, so it can be moved on. The bonus chest
  // screen holds the same collection, and const keeps either screen from changing it for the
  // other.
  screen->wormScaleConfigsCollection = std::move(collection);
  screen->scaleTemplate = ScaleTemplate();
  screen->partitionTemplate = PartitionTemplate();
  screen->tailTemplate = TailTemplate();
  for (int i = 0; i < 5; ++i) screen->chestTemplates[static_cast<std::size_t>(i)] = MarkChest(i);
  screen->gemsTarget = links.gemsCounterIcon;
  screen->chestsTarget = links.chestsCounterIcon;
  screen->unhideGameElements = links.unhideGameElements;
  screen->tailCoefficientSource = links.tailCoefficientSource;

  Dim(scene, root);
  GameObject* board = Box(scene, root, "Board", {0.0f, -70.0f}, {1040.0f, 640.0f});
  AddImage(*board, "card.svg");
  Ribbon(scene, root, "ribbon.svg", 230.0f, "TAIL SCALE");
  // The scales lie on the board, over everything behind it.
  GameObject* layer = Stretch(scene, root, "Scales");
  screen->scaleParent = layer;
  // An empty rect with no image: it only marks a spot in the layer, 110 below the middle, for the
  // screen to read. Move it here to shift the scales.
  GameObject* helper = Box(scene, layer, "ScalePositionHelper", {0.0f, -110.0f}, {10.0f, 10.0f});
  screen->scalePositionHelper = RectTransform::Of(*helper);

  GameObject* ideal = Box(scene, root, "IdealLevel", {0.0f, -460.0f}, {900.0f, 110.0f});
  ShadowedLabel(scene, ideal, "Text", {0.0f, 0.0f}, {900.0f, 110.0f}, "IDEAL LEVEL! +1", 70.0f, GOLD_TEXT);
  screen->idealLevel = ideal;
  GameObject* grow = Box(scene, root, "GrowEvenMore", {0.0f, -550.0f}, {900.0f, 100.0f});
  ShadowedLabel(scene, grow, "Text", {0.0f, 0.0f}, {900.0f, 100.0f}, "GROW EVEN MORE!", 62.0f,
                glm::vec4(0.55f, 1.0f, 0.45f, 1.0f));
  screen->growEvenMore = grow;

  // WideButton fills this pointer whenever it is given an address, so it can be used right after
  // the call.
  TextLabel* adsText = nullptr;
  engine::ui::Button* ads = WideButton(scene, root, "IncreaseWormAdsButton", {0.0f, -710.0f}, "button_green.svg",
                                       TailScaleScreen::IncreaseText(TailScaleScreen::DEFAULT_TAIL_COEFFICIENT), &adsText);
  // Replaces the two-sprite list of WideButton, so in this caption <sprite=0> is the video and not
  // the gem.
  adsText->SetSprites({Art("icon_video.svg")});
  ads->onClick.AddListener(screen, &TailScaleScreen::OnClickIncreaseWormAds);
  screen->increaseWormAdsButton = &ads->gameObject();
  screen->increaseWormAdsText = adsText;
  // AddTimerBadge returns the timer and hands out the badge object through its last argument. The
  // screen keeps both: one to run the countdown, one to show or hide the whole badge.
  GameObject* badge = nullptr;
  screen->adsTimer = AddTimerBadge(scene, &ads->gameObject(), "AdsTimer", {300.0f, 92.0f}, &badge);
  screen->adsTimerBadge = badge;

  // Shares its centre (0, -710) with the ads button and comes later in child order, so it covers
  // the middle of that button when both are active.
  GameObject* next = Box(scene, root, "ContinueButton", {0.0f, -710.0f}, {230.0f, 230.0f});
  AddButton(*next, "button_round_orange.svg")->onClick.AddListener(screen, &TailScaleScreen::Close);
  GameObject* nextIcon = Box(scene, next, "Icon", {6.0f, 8.0f}, {120.0f, 120.0f});
  AddImage(*nextIcon, "icon_next.svg");
  screen->continueButton = next;
  return screen;
}

// ---- Chests ----

engine::Template ChestTemplate(int rarity) {
  // The open picture lies exactly over the closed one and starts inactive. LevelChest gets both
  // objects, so opening needs no change of sprite.
  const std::string art = CHEST_ART[rarity];
  return {std::string("Chest_") + art, [art](GameObject& root) {
            engine::Scene& scene = root.scene();
            auto* rect = root.AddComponent<RectTransform>();
            rect->SetSizeDelta(glm::vec2(CHEST_SIZE));
            GameObject* closed = Stretch(scene, &root, "Closed");
            AddImage(*closed, art + ".svg");
            GameObject* open = Stretch(scene, &root, "Open");
            AddImage(*open, art + "_open.svg");
            open->SetActive(false);
            auto* chest = root.AddComponent<LevelChest>();
            chest->closedImage = closed;
            chest->openImage = open;
            chest->flyRubyTemplate = GemPicture(80.0f);
          }};
}

BonusChestScreen* BuildBonusChest(engine::Scene& scene, const RewardScreensLinks& links,
                                  std::shared_ptr<const WormScaleConfigsCollection> collection) {
  GameObject* root = ScreenRoot(scene, links, "BonusChestScreen");
  auto* screen = root->AddComponent<BonusChestScreen>();
  screen->wormScaleConfigsCollection = std::move(collection);
  // The slot number equals the rarity, as in the tail scale screen's array, so both screens can
  // pick a chest with the same index.
  for (int i = 0; i < 5; ++i) screen->chestTemplates[static_cast<std::size_t>(i)] = ChestTemplate(i);
  screen->gemsTarget = links.gemsCounterIcon;
  screen->unhideGameElements = links.unhideGameElements;
  Dim(scene, root);
  GameObject* rays = Box(scene, root, "Rays", {0.0f, -120.0f}, {1000.0f, 1000.0f});
  AddImage(*rays, "light_rays.svg", glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
  // The text for one chest is only a first filling; the label is kept so that the screen can write
  // the real count.
  screen->youGotMessage = Ribbon(scene, root, "ribbon.svg", 230.0f, BonusChestScreen::YouGotText(1));
  GameObject* chests = Box(scene, root, "Chests", {0.0f, -120.0f}, {900.0f, 500.0f});
  screen->chestsParent = RectTransform::Of(*chests);
  engine::ui::Button* doubleButton =
      WideButton(scene, root, "DoubleButton", {0.0f, -520.0f}, "button_green.svg", "<sprite=1> x2");
  doubleButton->onClick.AddListener(screen, &BonusChestScreen::OnClickAds);
  screen->doubleButtonCanvasGroup = GroupOf(doubleButton);
  engine::ui::Button* collect = WideButton(scene, root, "CollectButton", {0.0f, -740.0f}, "button_violet.svg", "COLLECT");
  collect->onClick.AddListener(screen, &BonusChestScreen::OnClickCollect);
  screen->collectButtonCanvasGroup = GroupOf(collect);
  root->SetActive(false);
  return screen;
}

// ---- The super ruby ----

SuperRubyScreen* BuildSuperRuby(engine::Scene& scene, const RewardScreensLinks& links) {
  // The holder stays active and carries the component, while the visible parts hang under the
  // panel. SuperRubyScreen runs delayed calls while its panel is hidden, so put new visuals under
  // the panel and never deactivate the holder.
  GameObject* holder = ScreenRoot(scene, links, "SuperRubyScreen");
  auto* screen = holder->AddComponent<SuperRubyScreen>();
  screen->hideGameElements = links.hideGameElements;
  screen->gemsCounterIcon = links.gemsCounterIcon;
  screen->flyingGemTemplate = GemPicture(90.0f);
  GameObject* panel = Stretch(scene, holder, "Panel");
  screen->panel = panel;
  Dim(scene, panel);
  Ribbon(scene, panel, "ribbon.svg", 230.0f, "SUPER RUBY!");
  GameObject* rays = Box(scene, panel, "BigLight2", {0.0f, -110.0f}, {1000.0f, 1000.0f});
  screen->bigLight2 = AddImage(*rays, "light_rays.svg");
  GameObject* glow = Box(scene, panel, "BigLight", {0.0f, -110.0f}, {820.0f, 820.0f});
  screen->bigLight = AddImage(*glow, "light_glow.svg");
  // The halo is given to no field, so it stays lit as long as the panel is shown, while the two
  // lights beside it are scaled and faded by the screen.
  GameObject* steady = Box(scene, panel, "Halo", {0.0f, -110.0f}, {640.0f, 640.0f});
  AddImage(*steady, "light_glow.svg", glm::vec4(1.0f, 1.0f, 1.0f, 0.7f));
  // Both rubies get the same place. The second starts inactive and appears only on doubling, when
  // the two slide apart from this common point.
  for (int i = 0; i < 2; ++i) {
    GameObject* ruby = Box(scene, panel, i == 0 ? "BigRuby" : "BigRuby2", {0.0f, -110.0f}, {340.0f, 320.0f});
    AddImage(*ruby, "big_ruby.svg");
    (i == 0 ? screen->bigRuby : screen->bigRuby2) = RectTransform::Of(*ruby);
  }
  screen->bigRuby2->gameObject().SetActive(false);
  // The captions are plain text: 5 is one ruby's gems and 10 those of two. They do not follow
  // SuperRubyScreen::GEMS_COUNT, so change them along with it.
  engine::ui::Button* doubleButton =
      WideButton(scene, panel, "DoubleRubyButton", {0.0f, -520.0f}, "button_green.svg", "<sprite=1> <sprite=0> 10");
  doubleButton->onClick.AddListener(screen, &SuperRubyScreen::OnDoubleRubyClick);
  screen->doubleRubyCanvasGroup = GroupOf(doubleButton);
  engine::ui::Button* collect =
      WideButton(scene, panel, "CollectButton", {0.0f, -740.0f}, "button_violet.svg", "<sprite=0> 5");
  collect->onClick.AddListener(screen, &SuperRubyScreen::OnCollectClick);
  screen->collectButtonCanvasGroup = GroupOf(collect);
  return screen;
}

// ---- The leaves prize ----

GetPrizeScreen* BuildGetPrize(engine::Scene& scene, const RewardScreensLinks& links) {
  // Same split as the super ruby: an active holder with the component, and a panel below it with
  // all that is seen.
  GameObject* holder = ScreenRoot(scene, links, "GetPrizeScreen");
  auto* screen = holder->AddComponent<GetPrizeScreen>();
  screen->leavesTarget = links.leavesWalletIcon;
  screen->topPanel = links.topPanel;
  screen->transferToEggsAfterOpening = links.transferToEggsAfterOpening;
  GameObject* panel = Stretch(scene, holder, "Panel");
  screen->panel = panel;
  Dim(scene, panel);
  GameObject* caption = Box(scene, panel, "GetPrizeText", {0.0f, 380.0f}, {1000.0f, 200.0f});
  ShadowedLabel(scene, caption, "Text", {0.0f, 0.0f}, {1000.0f, 200.0f}, "YOUR PRIZE!", 120.0f, GOLD_TEXT, {7.0f, -9.0f});
  screen->getPrizeText = caption;
  GameObject* lights = Box(scene, panel, "Lights", {0.0f, -40.0f}, {1100.0f, 1100.0f});
  screen->lights = AddImage(*lights, "light_rays.svg");
  GameObject* glow = Box(scene, panel, "Glow", {0.0f, -40.0f}, {760.0f, 760.0f});
  screen->glow = AddImage(*glow, "light_glow.svg");
  GameObject* bag = Box(scene, panel, "Bag", {0.0f, -70.0f}, {420.0f, 440.0f});
  AddImage(*bag, "prize_bag.svg");
  screen->bag = bag;
  // Two fans of leaves around the bag: the leaves that fly into the wallet, 5 leaves each.
  const glm::vec2 leafPlaces[5] = {{-70.0f, 150.0f}, {-120.0f, 60.0f}, {-60.0f, -30.0f}, {-150.0f, -110.0f},
                                   {-40.0f, -160.0f}};
  for (int group = 0; group < 2; ++group) {
    // The side mirrors the second fan. The place (-70, 150) stays as it is in the left fan, at
    // -250 - 70 = -320 from the middle, and becomes (70, 150) in the right one, at 250 + 70 = 320.
    const float side = group == 0 ? -1.0f : 1.0f;
    GameObject* fan = Box(scene, panel, group == 0 ? "LeavesGroupOne" : "LeavesGroupTwo",
                          {side * 250.0f, -50.0f}, {300.0f, 400.0f});
    (group == 0 ? screen->leavesGroupOne : screen->leavesGroupTwo) = fan;
    for (int i = 0; i < 5; ++i) {
      const glm::vec2 at{-side * leafPlaces[i].x, leafPlaces[i].y};
      GameObject* leaf = Box(scene, fan, "Leaf", at, {110.0f, 110.0f});
      // Each leaf is turned 25 degrees further than the one before: 20, 45, 70, 95 and 120,
      // negative in the left fan and positive in the right.
      leaf->transform().SetLocalEulerAngles({0.0f, 0.0f, side * (20.0f + 25.0f * static_cast<float>(i))});
      AddImage(*leaf, "icon_leaf.svg");
      // One entry per leaf, the left fan's five first and then the right fan's. The target turn
      // has the opposite sign of the starting one, so a left leaf goes from -20 to 40 degrees.
      TweenLeafData data;
      data.leafRectTransform = RectTransform::Of(*leaf);
      data.targetRotation = {0.0f, 0.0f, side * -40.0f};
      data.targetScale = glm::vec3(0.8f);
      screen->tweenLeaves.push_back(data);
    }
  }
  GameObject* praise = Box(scene, panel, "DoingWellText", {0.0f, -450.0f}, {1000.0f, 140.0f});
  ShadowedLabel(scene, praise, "Text", {0.0f, 0.0f}, {1000.0f, 140.0f}, "YOU'RE DOING WELL!", 76.0f, WHITE);
  screen->doingWellText = praise;
  engine::ui::Button* get = WideButton(scene, panel, "GetButton", {0.0f, -690.0f}, "button_green.svg", "GET");
  get->onClick.AddListener(screen, &GetPrizeScreen::OnGetClick);
  screen->getButton = &get->gameObject();
  return screen;
}

}  // namespace

RewardScreens BuildRewardScreens(engine::Scene& scene, const RewardScreensLinks& links) {
  RewardScreens set;
  auto collection = std::make_shared<WormScaleConfigsCollection>();
  std::vector<std::string> errors;
  // Loading comes before any object is made, so a broken configuration leaves the scene untouched
  // and all screen pointers null. Callers must test the set first: its bool is true only while the
  // error text is empty.
  if (!WormScaleConfigsCollection::Load(WormScaleConfigsCollection::ASSET, *collection, errors)) {
    // Joins the messages with line breaks and puts none before the first, so "a" and "b" become
    // "a\nb".
    for (const std::string& e : errors) set.error += (set.error.empty() ? "" : "\n") + e;
    engine::Log::Error("Cannot start, the tail scales are broken:\n" + set.error);
    return set;
  }
  if (!links.canvas) {
    set.error = "reward screens: no canvas to build on";
    return set;
  }
  // The bonus chest screen is built first because the tail scale screen is given a pointer to it
  // below. The order also sets which root draws on top, see ScreenRoot.
  set.bonusChestScreen = BuildBonusChest(scene, links, collection);
  set.tailScaleScreen = BuildTailScale(scene, links, collection, set);
  set.tailScaleScreen->bonusChestScreen = set.bonusChestScreen;
  set.superRubyScreen = BuildSuperRuby(scene, links);
  set.getPrizeScreen = BuildGetPrize(scene, links);
  set.screens = {set.tailScaleScreen, set.bonusChestScreen, set.superRubyScreen, set.getPrizeScreen};
  return set;
}

// The flag makes repeated calls harmless: without it each call would add the validator again and
// every error would be reported once per copy.
void RegisterRewardAssetChecks() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  AddAssetValidator("tail scales", [](const std::filesystem::path& assetsDir, std::vector<std::string>& errors) {
    // The check loads into a throwaway collection, only for the messages that Load adds to the
    // errors. The path is taken from the given assets folder, where the game itself passes ASSET
    // alone.
    WormScaleConfigsCollection collection;
    WormScaleConfigsCollection::Load((assetsDir / WormScaleConfigsCollection::ASSET).string(), collection, errors);
  });
}

}  // namespace quimbly
