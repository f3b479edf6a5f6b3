// On top of the board fixture: unit templates that can be dragged and that record the skills the
// synergies give them, and the board's drag, obstacle and synergy components beside it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/skills/unit_skill_trigger.h"
#include "board/board_fixture.h"
#include "board/drag/board_drop.h"
#include "board/drag/unit_drag.h"
#include "engine/scene/world.h"

namespace keg::test {

// What the board's synergies granted a unit, as "skillId@source".
inline std::vector<std::string> SynergySkills(const SceneObject& unit) {
  std::vector<std::string> granted;
  for (const RuntimeSkillState& state : unit.GetComponent<UnitSkillTrigger>()->runtimeSkills)
    if (state.isSynergySkill) granted.push_back(state.def->skillId + "@" + state.sourceSynergyId);
  return granted;
}

// What the board's type rules granted a unit, as "skillId@key".
inline std::vector<std::string> ExternalSkills(const SceneObject& unit) {
  std::vector<std::string> granted;
  for (const RuntimeSkillState& state : unit.GetComponent<UnitSkillTrigger>()->runtimeSkills)
    if (state.isExternal)
      for (const std::string& key : state.externalSourceKeys)
        granted.push_back(state.def->skillId + "@" + key);
  return granted;
}

class BoardKitTest : public BoardTest {
 protected:
  BoardKitTest() {
    for (const char* id : {"viking", "archer", "hero", "shield"}) units[id] = DragTemplate(id);
  }

  const Template* DragTemplate(const std::string& id) {
    _templates.push_back(std::make_unique<Template>("drag/" + id, [id](SceneObject& root) {
      root.AddComponent<UnitStats>();
      Unit& unit = root.AddComponent<Unit>();
      unit.unitId = id;
      unit.settings.MigrateLegacy_ToGroups_Once();
      root.AddComponent<UnitSkillTrigger>();
      root.AddComponent<UnitDrag>().blockIfPointerOverUI = false;
    }));
    return _templates.back().get();
  }

  BoardDragDrop& AddDrop(UnitPlacer& board) {
    BoardDragDrop& drop = board.object().AddComponent<BoardDragDrop>();
    return drop;
  }

  SceneObject* Place(UnitPlacer& board, int slot, const std::string& id, int level = 1) {
    if (!board.TryPlaceDirectToSlot(slot, id, units.at(id), level, nullptr)) return nullptr;
    return board.SlotAt(slot)->OccupiedUnit();
  }

  void StepSeconds(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Step();
  }

  std::map<std::string, const Template*> units;

 private:
  std::vector<std::unique_ptr<Template>> _templates;
};

}  // namespace keg::test
