// UiEvent: what a control calls when it is used (a click, a new value), with two kinds of
// listener. Authored listeners are the wiring a scene is built with; run-time listeners are added
// and removed by code as it goes. RemoveAllListeners drops only the run-time ones, so code that
// resets a button never cuts the scene's own wiring.
//
// A call reaches the listeners as they were when it began, in the order they were added: one
// removed during the call is still called this time, one added during it waits for the next
// (so a listener may replace the listeners during its own click). A listener with an owner is
// skipped and dropped once the owner is destroyed.
//
//   button.onClick.AddAuthored(*this, &ShopView::OnSpin);   // wiring, kept
//   button.onClick.AddListener([this] { Close(); });          // run-time
//   button.onClick.RemoveListener(*this, &ShopView::OnSpin);  // by identity: owner and method
//   button.onClick.AddWatcher(*this, [this] { NextStep(); }); // kept, called after all the others
//
// A watcher follows the click instead of acting on it: whatever it changes in answer (a guide
// moving to its next step) must not change what the click itself does, whenever each was added.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/scene/signal.h"

namespace keg {

template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId AddAuthored(Fn fn) { return Add(true, Ref<Object>(), false, {}, std::move(fn)); }
  ListenerId AddAuthored(Object& owner, Fn fn) {
    return Add(true, Ref<Object>(owner), true, {}, std::move(fn));
  }
  template <class T>
  ListenerId AddAuthored(T& owner, void (T::*method)(Args...)) {
    return Add(true, Ref<Object>(owner), true, detail::MethodKey::Of(method),
               [&owner, method](Args... args) { (owner.*method)(args...); });
  }

  // Kept like wiring, removed with RemoveAuthored; called after every other listener.
  ListenerId AddWatcher(Object& owner, Fn fn) {
    return Add(true, Ref<Object>(owner), true, {}, std::move(fn), true);
  }

  ListenerId AddListener(Fn fn) { return Add(false, Ref<Object>(), false, {}, std::move(fn)); }
  ListenerId AddListener(Object& owner, Fn fn) {
    return Add(false, Ref<Object>(owner), true, {}, std::move(fn));
  }
  template <class T>
  ListenerId AddListener(T& owner, void (T::*method)(Args...)) {
    return Add(false, Ref<Object>(owner), true, detail::MethodKey::Of(method),
               [&owner, method](Args... args) { (owner.*method)(args...); });
  }

  // Run-time listeners only: by the id that adding gave, or by owner and method (the last added).
  void RemoveListener(ListenerId id) {
    std::erase_if(_listeners, [&](const auto& l) { return !l->authored && l->id == id; });
  }
  template <class T>
  void RemoveListener(T& owner, void (T::*method)(Args...)) {
    auto key = detail::MethodKey::Of(method);
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
      const Listener& l = **it;
      if (!l.authored && l.hasKey && l.key == key && l.owner.get() == &owner) {
        _listeners.erase(std::next(it).base());
        return;
      }
    }
  }
  void RemoveAllListeners() {
    std::erase_if(_listeners, [](const auto& l) { return !l->authored; });
  }
  // Authored wiring comes off only when named.
  void RemoveAuthored(ListenerId id) {
    std::erase_if(_listeners, [&](const auto& l) { return l->authored && l->id == id; });
  }

  size_t authoredCount() const { return Count(true); }
  size_t runtimeCount() const { return Count(false); }

  void Invoke(Args... args) {
    std::erase_if(_listeners, [](const auto& l) { return l->owned && !l->owner; });
    auto snapshot = _listeners;
    for (bool watchers : {false, true}) {
      for (const auto& l : snapshot) {
        if (l->watcher != watchers || (l->owned && !l->owner)) continue;
        l->fn(args...);
      }
    }
  }

 private:
  struct Listener {
    ListenerId id;
    bool authored;
    Ref<Object> owner;
    bool owned;
    bool hasKey;
    detail::MethodKey key;
    Fn fn;
    bool watcher;
  };

  ListenerId Add(bool authored, Ref<Object> owner, bool owned, std::optional<detail::MethodKey> key, Fn fn,
                 bool watcher = false) {
    ListenerId id = _nextId++;
    _listeners.push_back(
        std::make_shared<Listener>(Listener{id, authored, owner, owned, key.has_value(),
                                            key.value_or(detail::MethodKey{}), std::move(fn), watcher}));
    return id;
  }
  size_t Count(bool authored) const {
    return size_t(std::count_if(_listeners.begin(), _listeners.end(), [&](const auto& l) {
      return l->authored == authored && (!l->owned || l->owner);
    }));
  }

  std::vector<std::shared_ptr<Listener>> _listeners;
  ListenerId _nextId = 1;
};

}  // namespace keg
