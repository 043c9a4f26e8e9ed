#include "scene/MainScene.h"

#include <string>

#include "audio/AudioBuilder.h"
#include "audio/SoundManager.h"
#include "cosmetics/CosmeticCatalogues.h"
#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "cosmetics/screens/EggsScreen.h"
#include "cosmetics/screens/EggsScreenBuilder.h"
#include "cosmetics/screens/SkinEggOpenScreen.h"
#include "cosmetics/screens/SkinEggOpenScreenBuilder.h"
#include "cosmetics/screens/StartScreen.h"
#include "cosmetics/screens/PostcardGenerator.h"
#include "cosmetics/screens/PostcardGeneratorBuilder.h"
#include "cosmetics/screens/WardrobeScreen.h"
#include "cosmetics/screens/WardrobeScreenBuilder.h"
#include "cosmetics/screens/StartScreenBuilder.h"
#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/DestroyWithRestart.h"
#include "game_flow/GameManager.h"
#include "game_flow/ScreensInitializator.h"
#include "game_flow/TutorialManager.h"
#include "game_flow/WormSkeletonMemorials.h"
#include "layout/CameraScaler.h"
#include "layout/SafeAreaHelper.h"
#include "layout/ScreenBuilding.h"
#include "level/ClickAreaBuilder.h"
#include "level/GemToCarry.h"
#include "level/LevelSkiper.h"
#include "level/LevelSpawner.h"
#include "level/LevelWorldBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/DataFolder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteMeshInstance.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/RectTransform.h"
#include "progress/DailyRewardsConfig.h"
#include "progress/DailyRewardsController.h"
#include "progress/PlayerStuff.h"
#include "quests/QuestManager.h"
#include "screens/QuestsScreen.h"
#include "screens/SkillsScreen.h"
#include "screens/TriggeredSkillsIcons.h"
#include "rewards/GetPrizeScreen.h"
#include "rewards/RewardScreensBuilder.h"
#include "rewards/SuperRubyScreen.h"
#include "rewards/TailScaleScreen.h"
#include "scene/CustomEventsWiring.h"
#include "scene/WormSkeletonArt.h"
#include "screens/BestScore.h"
#include "screens/GameOverScreen.h"
#include "screens/GameScreen.h"
#include "screens/Messages.h"
#include "screens/PauseScreen.h"
#include "screens/RateUsPopup.h"
#include "screens/SafeAreaPanel.h"
#include "screens/ScreensBuilder.h"
#include "screens/SpecialLevelProgressBarBuilder.h"
#include "screens/TopPanelScreen.h"
#include "screens/WifeAnimationController.h"
#include "services/InternetReachabilityAdsInitializator.h"
#include "services/PushNotificationsController.h"
#include "services/ServicesBuilder.h"
#include "skills/SkillsBuilder.h"
#include "skills/SkillsManager.h"
#include "worm/CameraController.h"
#include "worm/SpringManager.h"
#include "worm/WormController.h"
#include "worm/WormLayer.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormMovement.h"
#include "worm/WormTemplate.h"

