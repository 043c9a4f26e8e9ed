#pragma once
// A simple particle system: emits from a cone along its local +z (or a circle in its local XY
// plane), particles move with a start speed under optional gravity, their colour and size follow
// the start and end values over their life. Simulated in Update with the scaled frame time.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

enum class ParticleShape : std::uint8_t { Cone, Circle };
enum class ParticleSpace : std::uint8_t { Local, World };

struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

class ParticleSystem : public Renderer {
 public:
  // Main settings. Ranges are (min, max), drawn uniformly per particle.
  float duration = 5.0f;
  bool loop = true;
  bool playOnAwake = true;
  glm::vec2 startLifetime{1.0f, 1.0f};
  glm::vec2 startSpeed{5.0f, 5.0f};
  glm::vec2 startSize{0.2f, 0.2f};          // world units
  glm::vec2 startRotation{0.0f, 0.0f};      // degrees
  glm::vec2 angularVelocity{0.0f, 0.0f};    // degrees per second
  glm::vec4 startColor{1.0f};
  float gravityModifier = 0.0f;             // times 9.81 units/s^2 toward -y
  int maxParticles = 1000;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  // Emission.
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  // Shape.
  ParticleShape shape = ParticleShape::Cone;
  float coneAngle = 25.0f;  // degrees from the axis
  float radius = 0.0f;
  // Over the lifetime: colour and size go from the start values times these at birth to the start
  // values times the end ones at death.
  glm::vec4 colorOverLifetimeStart{1.0f};
  glm::vec4 colorOverLifetimeEnd{1.0f};
  float sizeOverLifetimeEnd = 1.0f;
  // The picture; a soft disc when none.
  SpritePtr sprite;
  std::uint32_t randomSeed = 0;  // 0: a new seed per system

  void Play();
  void Stop(bool clear = false);  // stops emitting; particles alive live out unless cleared
  void Pause();
  void Clear();
  void Emit(int count);
  void Simulate(float deltaTime);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return playing_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  float time() const { return time_; }

  void Awake() override;
  void Update() override;
  Bounds2 bounds() override;
  void Draw(DrawContext& context) override;

 private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
    float rotation;
    float spin;
    glm::vec4 color;
  };
  float Next();  // [0, 1]
  float DrawRange(glm::vec2 range) { return range.x + (range.y - range.x) * Next(); }
  void EmitOne();
  glm::vec3 ToWorld(const Particle& p) const;

  std::vector<Particle> particles_;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::uint32_t rng_ = 0;
  bool playing_ = false;
  bool paused_ = false;
};

}  // namespace engine
