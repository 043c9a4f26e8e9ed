#pragma once
// The markup of text labels, as the game writes it: "<sprite=N>" (picture N of the label's
// sprite list), "<br>" (line break, as is "\n"), "<size=N>", "<size=N%>", "<size=+N>",
// "<size=-N>" and "</size>", "<color=#RRGGBB>", "<color=#RRGGBBAA>", "<color=name>" and
// "</color>"; "<b>", "<i>", "<u>", "<s>" and their ends are accepted and have no effect.
// Tags are case-insensitive; anything else in angle brackets is shown as it is written.
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::ui {

struct RichElement {
  enum class Kind : std::uint8_t { Character, Sprite, LineBreak };
  Kind kind = Kind::Character;
  char32_t character = 0;  // '\n' for line breaks, 0 for sprites
  int spriteIndex = -1;
  float size = 0.0f;       // font size in effect (canvas units)
  glm::vec4 color{1.0f};   // the colour tag in effect, when `hasColor`
  bool hasColor = false;
  int sourceIndex = 0;     // byte offset in the text where it starts
};

// Appends the elements of `text` to `out` (cleared first). Percentages and +/- sizes are taken
// of `baseSize`. Without `richText` only "\n" is special. Malformed UTF-8 gives U+FFFD.
void ParseRichText(std::string_view text, float baseSize, bool richText, std::vector<RichElement>& out);

// "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a colour name; false for anything else.
bool ParseColor(std::string_view text, glm::vec4& color);

}  // namespace engine::ui
