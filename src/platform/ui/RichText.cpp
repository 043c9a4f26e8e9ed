/*
 * Turns label markup into a flat list of elements, each carrying the size and colour in effect
 * where it stands. ParseRichText scans the bytes once: at a plausible tag it calls ApplyTag, which
 * changes the size and colour stacks or appends a break or sprite, and otherwise it decodes one
 * character. A tag that ApplyTag refuses falls through to the character path and is shown as text.
 * The stacks live for one call, so tags left open end with the text.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

namespace engine::ui {

namespace {

// Furthest distance in bytes from '<' to its '>' for the span to be tried as a tag.
constexpr std::size_t MAX_TAG_LENGTH = 128;
constexpr std::size_t MAX_STACK = 32;

// Decodes one UTF-8 sequence at `i`, advancing it.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  // Read as unsigned, since a plain char may be negative above 0x7F and break the range tests.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const std::size_t at = i + static_cast<std::size_t>(k);
    if (at >= s.size() || (byte(at) & 0xC0) != 0x80) {
      // Skips only the bytes accepted so far, so the offending one is decoded afresh: E2 followed
      // by 'A' gives U+FFFD and then 'A'.
      i += static_cast<std::size_t>(k);
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(at) & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  static const char32_t minimum[4] = {0, 0x80, 0x800, 0x10000};
  // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 would decode to 0,
  // below the two-byte minimum of 0x80, and the whole sequence becomes one U+FFFD.
  if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string_view Unquote(std::string_view s) {
  s = Trim(s);
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
  return s;
}

// The whole trimmed text must be a number. A leading '+' is removed because from_chars does not
// take one, and the self-comparison rejects NaN. The output may be changed even on failure.
bool ParseFloat(std::string_view s, float& v) {
  s = Trim(s);
  if (s.empty()) return false;
  if (s.front() == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && v == v;
}

bool ParseInt(std::string_view s, int& v) {
  s = Unquote(s);
  if (s.empty()) return false;
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A size value: "N", "N%", "+N", "-N", "Nem", "Npx".
bool ParseSize(std::string_view v, float base, float& size) {
  v = Unquote(v);
  if (v.empty()) return false;
  float n = 0.0f;
  if (v.back() == '%') {
    if (!ParseFloat(v.substr(0, v.size() - 1), n)) return false;
    size = base * n / 100.0f;
  } else if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "em") {
    if (!ParseFloat(v.substr(0, v.size() - 2), n)) return false;
    size = base * n;
  } else {
    // Requiring more than two characters leaves at least one for front() below.
    if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px") v.remove_suffix(2);
    const bool relative = v.front() == '+' || v.front() == '-';
    if (!ParseFloat(v, n)) return false;
    size = relative ? base + n : n;
  }
  size = std::max(size, 0.0f);
  return true;
}

// Tag stacks of fixed depth, so laying out a changed text allocates nothing.
template <class T>
struct Stack {
  // Only the first `count` items are meaningful; back() must not be called while the stack is
  // empty.
  T items[MAX_STACK];
  std::size_t count = 0;
  bool empty() const { return count == 0; }
  const T& back() const { return items[count - 1]; }
  void Push(const T& v) { items[count < MAX_STACK ? count++ : MAX_STACK - 1] = v; }  // too deep: replace the top
  // An end tag without a start is harmless here and simply restores nothing.
  void Pop() {
    if (count) --count;
  }
};
struct State {
  Stack<float> sizes;
  Stack<glm::vec4> colors;
};

// Applies one tag; false when it is not a tag this markup knows (then it is literal text).
bool ApplyTag(std::string_view body, float base, State& st, std::vector<RichElement>& out, int offset) {
  const std::string lower = Lower(Trim(body));
  if (lower == "br" || lower == "br/" || lower == "br /") {
    RichElement e;
    e.kind = RichElement::Kind::LineBreak;
    e.character = U'\n';
    e.sourceIndex = offset;
    out.push_back(e);
    return true;
  }
  for (const char* style : {"b", "i", "u", "s", "/b", "/i", "/u", "/s"})
    if (lower == style) return true;
  if (lower == "/size") {
    st.sizes.Pop();
    return true;
  }
  if (lower == "/color") {
    st.colors.Pop();
    return true;
  }
  const std::size_t eq = body.find('=');
  if (eq == std::string_view::npos) return false;
  std::string name = Lower(Trim(body.substr(0, eq)));
  const std::string_view value = body.substr(eq + 1);
  if (name == "size") {
    float size = 0.0f;
    if (!ParseSize(value, base, size)) return false;
    st.sizes.Push(size);
    return true;
  }
  if (name == "color" || name == "colour") {
    glm::vec4 c;
    if (!ParseColor(Unquote(value), c)) return false;
    st.colors.Push(c);
    return true;
  }
  if (name == "sprite" || name == "sprite index") {
    // "<sprite=3>", "<sprite index=3>", or "<sprite="asset" index=3>" (the asset is the label's).
    int index = -1;
    std::string_view v = Trim(value);
    const std::string lv = Lower(v);
    // Lowercasing keeps the byte count, so a position found in the copy is valid in the original;
    // 6 is the length of "index=".
    if (const std::size_t at = lv.find("index="); at != std::string::npos) v = v.substr(at + 6);
    if (!ParseInt(v, index) || index < 0) return false;
    RichElement e;
    e.kind = RichElement::Kind::Sprite;
    e.spriteIndex = index;
    e.sourceIndex = offset;
    out.push_back(e);
    return true;
  }
  return false;
}

}  // namespace

// `color` is written only on success.
bool ParseColor(std::string_view text, glm::vec4& color) {
  text = Trim(text);
  if (!text.empty() && text.front() == '#') {
    const std::string_view hex = text.substr(1);
    int d[8];
    if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return false;
    for (std::size_t i = 0; i < hex.size(); ++i)
      if ((d[i] = HexDigit(hex[i])) < 0) return false;
    if (hex.size() <= 4) {
      // Multiplying by 17 doubles a hex digit, F to 255 and 8 to 136, so "#F80" is (1, 0.533, 0).
      // Missing alpha is 1.
      for (std::size_t i = 0; i < 4; ++i) color[static_cast<int>(i)] = i < hex.size() ? d[i] * 17 / 255.0f : 1.0f;
    } else {
      for (std::size_t i = 0; i < 4; ++i)
        color[static_cast<int>(i)] = 2 * i < hex.size() ? (d[2 * i] * 16 + d[2 * i + 1]) / 255.0f : 1.0f;
    }
    return true;
  }
  static const struct {
    const char* name;
    glm::vec4 value;
  } names[] = {{"black", {0, 0, 0, 1}},        {"blue", {0, 0, 1, 1}},        {"green", {0, 1, 0, 1}},
               {"orange", {1, 0.5f, 0, 1}},     {"purple", {0.63f, 0.13f, 0.94f, 1}}, {"red", {1, 0, 0, 1}},
               {"white", {1, 1, 1, 1}},         {"yellow", {1, 1, 0, 1}}};
  const std::string lower = Lower(text);
  for (const auto& n : names)
    if (lower == n.name) {
      color = n.value;
      return true;
    }
  return false;
}

void ParseRichText(std::string_view text, float baseSize, bool richText, std::vector<RichElement>& out) {
  out.clear();
  State st;
  std::size_t i = 0;
  while (i < text.size()) {
    if (richText && text[i] == '<') {
      const std::size_t close = text.find('>', i + 1);
      const std::size_t nextOpen = text.find('<', i + 1);
      // A second '<' before the '>' means this one is text: in "a < b<br>" the first is shown and
      // the second starts the tag.
      if (close != std::string_view::npos && close - i <= MAX_TAG_LENGTH && (nextOpen == std::string_view::npos || nextOpen > close)) {
        const std::size_t before = out.size();
        if (ApplyTag(text.substr(i + 1, close - i - 1), baseSize, st, out, static_cast<int>(i))) {
          // Covers what the tag appended, at most one element, using the stacks as they stand
          // after it.
          for (std::size_t k = before; k < out.size(); ++k) {
            out[k].size = st.sizes.empty() ? baseSize : st.sizes.back();
            out[k].hasColor = !st.colors.empty();
            if (out[k].hasColor) out[k].color = st.colors.back();
          }
          i = close + 1;
          continue;
        }
      }
    }
    // Decoding advances `i`, so the element's own offset is kept first.
    const std::size_t start = i;
    const char32_t cp = DecodeUtf8(text, i);
    // Dropping carriage returns makes "\r\n" a single line break.
    if (cp == U'\r') continue;
    RichElement e;
    e.kind = cp == U'\n' ? RichElement::Kind::LineBreak : RichElement::Kind::Character;
    e.character = cp;
    e.size = st.sizes.empty() ? baseSize : st.sizes.back();
    e.hasColor = !st.colors.empty();
    if (e.hasColor) e.color = st.colors.back();
    e.sourceIndex = static_cast<int>(start);
    out.push_back(e);
  }
}

}  // namespace engine::ui
