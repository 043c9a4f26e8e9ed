#pragma once
// What reading a settings file gives: the values, or a message naming the file and the field.
#include <string>

namespace engine {

template <class T>
struct SettingsResult {
  T value{};
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

}  // namespace engine
