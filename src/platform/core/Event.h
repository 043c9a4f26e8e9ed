#pragma once
// Multicast events. Listeners run synchronously in subscription order. A raise calls the listener
// list as it was when the raise began: listeners added or removed meanwhile take effect from the
// next raise. Listeners are removable by token or by identity (object + member function); a
// listener whose owner object has been destroyed is skipped.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace engine {

struct ListenerToken {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

namespace detail {
std::uint64_t NextListenerToken();

// Identity of an (object, member function) pair, compared bytewise.
struct ListenerKey {
  const void* object = nullptr;
  unsigned char method[16] = {};
  bool operator==(const ListenerKey& o) const {
    return object == o.object && std::memcmp(method, o.method, sizeof method) == 0;
  }
  template <class C, class M>
  static ListenerKey Of(const C* obj, M m) {
    static_assert(sizeof(M) <= sizeof(method), "member pointer too large");
    ListenerKey k;
    k.object = obj;
    std::memcpy(k.method, &m, sizeof(M));
    return k;
  }
};
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  // `owner` (optional) ties the listener to an object's life: skipped once it is gone.
  ListenerToken AddListener(Function fn, const Object* owner = nullptr) {
    Listener l;
    l.fn = std::move(fn);
    if (owner) l.owner = owner->Life();
    return Add(std::move(l));
  }
  // Member listeners; `obj` may be of a class derived from the method's class.
  template <class C, class B>
  ListenerToken AddListener(C* obj, void (B::*method)(Args...)) {
    static_assert(std::is_base_of_v<B, C>, "method of another class");
    B* target = obj;
    Listener l;
    l.key = detail::ListenerKey::Of(static_cast<const B*>(target), method);
    l.hasKey = true;
    l.fn = [target, method](Args... args) { (target->*method)(args...); };
    if constexpr (std::is_base_of_v<Object, C>) l.owner = obj->Life();
    return Add(std::move(l));
  }
  template <class C, class B>
  ListenerToken AddListener(const C* obj, void (B::*method)(Args...) const) {
    static_assert(std::is_base_of_v<B, C>, "method of another class");
    const B* target = obj;
    Listener l;
    l.key = detail::ListenerKey::Of(target, method);
    l.hasKey = true;
    l.fn = [target, method](Args... args) { (target->*method)(args...); };
    if constexpr (std::is_base_of_v<Object, C>) l.owner = obj->Life();
    return Add(std::move(l));
  }
  // Removes the most recently added listener with this identity, as a delegate's -= does.
  template <class C, class B>
  void RemoveListener(C* obj, void (B::*method)(Args...)) {
    const B* target = obj;
    RemoveWhere(detail::ListenerKey::Of(target, method));
  }
  template <class C, class B>
  void RemoveListener(const C* obj, void (B::*method)(Args...) const) {
    const B* target = obj;
    RemoveWhere(detail::ListenerKey::Of(target, method));
  }
  void RemoveListener(ListenerToken token) {
    if (!token || !listeners_) return;
    auto& list = Writable();
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->token == token.value) {
        list.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.reset(); }
  std::size_t ListenerCount() const { return listeners_ ? listeners_->size() : 0; }

  void Invoke(Args... args) const {
    if (!listeners_) return;
    std::shared_ptr<const std::vector<Listener>> snapshot = listeners_;  // keeps the raise's list
    for (const Listener& l : *snapshot) {
      if (l.owner && !l.owner->alive) continue;
      l.fn(args...);
    }
  }

 private:
  struct Listener {
    std::uint64_t token = 0;
    detail::ListenerKey key;
    bool hasKey = false;
    std::shared_ptr<LifeToken> owner;
    Function fn;
  };

  ListenerToken Add(Listener l) {
    l.token = detail::NextListenerToken();
    ListenerToken t{l.token};
    auto& list = Writable();
    // Listeners of destroyed owners are never called again; drop them so the list cannot grow
    // without bound when objects come and go.
    std::erase_if(list, [](const Listener& x) { return x.owner && !x.owner->alive; });
    list.push_back(std::move(l));
    return t;
  }
  void RemoveWhere(const detail::ListenerKey& key) {
    if (!listeners_) return;
    auto& list = Writable();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->hasKey && it->key == key) {
        list.erase(std::next(it).base());
        return;
      }
  }
  // Copy on write: a raise in progress keeps its own snapshot.
  std::vector<Listener>& Writable() {
    if (!listeners_) listeners_ = std::make_shared<std::vector<Listener>>();
    else if (listeners_.use_count() > 1) listeners_ = std::make_shared<std::vector<Listener>>(*listeners_);
    return *listeners_;
  }

  std::shared_ptr<std::vector<Listener>> listeners_;
};

}  // namespace engine
