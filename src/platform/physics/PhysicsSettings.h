#pragma once
// Layers 0..31 and which pairs of them meet. Every pair meets until told otherwise.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PhysicsSettings {
 public:
  static constexpr int LAYER_COUNT = 32;

  PhysicsSettings();

  // Symmetric; layers outside 0..31 are ignored here and never meet anything.
  void SetLayerCollision(int layerA, int layerB, bool collide);
  bool GetLayerCollision(int layerA, int layerB) const;

  void SetLayerName(int layer, std::string name);
  const std::string& LayerToName(int layer) const;  // "" when unnamed or out of range
  int NameToLayer(std::string_view name) const;     // -1 when no layer has that name

  // Bumped by every change of the matrix, so the physics re-checks its pairs.
  unsigned version() const { return version_; }

 private:
  std::array<std::uint32_t, LAYER_COUNT> masks_;
  std::array<std::string, LAYER_COUNT> names_;
  unsigned version_ = 0;
};

}  // namespace engine
