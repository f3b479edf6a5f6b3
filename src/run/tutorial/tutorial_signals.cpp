#include "run/tutorial/tutorial_signals.h"

namespace keg {

void TutorialSignals::Raise(std::string_view key, SceneObject* payload) {
  if (key.empty()) return;
  // Remembered before the handlers run: one that advances the tutorial leaves it in place.
  _raised.emplace(key);
  OnSignal.Emit(key, payload);
}

bool TutorialSignals::ConsumeIfRaised(std::string_view key) {
  if (key.empty()) return false;
  auto it = _raised.find(key);
  if (it == _raised.end()) return false;
  _raised.erase(it);
  return true;
}

bool TutorialSignals::IsRaised(std::string_view key) {
  return !key.empty() && _raised.contains(key);
}

void TutorialSignals::ClearAll() {
  _raised.clear();
}

}  // namespace keg
