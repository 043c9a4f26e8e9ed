/*
 * Builds the menu in two halves: world sprites for the title, the deep soil and the rocks, placed
 * from the camera, and a canvas tree whose buttons call StartScreen's methods. The sprites are
 * measured once, from the camera and screen size at the time of the call. Both button layouts are
 * built, with only the default one switched on, and StartScreen swaps them later. The caller gets
 * the pieces back in StartScreenObjects, including the switches that tie the title, the soil and
 * the screen to game states.
 */
#include "cosmetics/screens/StartScreenBuilder.h"

#include <algorithm>
#include <string>

#include "cosmetics/screens/StartScreen.h"
#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/GameState.h"
#include "layout/ScreenBuilding.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextTexture.h"
#include "skills/SkillIcon.h"
#include "skills/SkillIconsBuilder.h"
#include "skills/SkillsManager.h"

namespace quimbly {

using namespace screen_building;

namespace {

// Drawn over the level's soil and the idle worm, under the canvas: the deep soil hides them as
// the stack dives.
constexpr int BACKGROUND_ORDER = 60;
// Above the two soil layers, which take 60 and 61.
constexpr int ROCK_ORDER = 64;
// The outline copies use this order and the face the next one, 67.
constexpr int LOGO_ORDER = 66;
constexpr float LOGO_WIDTH_SHARE = 0.78f;  // of the view's width
constexpr float LOGO_Y_SHARE = 0.36f;      // of the camera's half-height, above its centre

// `local` is relative to the parent; with a null parent it is a position in the world.
engine::SpriteRenderer* AddSprite(engine::Scene& scene, engine::GameObject* parent, const char* name,
                                  engine::SpritePtr sprite, int order, glm::vec3 local) {
  engine::GameObject* object = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
  object->transform().SetLocalPosition(local);
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = std::move(sprite);
  renderer->sortingOrder = order;
  return renderer;
}

// In world units. The orthographic size is half the view's height, so a size of 5 on a 1080 x 1920
// screen gives 2 * 5 * 0.5625 = 5.625. While the screen reports no size, 9:16 is assumed, which
// also avoids a division by zero.
float ViewWidth(const engine::Camera& camera) {
  const int w = engine::Screen::width(), h = engine::Screen::height();
  const float aspect = (w > 0 && h > 0) ? static_cast<float>(w) / static_cast<float>(h) : 9.0f / 16.0f;
  return 2.0f * camera.orthographicSize * aspect;
}

// The game's name in its caption face, a dark outline behind a warm face.
engine::GameObject* BuildLogo(engine::Scene& scene, const engine::Camera& camera) {
  const glm::vec3 eye = camera.transform().position();
  engine::GameObject* logo = scene.CreateGameObject("WormWholeTitle");
  // With a half-height of 5 the title's centre is 1.8 above the camera's. The depth is 0 and not
  // the camera's own.
  logo->transform().SetPosition({eye.x, eye.y + camera.orthographicSize * LOGO_Y_SHARE, 0.0f});
  engine::RenderSystem* render = engine::RenderSystem::Of(scene);
  // Without a renderer or its textures the logo comes back as an empty object, not null, because
  // BuildStartScreen adds a state switch to it.
  if (!render) return logo;
  constexpr int PIXELS = 220;
  engine::TexturePtr face = engine::ui::TextTexture(render->textures(), "Quimbly", PIXELS, glm::vec4(1.0f, 0.86f, 0.42f, 1.0f), "logo-face");
  engine::TexturePtr outline = engine::ui::TextTexture(render->textures(), "Quimbly", PIXELS, INK, "logo-outline");
  if (!face || !outline) return logo;
  // Chosen from the rendered text's real width, so the word fills 78% of the view whatever the
  // font gives. A face 880 pixels wide in a view of 5.625 units has to span 4.39 units, which
  // makes about 200 pixels a unit and an outline step of about 0.03.
  const float pixelsPerUnit = static_cast<float>(face->width()) / (ViewWidth(camera) * LOGO_WIDTH_SHARE);
  const float step = 6.0f / pixelsPerUnit;  // the outline's thickness
  // Six dark copies lie behind the face: four shifted one step to each side, and two shifted
  // further down, so the lower edge looks thicker.
  for (glm::vec2 offset : {glm::vec2(-1.0f, 0.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.0f, 1.0f), glm::vec2(0.0f, -1.0f),
                           glm::vec2(1.5f, -2.2f), glm::vec2(0.0f, -2.6f)})
    AddSprite(scene, logo, "Outline", engine::Sprite::FromTexture(outline, pixelsPerUnit), LOGO_ORDER,
              glm::vec3(offset * step, 0.0f));
  AddSprite(scene, logo, "Face", engine::Sprite::FromTexture(face, pixelsPerUnit), LOGO_ORDER + 1, glm::vec3(0.0f));
  return logo;
}

// Two screens of deep soil under the view, and its roots and stones: the wardrobe and the eggs
// lie there.
void BuildDepths(engine::Scene& scene, const engine::Camera& camera, StartScreenObjects& objects) {
  const glm::vec3 eye = camera.transform().position();
  const float o = camera.orthographicSize;
  engine::GameObject* depths = scene.CreateGameObject("MenuDepths");
  depths->transform().SetPosition({eye.x, eye.y, 0.0f});
  depths->SetActive(false);
  // Below the start view: a run digs down into it, so it shows only before runs (and under the shop).
  objects.depthsSwitch = depths->AddComponent<ActiveOnlyDuringSomeGameState>();
  objects.depthsSwitch->activeGameState = StateBit(GameState::PreGame) | StateBit(GameState::Shop);
  // Leaves a spare 2% of the view's width on each side.
  const float width = ViewWidth(camera) * 1.04f;
  const char* arts[] = {"art/ui/menu_depths.svg", "art/ui/menu_depths_deco.svg"};
  const char* names[] = {"MainBackground", "SecondaryBackground"};
  engine::GameObject* layers[2] = {};
  for (int i = 0; i < 2; ++i) {
    // The picture hangs under a layer object of its own, so a layer can be moved as a whole
    // without touching the picture's offset or stretch.
    layers[i] = scene.CreateGameObject(names[i], &depths->transform());
    // Its top edge along the view's bottom edge, a little above it so no seam shows.
    engine::SpriteRenderer* sprite =
        AddSprite(scene, layers[i], "Picture", engine::Sprite::FromAssetHeight(arts[i], 4.0f * o, {0.5f, 1.0f}),
                  BACKGROUND_ORDER + i, {0.0f, -o + 0.3f, 0.0f});
    // The picture is four half-heights tall, two full screens, and its width follows from the
    // 360:1280 shape. With o = 5 it is 20 tall and 5.625 wide.
    const float artWidth = 4.0f * o * 360.0f / 1280.0f;
    // Widens the picture where the view needs it and never narrows it. With o = 5, a 9:16 view
    // needs 5.85 and gets 1.04, a 3:4 view needs 7.8 and gets about 1.39, and a narrower view
    // keeps 1.
    const float stretch = std::max(1.0f, width / artWidth);
    sprite->transform().SetLocalScale({stretch, 1.0f, 1.0f});
  }
  objects.mainBackground = layers[0];
  objects.secondaryBackground = layers[1];
  // The rock the start screen stands on, beside the idle worm.
  objects.bottomRock = scene.CreateGameObject("StartBottomRock");
  // An object of its own outside the depths, so their switch does not reach it. Its origin is on
  // the view's bottom edge, and the rocks' heights count from there.
  objects.bottomRock->transform().SetPosition({eye.x, eye.y - o, 0.0f});
  // The rocks are placed from the view's sides and so keep their distance to the edges on any
  // width. With a half-width of 2.81 they stand at -1.91 and 2.01.
  const float half = ViewWidth(camera) * 0.5f;
  AddSprite(scene, objects.bottomRock, "RockLeft", engine::Sprite::FromAssetHeight("art/level/deco_stone_a.svg", 1.5f),
            ROCK_ORDER, {-half + 0.9f, 0.55f, 0.0f});
  AddSprite(scene, objects.bottomRock, "RockRight", engine::Sprite::FromAssetHeight("art/level/deco_stone_b.svg", 1.1f),
            ROCK_ORDER, {half - 0.8f, 0.45f, 0.0f});
}

// Used for both layouts, with the same handler. Only the default layout's button is stored in the
// screen, as playButton.
engine::ui::Button* PlayButton(engine::Scene& scene, GameObject* parent, glm::vec2 position, StartScreen& screen) {
  engine::ui::Button* button = nullptr;
  TextLabel* label = nullptr;
  GameObject* play = WideButton(scene, parent, "PlayButton", position, "button_green.svg", "PLAY", {}, &button, &label);
  // Replaces the size WideButton gave, so it has to follow that call.
  play->GetComponent<engine::ui::RectTransform>()->SetSizeDelta({640.0f, 220.0f});
  label->SetFontSize(96.0f);
  button->onClick.AddListener(&screen, &StartScreen::StartGameDefault);
  return button;
}

void BuildSkillsPanel(engine::Scene& scene, GameObject* parent, StartScreen& screen) {
  GameObject* panel = Box(scene, parent, "SkillsPanel", screen.skillsPanelDefaultPosition, {900.0f, 230.0f});
  screen.skillsPanel = panel->GetComponent<engine::ui::RectTransform>();
  SkillsManager* skills = SkillsManager::Instance();
  // The icons are counted now and not added to later, so the manager should already hold its
  // skills. Without a manager six are made.
  const int count = skills ? static_cast<int>(skills->skills.size()) : 6;
  // The icons sit on a plate that is itself the skills button.
  GameObject* plate = Box(scene, panel, "SkillsButton", {-70.0f, 0.0f}, {760.0f, 170.0f});
  AddButton(*plate, "quests_plate.svg")->onClick.AddListener(&screen, &StartScreen::OpenSkills);
  // Kept in the order they were built, because UpdateSkillIcons pairs icon and skill by index.
  for (SkillIcon* icon : BuildSkillIcons(*plate, count, 106.0f, 12.0f)) screen.skillIcons.emplace_back(icon);
  GameObject* quests = Box(scene, panel, "QuestsButton", {380.0f, 0.0f}, {150.0f, 150.0f});
  AddButton(*quests, "button_round_orange.svg")->onClick.AddListener(&screen, &StartScreen::OpenQuests);
  AddImage(*Box(scene, quests, "Icon", {0.0f, 6.0f}, {84.0f, 84.0f}), "icon_flag.svg");
}

void BuildSwitches(engine::Scene& scene, GameObject* safeArea, StartScreen& screen) {
  // Along the bottom edge, clear of the worm in the middle.
  GameObject* row = Node(scene, safeArea, "BottomButtons", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f},
                         {0.0f, 170.0f});
  // The screen keeps both pictures of each switch for swapping. The buttons start with the "on"
  // ones, and StartScreen::OnEnable then sets what the sound manager reports.
  screen.soundOnSprite = Art("button_sound_on.svg");
  screen.soundOffSprite = Art("button_sound_off.svg");
  screen.vibroOnSprite = Art("button_vibro_on.svg");
  screen.vibroOffSprite = Art("button_vibro_off.svg");
  // `anchor` is 0 for the row's left end and 1 for its right, and `x` counts from that end. Sound
  // and vibration sit 120 and 290 from the left and the shop 120 from the right, whatever the
  // row's width.
  const auto corner = [&](const char* name, float x, float anchor) {
    return Node(scene, row, name, {anchor, 0.5f}, {anchor, 0.5f}, glm::vec2(0.5f), {x, 0.0f}, {150.0f, 150.0f});
  };
  GameObject* sound = corner("SoundButton", 120.0f, 0.0f);
  AddButton(*sound, "button_sound_on.svg")->onClick.AddListener(&screen, &StartScreen::SoundButtonClicked);
  // AddButton has to run first, since the Image fetched here is the one the button is drawn with.
  screen.soundButton = sound->GetComponent<engine::ui::Image>();
  GameObject* vibro = corner("VibroButton", 290.0f, 0.0f);
  AddButton(*vibro, "button_vibro_on.svg")->onClick.AddListener(&screen, &StartScreen::VibroButtonClicked);
  screen.vibroButton = vibro->GetComponent<engine::ui::Image>();
  GameObject* shop = corner("ShopButton", -120.0f, 1.0f);
  AddButton(*shop, "button_round_blue.svg")->onClick.AddListener(&screen, &StartScreen::OpenShop);
  AddImage(*Box(scene, shop, "Icon", {0.0f, 6.0f}, {96.0f, 96.0f}), "icon_gem.svg");
}

}  // namespace

