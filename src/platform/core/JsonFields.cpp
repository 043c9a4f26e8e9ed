/*
 * Reads typed values out of a JSON document and collects problems as lines of text instead of
 * stopping at the first. Parse locates a syntax error with SyntaxCheck before it builds the
 * document. The typed readers then share one path: Member looks up the key, the reader checks the
 * value, and out is written only on success. A false or null result covers both an absent optional
 * field and a reported problem, so the error list is what tells them apart. Join and Index build
 * the field paths that the messages name.
 */
#include "platform/core/JsonFields.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

namespace engine {

using nlohmann::json;

namespace {

// Finds where a document stops being JSON without exceptions: only the error callback matters.
class SyntaxCheck : public nlohmann::json_sax<json> {
 public:
  // The value events answer true so that parsing goes on, and drop what they are given; only
  // parse_error records something.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const json::exception& e) override {
    errorAt = position;
    // The parser's own words ("syntax error while parsing object - ..."), without its position.
    what = e.what();
    if (const auto cut = what.find(": ", what.find("column")); cut != std::string::npos) what = what.substr(cut + 2);
    return false;
  }
  std::optional<std::size_t> errorAt;
  std::string what;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast matters: tolower is undefined for a negative char, which a byte of non-ASCII text can
  // be. 'B' becomes 'b' and gives 11.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string ExpectedFound(JsonKind expected, const json& found) {
  switch (expected) {
    case JsonKind::Boolean: return "expected true or false, found " + JsonTypeName(found);
    case JsonKind::WholeNumber: return "expected a whole number, found " + JsonTypeName(found);
    case JsonKind::Number: return "expected a number, found " + JsonTypeName(found);
    case JsonKind::String: return "expected a string, found " + JsonTypeName(found);
    case JsonKind::Text:
      // A string gets here only by being empty, and "found a string" would not explain the
      // refusal.
      return "expected a text, found " + (found.is_string() ? std::string("an empty one") : JsonTypeName(found));
    case JsonKind::List: return "expected a list, found " + JsonTypeName(found);
    case JsonKind::Object: return "expected an object, found " + JsonTypeName(found);
  }
  return "unexpected " + JsonTypeName(found);
}

}  // namespace

const JsonWording& DefaultJsonWording() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const JsonWording wording{&ExpectedFound, "missing", "unknown field"};
  return wording;
}

JsonFields::JsonFields(std::string file, std::vector<std::string>& errors, const JsonWording& wording)
    : file_(std::move(file)), errors_(errors), wording_(wording) {}

// Adds one line such as "menu.json: items[2].name: missing". An empty field stands for the
// document itself, and an empty file name is left out together with its colon.
void JsonFields::Error(const std::string& field, const std::string& problem) {
  errors_.push_back((file_.empty() ? std::string() : file_ + ": ") +
                    (field.empty() ? std::string("(document)") : field) + ": " + problem);
}

void JsonFields::FileError(const std::string& problem) { errors_.push_back(file_ + ": " + problem); }

std::optional<json> JsonFields::Parse(const std::string& text) {
  SyntaxCheck check;
  // The last argument asks for strict parsing: anything but white space after the document is an
  // error too.
  json::sax_parse(text, &check, json::input_format_t::json, true);
  if (check.errorAt) {
    // The position counts the characters read, so the offending one is at position - 1. At the end
    // of the text it can lie past the last character, hence the limit.
    const std::size_t at = std::min(*check.errorAt > 0 ? *check.errorAt - 1 : 0, text.size());
    const auto begin = text.begin();
    const auto line = 1 + std::count(begin, begin + static_cast<std::ptrdiff_t>(at), '\n');
    const std::size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
    const std::size_t column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    errors_.push_back(file_ + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                      ": not valid JSON (" + check.what + ")");
    return std::nullopt;
  }
  // SyntaxCheck keeps no values, so the text is parsed again. With exceptions off, a failure comes
  // back as a discarded value.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    errors_.push_back(file_ + ": not valid JSON");
    return std::nullopt;
  }
  return doc;
}

// "menu" and "title" give "menu.title"; at the top level the path is empty and the key stands
// alone.
std::string JsonFields::Join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// "items" and 2 give "items[2]"; the index counts from 0.
std::string JsonFields::Index(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

const json* JsonFields::Member(const json& object, const std::string& path, const char* key,
                               bool required) {
  // Adds no error when the parent is not an object, even for a required key.
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) Error(Join(path, key), wording_.missing);
    return nullptr;
  }
  // Points into the caller's document, so it is valid only while that document lives unchanged.
  return &*it;
}

bool JsonFields::Bool(const json& object, const std::string& path, const char* key, bool& out,
                      bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  if (!v->is_boolean()) {
    Error(Join(path, key), wording_.typeProblem(JsonKind::Boolean, *v));
    return false;
  }
  out = v->get<bool>();
  return true;
}

bool JsonFields::Int(const json& object, const std::string& path, const char* key, int& out,
                     bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  // Goes by how the number is written: 3 is accepted, while 3.0 is stored as a float and refused.
  if (!v->is_number_integer()) {
    Error(Join(path, key), wording_.typeProblem(JsonKind::WholeNumber, *v));
    return false;
  }
  const auto n = v->get<long long>();
  // Tested in the wider type before narrowing: 3000000000 is above 2147483647 and is reported,
  // leaving out as it was.
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
    Error(Join(path, key), "number out of range");
    return false;
  }
  out = static_cast<int>(n);
  return true;
}

bool JsonFields::Float(const json& object, const std::string& path, const char* key, float& out,
                          bool required) {
  // Count 0 makes Floats read a bare number; an array of one number would be refused.
  return Floats(object, path, key, &out, 0, required);
}

