#pragma once
// Builds the reward screens of the main scene (what an editor would store): the tail scale with
// its scale, mark and strip templates, the bonus chests, the super ruby and the leaves prize, laid
// out for the 1080 x 1920 portrait reference screen. The scene builder passes what they need of
// the screens around them.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class RectTransform;
class UIScreen;
}  // namespace engine::ui

namespace quimbly {

class ActiveOnlyDuringSomeGameState;
class BonusChestScreen;
class GetPrizeScreen;
class SuperRubyScreen;
class TailScaleScreen;

struct RewardScreensLinks {
  engine::GameObject* canvas = nullptr;    // the screens' canvas
  engine::GameObject* topPanel = nullptr;  // the wallet bar: the reward screens go under it
  engine::ui::RectTransform* gemsCounterIcon = nullptr;    // the HUD's run gems
  engine::ui::RectTransform* chestsCounterIcon = nullptr;  // the HUD's run chests
  engine::ui::RectTransform* leavesWalletIcon = nullptr;   // the wallet bar's leaves
  std::function<void()> hideGameElements, unhideGameElements;
  std::function<float()> tailCoefficientSource;
  std::function<void()> transferToEggsAfterOpening;
};

struct RewardScreens {
  TailScaleScreen* tailScaleScreen = nullptr;
  BonusChestScreen* bonusChestScreen = nullptr;
  SuperRubyScreen* superRubyScreen = nullptr;
  GetPrizeScreen* getPrizeScreen = nullptr;
  std::vector<ActiveOnlyDuringSomeGameState*> stateSwitches;
  std::vector<engine::ui::UIScreen*> screens;
  std::string error;  // a broken scale configuration; the game must not start then

  explicit operator bool() const { return error.empty(); }
};

RewardScreens BuildRewardScreens(engine::Scene& scene, const RewardScreensLinks& links);

// Adds the tail scales' check to `quimbly --check-assets`.
void RegisterRewardAssetChecks();

}  // namespace quimbly
