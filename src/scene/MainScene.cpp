#include "scene/MainScene.h"

#include <string>

#include "audio/AudioManager.h"
#include "cosmetics/EggsScreen.h"
#include "cosmetics/StartScreen.h"
#include "game_flow/ActiveOnlyDuringSomeGameState.h"
#include "game_flow/DestroyWithRestart.h"
#include "game_flow/GameManager.h"
#include "game_flow/ScreensInitializator.h"
#include "game_flow/TutorialManager.h"
#include "level/LevelSkiper.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"
#include "progress/PlayerStuff.h"
#include "rewards/ShopScreen.h"
#include "scene/StandInCaption.h"
#include "screens/GameOverScreen.h"
#include "screens/GameScreen.h"
#include "screens/Messages.h"
#include "screens/PauseScreen.h"
#include "services/InternetReachabilityAdsInitializator.h"
#include "skills/SkillsManager.h"
#include "worm/CameraController.h"
#include "worm/SpringManager.h"
#include "worm/WormController.h"
#include "worm/WormMeshGenerator.h"
#include "worm/WormMovement.h"
#include "worm/WormTemplate.h"

namespace quimbly {

namespace {
constexpr int WORM_LAYER = 8;
constexpr int WORM_NODES = 5;
constexpr float CAMERA_SIZE = 10.0f;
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
            sprite->sprite = engine::Sprite::FromAssetHeight("art/placeholder/blood_splash.svg", 1.4f);
            sprite->sortingOrder = -20;
            root.AddComponent<DestroyWithRestart>();
          }};
}

// Shown exactly in the states of `mask`.
ActiveOnlyDuringSomeGameState* AddStateSwitch(engine::GameObject& object, std::uint32_t mask, float delay = 0.0f) {
  auto* stateSwitch = object.AddComponent<ActiveOnlyDuringSomeGameState>();
  stateSwitch->activeGameState = mask;
  stateSwitch->deactivationDelay = delay;
  return stateSwitch;
}

StandInCaption* AddCaption(engine::GameObject& object, std::string text, float centreY, float lineHeight) {
  auto* caption = object.AddComponent<StandInCaption>();
  caption->text = std::move(text);
  caption->centreY = centreY;
  caption->lineHeight = lineHeight;
  return caption;
}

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
            sound->playOnAwake = false;
            sound->loop = true;

            engine::GameObject* overlay = root.scene().CreateGameObject("ImmortalityMesh", &root.transform());
            overlay->transform().SetLocalPosition({0.0f, -1.2f, 0.0f});
            auto* glow = overlay->AddComponent<engine::SpriteRenderer>();
            glow->sprite = engine::Sprite::FromAssetHeight("art/placeholder/glow.svg", 4.0f);
            glow->SetMaterial(engine::Material::Create("Immortality"));
            glow->sortingOrder = 10;
            overlay->SetActive(false);

            auto* controller = root.AddComponent<WormController>();
            controller->bloodTemplate = BloodTemplate();
            controller->immortalityMesh = overlay;
            BuildWormBody(root);
          }};
}

