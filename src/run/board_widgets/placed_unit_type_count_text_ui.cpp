/*
 * Adds up a synergy score per unit type from the board's occupied slots and writes the scores to
 * labels. RefreshNow runs on enable and on each BoardStateChanged signal while enabled. It and the
 * score getters go through GetCurrentTypeScores, which binds what is still unset and rebuilds the
 * rarity table before reading the slots, so edits to rareSynergyValues count from the next call.
 * The thresholds shown come from TypeSynergyManager.
 */
#include "run/board_widgets/placed_unit_type_count_text_ui.h"

#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "board/synergy/type_synergy_manager.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"

namespace keg {
namespace {

// Index into TypeScores, or -1 for a value outside 0 to 3; callers must test for -1 before
// indexing.
int TypeIndex(UnitType type) {
  const int index = static_cast<int>(type);
  return index >= 0 && index < 4 ? index : -1;
}

// A placed spell totem has no id and adds nothing.
std::string PlacedId(const SceneObject& occupant) {
  if (const Unit* unit = occupant.GetComponent<Unit>()) return unit->unitId;
  if (const HealerUnit* healer = occupant.GetComponent<HealerUnit>()) return healer->unitId;
  return {};
}

}  // namespace

std::vector<PlacedUnitTypeCountTextUI::RareSynergyEntry>
PlacedUnitTypeCountTextUI::DefaultRareSynergyValues() {
  return {{UnitRare::normal, 1}, {UnitRare::rare, 2}, {UnitRare::hero, 3}, {UnitRare::legend, 0}};
}

void PlacedUnitTypeCountTextUI::Awake() {
  Bind();
  RebuildLookup();
}

void PlacedUnitTypeCountTextUI::OnEnable() {
  Bind();
  RebuildLookup();
  UnitPlacer::BoardStateChanged.Connect(*this, &PlacedUnitTypeCountTextUI::RefreshNow);
  // Catches up with board changes made while this was disabled and not connected.
  RefreshNow();
}

void PlacedUnitTypeCountTextUI::OnDisable() {
  UnitPlacer::BoardStateChanged.Disconnect(*this, &PlacedUnitTypeCountTextUI::RefreshNow);
}

// Fills only what is unset, so references assigned in the scene win. Called again on each read,
// because the board may not exist yet when this component wakes.
void PlacedUnitTypeCountTextUI::Bind() {
  if (!unitPlacer) unitPlacer = UnitPlacer::I;
  // Needs the placer, so it comes after the line that finds it.
  if (!unitDatabase && unitPlacer) unitDatabase = unitPlacer->unitDatabase;
}

void PlacedUnitTypeCountTextUI::RebuildLookup() {
  _rareSynergyMap.clear();
  // With two rows for one rarity, the later row wins.
  for (const RareSynergyEntry& row : rareSynergyValues) _rareSynergyMap[row.rare] = row.synergyValue;
}

PlacedUnitTypeCountTextUI::TypeScores PlacedUnitTypeCountTextUI::GetCurrentTypeScores() {
  Bind();
  RebuildLookup();
  TypeScores scores{};
  UnitPlacer* board = unitPlacer.get();
  // Without a board or a database every score is 0.
  if (!board || !unitDatabase) return scores;
  for (const Ref<BuildSlotUI>& ref : board->slots) {
    BuildSlotUI* slot = ref.get();
    SceneObject* occupant = slot ? slot->OccupiedUnit() : nullptr;
    if (!occupant) continue;
    const std::string id = PlacedId(*occupant);
    if (id.empty()) continue;
    const UnitDef* def = unitDatabase->GetById(id);
    // An id the database does not know adds nothing.
    if (!def) continue;
    const int index = TypeIndex(def->type);
    auto value = _rareSynergyMap.find(def->su);
    // Two heroes and a rare of one type give it 3 + 3 + 2 = 8 by default. A rarity without a row
    // adds nothing.
    if (index >= 0 && value != _rareSynergyMap.end()) scores[static_cast<size_t>(index)] += value->second;
  }
  return scores;
}

void PlacedUnitTypeCountTextUI::GetCurrentTypeScores(int& single, int& explosion, int& survival,
                                                     int& economy) {
  const TypeScores scores = GetCurrentTypeScores();
  single = scores[0], explosion = scores[1], survival = scores[2], economy = scores[3];
}

int PlacedUnitTypeCountTextUI::GetSynergyScoreByType(UnitType type) {
  const int index = TypeIndex(type);
  return index < 0 ? 0 : GetCurrentTypeScores()[static_cast<size_t>(index)];
}

// The value one unit of this rarity adds, from the current rows; 0 when the rarity has no row.
int PlacedUnitTypeCountTextUI::GetSynergyValue(UnitRare rare) {
  RebuildLookup();
  auto found = _rareSynergyMap.find(rare);
  return found == _rareSynergyMap.end() ? 0 : found->second;
}

void PlacedUnitTypeCountTextUI::RefreshNow() {
  // One reading of the board serves every label and the total, so they agree with each other.
  const TypeScores scores = GetCurrentTypeScores();
  const TypeSynergyManager* synergies = TypeSynergyManager::I.get();
  for (const TypeTextEntry& entry : typeTexts) {
    Label* text = entry.text.get();
    if (!text) continue;
    const int index = TypeIndex(entry.type);
    const int score = index < 0 ? 0 : scores[static_cast<size_t>(index)];
    // Stays 0 without a synergy manager, so a score of 8 then reads "8/0".
    int next = 0;
    if (synergies) {
      next = synergies->GetNextRequiredScore(entry.type, score);
      // Past the last tier the score stands against that tier ("단일 14/6"), never against nothing.
      if (next <= 0) next = synergies->GetTopRequiredScore(entry.type);
    }
    text->SetText(Format(entry.format, score, next));
  }
  if (Label* text = totalText.get())
    text->SetText(Format(totalFormat, scores[0] + scores[1] + scores[2] + scores[3]));
}

// Replaces whatever rows were set, then brings the labels up to date at once.
void PlacedUnitTypeCountTextUI::ApplyDefaultRareSynergyValues() {
  rareSynergyValues = DefaultRareSynergyValues();
  RebuildLookup();
  RefreshNow();
}

}  // namespace keg
