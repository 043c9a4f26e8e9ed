/*
 * Runs the reveal of a newly won skin from start to finish. The player's newSkinAdded event leads
 * through InitWithDelay and Init to AppearSequence, which shows the egg and starts its break;
 * EggBroken then brings in the two buttons. Either button leads to DisappearSequence and finally
 * DeactivateScreen, which picks the next game state and destroys the egg and skin. `revealing` is
 * set for that whole span and `closing` from the first button tap, so neither a second skin nor a
 * second tap can interfere.
 */
#include "cosmetics/screens/SkinEggOpenScreen.h"

#include "audio/AudioClipsKeys.h"
#include "audio/AudioManager.h"
#include "cosmetics/screens/SkinEggBox.h"
#include "cosmetics/screens/SkinFromEgg.h"
#include "game_flow/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTweens.h"
#include "progress/PlayerStuff.h"

namespace quimbly {

namespace {
void ButtonClick() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayAudio(AudioClipsKeys::ButtonClick);
}
engine::Transform* TransformOf(engine::Component* component) { return component ? &component->transform() : nullptr; }
}  // namespace

void SkinEggOpenScreen::InitScreen() {
  if (PlayerStuff* player = PlayerStuff::Instance())
    player->newSkinAdded.AddListener([this](int id) { InitWithDelay(id); }, this);
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

void SkinEggOpenScreen::InitWithDelay(int skinID) {
  // A skin added during a reveal is not queued: openSkinID keeps the first one's ID.
  if (revealing) return;  // one reveal at a time
  revealing = true;
  openSkinID = skinID;
  // The rewards wait for the reveal: the tail scale opens when the tail is shed, which may come
  // before the egg is shown.
  Invoke("Hold", HOLD_DELAY, [] {
    if (GameManager* manager = GameManager::Instance()) manager->SetGameState(GameState::PostLevelReward);
  });
  Invoke("Init", INIT_DELAY, [this] { Init(); });
}

void SkinEggOpenScreen::Init() {
  const PlayerStuff* player = PlayerStuff::Instance();
  engine::GameObject* p = panel.Get();
  // Leaving through DeactivateScreen clears `revealing` and moves the game state on; a bare return
  // would block every later reveal and leave the game held in PostLevelReward.
  if (!player || !p || !skinEggBoxTemplate) {
    DeactivateScreen();
    return;
  }
  const Skin skin = player->skinsLibrary.GetSkinWithID(openSkinID);
  closing = false;
  p->SetActive(true);
  SkinEggBox* box = skinEggBoxTemplate(*p, skin.rarity);
  skinEggBox = box;
  if (box) {
    // SpawnDummy reads both the screen and the skin's ID, so they are set before the break can
    // start.
    box->screen = this;
    box->spawnedSkin = openSkinID;
    box->onEggBroken.AddListener([this] { EggBroken(); }, this);
    // On putting the skin on, the egg swells to 1.1 for 0.1 s, then shrinks to nothing in 0.2 s
    // while sinking 100 units. The handle covers an egg that is already gone by then.
    onPutOn.AddListener(
        [b = engine::Handle<SkinEggBox>(box)] {
          SkinEggBox* egg = b.Get();
          if (!egg) return;
          engine::Transform& t = egg->transform();
          const glm::vec3 down = t.localPosition() - glm::vec3(0.0f, 100.0f, 0.0f);
          engine::TweenSequence()
              .Append(engine::TweenScale(t, 1.1f, 0.1f))
              .Append(engine::TweenScale(t, 0.0f, 0.2f))
              .Join(engine::TweenLocalMove(t, down, 0.2f))
              .SetLink(egg->gameObject());
        },
        this);
  }
  if (GameManager* manager = GameManager::Instance()) manager->SetGameState(GameState::PostLevelReward);
  if (engine::GameObject* decoration = putOnButtonRectangles.Get()) decoration->SetActive(false);
  AppearSequence();
}

void SkinEggOpenScreen::AppearSequence() {
  engine::Transform* caption = TransformOf(skinText.Get());
  engine::Transform* egg = TransformOf(skinEggBox.Get());
  engine::Transform* putOn = TransformOf(putOnButton.Get());
  engine::Transform* next = TransformOf(nextButton.Get());
  // Everything starts at zero scale and grows in later: egg and caption here, the buttons only in
  // EggBroken.
  for (engine::Transform* t : {caption, egg, putOn, next})
    if (t) t->SetLocalScale(glm::vec3(0.0f));
  // The previous closing faded the caption and button groups to zero alpha, so they are made
  // opaque again before being reused.
  if (engine::ui::TextLabel* text = skinText.Get()) text->color = glm::vec4(1.0f);
  for (engine::ui::CanvasGroup* group : {putOnButtonGroup.Get(), nextButtonGroup.Get()})
    if (group) group->alpha = 1.0f;
  // The buttons stay dead until EggBroken has finished growing them.
  if (putOnButton) putOnButton->interactable = false;
  if (nextButton) nextButton->interactable = false;
  engine::Sequence sequence = engine::TweenSequence();
  if (egg) sequence.Append(engine::TweenScale(*egg, 1.0f, ANIMATION_STEP_DURATION));
  if (caption) sequence.Append(engine::TweenScale(*caption, 1.0f, ANIMATION_STEP_DURATION));
  const engine::Handle<SkinEggOpenScreen> self(this);
  sequence.AppendCallback([self] {
    SkinEggOpenScreen* screen = self.Get();
    SkinEggBox* box = screen ? screen->skinEggBox.Get() : nullptr;
    // With no egg to break, the reveal goes straight on to the buttons; otherwise the player would
    // have no way to leave the screen.
    if (box) box->TriggerBreakAnimation();
    else if (screen) screen->EggBroken();
  });
  sequence.SetLink(gameObject());
}

// Called by the egg's onEggBroken event, or directly by AppearSequence when there is no egg.
void SkinEggOpenScreen::EggBroken() {
  engine::Transform* putOn = TransformOf(putOnButton.Get());
  engine::Transform* next = TransformOf(nextButton.Get());
  engine::Sequence sequence = engine::TweenSequence();
  if (putOn) sequence.Append(engine::TweenScale(*putOn, 1.0f, ANIMATION_STEP_DURATION));
  if (next) sequence.Append(engine::TweenScale(*next, 1.0f, ANIMATION_STEP_DURATION));
  const engine::Handle<SkinEggOpenScreen> self(this);
  sequence.AppendCallback([self] {
    SkinEggOpenScreen* screen = self.Get();
    if (!screen) return;
    if (screen->putOnButton) screen->putOnButton->interactable = true;
    if (screen->nextButton) screen->nextButton->interactable = true;
    // Raised after the buttons have grown and become tappable, not at the moment the shell breaks.
    screen->onSpawnedEggBroken.Invoke();
  });
  sequence.SetLink(gameObject());
}

void SkinEggOpenScreen::OnClickPutOn() {
  // Shared with OnClickNext, so after one button is tapped the other is ignored too.
  if (closing) return;
  closing = true;
  ButtonClick();
  if (PlayerStuff* player = PlayerStuff::Instance()) player->PutOnLastAddedSkin();
  if (engine::GameObject* decoration = putOnButtonRectangles.Get()) decoration->SetActive(true);
  onPutOn.Invoke();
  // Each reveal adds its own listeners, the egg's shrinking and the skin's pulse, so they are
  // dropped after use and do not pile up. The delay before closing leaves time to see them play.
  onPutOn.RemoveAllListeners();
  Invoke("Disappear", PUT_ON_CLOSE_DELAY, [this] { DisappearSequence(); });
}

void SkinEggOpenScreen::OnClickNext() {
  if (closing) return;
  closing = true;
  ButtonClick();
  DisappearSequence();
  // Dropped without being invoked: the skin is not put on, so nothing should pulse or shrink.
  onPutOn.RemoveAllListeners();
}

void SkinEggOpenScreen::DisappearSequence() {
  // Raised as the fade begins, before the panel is hidden and the game state changes.
  onScreenClosed.Invoke();
  SkinEggBox* box = skinEggBox.Get();
  engine::ui::CanvasGroup* skinGroup = box ? box->dummyCanvasGroup.Get() : nullptr;
  engine::ui::CanvasGroup* eggGroup = box ? box->gameObject().GetComponent<engine::ui::CanvasGroup>() : nullptr;
  engine::Sequence sequence = engine::TweenSequence();
  if (skinGroup) sequence.Append(engine::ui::TweenFade(*skinGroup, 0.0f, ANIMATION_STEP_DURATION));
  if (eggGroup) sequence.Append(engine::ui::TweenFade(*eggGroup, 0.0f, ANIMATION_STEP_DURATION));
  if (engine::ui::TextLabel* text = skinText.Get()) sequence.Append(engine::ui::TweenFade(*text, 0.0f, ANIMATION_STEP_DURATION));
  if (engine::ui::CanvasGroup* group = nextButtonGroup.Get()) {
    sequence.Append(engine::ui::TweenFade(*group, 0.0f, ANIMATION_STEP_DURATION));
    // Joined to the fade before it, so both buttons vanish together, after skin, egg and caption
    // have faded one by one.
    if (engine::ui::CanvasGroup* putOn = putOnButtonGroup.Get())
      sequence.Join(engine::ui::TweenFade(*putOn, 0.0f, ANIMATION_STEP_DURATION));
  }
  const engine::Handle<SkinEggOpenScreen> self(this);
  // Has to come last, since DeactivateScreen destroys the objects the fades work on.
  sequence.AppendCallback([self] {
    if (SkinEggOpenScreen* screen = self.Get()) screen->DeactivateScreen();
  });
  sequence.SetLink(gameObject());
}

void SkinEggOpenScreen::DeactivateScreen() {
  revealing = false;
  // The first skin of a rare or legendary special level asks for a rating, once.
  const bool askRateUs = shouldAskRateUs && shouldAskRateUs();
  if (GameManager* manager = GameManager::Instance())
    manager->SetGameState(askRateUs ? GameState::RateUs : GameState::TailScale);
  if (SkinEggBox* box = skinEggBox.Get()) {
    // The skin was spawned under the screen's object, not under the egg, so destroying the egg
    // would not remove it. It goes first because it is reached through the box.
    if (SkinFromEgg* skin = box->SpawnedDummy()) engine::Destroy(&skin->gameObject());
    engine::Destroy(&box->gameObject());
  }
  skinEggBox.Reset();
  if (engine::GameObject* p = panel.Get()) p->SetActive(false);
}

}  // namespace quimbly
