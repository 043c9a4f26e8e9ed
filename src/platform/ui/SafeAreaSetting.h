#pragma once
// Trying a layout with a notch on the desktop: insets in pixels from the screen's edges,
// "left,top,right,bottom" (from `--safe-area` or QUIMBLY_SAFE_AREA), turned into the screen's
// safe-area override. Insets follow the screen size, so apply them again after a resize.
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/render/Painter.h"

namespace engine::ui {

struct SafeAreaInsets {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
};

// False (and `error` set) unless the text is four non-negative numbers separated by commas.
bool ParseSafeAreaInsets(std::string_view text, SafeAreaInsets& insets, std::string* error = nullptr);
// False (and `error` set) when the insets would leave less than half of the window's starting
// size (540 x 960) in either direction: no phone's notch or rounded corners take that much.
bool CheckSafeAreaInsets(const SafeAreaInsets& insets, std::string* error = nullptr);
// The safe area of a screen of this size with these insets (origin bottom-left).
RectF SafeAreaRect(const SafeAreaInsets& insets, glm::ivec2 screenSize);
// Sets Screen's override for its current size.
void ApplySafeAreaInsets(const SafeAreaInsets& insets);
// Parses QUIMBLY_SAFE_AREA into `insets`; false when it is set but malformed, true otherwise
// (`found` tells whether it was set).
bool SafeAreaInsetsFromEnvironment(SafeAreaInsets& insets, bool& found, std::string* error = nullptr);

}  // namespace engine::ui
