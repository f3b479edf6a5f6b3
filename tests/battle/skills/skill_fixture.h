// Units with real skill triggers on the unit field: skills are made in the test, and the units that
// carry them stand as direct children of a "Unitcontainer", as the board places them.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "battle/skills/chain_lightning.h"
#include "battle/skills/unit_skill_def.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/unit_fixture.h"
#include "engine/core/random.h"

namespace keg::test {

class SkillTest : public UnitFieldTest {
 protected:
  SkillTest() {
    container = SceneObject::Create("Unitcontainer");
    GameRandom().Seed(7);
  }

  // An innate skill (no kill reward needed) of one effect; the caller tunes its block.
  UnitSkillDef& Skill(SkillEffectType type, bool needsReward = false) {
    UnitSkillDef& def = _skills.emplace_back();
    def.skillId = "skill" + std::to_string(_skills.size());
    def.effectType = type;
    def.requireKillRewardUnlock = needsReward;
    return def;
  }

  // A unit under the container that carries the given skills and a chain lightning handler, made
  // from a template as the game's units are, so that it can be copied into a skill clone.
  Unit& SkilledUnit(const std::string& id, std::vector<const UnitSkillDef*> skills, Vec2 home = {0, 0},
                    Unit::AttackMode mode = Unit::AttackMode::Melee,
                    const std::function<void(Unit&)>& configure = {}) {
    const Template& made =
        Register(std::make_unique<Template>(id, [id, skills, mode, configure](SceneObject& root) {
          root.AddComponent<UnitStats>();
          Unit& unit = root.AddComponent<Unit>();
          SetUpTestUnit(unit, id, mode);
          if (configure) configure(unit);
          root.AddComponent<UnitAttack>();
          root.AddComponent<UnitSkillTrigger>().overrideSkills = skills;
          root.AddComponent<ChainLightningSkillHandler>();
        }));
    SceneObject* object = made.Instantiate(container, Vec3(home, Unit::kDepth));
    return *object->GetComponent<Unit>();
  }

  static UnitSkillTrigger& TriggerOf(Unit& unit) { return *unit.SkillTrigger(); }

  SceneObject* container = nullptr;

 private:
  std::deque<UnitSkillDef> _skills;  // stable addresses: states point at them
};

}  // namespace keg::test
