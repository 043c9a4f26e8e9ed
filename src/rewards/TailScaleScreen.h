#pragma once
// The tail scale (state TailScale): at every level end the shed tail is laid on a horizontal
// scale as a strip, one point a bone. Marks the strip reaches pay gems into the run; the final
// mark pays a chest. A rewarded video may lengthen the tail (x1.5, more with Grow even more),
// then the continue button leads to the chest screen or straight into the next level.
//
// The scale outlives the level: progress adds up over the run, a full scale is replaced by the
// next configuration (the last one repeats) and points beyond its end are carried over; a game
// restart begins again with the first configuration on an empty scale.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/Event.h"
#include "platform/core/EventAccessors.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/ui/UIScreen.h"
#include "rewards/WormScaleConfigsCollection.h"

namespace engine {
class Texture;
}
namespace engine::ui {
class RectTransform;
class TextLabel;
}  // namespace engine::ui

namespace quimbly {

class BonusChestScreen;
class Timer;
class WormController;
class WormRawImageTail;
class WormScaleController;

class TailScaleScreen : public engine::ui::UIScreen {
 public:
  static constexpr int ADDITIONAL_POINTS_FOR_IDEAL_LEVEL = 1;
  static constexpr float SECONDS_ADS_TIMER = 3.0f;
  static constexpr float SECONDS_NO_ADS_TIMER = 1.0f;
  static constexpr float DEFAULT_TAIL_COEFFICIENT = 1.5f;
  static constexpr float INCREASE_DELAY = 1.0f;
  static constexpr const char* TAIL_INCREASE_PLACEMENT = "TailIncrease";
  static constexpr float MAX_SCALE_WIDTH = 860.0f;  // of the 1080 reference width
  static constexpr float MAX_SCALE_ZOOM = 1.6f;

  // Scene data.
  std::shared_ptr<const WormScaleConfigsCollection> wormScaleConfigsCollection;
  engine::Template scaleTemplate;
  engine::Template tailTemplate;
  engine::Template partitionTemplate;
  std::array<engine::Template, 5> chestTemplates;  // the final mark's chest picture, by rarity
  engine::Handle<engine::ui::RectTransform> scalePositionHelper;
  engine::Handle<engine::GameObject> scaleParent;  // the layer scales are built in (the screen when not set)
  engine::Handle<engine::GameObject> increaseWormAdsButton, continueButton, idealLevel, growEvenMore;
  engine::Handle<engine::ui::TextLabel> increaseWormAdsText;
  engine::Handle<Timer> adsTimer;
  engine::Handle<engine::GameObject> adsTimerBadge;  // hidden when the countdown shows no time
  engine::Handle<BonusChestScreen> bonusChestScreen;
  // Where the mark rewards fly: the HUD's gem and chest counters.
  engine::Handle<engine::ui::RectTransform> gemsTarget, chestsTarget;
  std::function<void()> unhideGameElements;  // the HUD's elements come back for the next level
  // The Grow-even-more coefficient of the skill's level, asked for at every level end (none: 1.5).
  std::function<float()> tailCoefficientSource;

  void InitScreen() override;
  void OnEnable() override;
  void Update() override;

  void Init();
  void SpawnTailRawImage(int bonesCount, std::shared_ptr<engine::Texture> baseTexture,
                         std::shared_ptr<engine::Texture> skinTexture, bool eyesActive, glm::vec4 eyesColor);
  void HandleScaleProgressChanges();
  void LastGemCollected() { lastGemCollected = true; }
  void OnClickIncreaseWormAds();
  void Close();
  void SetTailIncreasingCoefficient(float newCoefficient);
  void DisableAdsButtonTimer();
  void GetReadyToContinue();
  void IncreaseWormForAdsWithDelay();
  void IncreaseWormForAds();
  void ActivateAdsButtonWithTimer();
  void ActivateNoAdsButtonWithTimer();
  void GenerateNewWormScale();
  void ReplaceScale();
  void Reset();

  // "Tail x1.5 <sprite=0>"
  static std::string IncreaseText(float coefficient);

  WormScaleController* Scale() const { return scale.Get(); }
  WormRawImageTail* LastSpawnedTail() const { return lastSpawnedTail.Get(); }
  int NextScaleIndex() const { return nextScaleIndex; }
  float TailIncreasingCoefficient() const { return tailIncreasingCoefficient; }
  bool Increasing() const { return increasing; }
  bool AdsWasShown() const { return adsWasShown; }
  bool DelayedTailSpawn() const { return delayedTailSpawn; }
  bool ContinueOffered() const;
  // Told by the scale for every gem a mark pays (the bot's report counts them).
  void GemPaidByMark() { scaleGemPaid.Invoke(); }
  QUIMBLY_EVENT_ACCESSORS(ScaleGemPaid, scaleGemPaid)
  bool VideoOffered() const;

 private:
  void FollowNewWorm();
  void OnGameRestarted();
  WormRawImageTail* CreateTail(int bonesCount);
  void SpawnStoredTail();
  engine::Routine WaitForLastGem();
  void ShowObject(const engine::Handle<engine::GameObject>& object, bool visible);
  void StartOfferTimer(float seconds, bool showTime);
  void FitToScreen(engine::GameObject& object);

  engine::Handle<WormScaleController> scale;
  engine::Handle<WormController> followedWorm;
  engine::Handle<WormRawImageTail> lastSpawnedTail;
  int nextScaleIndex = -1;
  int scalesChanged = 0;
  int previousScaleProgress = 0;
  float tailIncreasingCoefficient = DEFAULT_TAIL_COEFFICIENT;
  int shedTailBonesCount = 0;
  std::shared_ptr<engine::Texture> baseWormTexture, skinWormTexture;
  bool lastTailEyesActive = false;
  glm::vec4 lastTailEyesColor{1.0f};
  int lastDestroyedTailBonesCount = 0;
  bool adsWasShown = false;
  bool addIdealLevel = false;
  bool lastGemCollected = false;
  bool growEvenMoreSkillActive = false;
  bool increasing = false;
  bool delayedTailSpawn = false;
  bool waitingForLastGem = false;
  bool initialized = false;
  engine::Event<> scaleGemPaid;
};

}  // namespace quimbly