StartScreenObjects BuildStartScreen(engine::Scene& scene, engine::GameObject& canvas, const engine::Camera& camera,
                                    const std::function<void(engine::GameObject&)>& addSafeArea) {
  StartScreenObjects objects;
  objects.wormWholeLogo = BuildLogo(scene, camera);
  // The title belongs to the menus: a run leaves it behind at once.
  objects.logoSwitch = objects.wormWholeLogo->AddComponent<ActiveOnlyDuringSomeGameState>();
  objects.logoSwitch->activeGameState = StateBit(GameState::PreGame) | StateBit(GameState::Shop);
  BuildDepths(scene, camera, objects);

  GameObject* root = Stretch(scene, &canvas, "StartScreen");
  root->transform().SetAsFirstSibling();  // under every panel and popup that opens over it
  // Switched off before StartScreen is added, so its OnEnable waits until the handles below are
  // filled.
  root->SetActive(false);
  root->AddComponent<engine::ui::CanvasGroup>();  // the stack's drag switches its taps off
  auto* screen = root->AddComponent<StartScreen>();
  objects.screen = screen;
  objects.stateSwitch = root->AddComponent<ActiveOnlyDuringSomeGameState>();
  // Before runs only, while the title and the soil also stay on under the shop.
  objects.stateSwitch->activeGameState = StateBit(GameState::PreGame);

  GameObject* safeArea = Stretch(scene, root, "SafeArea");
  // The function may be empty; the area then stays stretched over the whole screen.
  if (addSafeArea) addSafeArea(*safeArea);
  objects.safeArea = safeArea;

  GameObject* defaults = Stretch(scene, safeArea, "DefaultButtons");
  screen->playButton = PlayButton(scene, defaults, {0.0f, -170.0f}, *screen);
  screen->defaultButtonsLayout = defaults;

  GameObject* wormhole = Stretch(scene, safeArea, "WormholeButtons");
  PlayButton(scene, wormhole, {0.0f, -360.0f}, *screen);
  // The text given here lasts until UpdateLayout writes the level the earned skill starts from.
  engine::ui::Button* wormholeButton = nullptr;
  TextLabel* wormholeText = nullptr;
  WideButton(scene, wormhole, "WormholeButton", {0.0f, -590.0f}, "button_violet.svg", "Start lvl 1 <sprite=0>",
             {Art("icon_video.svg")}, &wormholeButton, &wormholeText);
  wormholeText->SetFontSize(64.0f);
  wormholeButton->onClick.AddListener(screen, &StartScreen::StartGameWormholeClicked);
  screen->wormholeButtonText = wormholeText;
  screen->wormholeButtonsLayout = wormhole;
  // Matches a player without the skill. UpdateLayout turns this layout on and the default one off
  // once Wormhole is above level 0.
  wormhole->SetActive(false);

  BuildSkillsPanel(scene, safeArea, *screen);
  BuildSwitches(scene, safeArea, *screen);
  // The screen's animator handle is not set here: StartScreen::InitScreen looks for the Animator
  // on its own object, so it has to be on this root before that runs.
  AddAnimator(*root, "config/anim/start_screen.json");
  return objects;
}

}  // namespace quimbly
