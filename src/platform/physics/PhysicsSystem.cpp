#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <box2d/b2_broad_phase.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"

// Box2D's world only makes contacts where one body is dynamic, and the game's bodies are all
// kinematic (moved by their transforms), so the world is not used: the broad phase finds the
// candidate pairs and Box2D's shape tests decide overlap and contact points. Shapes are kept in
// world coordinates, so every shape test runs with the identity transform.

namespace engine {

namespace {

constexpr int NONE = -1;

b2Vec2 B2(glm::vec2 v) { return {v.x, v.y}; }
glm::vec2 Glm(b2Vec2 v) { return {v.x, v.y}; }

b2Transform Identity() {
  b2Transform xf;
  xf.SetIdentity();
  return xf;
}
const b2Transform IDENTITY = Identity();

void* ToUserData(int slot) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(slot)); }
int FromUserData(void* data) { return static_cast<int>(reinterpret_cast<std::intptr_t>(data)); }

struct Entry {
  Collider2D* collider = nullptr;  // nullptr while the slot is free
  std::uint32_t generation = 0;    // bumped when the slot is freed
  int proxy = b2BroadPhase::e_nullProxy;
  bool built = false;  // the cached inputs below describe the current shape
  bool moved = false;  // the shape changed in this step
  bool isTrigger = false;
  int layer = 0;
  unsigned transformVersion = 0;
  glm::vec2 offset{0.0f};
  glm::vec2 extent{0.0f};  // box size, or (radius, 0)
  Rigidbody2D* body = nullptr;
  std::uint64_t bodySerial = 0;  // 0 when static
  glm::vec2 center{0.0f};
  b2PolygonShape polygon;
  b2CircleShape circle;
  std::vector<int> contacts;

  const b2Shape* shape() const {
    if (collider->shape() == Collider2D::Shape::Circle) return &circle;
    return &polygon;
  }
  GameObject* bodyObject() const {
    GameObject* own = &collider->gameObject();
    GameObject* carrier = body ? &body->gameObject() : nullptr;
    return carrier == own ? nullptr : carrier;
  }
};

struct BodyEntry {
  Rigidbody2D* body = nullptr;
  std::uint64_t serial = 0;
};

struct Contact {
  int a = NONE;  // entry slots; NONE while the contact slot is free
  int b = NONE;
  bool trigger = false;
  bool touching = false;
  bool fresh = true;  // needs a shape test even if nothing moved
  std::uint64_t bodyA = 0;
  std::uint64_t bodyB = 0;
};

enum class EventType : std::uint8_t { TriggerEnter, TriggerExit, CollisionEnter };

struct Event {
  EventType type = EventType::TriggerEnter;
  int a = NONE;
  int b = NONE;
  std::uint32_t generationA = 0;
  std::uint32_t generationB = 0;
  // Collision only; the normal points from a to b.
  int pointCount = 0;
  b2Vec2 normal{0.0f, 0.0f};
  b2Vec2 points[2]{};
  float separations[2]{};
  glm::vec2 velocityA{0.0f};
  glm::vec2 velocityB{0.0f};
};

// A trigger pair whose enter was delivered: its exit is owed to the same receivers.
struct Reported {
  std::uint64_t serial = 0;
  int a = NONE;
  int b = NONE;
  std::uint32_t generationA = 0;
  std::uint32_t generationB = 0;
  Collider2D* colliderA = nullptr;
  Collider2D* colliderB = nullptr;
  // A's object, A's body object, B's object, B's body object (absent when same as the collider's).
  Handle<GameObject> receivers[4];
  std::uint8_t told = 0;  // bit per receiver that got the enter
};

enum class Callback { Enter, Exit };

}  // namespace

