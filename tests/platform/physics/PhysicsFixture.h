/*
 * Contacts travel from a physics step through the recorder on each object into the one log of the
 * World, where a test takes them out as plain strings. A test makes objects, gives them colliders
 * and bodies, steps, and compares what it took. Hooks on the recorder let a test change the world
 * in the middle of delivery.
 */
#pragma once
// A scene with physics, and objects that write every contact they hear into one log as
// "<receiver>:<enter|exit|hit>:<other collider's object>".
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace engine::test {

using ContactLog = std::vector<std::string>;

class ContactRecorder : public Component {
 public:
  explicit ContactRecorder(ContactLog* log) : log_(log) {}

  void OnTriggerEnter2D(Collider2D& other) override {
    // Logged before the hook runs, so the event is kept and stays in order even if the hook
    // destroys one of the objects.
    Note("enter", other);
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    Note("exit", other);
    if (onExit) onExit(other);
  }
  void OnCollisionEnter2D(const Collision2D& collision) override {
    collisions.push_back(collision);
    Note("hit", *collision.collider);
  }

  std::function<void(Collider2D&)> onEnter;
  std::function<void(Collider2D&)> onExit;
  // Take() does not clear this list; it grows as long as the recorder lives.
  std::vector<Collision2D> collisions;

 private:
  void Note(const char* what, Collider2D& other) {
    log_->push_back(gameObject().name + ":" + what + ":" + other.gameObject().name);
  }
  // Not owned; the log must outlive every recorder that points to it.
  ContactLog* log_;
};

// One scene with its physics; table cases build a fresh one each.
struct World {
  static constexpr float STEP = 0.02f;

  GameObject* Make(const std::string& name, glm::vec2 position, GameObject* parent = nullptr) {
    GameObject* o = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    // A world position, also under a parent: a bone made at (0.2, 0) stands there wherever its
    // parent is.
    o->transform().SetPosition(glm::vec3(position, 0.0f));
    o->AddComponent<ContactRecorder>(&log);
    return o;
  }
  BoxCollider2D* Box(GameObject* o, glm::vec2 size, bool trigger) {
    auto* box = o->AddComponent<BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    return box;
  }
  CircleCollider2D* Circle(GameObject* o, float radius, bool trigger) {
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->radius = radius;
    circle->isTrigger = trigger;
    return circle;
  }
  // The result is dereferenced unchecked, so the object must come from Make().
  static ContactRecorder& RecorderOf(GameObject* o) { return *o->GetComponent<ContactRecorder>(); }
  static void MoveTo(GameObject* o, glm::vec2 p) { o->transform().SetPosition(glm::vec3(p, 0.0f)); }

  // Drives the physics directly; a test that needs FixedUpdate or the end of a destroyed object
  // uses scene.Tick() instead.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) physics.Step(STEP);
  }
  // What was heard since the last Take().
  ContactLog Take() {
    ContactLog out;
    out.swap(log);
    return out;
  }

  ContactLog log;  // declared first: the scene's teardown may still write to it
  Scene scene;
  // Initialised from scene, so it has to stay declared after it.
  PhysicsSystem& physics = PhysicsSystem::Of(scene);
};

class PhysicsTest : public ::testing::Test, public World {};

}  // namespace engine::test
