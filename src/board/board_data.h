// Everything the board reads from data/ at start: fusion recipes, definition synergies, the type
// tiers and the board link effects. Strict like the battle data; every unit and skill id they
// name must exist.
//
//   auto board = LoadBoardData(*battle.units, *battle.skills);
//   if (!board) { report board.error; stop }
#pragma once

#include <memory>
#include <vector>

#include "board/fusion/fusion_recipes.h"
#include "board/links/board_effects.h"
#include "board/synergy/synergy_manager.h"
#include "board/synergy/type_synergy_manager.h"
#include "engine/core/records.h"

namespace keg {

class SkillDatabase;
class UnitDatabase;

struct BoardData {
  std::shared_ptr<const UnitFusionRecipeDB> recipes;
  std::shared_ptr<const SynergyDatabase> synergies;
  std::vector<TypeSynergyManager::Rule> typeRules;
  std::vector<BoardEffectDef> linkEffects;
};

ReadResult<BoardData> LoadBoardData(const UnitDatabase& units, const SkillDatabase& skills);

}  // namespace keg