struct PhysicsSystem::Impl {
  PhysicsSettings settings;
  unsigned settingsVersion = 0;
  b2BroadPhase broadPhase;
  std::vector<Entry> entries;
  std::vector<int> freeEntries;
  std::vector<BodyEntry> bodies;
  std::vector<int> freeBodies;
  int bodyCount = 0;
  std::uint64_t nextBodySerial = 1;
  std::vector<Contact> contacts;
  std::vector<int> freeContacts;
  std::vector<Event> events;
  std::vector<Reported> reported;
  std::uint64_t nextReportedSerial = 1;
  std::vector<Component*> receiversScratch;  // used as a stack: callbacks may nest
  std::vector<std::pair<int, std::uint32_t>> leaving;  // slot and generation
  bool stepping = false;
  int colliderCount = 0;

  Impl() {
    entries.reserve(256);
    contacts.reserve(256);
    events.reserve(128);
    reported.reserve(64);
    receiversScratch.reserve(64);
  }

  bool Alive(int slot, std::uint32_t generation) const {
    return slot >= 0 && slot < static_cast<int>(entries.size()) &&
           entries[static_cast<std::size_t>(slot)].collider &&
           entries[static_cast<std::size_t>(slot)].generation == generation;
  }

  Entry& At(int slot) { return entries[static_cast<std::size_t>(slot)]; }
  Contact& ContactAt(int index) { return contacts[static_cast<std::size_t>(index)]; }

  // Static colliders never meet each other, nor do two colliders of one body.
  bool ShouldCollide(const Entry& a, const Entry& b) const {
    if (a.bodySerial == b.bodySerial) return false;
    return settings.GetLayerCollision(a.layer, b.layer);
  }

  // ---- Bodies -------------------------------------------------------------------------------

  Rigidbody2D* FindBody(const GameObject& object, std::uint64_t* serial) const {
    for (const BodyEntry& b : bodies)
      if (b.body && &b.body->gameObject() == &object) {
        *serial = b.serial;
        return b.body;
      }
    return nullptr;
  }

  void SyncBodies(float deltaTime) {
    for (BodyEntry& b : bodies) {
      if (!b.body) continue;
      Rigidbody2D& body = *b.body;
      const glm::vec2 p = body.position();
      body.velocity_ = body.placed_ && deltaTime > 0.0f ? (p - body.lastPosition_) / deltaTime
                                                          : glm::vec2(0.0f);
      body.lastPosition_ = p;
      body.placed_ = true;
    }
  }

  // ---- Colliders ----------------------------------------------------------------------------

  // Places the entry from its transform; false when its object is on its way out.
  bool SyncEntry(int slot) {
    Entry& e = At(slot);
    Collider2D& c = *e.collider;
    Rigidbody2D* body = nullptr;
    std::uint64_t bodySerial = 0;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
      const GameObject& o = t->gameObject();
      if (o.IsDestroying()) return false;
      if (!body && bodyCount > 0) body = FindBody(o, &bodySerial);
    }
    bool refilter = false;
    if (bodySerial != e.bodySerial) {
      e.bodySerial = bodySerial;
      refilter = true;
    }
    e.body = body;
    const int layer = c.gameObject().layer;
    if (layer != e.layer) {
      e.layer = layer;
      refilter = true;
    }
    e.isTrigger = c.isTrigger;

