// GlobalSkillSource: where the run keeps the skills won for the whole army, and their levels. The
// run's kill-reward system implements it and publishes itself as it wakes; the battle's screens
// read it and follow its change signal, and the board hands it every unit it places so that the
// unit starts with the army's skills.
//
//   if (GlobalSkillSource* source = GlobalSkillSource::I.get())
//     for (const UnitSkillDef* skill : source->GlobalUnlockedSkills()) ...
#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/signal.h"

namespace keg {

class Unit;
struct UnitSkillDef;

class GlobalSkillSource : public Component {
 public:
  static inline Ref<GlobalSkillSource> I;

  // Raised when a skill is won, a level changes, and when the run starts over.
  Signal<> OnGlobalUnlockedSkillsChanged;

  // In the order first won.
  virtual std::vector<const UnitSkillDef*> GlobalUnlockedSkills() const = 0;
  // 0 for a skill not won.
  virtual int GetGlobalSkillLevel(const UnitSkillDef* skill) const = 0;
  // Brings a newly placed unit's skills up to the army's levels.
  virtual void ApplyGlobalSkillUnlocksToUnit(Unit& /*unit*/) {}

 protected:
  // From Awake.
  void Publish() { I = this; }
};

}  // namespace keg
