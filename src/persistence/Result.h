#pragma once
// The outcome of a step that can fail: a value, or a message saying what went wrong.
#include <string>
#include <utility>

namespace quimbly {

struct Error {
  std::string message;
};

template <typename T>
struct Result {
  Result(T v) : value(std::move(v)), ok(true) {}
  Result(Error e) : error(std::move(e.message)) {}
  explicit operator bool() const { return ok; }

  T value{};
  std::string error;
  bool ok = false;
};

}  // namespace quimbly
