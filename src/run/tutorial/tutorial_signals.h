// TutorialSignals: the latched bus between gameplay and the tutorial. Gameplay raises a key when
// something a tutorial step may wait for has happened; the key is remembered, and every
// subscriber hears it at once. A step that starts waiting later consumes the remembered key
// instead, so a signal raised a moment early is not lost.
//
//   TutorialSignals::Raise("WAVE_CLEARED");
//   if (TutorialSignals::ConsumeIfRaised("UNIT_SPAWNED")) ...
//
// A delivered key stays remembered: only ConsumeIfRaised (or ClearAll) removes one, so the next
// wait for that key is satisfied by the same raise. The set lives as long as the app.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/scene/signal.h"

namespace keg {

class SceneObject;

struct TutorialSignals {
  // "UNIT_SPAWNED" and "UNIT_MERGED" carry the unit's object; the other keys carry none.
  static inline Signal<std::string_view, SceneObject*> OnSignal;

  static void Raise(std::string_view key, SceneObject* payload = nullptr);
  static bool ConsumeIfRaised(std::string_view key);
  static bool IsRaised(std::string_view key);
  static void ClearAll();

 private:
  static inline std::set<std::string, std::less<>> _raised;
};

}  // namespace keg
