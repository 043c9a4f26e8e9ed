#include "bot/BotPlayer.h"

#include <algorithm>
#include <array>
#include <string>

#include "cosmetics/screens/CameraDivingTransitionController.h"
#include "cosmetics/screens/Egg.h"
#include "cosmetics/screens/EggBox.h"
#include "cosmetics/screens/EggsScreen.h"
#include "cosmetics/screens/StartScreen.h"
#include "cosmetics/screens/WardrobeScreen.h"
#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/device/BuiltInRewardedVideo.h"
#include "platform/device/Devices.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "progress/PlayerStuff.h"
#include "rewards/TailScaleScreen.h"
#include "screens/DailyGiftScreen.h"
#include "screens/GameOverScreen.h"
#include "services/AdsController.h"
#include "worm/WormController.h"
#include "worm/WormMovement.h"

namespace quimbly::bot {

namespace {
constexpr float FORWARD_SHARE = 0.25f;  // of the worm's speed that goes toward +y
constexpr float MAX_TURN = 0.3f;
constexpr float SIDEWAYS_FACTOR = 1.2f;
constexpr float STEER_GAIN = 8.0f;      // per second: how hard the head is brought onto its lane
constexpr float ICE_STEER_GAIN = 3.0f;  // on ice the worm answers late; pushing harder overshoots
constexpr float MIN_LOOK_AHEAD = 6.0f;
constexpr float MAX_LOOK_AHEAD = 12.0f;

glm::vec2 ScreenSize() {
  return {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
}

bool OnScreen(glm::vec2 p) {
  const glm::vec2 size = ScreenSize();
  return p.x >= 1.0f && p.y >= 1.0f && p.x <= size.x - 1.0f && p.y <= size.y - 1.0f;
}

glm::vec2 CentreOf(const engine::ui::RectTransform& rect) {
  const std::array<glm::vec3, 4> corners = rect.GetWorldCorners();
  return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

bool Shown(const engine::ui::Button* button) {
  return button && button->gameObject().activeInHierarchy() && button->IsInteractable();
}
}  // namespace

BotSkill BotSkill::Of(float value) {
  const float clumsy = 1.0f - std::clamp(value, 0.0f, 1.0f);
  BotSkill s;
  s.reactionSeconds = 0.4f * clumsy;
  s.aimNoise = 1.0f * clumsy;
  s.lapsesPerSecond = 0.7f * clumsy;
  s.lapseSeconds[0] = 0.2f + 0.2f * clumsy;
  s.lapseSeconds[1] = 0.4f + 0.5f * clumsy;
  return s;
}

BotPlayer::BotPlayer(engine::Scene& s, float skillValue, std::uint32_t seed)
    : scene(s), input(s.GetSystem<engine::InputSystem>()), skill(BotSkill::Of(skillValue)), random(seed) {
  // Room for a busy stretch and a full panel, so that steering and tapping grow nothing in play.
  ahead.reserve(32);
  buttons.reserve(32);
}

float BotPlayer::HumanAim(float perfectX, float headX, float laneHalfWidth) {
  if (skill.Perfect()) return perfectX;
  const double now = Now();
  // Reaction: act on what was seen a moment ago (until then, keep the last aim).
  if (lastSteerFrame != frame - 1) {
    seen.clear();  // a new stretch of play: nothing seen yet
    aimX = seenX = headX;
  }
  lastSteerFrame = frame;
  seen.push_back(Seen{now, perfectX});
  const double seenBy = now - skill.reactionSeconds;
  while (seen.size() >= 2 && seen[1].time <= seenBy) seen.pop_front();
  if (seen.front().time <= seenBy) seenX = seen.front().targetX;
  float target = seenX;
  // Aim: off by an error that holds for a while, as a hand does.
  if (now >= nextAimErrorAt) {
    aimError = std::normal_distribution<float>(0.0f, skill.aimNoise)(random);
    nextAimErrorAt = now + AIM_NOISE_PERIOD;
  }
  target += aimError;
  // Late corrections: now and then the finger stays where it was for a moment.
  const float dt = scene.time().unscaledDeltaTime;
  if (lapsing) {
    if (now >= lapseEndsAt) lapsing = false;
    else target = lapseX;
  } else if (std::uniform_real_distribution<float>(0.0f, 1.0f)(random) < skill.lapsesPerSecond * dt) {
    lapsing = true;
    lapseEndsAt = now + std::uniform_real_distribution<float>(skill.lapseSeconds[0], skill.lapseSeconds[1])(random);
    lapseX = aimX;
    target = lapseX;
  }
  aimX = std::clamp(target, -laneHalfWidth, laneHalfWidth);
  return aimX;
}

double BotPlayer::Now() const { return scene.time().unscaledTime; }

engine::Camera* BotPlayer::WormCamera() {
  // The camera the worm's movement reads the finger with: the first one in the scene.
  if (!camera) camera = scene.FindObjectOfType<engine::Camera>();
  return camera.Get();
}

void BotPlayer::Step() {
  ++frame;
  if (!input) return;
  if (keyHeld) {
    input->InjectKey(engine::KeyCode::P, false);
    keyHeld = false;
  }
  // Tools are watched all the time, so their reach is known before the worm gets near.
  if (frame % RESCAN_FRAMES == 1) sensor.Rescan(scene);
  sensor.Update();
  if (CloseVideoCard()) return;

  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  const GameState now = manager->CurrentGameState();
  if (now != state) {
    state = now;
    stateSince = Now();
    shownButtons.clear();
    if (now == GameState::PostGame) reviveTried = false;
  }
  const bool settled = Now() - stateSince >= STATE_SETTLE;

  switch (now) {
    case GameState::Game: {
      WormController* worm = WormOf(*manager);
      if (worm && !worm->IsDead()) Steer(*worm);
      else ReleaseFinger();
      break;
    }
    case GameState::PreGame:
      ReleaseFinger();
      if (settled) OnStartScreen();
      break;
    case GameState::PostGame:
      ReleaseFinger();
      OnGameOver(*manager);
      break;
    case GameState::Shop:
      // Opened by a purchase the wallet could not pay: the back key closes it.
      ReleaseFinger();
      if (settled && Now() >= nextTapAt) {
        input->InjectBack();
        nextTapAt = Now() + TAP_INTERVAL;
      }
      break;
    case GameState::Paused:
      ReleaseFinger();
      if (settled && Now() >= nextTapAt) {
        input->InjectKey(engine::KeyCode::P, true);
        keyHeld = true;
        nextTapAt = Now() + TAP_INTERVAL;
      }
      break;
    case GameState::PostPostGame:
      // The quests panel after a lost run: play again, or home when an egg takes its place; from
      // level 3 on, next to the one-time leaves prize and its get.
      ReleaseFinger();
      // A skill that went up opens its panel over the quests panel: closed first.
      // The egg button (shown when the wallet pays for an egg) leads to the eggs.
      if (settled && !TapNamed("CloseButton") && !TapNamed("EggButton"))
        TapButtonLeadingOn({"Restart", "Play", "Continue", "Next", "Get", "Exit"});
      break;
    case GameState::RateUs:
      // Asked to rate the game: the bot says later (it never opens the store).
      ReleaseFinger();
      if (settled) TapButtonLeadingOn({"NoButton"});
      break;
    case GameState::TailScale:
    case GameState::PostLevelReward:
      ReleaseFinger();
      if (settled) OnLevelEnd();
      break;
    default:
      // The level end and its reward screens: the finger is lifted until the run goes on.
      ReleaseFinger();
      if (settled) TapButtonLeadingOn({"Continue", "Next", "Close", "Claim", "Collect", "NoThanks", "Skip", "Ok"});
      break;
  }
}

// ---- Level end ----

void BotPlayer::OnLevelEnd() {
  AdsController* ads = AdsController::Instance();
  const bool videoReady = ads && ads->IsRewardedVideoAvaliable();
  if (videoReady) {
    TailScaleScreen* scale = scene.FindObjectOfType<TailScaleScreen>();
    if (scale && scale->VideoOffered() && TapNamed("IncreaseWormAdsButton")) return;
    if (TapNamed("DoubleRubyButton") || TapNamed("DoubleButton")) return;
  }
  TapButtonLeadingOn({"Continue", "Collect", "Next", "Close", "Claim", "NoThanks", "Skip", "Ok"});
}

// The named button (a video button included), tapped once it has been shown a while. True while
// it is shown: the bot waits for it rather than choosing another way.
bool BotPlayer::TapNamed(const char* name) {
  scene.FindObjectsOfType(buttons);
  for (engine::ui::Button* button : buttons) {
    if (button->gameObject().name != name || !Shown(button)) continue;
    if (waitingButton.Get() != button) {
      waitingButton = button;
      waitingSince = Now();
    }
    if (Now() >= nextTapAt && Now() - waitingSince >= BUTTON_SETTLE) TapButton(button);
    return true;
  }
  return false;
}

// ---- Playing ----

void BotPlayer::Steer(WormController& worm) {
  WormMovement* movement = worm.GetWormMovement();
  engine::Camera* cam = WormCamera();
  if (!movement || !cam || movement->NoControl()) {
    ReleaseFinger();  // the worm is still crawling in
    return;
  }
  const glm::vec3 root = worm.transform().position();
  const glm::vec2 head{root.x, root.y};
  const float nominal = WormMovement::MAX_SPEED * movement->SpeedModifierBase() * movement->SpeedModifierWind();
  const float speed = movement->Speed() > 0.0f ? movement->Speed() : nominal;
  const float turning = movement->TurningModifier();
  const float lateral = MAX_TURN * turning * speed * SIDEWAYS_FACTOR;

  SteeringSituation situation;
  situation.head = head;
  situation.forwardSpeed = FORWARD_SHARE * speed;
  situation.lateralSpeed = lateral;
  // As far ahead as the camera shows.
  const glm::vec3 top = cam->ScreenToWorldPoint({0.0f, ScreenSize().y, 0.0f});
  situation.lookAhead = std::clamp(top.y - head.y, MIN_LOOK_AHEAD, MAX_LOOK_AHEAD);
  situation.previousTargetX = fingerDown ? choice.targetX : head.x;
  sensor.Collect(head, situation.lookAhead, situation.forwardSpeed, ahead);
  choice = ChooseTargetX(situation, ahead);

  const float aim = HumanAim(choice.targetX, head.x, situation.laneHalfWidth);
  const float gain = movement->IsOnIce() ? ICE_STEER_GAIN : STEER_GAIN;
  const float velocity = LateralVelocityToward(head.x, aim, lateral, gain);
  // Ahead of the head if that point is free of buttons, behind it otherwise.
  glm::vec2 point{0.0f};
  bool found = false;
  for (float distance : {FINGER_DISTANCE, -FINGER_DISTANCE, 0.5f * FINGER_DISTANCE, -0.5f * FINGER_DISTANCE}) {
    const glm::vec2 offset = FingerOffsetFor(velocity, speed, turning, distance);
    const glm::vec3 screen = cam->WorldToScreenPoint({head.x + offset.x, head.y + offset.y, root.z});
    point = {screen.x, screen.y};
    if (!OnScreen(point)) continue;
    if (fingerDown || !OverInterface(point)) {
      found = true;
      break;
    }
  }
  if (!found) {
    ReleaseFinger();
    return;
  }
  HoldFinger(point);
}

void BotPlayer::HoldFinger(glm::vec2 screenPoint) {
  input->InjectTouch(STEER_FINGER, fingerDown ? engine::TouchPhase::Moved : engine::TouchPhase::Began, screenPoint);
  fingerDown = true;
  fingerPosition = screenPoint;
}

void BotPlayer::ReleaseFinger() {
  if (!fingerDown) return;
  input->InjectTouch(STEER_FINGER, engine::TouchPhase::Ended, fingerPosition);
  fingerDown = false;
}

// ---- Screens ----

void BotPlayer::OnStartScreen() {
  if (Now() < nextTapAt) return;
  // A daily gift offered: collect it, then wait for its screen to close.
  if (DailyGiftScreen* gift = scene.FindObjectOfType<DailyGiftScreen>(); gift && gift->IsOpen()) {
    engine::ui::RectTransform* collect = gift->collectButtonRectTransform.Get();
    if (!gift->Collecting() && collect) TapButton(collect->gameObject().GetComponent<engine::ui::Button>());
    return;
  }
  if (CameraDivingTransitionController* diving = CameraDivingTransitionController::Instance()) {
    if (diving->Gliding()) return;
    if (diving->CurrentActiveScreen() == CameraDivingTransitionController::ActiveScreen::EggBoxes) {
      OnEggsScreen();
      return;
    }
    if (diving->CurrentActiveScreen() == CameraDivingTransitionController::ActiveScreen::Wardrobe) {
      OnWardrobe();
      return;
    }
  }
  // Runs start from the start screen's play button (of whichever layout shows), like a player's.
  if (StartScreen* start = scene.FindObjectOfType<StartScreen>()) {
    for (engine::ui::Button* button : start->gameObject().GetComponentsInChildren<engine::ui::Button>())
      if (button->gameObject().name == "PlayButton" && TapButton(button)) return;
  }
}

void BotPlayer::OnEggsScreen() {
  EggsScreen* eggs = scene.FindObjectOfType<EggsScreen>();
  PlayerStuff* player = PlayerStuff::Instance();
  if (!eggs || !player) return;
  for (AccessoireRarity rarity : {AccessoireRarity::Common, AccessoireRarity::Rare, AccessoireRarity::Legendary,
                                  AccessoireRarity::Video}) {
    EggBox* box = eggs->BoxOf(rarity);
    Egg* egg = box ? box->egg.Get() : nullptr;
    if (!egg) continue;
    if (egg->Breaking()) return;  // its accessory is on the way to the wardrobe
    if (egg->ReadyForOpening()) {
      accessoireToWear = egg->AccessoireID;
      TapButton(egg->gameObject().GetComponent<engine::ui::Button>());
      return;
    }
  }
  if (eggs->EggInFlightOrOpen()) return;
  for (AccessoireRarity rarity : {AccessoireRarity::Common, AccessoireRarity::Rare, AccessoireRarity::Legendary}) {
    EggBox* box = eggs->BoxOf(rarity);
    if (!box || box->SoldOut()) continue;
    const EggBoxPrice price = eggs->GetEggBoxPrice(rarity);
    const int wallet = price.currency == Currency::Gems ? player->Gems() : player->Leaves();
    if (wallet >= price.amount && TapButton(box->buyButton.Get())) return;
  }
  // Nothing to buy: back up to the start screen.
  input->InjectBack();
  nextTapAt = Now() + TAP_INTERVAL;
}

void BotPlayer::OnWardrobe() {
  PlayerStuff* player = PlayerStuff::Instance();
  WardrobeScreen* wardrobe = scene.FindObjectOfType<WardrobeScreen>();
  if (player && wardrobe && accessoireToWear > 0 && player->ActiveAccessoireID() != accessoireToWear) {
    // The wardrobe opens on the page of the accessory just won.
    engine::GameObject* slot = wardrobe->AccessoireSlotItem(accessoireToWear - 1);
    engine::ui::RectTransform* rect = slot && slot->activeInHierarchy() ? engine::ui::RectTransform::Of(*slot) : nullptr;
    if (rect && !wardrobe->ScrollInProgress() && Tap(CentreOf(*rect))) return;
  }
  accessoireToWear = 0;
  input->InjectBack();
  nextTapAt = Now() + TAP_INTERVAL;
}

void BotPlayer::OnGameOver(GameManager& manager) {
  GameOverScreen* screen = GameOverScreen::Instance();
  if (!screen) return;
  // A new set of buttons (the video countdown gave way to the gem revive) is looked at afresh.
  std::vector<engine::Handle<engine::ui::Button>> shown;
  for (engine::ui::Button* b : {screen->restartButton.Get(), screen->reviveAdsButton.Get(),
                                screen->reviveGemsButton.Get(), screen->nextButton.Get()})
    if (Shown(b)) shown.emplace_back(b);
  if (shown != shownButtons) {
    shownButtons = shown;
    buttonsShownSince = Now();
  }
  if (Now() - buttonsShownSince < BUTTON_SETTLE || Now() < nextTapAt) return;

  if (TapButton(screen->restartButton.Get())) return;  // after a tutorial death, the only way on
  engine::ui::Button* revive = screen->reviveGemsButton.Get();
  if (Shown(revive) && !reviveTried) {
    PlayerStuff* player = PlayerStuff::Instance();
    if (player && player->Gems() >= manager.CurrentReviveCost() && TapButton(revive)) {
      reviveTried = true;
      return;
    }
  }
  TapButton(screen->nextButton.Get());
}

bool BotPlayer::CloseVideoCard() {
  auto* video = dynamic_cast<engine::BuiltInRewardedVideo*>(&engine::Devices::RewardedVideoSdk());
  if (!video || !video->IsShowing()) return false;
  ReleaseFinger();
  if (video->IsCloseButtonShown() && Now() >= nextTapAt) Tap(video->CloseButtonScreenPosition());
  return true;
}

// ---- Touches ----

bool BotPlayer::Tap(glm::vec2 screenPoint) {
  if (!OnScreen(screenPoint)) return false;
  input->InjectTap(TAP_FINGER, screenPoint);
  nextTapAt = Now() + TAP_INTERVAL;
  return true;
}

bool BotPlayer::TapButton(engine::ui::Button* button) {
  if (!Shown(button)) return false;
  engine::ui::RectTransform* rect = engine::ui::RectTransform::Of(button->gameObject());
  if (!rect) return false;
  const glm::vec2 point = CentreOf(*rect);
  if (!Reaches(point, *button)) return false;  // something lies over it
  return Tap(point);
}

bool BotPlayer::TapButtonLeadingOn(std::initializer_list<const char*> names) {
  if (Now() < nextTapAt) return false;
  engine::ui::Button* found = nullptr;
  scene.FindObjectsOfType(buttons);
  for (engine::ui::Button* button : buttons) {
    const std::string& name = button->gameObject().name;
    // Never a video, a purchase or the pause: those are not ways on.
    bool excluded = false;
    for (const char* word : {"Ads", "Video", "Buy", "Shop", "Pause"}) excluded |= name.find(word) != std::string::npos;
    if (excluded || !Shown(button)) continue;
    for (const char* word : names)
      if (name.find(word) != std::string::npos) found = button;
    if (found) break;
  }
  if (!found) {
    waitingButton.Reset();
    return false;
  }
  if (waitingButton.Get() != found) {
    waitingButton = found;
    waitingSince = Now();
  }
  return Now() - waitingSince >= BUTTON_SETTLE && TapButton(found);
}

bool BotPlayer::OverInterface(glm::vec2 screenPoint) const {
  engine::ui::UISystem* ui = engine::ui::UISystem::Of(scene);
  return ui && ui->Raycast(scene, screenPoint) != nullptr;
}

bool BotPlayer::Reaches(glm::vec2 screenPoint, const engine::ui::Button& button) const {
  engine::ui::UISystem* ui = engine::ui::UISystem::Of(scene);
  if (!ui) return false;
  const engine::ui::Graphic* hit = ui->Raycast(scene, screenPoint);
  for (const engine::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (t == &button.transform()) return true;
  return false;
}

}  // namespace quimbly::bot