namespace quimbly {

namespace {
engine::GameObject* ObjectOf(engine::Component* component) { return component ? &component->gameObject() : nullptr; }

constexpr int WORM_NODES = 5;
constexpr float REFERENCE_CAMERA_SIZE = 10.0f;
const glm::vec3 CAMERA_POSITION{0.0f, -5.0f, -10.0f};
const glm::vec4 SOIL_COLOR{0.36f, 0.24f, 0.16f, 1.0f};

template <class T>
T* AddSystemOnce(engine::Scene& scene) {
  if (T* existing = scene.GetSystem<T>()) return existing;
  return scene.AddSystem<T>();
}

engine::Template BloodTemplate() {
  return {"Blood", [](engine::GameObject& root) {
            auto* sprite = root.AddComponent<engine::SpriteRenderer>();
            sprite->sprite = engine::Sprite::FromAssetHeight("art/worm/blood_splash.svg", 1.4f);
            sprite->sortingOrder = -20;
            root.AddComponent<DestroyWithRestart>();
          }};
}


}  // namespace

RewardScreensLinks RewardLinks(const ScreensSet& screens) {
  RewardScreensLinks links;
  GameScreen* hud = screens.gameScreen;
  TopPanelScreen* top = screens.topPanelScreen;
  links.topPanel = &top->gameObject();
  links.canvas = &top->transform().parent()->gameObject();
  auto icon = [](engine::ui::RectTransform* panel) -> engine::ui::RectTransform* {
    engine::Transform* child = panel ? panel->transform().Find("Icon") : nullptr;
    return child ? engine::ui::RectTransform::Of(child->gameObject()) : panel;
  };
  links.gemsCounterIcon = icon(hud->gemsRectTransform.Get());
  links.chestsCounterIcon = icon(hud->chestsRectTransform.Get());
  links.leavesWalletIcon = top->leavesIcon.Get();
  engine::Handle<GameScreen> handle = hud;
  links.hideGameElements = [handle] {
    if (GameScreen* h = handle.Get()) h->HideElements();
  };
  links.unhideGameElements = [handle] {
    if (GameScreen* h = handle.Get()) h->UnhideElements();
  };
  // Grow even more's coefficient once the skill is unlocked (0 before: the scale keeps its own).
  links.tailCoefficientSource = [] {
    SkillsManager* skills = SkillsManager::Instance();
    const float bonus = skills ? skills->BonusTailCoefficient() : 0.0f;
    return bonus > 0.0f ? bonus : TailScaleScreen::DEFAULT_TAIL_COEFFICIENT;
  };
  return links;
}

namespace {

// A hole of the wormhole start, hidden until the skip shows it (under the worm).
engine::GameObject* AddWormhole(engine::Scene& scene, const char* name, glm::vec3 position) {
  engine::GameObject* hole = scene.CreateGameObject(name);
  hole->transform().SetPosition(position);
  auto* renderer = hole->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = engine::Sprite::FromAssetHeight("art/level/wormhole.svg", 1.4f);
  renderer->sortingOrder = -4;
  hole->SetActive(false);
  return hole;
}

void AddSafeAreaPanel(engine::GameObject& node) { node.AddComponent<SafeAreaPanel>(); }

// An object that starts inactive, like most screens: its components wait for activation.
engine::GameObject* CreateInactive(engine::Scene& scene, const char* name) {
  engine::GameObject* object = scene.CreateGameObject(name);
  object->SetActive(false);
  return object;
}
}  // namespace

engine::Template BuildWormTemplate() {
  return {"Worm", [](engine::GameObject& root) {
            root.tag = "Player";
            root.layer = WORM_LAYER;
            root.AddComponent<SpringManager>();
            root.AddComponent<WormMeshGenerator>()->nodesCount = WORM_NODES;
            root.AddComponent<WormMovement>();
            auto* sound = root.AddComponent<engine::AudioSource>();
            sound->outputAudioMixerGroup = SoundManager::BaseOutput();  // muted by the sound switch
            sound->playOnAwake = false;
            sound->loop = true;

            auto* controller = root.AddComponent<WormController>();
            controller->bloodTemplate = BloodTemplate();
            BuildWormBody(root);  // the body, its immortality overlay and the drowning bubbles
          }};
}

engine::Result<void> BuildMainScene(engine::Scene& scene) {
  scene.MakeActive();
  AddSystemOnce<engine::TweenSystem>(scene);
  AddSystemOnce<engine::InputSystem>(scene);
  engine::PhysicsSystem::Of(scene);
  if (engine::RenderSystem* render = engine::RenderSystem::Of(scene)) render->SetBackground(SOIL_COLOR);

  // The safe area's offsets, before any screen that reads them starts.
  scene.CreateGameObject("SafeAreaHelper")->AddComponent<SafeAreaHelper>();

  // Camera.
  engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition(CAMERA_POSITION);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->backgroundColor = SOIL_COLOR;
  camera->cullingMask &= ~(1u << POSTCARD_LAYER);  // the look postcard has its own camera
  // The zoom follows the screen's shape; set now, since the level world is sized from it. The
  // level art and the difficulty are made for a view 20 units high on the 9:16 phone.
  auto* cameraScaler = cameraObject->AddComponent<CameraScaler>();
  cameraScaler->referenceOrthographicSize = REFERENCE_CAMERA_SIZE;
  cameraScaler->Scale();
  auto* cameraController = cameraObject->AddComponent<CameraController>();

  // Managers reached through Instance.
  auto* player = scene.CreateGameObject("PlayerStuff")->AddComponent<PlayerStuff>();
  // The skins and accessories; a broken catalogue stops the game here.
  CosmeticCatalogues cosmetics = CosmeticCatalogues::LoadOrError();
  if (!cosmetics) {
    engine::Log::Error("Cannot start, the skin or accessory catalogue is broken");
    return engine::Error{cosmetics.Message()};
  }
  player->skinsLibrary = std::move(cosmetics.skinsLibrary);
  player->accessoiresLibrary = std::move(cosmetics.accessoiresLibrary);
  // Sound, music and the two switches; a broken clip library stops the game here.
  if (AudioObjects audio = BuildAudio(scene); !audio.error.empty()) {
    engine::Log::Error("Cannot start, the audio library is broken");
    return engine::Error{audio.error};
  }
  auto* messages = scene.CreateGameObject("Messages")->AddComponent<Messages>();
  auto* levelSkiper = scene.CreateGameObject("LevelSkiper")->AddComponent<LevelSkiper>();
  ServicesObjects services = BuildServices(scene);  // ads, the connectivity check, notifications, popups
  // Brought up once the screens it moves exist.
  auto* diving = CreateInactive(scene, "CameraDivingTransitionController")->AddComponent<CameraDivingTransitionController>();
  diving->mainCamera = camera;
  // The daily gift cycle; its record is loaded here, before the start screen first shows.
  DailyRewardsConfig dailyRewardsConfig;
  if (std::string error; !DailyRewardsConfig::Load(DailyRewardsConfig::ASSET, dailyRewardsConfig, &error)) {
    engine::Log::Error("Cannot start, the daily gifts are broken: " + error);
    return engine::Error{error};
  }
  engine::GameObject* dailyRewardsObject = CreateInactive(scene, "DailyRewardsController");
  auto* dailyRewards = dailyRewardsObject->AddComponent<DailyRewardsController>();
  dailyRewards->dailyRewardsConfig = std::move(dailyRewardsConfig);
  dailyRewards->pushNotificationsController = services.pushNotificationsController;
  dailyRewardsObject->SetActive(true);


  // The game-flow hub.
  engine::GameObject* spawnPoint = scene.CreateGameObject("SpawnPoint");
  engine::GameObject* managerObject = CreateInactive(scene, "GameManager");
  managerObject->AddComponent<TutorialManager>();  // first: the manager reads it when it wakes
  auto* manager = managerObject->AddComponent<GameManager>();
  auto* memorials = managerObject->AddComponent<WormSkeletonMemorials>();
  memorials->skeletonTemplate = WormSkeletonTemplate();
  manager->wormTemplate = BuildWormTemplate();
  manager->spawnPoint = spawnPoint;
  manager->startScreenViewHalfHeight = REFERENCE_CAMERA_SIZE;
  cameraController->SubscribeTo(*manager);  // first: it follows each new worm before anyone looks
  memorials->SubscribeTo(*manager);          // records the dead worm before the new one appears
  levelSkiper->SubscribeTo(*manager);
  messages->SubscribeTo(*levelSkiper, *manager);
  if (services.adsController) messages->SubscribeTo(*services.adsController);
  // The HUD, wallet bar, game-over panel and captions; broken revive prices stop the game here.
  const ScreensSet screens = BuildScreens(scene, *manager, *messages);
  if (!screens) {
    return engine::Error{screens.error};
  }
  if (services.internetReachabilityChecker) services.internetReachabilityChecker->StartChecking();
  // The tail scale, chests, super ruby and prize, over the HUD and under the wallet bar.
  const RewardScreens rewards = BuildRewardScreens(scene, RewardLinks(screens));
  if (!rewards) return engine::Error{rewards.error};
  // From level 3 on, the quests panel's next leads to the one-time leaves prize.
  screens.questsScreen->openBonusPrize = [prize = engine::Handle<GetPrizeScreen>(rewards.getPrizeScreen)] {
    if (GetPrizeScreen* screen = prize.Get()) screen->OpenScreen();
  };
  // A super ruby carried to a level's end opens its reward.
  GemToCarry::SuperRubyCollected().AddListener(rewards.superRubyScreen, &SuperRubyScreen::OpenScreen);
  // A skin carried to a level's end: the partner's hearts, then the rate-us popup or the tail scale.
  SkinEggOpenScreen* reveal = BuildSkinEggOpenScreen(scene, *scene.Find("ScreensCanvas"));
  screens.wifeAnimation->SubscribeTo(reveal->onSpawnedEggBroken, reveal->onScreenClosed);
  reveal->shouldAskRateUs = [] { return RateUsPopup::ShouldAskNow(); };
  screens.rateUsPopup->googlePlayLink = services.rateUsLink;
  // The wormhole start: the hole the worm dives into, the one it comes out of, and the black
  // fade in between, over every screen.
  levelSkiper->entryHole = AddWormhole(scene, "EntryHole", glm::vec3(0.0f));  // placed where the dive ends
  levelSkiper->exitHole = AddWormhole(scene, "ExitHole", spawnPoint->transform().position());
  if (engine::GameObject* canvas = scene.Find("ScreensCanvas")) {
    engine::GameObject* fader = screen_building::Stretch(scene, canvas, "WormholeFader");
    levelSkiper->faderImage = screen_building::AddImage(*fader, "", glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), true);
    fader->SetActive(false);
  }
  managerObject->SetActive(true);

