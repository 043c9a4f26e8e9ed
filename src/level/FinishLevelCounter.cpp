/*
 * Shows a level number with one sprite per digit, and creates the second sprite the first time a
 * number needs it. Later calls reuse that copy.
 */
#include "level/FinishLevelCounter.h"

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/Wiring.h"
#include "platform/render/SpriteRenderer.h"

namespace quimbly {

// Peels digits off from the right: 47 gives {7, 4}. The value is widened before its sign is
// dropped because the magnitude of the lowest int does not fit in an int.
std::vector<int> FinishLevelCounter::GetArray(int value) {
  std::vector<int> digits;
  // A negative number shows its digits without the sign.
  for (long long n = std::llabs(static_cast<long long>(value)); n > 0; n /= 10)
    digits.push_back(static_cast<int>(n % 10));
  return digits;
}

void FinishLevelCounter::Init(int currentLevel) {
  engine::SpriteRenderer* units = number.Get();
  if (!engine::Wired(units != nullptr, "FinishLevelCounter.number")) return;
  const std::vector<int> digits = GetArray(currentLevel);
  if (digits.empty()) return;
  units->sprite = allNumber[static_cast<std::size_t>(digits[0])];
  if (digits.size() == 1) return;

  units->transform().SetLocalPosition({offset, 0.0f, 0.0f});
  engine::SpriteRenderer* copy = tens.Get();
  if (!copy) {
    engine::GameObject& source = units->gameObject();
    // The copy shares the units digit's parent, so +offset and -offset are measured in the same
    // space, and it takes over the drawing settings to look alike.
    engine::GameObject* object = scene().CreateGameObject(source.name + " (tens)", source.transform().parent());
    object->layer = source.layer;
    object->transform().SetLocalRotation(source.transform().localRotation());
    object->transform().SetLocalScale(source.transform().localScale());
    copy = object->AddComponent<engine::SpriteRenderer>();
    copy->color = units->color;
    copy->sortingLayerID = units->sortingLayerID;
    copy->sortingOrder = units->sortingOrder;
    copy->materials = units->materials;
    tens = copy;
  }
  copy->transform().SetLocalPosition({-offset, 0.0f, 0.0f});
  copy->sprite = allNumber[static_cast<std::size_t>(digits[1])];
}

}  // namespace quimbly
