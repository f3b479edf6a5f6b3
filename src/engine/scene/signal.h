// Signal<Args...>: a list of listeners called in the order they were added.
//
// A listener may be tied to an owner Object; it is skipped and dropped once the owner is gone.
// Listeners added as (owner, member function) have an identity and can be removed by naming them
// again, like a delegate. Emit calls a snapshot of the list taken when it starts: a listener added
// during the call waits for the next one, and one removed during it is still called this time.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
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

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  ListenerId Connect(Fn fn) { return Add(Ref<Object>(), false, {}, std::move(fn)); }
  ListenerId Connect(Object& owner, Fn fn) { return Add(Ref<Object>(owner), true, {}, std::move(fn)); }
  template <class T>
  ListenerId Connect(T& owner, void (T::*method)(Args...)) {
    return Add(Ref<Object>(owner), true, detail::MethodKey::Of(method),
               [&owner, method](Args... args) { (owner.*method)(args...); });
  }

  void Disconnect(ListenerId id) {
    for (auto& l : _listeners)
      if (l->id == id && !l->removedAt) Mark(*l);
    Settle();
  }
  // Removes the listener added with this owner and method, as a delegate would: the last one first.
  template <class T>
  void Disconnect(T& owner, void (T::*method)(Args...)) {
    auto key = detail::MethodKey::Of(method);
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
      Listener& l = **it;
      if (!l.removedAt && l.hasKey && l.key == key && l.owner.get() == &owner) {
        Mark(l);
        break;
      }
    }
    Settle();
  }
  void DisconnectAll(const Object& owner) {
    for (auto& l : _listeners)
      if (!l->removedAt && l->owner.get() == &owner) Mark(*l);
    Settle();
  }
  void Clear() {
    for (auto& l : _listeners)
      if (!l->removedAt) Mark(*l);
    Settle();
  }

  // Listeners that a call would reach: not removed, and with their owner (if any) alive.
  size_t size() const {
    return static_cast<size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](const auto& l) { return l->Reachable(); }));
  }
  bool empty() const { return size() == 0; }

  void Emit(Args... args) {
    if (_listeners.empty()) return;
    // No copy of the list: while any call is under way, removal only marks a listener with the
    // latest call's number, and additions land past `count`. So this call sees exactly the list
    // as it started: a listener marked during it (or during a call nested in it) is still called.
    const uint64_t call = ++_calls;
    ++_depth;
    struct Leave {
      Signal* signal;
      ~Leave() {
        --signal->_depth;
        signal->Settle();
      }
    } leave{this};
    const size_t count = _listeners.size();
    for (size_t i = 0; i < count; ++i) {
      // The vector may grow under us, but a listener itself is not freed while calls are under way.
      Listener* l = _listeners[i].get();
      if (l->removedAt && l->removedAt < call) continue;
      if (l->owned && !l->owner) {
        Mark(*l);
        continue;
      }
      l->fn(args...);
    }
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
    uint64_t removedAt = 0;  // the number of the latest call when it was removed; 0 while listed

    bool Reachable() const { return !removedAt && (!owned || owner); }
  };

  ListenerId Add(Ref<Object> owner, bool owned, std::optional<detail::MethodKey> key, Fn fn) {
    ListenerId id = _nextId++;
    _listeners.push_back(std::make_unique<Listener>(
        Listener{id, owner, owned, key.has_value(), key.value_or(detail::MethodKey{}), std::move(fn)}));
    return id;
  }

  // Removal in two steps, so that no loop over the list sees it shrink.
  void Mark(Listener& listener) {
    listener.removedAt = _calls ? _calls : 1;
    _removedAny = true;
  }
  void Settle() {
    if (_depth == 0 && _removedAny) Compact();
  }
  void Compact() {
    std::erase_if(_listeners, [](const auto& l) { return l->removedAt != 0; });
    _removedAny = false;
  }

  std::vector<std::unique_ptr<Listener>> _listeners;
  ListenerId _nextId = 1;
  uint64_t _calls = 0;
  int _depth = 0;
  bool _removedAny = false;
};

}  // namespace keg
