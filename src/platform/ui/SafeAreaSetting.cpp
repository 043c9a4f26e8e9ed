/*
 * Reads simulated screen insets from text or the environment, checks them and turns them into a
 * safe area rectangle. Parsing settles the form and the sign, the check limits the sums, and
 * applying is a separate step for the caller.
 */
#include "platform/ui/SafeAreaSetting.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/render/Screen.h"

namespace engine::ui {

bool ParseSafeAreaInsets(std::string_view text, SafeAreaInsets& insets, std::string* error) {
  float v[4] = {};
  std::size_t at = 0;
  bool ok = true;
  for (int i = 0; ok && i < 4; ++i) {
    while (at < text.size() && text[at] == ' ') ++at;
    const auto r = std::from_chars(text.data() + at, text.data() + text.size(), v[i]);
    // Also turns away NaN, for which the comparison is false.
    ok = r.ec == std::errc() && v[i] >= 0.0f;
    at = static_cast<std::size_t>(r.ptr - text.data());
    while (at < text.size() && text[at] == ' ') ++at;
    if (ok && i < 3) ok = at < text.size() && text[at++] == ',';
  }
  // Anything left after the fourth number fails the whole text, and `insets` stays as it was.
  ok = ok && at == text.size();
  if (!ok) {
    if (error) *error = std::string("safe area must be four pixel insets \"left,top,right,bottom\", not \"").append(text).append("\"");
    return false;
  }
  insets = {v[0], v[1], v[2], v[3]};
  return true;
}

bool CheckSafeAreaInsets(const SafeAreaInsets& insets, std::string* error) {
  constexpr float MAX_ACROSS = 270.0f, MAX_DOWN = 480.0f;
  if (insets.left + insets.right <= MAX_ACROSS && insets.top + insets.bottom <= MAX_DOWN) return true;
  if (error)
    *error = "safe area insets leave too little of the screen: left + right may be at most 270 and top + "
             "bottom at most 480 pixels";
  return false;
}

// The origin is bottom-left, so the bottom inset gives y: on a height of 1920, top 100 and bottom
// 50 give y = 50 and height 1770. Oversized insets shrink the result to zero, never below.
RectF SafeAreaRect(const SafeAreaInsets& insets, glm::ivec2 screenSize) {
  const float w = static_cast<float>(screenSize.x), h = static_cast<float>(screenSize.y);
  const float x0 = std::min(insets.left, w), y0 = std::min(insets.bottom, h);
  const float x1 = std::max(x0, w - insets.right), y1 = std::max(y0, h - insets.top);
  return RectF{x0, y0, x1 - x0, y1 - y0};
}

void ApplySafeAreaInsets(const SafeAreaInsets& insets) {
  // Uses the screen size at the time of the call; nothing here recomputes it later.
  Screen::SetSafeAreaOverride(SafeAreaRect(insets, {Screen::width(), Screen::height()}));
}

bool SafeAreaInsetsFromEnvironment(SafeAreaInsets& insets, bool& found, std::string* error) {
  const char* value = std::getenv("QUIMBLY_SAFE_AREA");
  found = value && *value;
  // An unset or empty variable succeeds with `found` false. If only the limit check fails,
  // `insets` already holds the parsed values.
  return !found || (ParseSafeAreaInsets(value, insets, error) && CheckSafeAreaInsets(insets, error));
}

}  // namespace engine::ui