  // The column of soil with its walls, water and darkness; a broken catalogue stops the game here.
  engine::Result<LevelWorld> builtWorld = BuildLevelWorld(scene);
  if (!builtWorld) {
    engine::Log::Error("Cannot start, the level catalogue is broken:\n" + builtWorld.error);
    return engine::Error{builtWorld.error};
  }
  const LevelWorld& levelWorld = builtWorld.value;
  // The backgrounds the zoom scales up on very tall screens.
  if (engine::SpriteRenderer* background = levelWorld.spawner->background.Get())
    cameraScaler->mainBackground = &background->gameObject();
  if (engine::SpriteRenderer* background = levelWorld.spawner->nextBackground.Get())
    cameraScaler->secondaryBackground = &background->gameObject();
  // The touch-area hint between the walls, shown by the tutorial and after a touch above it.
  BuildClickArea(scene, cameraObject->transform(), ObjectOf(levelWorld.spawner->leftReliefSpriteMesh.Get()),
                 ObjectOf(levelWorld.spawner->rightReliefSpriteMesh.Get()));
  // The skills; their levels follow from the player's experience when the scene starts.
  engine::Result<SkillsManager*> skills = BuildSkills(scene, levelWorld.spawner);
  if (!skills) return engine::Error{skills.error};
  screens.triggeredSkillsIcons->SubscribeTo(*manager, *skills.value);
  screens.gameScreen->SubscribeTo(*levelWorld.spawner);
  BuildSpecialLevelProgressBar(scene, screens.gameScreen->gameObject(), *levelWorld.progressBar);
  // The quests: a broken catalogue stops the game here.
  QuestsLibrary::Loaded quests = QuestsLibrary::Load(engine::AssetsFolder::Path());
  if (!quests) {
    engine::Log::Error("Cannot start, the quest catalogue is broken:\n" + quests.Message());
    return engine::Error{quests.Message()};
  }
  scene.CreateGameObject("QuestManager")->AddComponent<QuestManager>()->questsLibrary = std::move(quests.library);
  // The start screen on top of the menu stack, with its skill icons and its ways to the quests
  // and skills panels; the best run moves with it.
  engine::GameObject* canvas = scene.Find("ScreensCanvas");
  const StartScreenObjects start = BuildStartScreen(scene, *canvas, *camera, AddSafeAreaPanel);
  StartScreen* startScreen = start.screen;
  const EggsScreenObjects eggs = BuildEggsScreen(scene, *canvas, AddSafeAreaPanel);
  EggsScreen* eggsScreen = eggs.screen;
  screens.questsScreen->canAffordEgg = [handle = engine::Handle<EggsScreen>(eggsScreen)] {
    return handle && handle->PlayerHasEnoughCurrencyForEgg();
  };
  manager->wormWholeTitle = start.wormWholeLogo;
  manager->startBottomRock = start.bottomRock;
  if (BestScore* best = scene.FindObjectOfType<BestScore>(true); best && best->transform().parent())
    best->transform().parent()->SetParent(&start.safeArea->transform(), false);
  startScreen->topPanelFade = [top = engine::Handle<TopPanelScreen>(screens.topPanelScreen)] {
    if (TopPanelScreen* panel = top.Get()) panel->FadeAnimation();
  };
  diving->startScreenRectTransform = engine::ui::RectTransform::Of(startScreen->gameObject());
  diving->mainBackground = start.mainBackground;
  diving->secondaryBackground = start.secondaryBackground;
  diving->wormWholeLogo = start.wormWholeLogo;
  diving->startScreenBottomRock = start.bottomRock;
  diving->eggsScreen = eggsScreen;
  // An accessory out of its egg is tried on at once: the wardrobe opens on it.
  eggsScreen->actionForAccessoireFromEgg = [d = engine::Handle<CameraDivingTransitionController>(diving)] {
    if (CameraDivingTransitionController* controller = d.Get()) controller->DiveIntoWardrobe(true);
  };
  diving->eggsScreenRectTransform = engine::ui::RectTransform::Of(eggsScreen->gameObject());
  // The quests panel's wardrobe and egg buttons, and the leaves prize, dive on from the start screen.
  screens.questsScreen->goOnToWardrobe = [s = engine::Handle<StartScreen>(startScreen)] {
    if (StartScreen* screen = s.Get()) screen->TransferToWardrobeAfterOpening();
  };
  screens.questsScreen->goOnToEggs = [s = engine::Handle<StartScreen>(startScreen)] {
    if (StartScreen* screen = s.Get()) screen->TransferToEggsAfterOpening();
  };
  rewards.getPrizeScreen->transferToEggsAfterOpening = screens.questsScreen->goOnToEggs;
  startScreen->openQuests = [quests = engine::Handle<QuestsScreen>(screens.questsScreen)] {
    if (QuestsScreen* screen = quests.Get()) screen->Open(false);
  };
  startScreen->openSkills = [skills = engine::Handle<SkillsScreen>(screens.skillsScreen)] {
    if (SkillsScreen* screen = skills.Get()) screen->Open();
  };
  // The wardrobe, one screen below the start screen, under every other panel of the canvas.
  const WardrobeScreenObjects wardrobe =
      BuildWardrobeScreen(scene, *scene.Find("ScreensCanvas"), player->skinsLibrary, player->accessoiresLibrary,
                          [](engine::GameObject& node) { node.AddComponent<SafeAreaPanel>(); });
  wardrobe.screen->transform().SetAsFirstSibling();
  std::vector<engine::SpritePtr> postcardBackgrounds;
  for (int id = 1; id <= CosmeticCatalogues::POSTCARD_BACKGROUNDS; ++id)
    postcardBackgrounds.push_back(engine::Sprite::FromAsset(CosmeticCatalogues::PostcardBackgroundArt(id)));
  wardrobe.screen->postcardGenerator = BuildPostcardGenerator(scene, std::move(postcardBackgrounds), services.storeLink);
  diving->wardrobeScreenRectTransform = wardrobe.rectTransform;
  {
    const engine::Handle<WardrobeScreen> w(wardrobe.screen);
    diving->wardrobe.init = [w] {
      if (WardrobeScreen* s = w.Get()) s->Init();
    };
    diving->wardrobe.reset = [w] {
      if (WardrobeScreen* s = w.Get()) s->ResetWardrobe();
    };
    diving->wardrobe.opened = [w] {
      if (WardrobeScreen* s = w.Get()) s->WardrobeScreenOpened();
    };
    diving->wardrobe.closed = [w] {
      if (WardrobeScreen* s = w.Get()) s->WardrobeScreenClosed();
    };
    diving->wardrobe.resetNewSkinAddedMark = [w] {
      if (WardrobeScreen* s = w.Get()) s->ResetNewSkinAddedMark();
    };
    diving->wardrobe.horizontalSwipe = [w] {
      const WardrobeScreen* s = w.Get();
      return s && s->HorizontalSwipe();
    };
  }
  if (auto* pause = scene.FindObjectOfType<PauseScreen>(true)) {
    pause->anyQuestCompletedThisRun = [] {
      QuestManager* manager = QuestManager::Instance();
      return manager && manager->AnyQuestCompletedThisRun();
    };
  }

  diving->gameObject().SetActive(true);
  BuildCustomEvents(scene, *manager, screens.gameOverScreen);  // the analytics

  // Last: brings the inactive screens' switches up before the first state is set.
  engine::GameObject* initializerObject = CreateInactive(scene, "ScreensInitializator");
  auto* initializer = initializerObject->AddComponent<ScreensInitializator>();
  initializer->stateSwitches = {start.stateSwitch, start.depthsSwitch, start.logoSwitch, eggs.stateSwitch,
                                 wardrobe.stateSwitch};
  initializer->screens = {startScreen, eggsScreen, wardrobe.screen, reveal};
  screens.AddTo(*initializer);
  for (ActiveOnlyDuringSomeGameState* s : rewards.stateSwitches) initializer->stateSwitches.emplace_back(s);
  for (engine::ui::UIScreen* s : rewards.screens) initializer->screens.emplace_back(s);
  initializerObject->SetActive(true);
  return {};
}

}  // namespace quimbly