    const Transform& t = c.transform();
    const unsigned version = t.version();
    const glm::vec2 extent = c.shape() == Collider2D::Shape::Circle
                                 ? glm::vec2(static_cast<const CircleCollider2D&>(c).radius, 0.0f)
                                 : static_cast<const BoxCollider2D&>(c).size;
    if (!e.built || version != e.transformVersion || c.offset != e.offset || extent != e.extent) {
      e.built = true;
      e.transformVersion = version;
      e.offset = c.offset;
      e.extent = extent;
      if (Rebuild(slot, ComputeColliderShape(c, t.localToWorldMatrix()))) refilter = false;
    }
    // Pairs dropped by the filter come back only through the broad phase.
    if (refilter && e.proxy != b2BroadPhase::e_nullProxy) broadPhase.TouchProxy(e.proxy);
    return true;
  }

  // Returns true when the proxy is new (its pairs come anyway).
  bool Rebuild(int slot, const ColliderShape& s) {
    Entry& e = At(slot);
    e.moved = true;
    if (!s.valid) {
      if (e.proxy != b2BroadPhase::e_nullProxy) {
        broadPhase.DestroyProxy(e.proxy);
        e.proxy = b2BroadPhase::e_nullProxy;
        while (!e.contacts.empty()) EndAndDestroy(e.contacts.back());
      }
      return false;
    }
    b2AABB aabb;
    if (s.circle) {
      e.circle.m_p = B2(s.center);
      e.circle.m_radius = s.radius;
      aabb.lowerBound = B2(s.center - glm::vec2(s.radius));
      aabb.upperBound = B2(s.center + glm::vec2(s.radius));
    } else {
      b2PolygonShape& p = e.polygon;
      p.m_count = 4;
      for (int i = 0; i < 4; ++i) {
        const glm::vec2 v = s.corners[static_cast<std::size_t>(i)];
        const glm::vec2 edge = s.corners[static_cast<std::size_t>((i + 1) % 4)] - v;
        b2Vec2 normal(edge.y, -edge.x);
        normal.Normalize();
        p.m_vertices[i] = B2(v);
        p.m_normals[i] = normal;
      }
      p.m_centroid = B2(s.center);
      const Bounds2D b = s.bounds();
      const glm::vec2 skin(p.m_radius);
      aabb.lowerBound = B2(b.min - skin);
      aabb.upperBound = B2(b.max + skin);
    }
    const bool created = e.proxy == b2BroadPhase::e_nullProxy;
    if (created)
      e.proxy = broadPhase.CreateProxy(aabb, ToUserData(slot));
    else
      broadPhase.MoveProxy(e.proxy, aabb, B2(s.center - e.center));
    e.center = s.center;
    return created;
  }

  int Register(Collider2D& c) {
    int slot;
    if (!freeEntries.empty()) {
      slot = freeEntries.back();
      freeEntries.pop_back();
    } else {
      slot = static_cast<int>(entries.size());
      entries.emplace_back();
    }
    Entry& e = At(slot);
    // Room for the contacts a collider usually has, made now rather than when play first meets it.
    constexpr std::size_t USUAL_CONTACTS = 8;
    e.contacts.reserve(USUAL_CONTACTS);
    e.collider = &c;
    e.proxy = b2BroadPhase::e_nullProxy;
    e.built = false;
    e.moved = false;
    e.isTrigger = c.isTrigger;
    e.layer = c.gameObject().layer;
    e.body = nullptr;
    e.bodySerial = 0;
    e.contacts.clear();
    ++colliderCount;
    return slot;
  }

  void Unregister(int slot, bool reportExits) {
    Entry& e = At(slot);
    if (e.proxy != b2BroadPhase::e_nullProxy) broadPhase.DestroyProxy(e.proxy);
    e.proxy = b2BroadPhase::e_nullProxy;
    while (!e.contacts.empty()) Destroy(e.contacts.back());
    e.collider->slot_ = -1;
    const std::uint32_t generation = e.generation;
    e.collider = nullptr;
    e.body = nullptr;
    ++e.generation;  // voids the step's pending events for this slot
    freeEntries.push_back(slot);
    --colliderCount;
    // Owed exits go out now, while both colliders still exist. One at a time: each callback may
    // change the list.
    for (;;) {
      auto it = std::find_if(reported.begin(), reported.end(), [&](const Reported& r) {
        return (r.a == slot && r.generationA == generation) ||
               (r.b == slot && r.generationB == generation);
      });
      if (it == reported.end()) break;
      Reported r = std::move(*it);
      *it = std::move(reported.back());
      reported.pop_back();
      if (reportExits) TellExit(r);
    }
  }

  // ---- Contacts -----------------------------------------------------------------------------

  // Broad-phase callback: a new pair of overlapping fat boxes (or a touched proxy).
  void AddPair(void* userDataA, void* userDataB) {
    const int a = FromUserData(userDataA);
    const int b = FromUserData(userDataB);
    Entry& ea = At(a);
    Entry& eb = At(b);
    if (!ShouldCollide(ea, eb)) return;
    const std::vector<int>& shorter = ea.contacts.size() <= eb.contacts.size() ? ea.contacts : eb.contacts;
    for (int ci : shorter) {
      const Contact& k = ContactAt(ci);
      if ((k.a == a && k.b == b) || (k.a == b && k.b == a)) return;
    }
    int ci;
    if (!freeContacts.empty()) {
      ci = freeContacts.back();
      freeContacts.pop_back();
    } else {
      ci = static_cast<int>(contacts.size());
      contacts.emplace_back();
    }
    Contact& k = ContactAt(ci);
    k.a = std::min(a, b);
    k.b = std::max(a, b);
    k.trigger = ea.isTrigger || eb.isTrigger;
    k.touching = false;
    k.fresh = true;
    k.bodyA = At(k.a).bodySerial;
    k.bodyB = At(k.b).bodySerial;
    ea.contacts.push_back(ci);
    eb.contacts.push_back(ci);
  }

  static void RemoveFrom(std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  }

  void Destroy(int ci) {
    Contact& k = ContactAt(ci);
    RemoveFrom(At(k.a).contacts, ci);
    RemoveFrom(At(k.b).contacts, ci);
    k.a = NONE;
    k.b = NONE;
    freeContacts.push_back(ci);
  }

  // A touching trigger contact that ends owes an exit, delivered after the step.
  void End(Contact& k) {
    if (k.touching && k.trigger) {
      Event ev;
      ev.type = EventType::TriggerExit;
      ev.a = k.a;
      ev.b = k.b;
      ev.generationA = At(k.a).generation;
      ev.generationB = At(k.b).generation;
      events.push_back(ev);
    }
    k.touching = false;
  }

  void EndAndDestroy(int ci) {
    End(ContactAt(ci));
    Destroy(ci);
  }

  void UpdateContacts() {
    for (int ci = 0; ci < static_cast<int>(contacts.size()); ++ci) {
      Contact& k = ContactAt(ci);
      if (k.a == NONE) continue;
      const Entry& a = At(k.a);
      const Entry& b = At(k.b);
      if (!ShouldCollide(a, b) || !broadPhase.TestOverlap(a.proxy, b.proxy)) {
        EndAndDestroy(ci);
        continue;
      }
      const bool trigger = a.isTrigger || b.isTrigger;
      if (trigger != k.trigger || a.bodySerial != k.bodyA || b.bodySerial != k.bodyB) {
        // A different kind of contact, or another body: the old one ends, a new one may begin.
        End(k);
        k.trigger = trigger;
        k.bodyA = a.bodySerial;
        k.bodyB = b.bodySerial;
        k.fresh = true;
      }
      if (!k.fresh && !a.moved && !b.moved) continue;
      k.fresh = false;
      if (k.trigger) {
        const bool touching = b2TestOverlap(a.shape(), 0, b.shape(), 0, IDENTITY, IDENTITY);
        if (touching && !k.touching) Push(EventType::TriggerEnter, k, nullptr);
        if (!touching) End(k);
        k.touching = touching;
        continue;
      }
      b2Manifold manifold;
      const bool flipped = Collide(a, b, &manifold);
      const bool touching = manifold.pointCount > 0;
      if (touching && !k.touching) {
        b2WorldManifold world;
        const Entry& first = flipped ? b : a;
        const Entry& second = flipped ? a : b;
        world.Initialize(&manifold, IDENTITY, first.shape()->m_radius, IDENTITY,
                         second.shape()->m_radius);
        if (flipped) world.normal = -world.normal;
        Event& ev = Push(EventType::CollisionEnter, k, &world);
        ev.pointCount = manifold.pointCount;
      }
      k.touching = touching;
    }
  }

  // True when the manifold was made with b first (Box2D wants the polygon first).
  static bool Collide(const Entry& a, const Entry& b, b2Manifold* m) {
    const bool circleA = a.collider->shape() == Collider2D::Shape::Circle;
    const bool circleB = b.collider->shape() == Collider2D::Shape::Circle;
    if (circleA && circleB) {
      b2CollideCircles(m, &a.circle, IDENTITY, &b.circle, IDENTITY);
      return false;
    }
    if (circleA) {
      b2CollidePolygonAndCircle(m, &b.polygon, IDENTITY, &a.circle, IDENTITY);
      return true;
    }
    if (circleB) {
      b2CollidePolygonAndCircle(m, &a.polygon, IDENTITY, &b.circle, IDENTITY);
      return false;
    }
    b2CollidePolygons(m, &a.polygon, IDENTITY, &b.polygon, IDENTITY);
    return false;
  }

  Event& Push(EventType type, const Contact& k, const b2WorldManifold* world) {
    Event ev;
    ev.type = type;
    ev.a = k.a;
    ev.b = k.b;
    const Entry& a = At(k.a);
    const Entry& b = At(k.b);
    ev.generationA = a.generation;
    ev.generationB = b.generation;
    if (world) {
      ev.normal = world->normal;
      for (int i = 0; i < 2; ++i) {
        ev.points[i] = world->points[i];
        ev.separations[i] = world->separations[i];
      }
      ev.velocityA = a.body ? a.body->velocity() : glm::vec2(0.0f);
      ev.velocityB = b.body ? b.body->velocity() : glm::vec2(0.0f);
    }
    events.push_back(ev);
    return events.back();
  }

  // ---- Callbacks ----------------------------------------------------------------------------

  static bool OnItsWayOut(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
      if (t->gameObject().IsDestroying()) return true;
    return false;
  }

  bool Leaving(int slot) const {
    return OnItsWayOut(entries[static_cast<std::size_t>(slot)].collider->gameObject());
  }

  // Every component of the object hears it, enabled or not, as with the usual engine contract.
  // An object on its way out hears nothing: a dying obstacle must not act on the exits its own
  // destruction causes.
  template <class Call>
  void Tell(GameObject& object, Call call) {
    if (OnItsWayOut(object)) return;
    const std::size_t base = receiversScratch.size();
    for (const auto& c : object.components()) receiversScratch.push_back(c.get());
    const std::size_t end = receiversScratch.size();
    for (std::size_t i = base; i < end; ++i) call(*receiversScratch[i]);
    receiversScratch.resize(base);
  }

  void TellTrigger(GameObject& object, Callback callback, Collider2D& other) {
    Tell(object, [&](Component& c) {
      if (callback == Callback::Enter)
        c.OnTriggerEnter2D(other);
      else
        c.OnTriggerExit2D(other);
    });
  }

  void TellExit(const Reported& r) {
    for (int i = 0; i < 4; ++i) {
      if (!(r.told & (1u << i))) continue;
      if (GameObject* o = r.receivers[i].Get())
        TellTrigger(*o, Callback::Exit, i < 2 ? *r.colliderB : *r.colliderA);
    }
  }

  void DeliverExit(const Event& ev) {
    auto it = std::find_if(reported.begin(), reported.end(), [&](const Reported& r) {
      return r.a == ev.a && r.b == ev.b && r.generationA == ev.generationA &&
             r.generationB == ev.generationB;
    });
    if (it == reported.end()) return;  // already told, by a collider that left meanwhile
    Reported r = std::move(*it);
    *it = std::move(reported.back());
    reported.pop_back();
    TellExit(r);
  }

  void DeliverEnter(const Event& ev) {
    if (!Alive(ev.a, ev.generationA) || !Alive(ev.b, ev.generationB)) return;
    if (Leaving(ev.a) || Leaving(ev.b)) return;
    Entry& a = At(ev.a);
    Entry& b = At(ev.b);
    Reported r;
    r.serial = nextReportedSerial++;
    r.a = ev.a;
    r.b = ev.b;
    r.generationA = ev.generationA;
    r.generationB = ev.generationB;
    r.colliderA = a.collider;
    r.colliderB = b.collider;
    GameObject* objects[4] = {&a.collider->gameObject(), a.bodyObject(), &b.collider->gameObject(),
                              b.bodyObject()};
    for (int i = 0; i < 4; ++i) r.receivers[i] = Handle<GameObject>(objects[i]);
    const std::uint64_t serial = r.serial;
    Collider2D* colliderA = r.colliderA;
    Collider2D* colliderB = r.colliderB;
    reported.push_back(std::move(r));
    for (int i = 0; i < 4; ++i) {
      if (!objects[i]) continue;
      // A callback may have ended the pair (a collider left): then nobody else hears the enter,
      // and the exit went to those who did.
      auto it = std::find_if(reported.begin(), reported.end(),
                             [&](const Reported& x) { return x.serial == serial; });
      if (it == reported.end()) return;
      it->told = static_cast<std::uint8_t>(it->told | (1u << i));
      TellTrigger(*objects[i], Callback::Enter, i < 2 ? *colliderB : *colliderA);
    }
  }

  void DeliverCollision(const Event& ev) {
    if (!Alive(ev.a, ev.generationA) || !Alive(ev.b, ev.generationB)) return;
    if (Leaving(ev.a) || Leaving(ev.b)) return;
    Collision2D sides[2];
    const int slots[2] = {ev.a, ev.b};
    for (int s = 0; s < 2; ++s) {
      Entry& own = At(slots[s]);
      Entry& other = At(slots[1 - s]);
      Collision2D& c = sides[s];
      c.collider = other.collider;
      c.otherCollider = own.collider;
      c.rigidbody = other.body;
      c.otherRigidbody = own.body;
      c.relativeVelocity = s == 0 ? ev.velocityB - ev.velocityA : ev.velocityA - ev.velocityB;
      c.contactCount = ev.pointCount;
      const glm::vec2 normal = s == 0 ? -Glm(ev.normal) : Glm(ev.normal);
      for (int i = 0; i < ev.pointCount; ++i) {
        ContactPoint2D& p = c.contacts[static_cast<std::size_t>(i)];
        p.point = Glm(ev.points[i]);
        p.normal = normal;
        p.separation = ev.separations[i];
      }
    }
    for (int s = 0; s < 2; ++s) {
      if (!Alive(ev.a, ev.generationA) || !Alive(ev.b, ev.generationB)) return;
      Entry& own = At(slots[s]);
      GameObject* objects[2] = {&own.collider->gameObject(), own.bodyObject()};
      for (GameObject* o : objects) {
        if (!o) continue;
        if (!Alive(ev.a, ev.generationA) || !Alive(ev.b, ev.generationB)) return;
        const Collision2D& c = sides[s];
        Tell(*o, [&](Component& comp) { comp.OnCollisionEnter2D(c); });
      }
    }
  }

  void Dispatch() {
    // Exits first, so that leaving one area and entering another in the same step reads in
    // that order.
    for (std::size_t i = 0; i < events.size(); ++i)
      if (events[i].type == EventType::TriggerExit) DeliverExit(Event(events[i]));
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Event ev = events[i];
      if (ev.type == EventType::TriggerEnter)
        DeliverEnter(ev);
      else if (ev.type == EventType::CollisionEnter)
        DeliverCollision(ev);
    }
    events.clear();
  }

  void Step(float deltaTime) {
    events.clear();
    SyncBodies(deltaTime);
    const bool refilterAll = settings.version() != settingsVersion;
    settingsVersion = settings.version();
    leaving.clear();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      if (!At(i).collider) continue;
      if (!SyncEntry(i)) leaving.emplace_back(i, At(i).generation);
      else if (refilterAll && At(i).proxy != b2BroadPhase::e_nullProxy)
        broadPhase.TouchProxy(At(i).proxy);
    }
    broadPhase.UpdatePairs(this);
    UpdateContacts();
    for (Entry& e : entries) e.moved = false;
    // Colliders of objects being destroyed take no part from now on; their exits come first.
    // (A callback may free a slot and hand it to a new collider meanwhile.)
    for (std::size_t i = 0; i < leaving.size(); ++i) {
      const auto [slot, generation] = leaving[i];
      if (Alive(slot, generation)) Unregister(slot, true);
    }
    Dispatch();
  }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() {
  for (Entry& e : impl_->entries)
    if (e.collider) {
      e.collider->system_ = nullptr;
      e.collider->slot_ = -1;
    }
  for (BodyEntry& b : impl_->bodies)
    if (b.body) {
      b.body->system_ = nullptr;
      b.body->slot_ = -1;
    }
}

