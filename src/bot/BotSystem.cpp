/*
 * Measures each frame as the gap between two OnInput calls and hands it to the recorder; in the
 * same call the balance tracker observes the scene, then the optional player acts. Summary merges
 * the figures of both at the current scene time, and WriteReport saves that same summary.
 */
#include "bot/BotSystem.h"

#include "bot/BotPlayer.h"
#include "game_flow/GameManager.h"

namespace quimbly::bot {

namespace {
double Milliseconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

BotSystem::BotSystem(engine::Scene& scene, BotOptions options)
    : scene_(scene), recorder_(GameManager::Instance()), balance_(GameManager::Instance()) {
  if (options.play) player_ = std::make_unique<BotPlayer>(scene, options.skill, options.seed);
}

// Defined here because deleting the player through its unique_ptr needs the full BotPlayer type,
// which the header only forward-declares.
BotSystem::~BotSystem() = default;

void BotSystem::OnInput(engine::Scene& scene) {
  const Clock::time_point now = Clock::now();
  // The first call has no earlier start to measure from, so it only sets one.
  if (started_) recorder_.AddFrame(Milliseconds(now - frameStart_));
  frameStart_ = now;
  started_ = true;
  balance_.Observe(scene);
  if (player_) player_->Step();
  (void)scene;
}

RunSummary BotSystem::Summary() const {
  // The last frame has no next start: it ends now.
  const double open = started_ ? Milliseconds(Clock::now() - frameStart_) : -1.0;
  RunSummary summary = recorder_.Summary(scene_.time().time, open);
  summary.balance = balance_.Figures(scene_.time().time);
  return summary;
}

bool BotSystem::WriteReport(const std::filesystem::path& file, std::string* error) const {
  return quimbly::bot::WriteReport(Summary(), file, error);
}

BotSystem* InstallBot(engine::Scene& scene, BotOptions options) {
  // A second call gets the existing system back and its options are ignored.
  if (BotSystem* existing = scene.GetSystem<BotSystem>()) return existing;
  return scene.AddSystem<BotSystem>(scene, options);
}

}  // namespace quimbly::bot
