/*
 * Simulates particles on the CPU and draws them as textured quads in one submission. Bursts, the
 * steady rate and direct Emit calls all end in EmitOne, which appends to a single vector held to
 * maxParticles. Simulate moves and ages the living before it adds new ones, so a fresh particle
 * stays at its birth position until the next step. Awake has to run before the first emission,
 * because it seeds the generator that EmitOne draws from.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <glm/gtc/constants.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawContext.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderInternal.h"
#include "platform/render/Texture.h"

namespace engine {

namespace {
std::uint32_t nextSeed = 0x9e3779b9u;
constexpr float GRAVITY = 9.81f;

// White with a soft edge, so the vertex colour alone tints it. Built once and shared through the
// context's scratch, and built again if the kept texture no longer has an SDL texture.
TexturePtr SoftDisc(DrawContext& context) {
  if (context.scratch.particle && context.scratch.particle->sdlTexture()) return context.scratch.particle;
  constexpr int N = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, N, N, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < N; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < N; ++x) {
      const float dx = (x + 0.5f) / N * 2.0f - 1.0f, dy = (y + 0.5f) / N * 2.0f - 1.0f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Opaque out to two thirds of the radius, then a linear fade to clear at the rim: d = 5/6
      // gives 0.5, stored as 127. The corners lie beyond d = 1 and clamp to 0.
      const float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
      row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
      row[x * 4 + 3] = static_cast<std::uint8_t>(a * 255.0f);
    }
  }
  context.scratch.particle = context.textures.FromSurface(s, "particle");
  SDL_FreeSurface(s);
  return context.scratch.particle;
}
}  // namespace

float ParticleSystem::Next() {
  // xorshift32: particles keep their own sequence, so effects do not shift the game's draws.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
  // With randomSeed 0 each system steps the shared sequence, so systems woken one after the other
  // get different seeds.
  rng_ = randomSeed ? randomSeed : (nextSeed = nextSeed * 1664525u + 1013904223u);
  // Xorshift never leaves a state of zero.
  if (rng_ == 0) rng_ = 1;
  particles_.reserve(static_cast<std::size_t>(std::max(0, maxParticles)));
  if (playOnAwake) Play();
}

void ParticleSystem::Play() {
  // Only a start from stopped rewinds the clock; resuming after Pause carries on where it was.
  if (!playing_ && !paused_) {
    time_ = 0.0f;
    emitDebt_ = 0.0f;
  }
  playing_ = true;
  paused_ = false;
  // Bursts at time 0 go out at once.
  for (const ParticleBurst& b : bursts)
    if (b.time <= 0.0f && time_ == 0.0f) Emit(b.count);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  paused_ = false;
  if (clear) Clear();
}

void ParticleSystem::Pause() {
  if (playing_) {
    playing_ = false;
    paused_ = true;
  }
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  // Particles over the cap are dropped, not held back for later.
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) EmitOne();
}

// The order of the Next calls is part of the result: changing it changes what a fixed randomSeed
// produces.
void ParticleSystem::EmitOne() {
  Particle p{};
  glm::vec3 dir, pos;
  if (shape == ParticleShape::Circle) {
    const float a = Next() * glm::two_pi<float>();
    dir = glm::vec3(std::cos(a), std::sin(a), 0.0f);
    // The square root spreads the points evenly over the disc; a plain Next() would crowd them at
    // the centre.
    pos = dir * (radius * std::sqrt(Next()));
  } else {
    const float spread = glm::radians(coneAngle) * std::sqrt(Next());
    const float around = Next() * glm::two_pi<float>();
    dir = glm::vec3(std::sin(spread) * std::cos(around), std::sin(spread) * std::sin(around), std::cos(spread));
    // The angle is shared with the direction, so particles born off the axis lean outward.
    const float r = radius * std::sqrt(Next());
    pos = glm::vec3(r * std::cos(around), r * std::sin(around), 0.0f);
  }
  const float speed = DrawRange(startSpeed);
  // World particles take the transform once, at birth, and stay behind when the object moves;
  // local ones are stored untransformed and follow it through ToWorld.
  if (simulationSpace == ParticleSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformDirection(dir) * speed;
  } else {
    p.position = pos;
    p.velocity = dir * speed;
  }
  // Kept above zero because Draw divides the age by it.
  p.lifetime = std::max(1e-3f, DrawRange(startLifetime));
  p.size = DrawRange(startSize);
  p.rotation = DrawRange(startRotation);
  p.spin = DrawRange(angularVelocity);
  p.color = startColor;
  particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (paused_ || dt <= 0.0f) return;
  // Move and age; dead ones leave by swapping with the last (order does not matter).
  glm::vec3 gravity(0.0f, -GRAVITY * gravityModifier, 0.0f);
  // Local velocities live in the object's frame, so the world's downward pull is turned into that
  // frame.
  if (simulationSpace == ParticleSpace::Local && gravityModifier != 0.0f)
    gravity = transform().InverseTransformDirection(gravity);
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The index stays put, so the particle moved in from the end gets its own step this time
      // round.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
  // After Stop the living particles still move and age; only emission ends here.
  if (!playing_) return;
  const float before = time_;
  time_ += dt;
  for (const ParticleBurst& b : bursts)
    if (b.time > 0.0f && b.time > before && b.time <= time_) Emit(b.count);
  // The fraction of a particle is carried over: rate 10 and dt 0.25 give 2.5, so 2 go out now and
  // the 0.5 left makes it 3 next time.
  emitDebt_ += rateOverTime * dt;
  const int n = static_cast<int>(emitDebt_);
  emitDebt_ -= static_cast<float>(n);
  Emit(n);
  if (time_ >= duration) {
    if (loop) {
      // Bursts in the part of the new round already passed go out now: duration 5, time 4.9 and dt
      // 0.2 leave 0.1, which sends those at 0 to 0.1. The next step starts after 0.1, so none
      // repeats.
      time_ = std::fmod(time_, std::max(duration, 1e-3f));
      for (const ParticleBurst& b : bursts)
        if (b.time <= time_) Emit(b.count);
    } else {
      playing_ = false;
    }
  }
}

glm::vec3 ParticleSystem::ToWorld(const Particle& p) const {
  return simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

Bounds2 ParticleSystem::bounds() {
  Bounds2 b;
  for (const Particle& p : particles_) {
    const glm::vec3 w = ToWorld(p);
    // Size changes linearly from factor 1 to the end factor, so the larger of the two covers the
    // whole life.
    const float h = 0.5f * p.size * std::max(1.0f, sizeOverLifetimeEnd);
    b.Add({w.x - h, w.y - h});
    b.Add({w.x + h, w.y + h});
  }
  return b;
}

void ParticleSystem::Draw(DrawContext& context) {
  if (particles_.empty()) return;
  RectF src{0, 0, 0, 0};
  TexturePtr texture;
  if (sprite) {
    // Screen pixels per sprite pixel at the upper start size: 100 pixels per unit, size 0.2 and a
    // sprite 40 high give 0.5.
    const float scale = context.pixelsPerUnit * startSize.y / std::max(1.0f, sprite->rect().h);
    texture = sprite->TextureFor(context.textures, scale, &src);
  } else {
    texture = SoftDisc(context);
    if (texture) src = RectF{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  }
  if (!texture) return;
  const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  // The v axis runs upward here while src runs down, so uv0 is the bottom-left corner and uv1 the
  // top-right.
  const glm::vec2 uv0(src.x / tw, 1.0f - (src.y + src.h) / th), uv1((src.x + src.w) / tw, 1.0f - src.y / th);
  auto& verts = context.Begin();
  auto& idx = context.indices();
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    const glm::vec4 color = p.color * (colorOverLifetimeStart + (colorOverLifetimeEnd - colorOverLifetimeStart) * t);
    const float half = 0.5f * p.size * (1.0f + (sizeOverLifetimeEnd - 1.0f) * t) * context.pixelsPerUnit;
    const glm::vec2 c = context.WorldToPixel(ToWorld(p));
    const float a = glm::radians(p.rotation);
    // Half axes of the quad in pixels with y down; the minus sign makes positive rotation turn
    // counterclockwise on screen.
    const glm::vec2 ax(std::cos(a) * half, -std::sin(a) * half), ay(std::sin(a) * half, std::cos(a) * half);
    const int base = static_cast<int>(verts.size());
    verts.push_back(DrawVertex{c - ax + ay, {uv0.x, uv0.y}, color});
    verts.push_back(DrawVertex{c + ax + ay, {uv1.x, uv0.y}, color});
    verts.push_back(DrawVertex{c + ax - ay, {uv1.x, uv1.y}, color});
    verts.push_back(DrawVertex{c - ax - ay, {uv0.x, uv1.y}, color});
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  const Material* material = materials.empty() ? nullptr : materials[0].get();
  context.Submit(texture.get(), material, material ? material->blend : BlendMode::Alpha);
}

}  // namespace engine
