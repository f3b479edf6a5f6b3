// PlacedUnitTypeCountTextUI: each unit type's synergy score on the board, shown against the next
// threshold ("3/5"), and their sum. A placed unit adds its rarity's value to its type's score
// (normal 1, rare 2, hero 3, legend 0 by default), once whatever its level. Assigned as the type
// synergies' score source, its scores are the ones the synergies use. Nothing is cached: every
// call reads the board.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/scene/component.h"

namespace keg {

class Label;
class UnitPlacer;

class PlacedUnitTypeCountTextUI : public Component {
 public:
  struct TypeTextEntry {
    UnitType type = UnitType::Single;
    Ref<Label> text;
    std::string format = "{0}/{1}";  // score, next required score
  };
  struct RareSynergyEntry {
    UnitRare rare = UnitRare::normal;
    int synergyValue = 1;
  };
  // Single, Explosion, Survival, Economy
  using TypeScores = std::array<int, 4>;

  Ref<UnitPlacer> unitPlacer;                        // the board's when unset
  std::shared_ptr<const UnitDatabase> unitDatabase;  // the board's when unset
  std::vector<TypeTextEntry> typeTexts;
  std::vector<RareSynergyEntry> rareSynergyValues = DefaultRareSynergyValues();
  Ref<Label> totalText;
  std::string totalFormat = "{0}";

  static std::vector<RareSynergyEntry> DefaultRareSynergyValues();

  TypeScores GetCurrentTypeScores();
  void GetCurrentTypeScores(int& single, int& explosion, int& survival, int& economy);
  // 0 for a value outside the four types.
  int GetSynergyScoreByType(UnitType type);
  int GetSynergyValue(UnitRare rare);
  void RefreshNow();
  void ApplyDefaultRareSynergyValues();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Bind();
  void RebuildLookup();

  std::map<UnitRare, int> _rareSynergyMap;
};

}  // namespace keg