PhysicsSystem& PhysicsSystem::Of(Scene& scene) {
  if (auto* physics = scene.GetSystem<PhysicsSystem>()) return *physics;
  return *scene.AddSystem<PhysicsSystem>();
}

PhysicsSettings& PhysicsSystem::settings() { return impl_->settings; }
const PhysicsSettings& PhysicsSystem::settings() const { return impl_->settings; }

void PhysicsSystem::Step(float deltaTime) {
  if (impl_->stepping) return;  // a callback asked for a step inside the step
  impl_->stepping = true;
  impl_->Step(deltaTime);
  impl_->stepping = false;
}

void PhysicsSystem::OnFixedStep(Scene&, float fixedDeltaTime) { Step(fixedDeltaTime); }

void PhysicsSystem::OnObjectDestroyed(GameObject& object) {
  // Normally OnDisable has already taken its colliders out; this catches any that were not.
  // The scene reports every object of a dying tree, so the object's own components suffice.
  for (int i = 0; i < static_cast<int>(impl_->entries.size()); ++i) {
    Entry& e = impl_->At(i);
    if (e.collider && &e.collider->gameObject() == &object) Unregister(*e.collider, true);
  }
  for (BodyEntry& b : impl_->bodies)
    if (b.body && &b.body->gameObject() == &object) Unregister(*b.body);
}

