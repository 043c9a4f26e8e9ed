#pragma once
// What the bot sees of the level: every obstacle and prize in the scene, classified by its class, with the
// area it occupies. An animated tool's area is everything it has been seen to cover so far (a
// spade's thrust, a scythe's swing, a drill coming out), so the bot keeps clear of its whole
// reach and not only of where it is this frame; the modules are built well ahead of the worm, so
// a tool has shown its reach by the time the worm gets there.
#include <vector>

#include <glm/vec2.hpp>

#include "bot/SteeringPlanner.h"
#include "platform/core/Component.h"

namespace engine {
class Scene;
}

namespace quimbly {
class Obstacle;
class ObjectToCarry;
}

namespace quimbly::bot {

// How the bot treats an obstacle of this class; false for classes it ignores.
struct ObstacleClassification {
  ObstacleKind kind = ObstacleKind::Killer;
  float value = 1.0f;
  bool animated = false;  // sweeps an area: remember all of it
  bool falling = false;   // comes down the column (flying blade)
};
bool Classify(const Obstacle& obstacle, ObstacleClassification& out);
// A prize lying in a special level is a gem worth a detour; false once picked up or lost.
inline constexpr float PRIZE_VALUE = 25.0f;
bool ClassifyPrize(const ObjectToCarry& prize, ObstacleClassification& out);

class ObstacleSensor {
 public:
  // Looks for obstacles again (new modules, eaten leaves); tracked areas are kept.
  void Rescan(engine::Scene& scene);
  // Brings the tracked areas up to date (every frame, so the sweep of a tool is seen).
  void Update();
  // The obstacles the head may meet: from just behind it to `lookAhead` ahead, and falling ones
  // from as far as they can come in that time at `forwardSpeed`.
  void Collect(glm::vec2 head, float lookAhead, float forwardSpeed, std::vector<SteeringObstacle>& out) const;

  int TrackedCount() const { return static_cast<int>(tracks.size()); }

 private:
  struct Track {
    engine::Handle<engine::Component> obstacle;  // an obstacle or a prize
    ObstacleClassification classification;
    engine::Bounds2D area;
    bool hasArea = false;
  };
  std::vector<Track> tracks;
  std::vector<Track> scratch;
  std::vector<Obstacle*> found;  // the scene's obstacles, reused by every rescan
  std::vector<ObjectToCarry*> foundPrizes;  // and its prizes
};

}  // namespace quimbly::bot
