#pragma once
// A callable stored inside the object itself, never on the heap: tweens are created by the
// hundred every second and must not allocate. A callable that does not fit is a compile error
// (capture a pointer to your state instead of the state).
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t CAPACITY = 48>
class InplaceFunction;

template <class R, class... Args, std::size_t CAPACITY>
class InplaceFunction<R(Args...), CAPACITY> {
 public:
  InplaceFunction() = default;
  InplaceFunction(std::nullptr_t) {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                     std::is_invocable_r_v<R, D&, Args...>>>
  InplaceFunction(F&& f) {
    Emplace(std::forward<F>(f));
  }

  InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
  InplaceFunction& operator=(InplaceFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  InplaceFunction& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  InplaceFunction(const InplaceFunction&) = delete;
  InplaceFunction& operator=(const InplaceFunction&) = delete;
  ~InplaceFunction() { Reset(); }

  template <class F, class D = std::decay_t<F>>
  void Emplace(F&& f) {
    static_assert(sizeof(D) <= CAPACITY,
                  "callable too large for an InplaceFunction: capture a pointer, not the data");
    static_assert(alignof(D) <= alignof(std::max_align_t), "callable over-aligned");
    static_assert(std::is_nothrow_move_constructible_v<D>, "callable must be nothrow-movable");
    Reset();
    // An empty std::function or a null function pointer stays empty here instead of failing
    // when called.
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
      if (!f) return;
    } else if constexpr (requires { &D::operator bool; }) {
      if (!static_cast<bool>(f)) return;
    }
    ::new (static_cast<void*>(storage_)) D(std::forward<F>(f));
    invoke_ = [](void* s, Args... args) -> R {
      return (*std::launder(static_cast<D*>(s)))(std::forward<Args>(args)...);
    };
    manage_ = [](void* dst, void* src) {
      D* from = std::launder(static_cast<D*>(src));
      if (dst) ::new (dst) D(std::move(*from));
      from->~D();
    };
  }

  void Reset() {
    if (manage_) manage_(nullptr, storage_);
    invoke_ = nullptr;
    manage_ = nullptr;
  }

  explicit operator bool() const { return invoke_ != nullptr; }
  R operator()(Args... args) const { return invoke_(storage_, std::forward<Args>(args)...); }

 private:
  void MoveFrom(InplaceFunction& other) {
    if (!other.invoke_) return;
    other.manage_(storage_, other.storage_);
    invoke_ = other.invoke_;
    manage_ = other.manage_;
    other.invoke_ = nullptr;
    other.manage_ = nullptr;
  }

  alignas(std::max_align_t) mutable unsigned char storage_[CAPACITY];
  R (*invoke_)(void*, Args...) = nullptr;
  void (*manage_)(void* dst, void* src) = nullptr;
};

}  // namespace engine