void BuildMainScene(engine::Scene& scene) {
  scene.MakeActive();
  AddSystemOnce<engine::TweenSystem>(scene);
  AddSystemOnce<engine::InputSystem>(scene);
  engine::PhysicsSystem::Of(scene);
  if (engine::RenderSystem* render = engine::RenderSystem::Of(scene)) render->SetBackground(SOIL_COLOR);

  // Camera.
  engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition(CAMERA_POSITION);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographicSize = CAMERA_SIZE;
  camera->backgroundColor = SOIL_COLOR;
  auto* cameraController = cameraObject->AddComponent<CameraController>();

  // Managers reached through Instance.
  scene.CreateGameObject("PlayerStuff")->AddComponent<PlayerStuff>();
  engine::GameObject* audioObject = scene.CreateGameObject("AudioManager");
  auto* audio = audioObject->AddComponent<AudioManager>();
  audio->clipFolder = "audio/sfx";
  for (auto* source : {&audio->nonLoopedAudioSource, &audio->loopedAudioSource}) {
    auto* s = audioObject->AddComponent<engine::AudioSource>();
    s->playOnAwake = false;
    *source = s;
  }
  auto* messages = scene.CreateGameObject("Messages")->AddComponent<Messages>();
  auto* levelSkiper = scene.CreateGameObject("LevelSkiper")->AddComponent<LevelSkiper>();
  auto* skills = scene.CreateGameObject("SkillsManager")->AddComponent<SkillsManager>();
  auto* reachability =
      scene.CreateGameObject("InternetReachability")->AddComponent<InternetReachabilityAdsInitializator>();

  // Start-screen decorations.
  engine::GameObject* title = scene.CreateGameObject("WormWholeTitle");
  // The title is a decoration of the start position: out of view once the run goes down the column.
  AddCaption(*title, "", 0.2f, 0.09f)->textSource = [] {
    GameManager* gm = GameManager::Instance();
    return gm && gm->CurrentGameState() == GameState::PreGame ? std::string("Quimbly") : std::string();
  };
  engine::GameObject* bottomRock = scene.CreateGameObject("StartBottomRock");

  // Screens (stand-ins until the real panels exist), shown by their state masks.
  engine::GameObject* startObject = CreateInactive(scene, "StartScreen");
  auto* startScreen = startObject->AddComponent<StartScreen>();
  auto* startSwitch = AddStateSwitch(*startObject, StateBit(GameState::PreGame));
  AddCaption(*startObject, "Tap to dig", 0.3f, 0.035f);

  engine::GameObject* hudObject = CreateInactive(scene, "GameScreen");
  auto* gameScreen = hudObject->AddComponent<GameScreen>();
  gameScreen->messages = messages;
  auto* hudSwitch = AddStateSwitch(*hudObject, StateBit(GameState::Game) | StateBit(GameState::Paused) |
                                                   StateBit(GameState::SafeSpot));

  AddCaption(*hudObject, "", 0.05f, 0.035f)->textSource = [] {
    GameManager* gm = GameManager::Instance();
    return gm ? std::to_string(gm->Score()) + " m" : std::string();
  };

  auto* pauseScreen = scene.CreateGameObject("PauseScreen")->AddComponent<PauseScreen>();
  engine::GameObject* pauseCaption = CreateInactive(scene, "PauseCaption");
  auto* pauseSwitch = AddStateSwitch(*pauseCaption, StateBit(GameState::Paused));
  AddCaption(*pauseCaption, "Paused - P to go on, Esc for the menu", 0.4f, 0.03f);

  engine::GameObject* gameOverObject = CreateInactive(scene, "GameOverScreen");
  auto* gameOverScreen = gameOverObject->AddComponent<GameOverScreen>();
  auto* gameOverSwitch = AddStateSwitch(*gameOverObject, StateBit(GameState::PostGame));
  AddCaption(*gameOverObject, "", 0.4f, 0.028f)->textSource = [] {
    GameManager* gm = GameManager::Instance();
    return gm ? "R revive (" + std::to_string(gm->CurrentReviveCost()) + " gems), V video" : std::string();
  };
  AddCaption(*gameOverObject, "Enter restart, Esc for the menu", 0.45f, 0.028f);

  engine::GameObject* shopObject = CreateInactive(scene, "ShopScreen");
  auto* shopScreen = shopObject->AddComponent<ShopScreen>();
  auto* shopSwitch = AddStateSwitch(*shopObject, StateBit(GameState::Shop));
  AddCaption(*shopObject, "Shop - Esc to close", 0.4f, 0.03f);

  auto* eggsScreen = CreateInactive(scene, "EggsScreen")->AddComponent<EggsScreen>();

  // The game-flow hub.
  engine::GameObject* spawnPoint = scene.CreateGameObject("SpawnPoint");
  engine::GameObject* managerObject = CreateInactive(scene, "GameManager");
  managerObject->AddComponent<TutorialManager>();  // first: the manager reads it when it wakes
  auto* manager = managerObject->AddComponent<GameManager>();
  manager->wormTemplate = BuildWormTemplate();
  manager->spawnPoint = spawnPoint;
  manager->cameraController = cameraController;
  manager->gameScreen = gameScreen;
  manager->gameOverScreen = gameOverScreen;
  manager->messages = messages;
  manager->levelSkiper = levelSkiper;
  manager->skillsManager = skills;
  manager->eggsScreen = eggsScreen;
  manager->internetReachabilityChecker = reachability;
  manager->wormWholeTitle = title;
  manager->startBottomRock = bottomRock;
  managerObject->SetActive(true);

  // Last: brings the inactive screens' switches up before the first state is set.
  engine::GameObject* initializerObject = CreateInactive(scene, "ScreensInitializator");
  auto* initializer = initializerObject->AddComponent<ScreensInitializator>();
  initializer->stateSwitches = {startSwitch, hudSwitch, pauseSwitch, gameOverSwitch, shopSwitch};
  initializer->screens = {startScreen, gameScreen, pauseScreen, gameOverScreen, shopScreen, eggsScreen};
  initializerObject->SetActive(true);
}

}  // namespace quimbly
