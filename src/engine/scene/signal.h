// Signal<Args...>: a list of listeners called in the order they were added.
//
// A listener may be tied to an owner Object; it is skipped and dropped once the owner is gone.
// Listeners added as (owner, member function) have an identity and can be removed by naming them
// again, like a delegate. Emit calls a snapshot of the list taken when it starts: a listener added
// during the call waits for the next one, and one removed during it is still called this time.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/object.h"

namespace keg {

using ListenerId = int;

namespace detail {
// The bytes of a member function pointer, used only to compare two of them for identity.
struct MethodKey {
  unsigned char bytes[16] = {};
  bool operator==(const MethodKey&) const = default;
  template <class M>
  static MethodKey Of(M method) {
    static_assert(sizeof(M) <= sizeof(bytes));
    MethodKey key;
    std::memcpy(key.bytes, &method, sizeof(M));
    return key;
  }
};
}  // namespace detail

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId Connect(Fn fn) { return Add(Ref<Object>(), false, {}, std::move(fn)); }
  ListenerId Connect(Object& owner, Fn fn) { return Add(Ref<Object>(owner), true, {}, std::move(fn)); }
  template <class T>
  ListenerId Connect(T& owner, void (T::*method)(Args...)) {
    return Add(Ref<Object>(owner), true, detail::MethodKey::Of(method),
               [&owner, method](Args... args) { (owner.*method)(args...); });
  }

  void Disconnect(ListenerId id) {
    std::erase_if(_listeners, [id](const auto& l) { return l->id == id; });
  }
  // Removes the listener added with this owner and method, as a delegate would: the last one first.
  template <class T>
  void Disconnect(T& owner, void (T::*method)(Args...)) {
    auto key = detail::MethodKey::Of(method);
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
      if ((*it)->hasKey && (*it)->key == key && (*it)->owner.get() == &owner) {
        _listeners.erase(std::next(it).base());
        return;
      }
    }
  }
  void DisconnectAll(const Object& owner) {
    std::erase_if(_listeners, [&owner](const auto& l) { return l->owner.get() == &owner; });
  }
  void Clear() { _listeners.clear(); }

  size_t size() const { return _listeners.size(); }
  bool empty() const { return _listeners.empty(); }

  void Emit(Args... args) {
    if (_listeners.empty()) return;
    auto snapshot = _listeners;
    bool sawDead = false;
    for (auto& listener : snapshot) {
      if (listener->owned && !listener->owner) {
        sawDead = true;
        continue;
      }
      listener->fn(args...);
    }
    if (sawDead) std::erase_if(_listeners, [](const auto& l) { return l->owned && !l->owner; });
  }
  void operator()(Args... args) { Emit(args...); }

 private:
  struct Listener {
    ListenerId id;
    Ref<Object> owner;
    bool owned;
    bool hasKey;
    detail::MethodKey key;
    Fn fn;
  };

  ListenerId Add(Ref<Object> owner, bool owned, std::optional<detail::MethodKey> key, Fn fn) {
    ListenerId id = _nextId++;
    _listeners.push_back(std::make_shared<Listener>(
        Listener{id, owner, owned, key.has_value(), key.value_or(detail::MethodKey{}), std::move(fn)}));
    return id;
  }

  std::vector<std::shared_ptr<Listener>> _listeners;
  ListenerId _nextId = 1;
};

}  // namespace keg
