// A board of cells in a row under one parent (no canvas: a cell's place is its transform), unit
// templates built as the shipped ones are (stats before the actor), and a stand-in live run
// controller that records the notices it gets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_fixture.h"
#include "battle/units/healer_unit.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/scene/template.h"

namespace keg::test {

class BoardTest : public BattleTest {
 protected:
  BoardTest() {
    auto catalogue = std::make_shared<UnitDatabase>(*database);
    catalogue->units.push_back(Row("archer", UnitDef::Rare::rare));
    database = catalogue;
    UnitDatabase::SetLoaded(database);
    viking = UnitTemplate("viking");
    archer = UnitTemplate("archer");
    legend = UnitTemplate("hero");
  }

  // The board's cells, 4 to a row as the scene lays them out.
  UnitPlacer& MakeBoard(int cells = 12) {
    UnitPlacer* made = nullptr;
    world.BuildDormant([&] {
      SceneObject* board = SceneObject::Create("Board");
      SceneObject* root = SceneObject::Create("Slots", board);
      for (int i = 0; i < cells; ++i) {
        SceneObject* cell = SceneObject::Create("Slot" + std::to_string(i), root);
        cell->SetPosition(Vec3(static_cast<float>(i % 4), 1.5f - static_cast<float>(i / 4), 0));
        cell->AddComponent<BuildSlotUI>();
      }
      SceneObject* container = SceneObject::Create("Unitcontainer");
      UnitPlacer& placer = board->AddComponent<UnitPlacer>();
      placer.unitDatabase = database;
      placer.slotsRoot = Ref<SceneObject>(root);
      placer.spawnedUnitsParent = Ref<SceneObject>(container);
      made = &placer;
    });
    return *made;
  }

  const Template* UnitTemplate(const std::string& id) {
    _templates.push_back(std::make_unique<Template>("units/" + id, [id](SceneObject& root) {
      root.AddComponent<UnitStats>();
      Unit& unit = root.AddComponent<Unit>();
      unit.unitId = id;
      unit.settings.MigrateLegacy_ToGroups_Once();
    }));
    return _templates.back().get();
  }

  static Unit& UnitOn(BuildSlotUI& cell) { return *cell.OccupiedUnit()->GetComponent<Unit>(); }
  BuildSlotUI& Cell(UnitPlacer& board, int index) { return *board.slots[static_cast<size_t>(index)]; }

  const Template* viking = nullptr;
  const Template* archer = nullptr;
  const Template* legend = nullptr;

 private:
  std::vector<std::unique_ptr<Template>> _templates;
};

}  // namespace keg::test
