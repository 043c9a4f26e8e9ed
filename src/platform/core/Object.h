#pragma once
// Base of everything that lives in a scene, and handles that know whether their object still exists.
#include <memory>
#include <type_traits>

namespace engine {

// Shared by an object and every handle to it; `alive` turns false when the object is really gone
// (at the end of the frame of its Destroy), never earlier.
struct LifeToken {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  virtual ~Object() { life_->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<LifeToken>& Life() const { return life_; }
  bool IsAlive() const { return life_->alive; }

 private:
  std::shared_ptr<LifeToken> life_;
};

// A reference to a scene object or component that reports whether it still exists.
// "if it still exists" in a rule is `if (handle)`; Get() is nullptr once the object is gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) : ptr_(p), life_(p ? p->Life() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}

  T* Get() const { return (ptr_ && life_->alive) ? ptr_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() { ptr_ = nullptr; life_.reset(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
