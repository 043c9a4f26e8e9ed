#pragma once
// One shed tail laid on the scale: a strip in the worm's own base and skin textures (turned on
// its side, so its rectangle's height is its length along the scale), 44 units a point. It
// slides in from the left and adds its points when it comes to rest; an increase grows it to
// the right. A strip carried over into a new scale hides the points already paid on the old one
// to the left of the scale's start.
#include <memory>

#include <glm/vec4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioSource;
class Texture;
}  // namespace engine
namespace engine::ui {
class Image;
class RawImage;
class RectTransform;
}  // namespace engine::ui

namespace quimbly {

class WormScaleController;

class WormRawImageTail : public engine::Component {
 public:
  static constexpr float TAIL_INCREASING_TIME = 0.5f;
  static constexpr float POINT_LENGTH = 44.0f;  // UI units per point along the scale
  static constexpr float STRIP_WIDTH = 100.0f;
  static constexpr float SLIDE_SECONDS_PER_POINT = 0.2f;
  static constexpr float SKIN_PER_BONE = 0.2f;  // of the skin texture's height
  static constexpr const char* TAG = "TailRawImage";

  // Scene data (the strip template).
  engine::Handle<engine::ui::RawImage> baseTexture, skinTexture;
  engine::Handle<engine::ui::Image> leftEye, rightEye;
  engine::Handle<engine::GameObject> tailShadow;

  void GenerateTail(int bonesCount, std::shared_ptr<engine::Texture> base, std::shared_ptr<engine::Texture> skin,
                    bool eyesActive, glm::vec4 eyesColor);
  void MoveIntoScale();
  void IncreaseTail(int additionalPoints);
  void UpdateScaleProgress(int points);
  // Holds only `value` points; the rest of the tail lies left of the scale's start.
  void OverridePointsHolding(int value);
  // The resting x (centre) of a strip of `lengthOfThisTail` units on the scale.
  float GetTargetPosition(float lengthOfThisTail, bool tailIncreasing);

  int PointsHolding() const { return pointsHolding; }
  int BonesCount() const { return bonesCount; }
  int CutPoints() const { return cutPoints; }
  bool Moving() const { return moving; }
  float Length() const;
  engine::ui::RectTransform* rectTransform() const;
  // The skin layer's UV rectangle for a tail of `bones` bones: a fifth of the texture a bone.
  static glm::vec4 SkinUvRect(int bones);

 private:
  engine::Routine MoveIntoScaleRoutine();
  void SetLength(float length);
  void SetSkinRect(glm::vec4 rect);
  engine::AudioSource* Sound();

  engine::Handle<WormScaleController> wormScaleController;
  int pointsHolding = 0;
  int bonesCount = 0;
  int cutPoints = 0;
  bool moving = false;
};

}  // namespace quimbly
