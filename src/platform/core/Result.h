#pragma once
// The outcome of an operation that can fail: a value, or a message saying what went wrong (for a
// file, "<file>: <field>: <problem>"). Fallible loading and saving return one of these instead of
// throwing; `Result<void>` is the outcome of an operation without a value.
#include <string>
#include <utility>

namespace engine {

struct Error {
  std::string message;
};

template <typename T>
struct Result {
  // Nothing yet: the operation fills `value` and sets `ok`, or fills `error`.
  Result() = default;
  Result(T v) : value(std::move(v)), ok(true) {}
  Result(Error e) : error(std::move(e.message)) {}
  explicit operator bool() const { return ok; }

  T value{};
  std::string error;
  bool ok = false;
};

template <>
struct Result<void> {
  Result() : ok(true) {}
  Result(Error e) : error(std::move(e.message)), ok(false) {}
  explicit operator bool() const { return ok; }

  std::string error;
  bool ok = true;
};

}  // namespace engine
