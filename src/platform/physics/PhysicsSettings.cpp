/*
 * Keeps a 32-bit mask per layer, where bit n tells whether it meets layer n, and a name per layer.
 * Both masks of a pair change together, so a lookup needs only one.
 */
#include "platform/physics/PhysicsSettings.h"

namespace engine {

namespace {
bool InRange(int layer) { return layer >= 0 && layer < PhysicsSettings::LAYER_COUNT; }
// LayerToName returns a reference, so its fallback must outlive the call.
const std::string NO_NAME;
}  // namespace

PhysicsSettings::PhysicsSettings() {
  masks_.fill(0xFFFFFFFFu);
  // The usual built-in names, so scene code can look them up.
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

void PhysicsSettings::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (!InRange(layerA) || !InRange(layerB)) return;
  const std::uint32_t bitA = 1u << layerA;
  const std::uint32_t bitB = 1u << layerB;
  auto& a = masks_[static_cast<std::size_t>(layerA)];
  auto& b = masks_[static_cast<std::size_t>(layerB)];
  if (collide) {
    a |= bitB;
    b |= bitA;
  } else {
    a &= ~bitB;
    b &= ~bitA;
  }
  // Counts even when the pair already had this value; the next physics step then touches every
  // proxy, so newly allowed pairs are found.
  ++version_;
}

bool PhysicsSettings::GetLayerCollision(int layerA, int layerB) const {
  if (!InRange(layerA) || !InRange(layerB)) return false;
  return (masks_[static_cast<std::size_t>(layerA)] >> layerB) & 1u;
}

void PhysicsSettings::SetLayerName(int layer, std::string name) {
  if (InRange(layer)) names_[static_cast<std::size_t>(layer)] = std::move(name);
}

const std::string& PhysicsSettings::LayerToName(int layer) const {
  return InRange(layer) ? names_[static_cast<std::size_t>(layer)] : NO_NAME;
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so an empty query would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < LAYER_COUNT; ++i)
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

}  // namespace engine
