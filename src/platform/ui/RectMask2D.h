#pragma once
// Clips everything under the element to its rectangle (the screen-aligned bounds of it), for
// drawing and for touches alike.
#include "platform/core/Component.h"

namespace engine::ui {

class RectMask2D : public Component {};

}  // namespace engine::ui