bool JsonFields::Floats(const json& object, const std::string& path, const char* key, float* out, int count,
                           bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  // count 0: a single number; otherwise an array of exactly `count` numbers.
  if (count == 0) {
    if (!v->is_number()) {
      Error(Join(path, key), wording_.typeProblem(JsonKind::Number, *v));
      return false;
    }
    *out = v->get<float>();
    return true;
  }
  // Length and element types are checked before anything is copied, so out is never half filled.
  const bool shaped = v->is_array() && v->size() == static_cast<std::size_t>(count) &&
                      std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number(); });
  if (!shaped) {
    Error(Join(path, key), "expected an array of " + std::to_string(count) + " numbers, found " +
                               (v->is_array() ? "an array of " + std::to_string(v->size()) : JsonTypeName(*v)));
    return false;
  }
  for (int i = 0; i < count; ++i) out[i] = (*v)[static_cast<std::size_t>(i)].get<float>();
  return true;
}


bool JsonFields::Text(const json& object, const std::string& path, const char* key, std::string& out,
                           bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  // An empty string is an error even when the field is optional; String is the reader that accepts
  // one.
  if (!v->is_string() || v->get_ref<const std::string&>().empty()) {
    Error(Join(path, key), wording_.typeProblem(JsonKind::Text, *v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}


bool JsonFields::Vec2(const json& object, const std::string& path, const char* key, glm::vec2& out,
                         bool required) {
  // Read into a local array first, so out keeps its value when the field is absent or wrong.
  float f[2];
  if (!Floats(object, path, key, f, 2, required)) return false;
  out = {f[0], f[1]};
  return true;
}

bool JsonFields::Vec3(const json& object, const std::string& path, const char* key, glm::vec3& out,
                         bool required) {
  float f[3];
  if (!Floats(object, path, key, f, 3, required)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool JsonFields::Colour(const json& object, const std::string& path, const char* key, glm::vec4& out,
                           bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  // A value that is not a string becomes empty text, which fails the length test and so reaches
  // the common error below.
  const std::string text = v->is_string() ? v->get<std::string>() : std::string();
  const bool shaped = text.size() == 7 || text.size() == 9;
  bool digits = shaped && text[0] == '#';
  for (std::size_t i = 1; digits && i < text.size(); ++i) digits = HexDigit(text[i]) >= 0;
  if (!digits) {
    Error(Join(path, key), "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " +
                               (v->is_string() ? "\"" + text + "\"" : JsonTypeName(*v)));
    return false;
  }
  float c[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  // Each round takes two digits after the '#'. "#ff8000" runs three rounds, giving 1, 128 / 255 =
  // 0.502 and 0, and alpha keeps its 1; nine characters run a fourth round that sets alpha.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i)
    c[i] = static_cast<float>(HexDigit(text[i * 2 + 1]) * 16 + HexDigit(text[i * 2 + 2])) / 255.0f;
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

bool JsonFields::Choice(const json& object, const std::string& path, const char* key,
                           std::initializer_list<const char*> names, int& out, bool required) {
  std::string text;
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  if (v->is_string()) text = v->get<std::string>();
  int index = 0;
  for (const char* name : names) {
    if (v->is_string() && text == name) {
      // The result is the position in names, so reordering the caller's list changes what each
      // number means. The comparison is exact, including case.
      out = index;
      return true;
    }
    ++index;
  }
  std::string list;
  for (const char* name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  Error(Join(path, key), "expected one of " + list + ", found " + (v->is_string() ? "\"" + text + "\"" : JsonTypeName(*v)));
  return false;
}


void JsonFields::OnlyKeys(const json& object, const std::string& path, std::initializer_list<const char*> keys) {
  if (!object.is_object()) return;
  // Looks only at this object's own keys; nested objects need a call of their own, with their
  // path.
  for (auto it = object.begin(); it != object.end(); ++it) {
    const bool known = std::any_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; });
    if (!known) Error(Join(path, it.key()), wording_.unknownField);
  }
}


bool JsonFields::String(const json& object, const std::string& path, const char* key,
                        std::string& out, bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return false;
  // Only the type is checked, so an empty string passes.
  if (!v->is_string()) {
    Error(Join(path, key), wording_.typeProblem(JsonKind::String, *v));
    return false;
  }
  out = v->get<std::string>();
  return true;
}

const json* JsonFields::Array(const json& object, const std::string& path, const char* key,
                              bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return nullptr;
  // The elements are not looked at: the list may be empty or hold mixed types, which the caller
  // has to check.
  if (!v->is_array()) {
    Error(Join(path, key), wording_.typeProblem(JsonKind::List, *v));
    return nullptr;
  }
  return v;
}

const json* JsonFields::ObjectMember(const json& object, const std::string& path, const char* key,
                                     bool required) {
  const json* v = Member(object, path, key, required);
  if (!v) return nullptr;
  if (!v->is_object()) {
    Error(Join(path, key), wording_.typeProblem(JsonKind::Object, *v));
    return nullptr;
  }
  return v;
}

std::string FormatNumber(double value) {
  std::ostringstream out;
  // The stream's default keeps six significant digits and drops trailing zeros: 2.50 gives "2.5"
  // and 1234567 gives "1.23457e+06".
  out << value;
  return out.str();
}

std::string JsonTypeName(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    // The parser stores whole numbers as signed or unsigned depending on the sign; a message need
    // not tell them apart.
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "a whole number";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a string";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "an object";
    default: return "an unknown value";
  }
}

}  // namespace engine