int PhysicsSystem::colliderCount() const { return impl_->colliderCount; }

int PhysicsSystem::touchingCount() const {
  int n = 0;
  for (const Contact& k : impl_->contacts)
    if (k.a != NONE && k.touching) ++n;
  return n;
}

void PhysicsSystem::Register(Collider2D& collider) {
  if (collider.system_ && collider.slot_ >= 0) return;
  collider.system_ = this;
  collider.slot_ = impl_->Register(collider);
}

void PhysicsSystem::Unregister(Collider2D& collider, bool reportExits) {
  if (collider.system_ != this || collider.slot_ < 0) return;
  impl_->Unregister(collider.slot_, reportExits);
}

void PhysicsSystem::Register(Rigidbody2D& body) {
  if (body.system_ && body.slot_ >= 0) return;
  int slot;
  if (!impl_->freeBodies.empty()) {
    slot = impl_->freeBodies.back();
    impl_->freeBodies.pop_back();
  } else {
    slot = static_cast<int>(impl_->bodies.size());
    impl_->bodies.emplace_back();
  }
  impl_->bodies[static_cast<std::size_t>(slot)] = {&body, impl_->nextBodySerial++};
  ++impl_->bodyCount;
  body.system_ = this;
  body.slot_ = slot;
  body.placed_ = false;
  body.velocity_ = glm::vec2(0.0f);
}

void PhysicsSystem::Unregister(Rigidbody2D& body) {
  if (body.system_ != this || body.slot_ < 0) return;
  impl_->bodies[static_cast<std::size_t>(body.slot_)] = {};
  impl_->freeBodies.push_back(body.slot_);
  --impl_->bodyCount;
  body.slot_ = -1;
  // Its colliders become static (or find the next body up) at the next step; until then nobody
  // may reach the body through them.
  for (Entry& e : impl_->entries)
    if (e.collider && e.body == &body) e.body = nullptr;
}

}  // namespace engine
