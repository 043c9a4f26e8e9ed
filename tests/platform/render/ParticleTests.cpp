#include "RenderFixture.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace engine::test {
namespace {

class ParticleTest : public RenderFixture {
 protected:
  ParticleSystem* Make(bool playOnAwake) {
    GameObject* o = scene.CreateGameObject("sparks");
    GameObject* tmp = o;
    (void)tmp;
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = playOnAwake;
    p->randomSeed = 7;
    p->rateOverTime = 0.0f;
    p->startLifetime = {1.0f, 1.0f};
    p->startSpeed = {2.0f, 2.0f};
    p->startSize = {1.0f, 1.0f};
    p->startColor = {1, 1, 0, 1};
    p->coneAngle = 0.0f;
    o->SetActive(true);
    return p;
  }
};

TEST_F(ParticleTest, EmitMoveAgeAndDie) {
  ParticleSystem* p = Make(false);
  EXPECT_TRUE(p->isStopped());
  p->shape = ParticleShape::Circle;
  p->Emit(10);
  EXPECT_EQ(p->particleCount(), 10);
  p->Simulate(0.5f);
  EXPECT_EQ(p->particleCount(), 10);
  // Circle emission at speed 2 for 0.5 s: every particle one unit from the centre.
  const Bounds2 b = p->bounds();
  EXPECT_LE(b.max.x, 1.0f + 0.5f + 1e-3f);
  EXPECT_GE(b.max.x, 0.5f);
  p->Simulate(0.6f);
  EXPECT_EQ(p->particleCount(), 0);
  p->maxParticles = 3;
  p->Emit(10);
  EXPECT_EQ(p->particleCount(), 3);
}

TEST_F(ParticleTest, PlayStopAndBursts) {
  ParticleSystem* p = Make(false);
  p->rateOverTime = 10.0f;
  p->bursts = {{0.0f, 5}, {0.5f, 3}};
  p->duration = 1.0f;
  p->loop = false;
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_EQ(p->particleCount(), 5);
  p->Simulate(0.25f);  // rate: 2 more
  EXPECT_EQ(p->particleCount(), 7);
  p->Simulate(0.3f);  // burst at 0.5 and 3 more from the rate
  EXPECT_EQ(p->particleCount(), 13);
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  const int alive = p->particleCount();
  p->Simulate(0.1f);
  EXPECT_LE(p->particleCount(), alive);  // no new ones, the old ones live out
  p->Stop(true);
  EXPECT_EQ(p->particleCount(), 0);
  // Not looping: stops by itself after its duration.
  p->Play();
  p->Simulate(1.1f);
  EXPECT_FALSE(p->isPlaying());
}

TEST_F(ParticleTest, DrawsItsParticlesWithTheirColour) {
  ParticleSystem* p = Make(true);
  p->startSpeed = {0.0f, 0.0f};
  p->startSize = {2.0f, 2.0f};
  p->Emit(1);
  const Image image = Frame();
  const glm::vec4 c = At(image, {0, 0, 0});
  EXPECT_GT(c.r, 0.9f);
  EXPECT_GT(c.g, 0.9f);
  EXPECT_LT(c.b, 0.1f);
  EXPECT_TRUE(Near(At(image, {3, 0, 0}), {0, 0, 0, 1}));
  // Colour over life: half way it is halfway to the end colour.
  p->colorOverLifetimeEnd = {1, 1, 1, 0};
  p->Simulate(0.5f);
  const glm::vec4 faded = At(Frame(), {0, 0, 0});
  EXPECT_NEAR(faded.r, 0.5f, 0.1f);
}

}  // namespace
}  // namespace engine::test
