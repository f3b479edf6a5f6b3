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

// Keeps what the board's synergies granted, by source.
class RecordingTrigger : public UnitSkillTrigger {
 public:
  std::vector<std::string> synergySkills;   // "skillId@sourceId"
  std::vector<std::string> externalSkills;  // "skillId@key"
  float teamAttackPct = 0;

  void AddSynergySkill(const UnitSkillDef& skill, int, const std::string& source) override {
    synergySkills.push_back(skill.skillId + "@" + source);
  }
  void ClearSynergySkills() override { synergySkills.clear(); }
  void AddExternalSkill(const UnitSkillDef& skill, const std::string& key) override {
    externalSkills.push_back(skill.skillId + "@" + key);
  }
  void RemoveExternalSkillsBySourcePrefix(std::string_view prefix) override {
    std::erase_if(externalSkills, [&](const std::string& s) { return s.find(prefix) != std::string::npos; });
  }
  float GetTeamAttackPowerBuffPct() const override { return teamAttackPct; }
};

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
      root.AddComponent<RecordingTrigger>();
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
