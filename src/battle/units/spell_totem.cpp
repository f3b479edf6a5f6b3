/*
 * Runs a spell totem: it finds the cells or units within reach and feeds its effect to the units
 * found there. Update drives it all: a rebuild refills lockedTargets and affectedSlots, then the
 * shown cell effects are matched to affectedSlots, and between rebuilds the effect goes to the
 * list already held. PatternCells does the grid arithmetic without touching the board, while
 * TotemTable reads and looks up the authored settings. SyncSlotEffects has to follow the rebuild,
 * because it compares the effects with the cells just listed.
 */
#include "battle/units/spell_totem.h"

#include <algorithm>
#include <cmath>

#include "battle/feedback/hp_bar.h"
#include "battle/run_controllers.h"
#include "battle/units/unit.h"
#include "battle/units/unit_buff_status.h"
#include "battle/units/unit_registry.h"
#include "board/drag/unit_drag.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/asset_files.h"
#include "engine/core/rounding.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"

namespace keg {
namespace {

// A unit without stats reports 1 HP, so it counts as alive for as long as its object is active.
bool Alive(const Unit* unit) {
  return unit && unit->object().activeInHierarchy() && unit->hp() > 0;
}

// The object itself, one of its ancestors or one of its descendants.
bool SameLine(const SceneObject& a, const SceneObject& b) {
  return &a == &b || a.IsChildOf(b) || b.IsChildOf(a);
}

}  // namespace

// The first entry wins when an id appears twice. The pointer leads into this table's vector, so it
// holds only while the table lives and its list is unchanged.
const TotemSettings* TotemTable::Find(std::string_view unitId) const {
  for (const TotemEntry& entry : totems)
    if (entry.unitId == unitId) return &entry.totem;
  return nullptr;
}

ReadResult<TotemTable> TotemTable::Load(std::string_view file) {
  ReadResult<TotemTable> read = LoadAssetRecord<TotemTable>(file);
  if (!read) return read;
  for (size_t i = 0; i < read->totems.size(); ++i) {
    const TotemEntry& entry = read->totems[i];
    std::string at = std::string(file) + ": $.totems[" + std::to_string(i) + "]";
    // An empty id fails the whole load, not just that entry: the value is dropped and the error
    // names the place, as in "data/totems.json: $.totems[2].unitId: expected a unit id".
    if (entry.unitId.empty()) {
      read.error = at + ".unitId: expected a unit id";
      read.value.reset();
      return read;
    }
  }
  return read;
}

std::vector<int> PatternCells(SlotPattern pattern, int r, int c, int reach, bool includeCenter, int rows,
                              int cols) {
  std::vector<int> cells;
  // Cells are numbered row by row: with 4 columns, row 1, column 2 is cell 6. Row and column are
  // checked before they are joined, since column 4 of row 0 would otherwise pass for cell 4 of the
  // next row.
  auto add = [&](int row, int col) {
    if (row >= 0 && row < rows && col >= 0 && col < cols) cells.push_back(row * cols + col);
  };
  if (includeCenter) add(r, c);
  switch (pattern) {
    case SlotPattern::Cross:
      for (int i = 1; i <= reach; ++i) {
        add(r + i, c);
        add(r - i, c);
        add(r, c + i);
        add(r, c - i);
      }
      break;
    case SlotPattern::Vertical:
      for (int i = 1; i <= reach; ++i) {
        add(r + i, c);
        add(r - i, c);
      }
      break;
    case SlotPattern::Horizontal:
      for (int i = 1; i <= reach; ++i) {
        add(r, c + i);
        add(r, c - i);
      }
      break;
    // With reach 1 at row 1, column 0 of a 3 by 4 grid, column -1 drops out and cells 0, 1, 4, 5,
    // 8 and 9 remain.
    case SlotPattern::Square:
      for (int i = -reach; i <= reach; ++i)
        for (int j = -reach; j <= reach; ++j) add(r + i, c + j);
      break;
    case SlotPattern::X:
      for (int i = 1; i <= reach; ++i) {
        add(r + i, c + i);
        add(r + i, c - i);
        add(r - i, c + i);
        add(r - i, c - i);
      }
      break;
  }
  return cells;
}

void SpellTotem::Awake() {
  _ownerUnit = object().GetComponentInParent<Unit>(true);
}

int SpellTotem::GetSpellLevel() const {
  const Unit* unit = _ownerUnit.get();
  return unit ? std::max(1, unit->level()) : 1;
}

float SpellTotem::GetValueByLevel() const {
  if (!useLevelTable || levelTable.empty()) return value;
  // Level 1 reads entry 0. With three entries, level 5 gives index 4, clamped to 2, so levels past
  // the table keep its last value.
  int index = std::clamp(GetSpellLevel() - 1, 0, static_cast<int>(levelTable.size()) - 1);
  return levelTable[index];
}

int SpellTotem::GetIntValueByLevel() const {
  // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; a share such as 0.2 becomes
  // 0.
  return RoundHalfEven(GetValueByLevel());
}

void SpellTotem::Update() {
  const RunController* live = RunControllers::SlotMachine();
  const bool shop = live && live->phase == GamePhase::Shop;
  const bool combat = live && live->phase == GamePhase::Combat;

  // The visual root is a separate object: hiding the totem's own would stop this very step. The
  // HP bar stands beside it and goes with it, or it would float over an empty cell.
  if (hideInCombat) {
    // The active state equals combat exactly when it is wrong: shown during combat or hidden
    // outside it. SetActive is therefore called only on a change.
    if (SceneObject* visual = visualRoot.get();
        visual && visual != &object() && visual->activeSelf() == combat)
      visual->SetActive(!combat);
    if (const Unit* owner = _ownerUnit.get())
      if (const HPbar* bar = owner->hpBar.get(); bar && bar->object().activeSelf() == combat)
        bar->object().SetActive(!combat);
  }
  if (hideSlotFxInCombat) {
    for (auto& [slot, fx] : slotFxMap)
      if (SceneObject* effect = fx.get(); effect && effect->activeSelf() == combat)
        effect->SetActive(!combat);
  }

  // This return comes after the hiding above, so that figure and effects reappear even when combat
  // gives way to another phase or to no run at all.
  if (!shop && !combat) return;
  // The start value of 0 makes the first step in shop or combat rebuild at once. With an interval
  // of 0.1, a rebuild at 3.0 s is followed by one on the first frame at or after 3.1 s.
  if (Time().time >= _nextRebuildTime) {
    _nextRebuildTime = Time().time + rebuildInterval;
    RebuildTargets();
    SyncSlotEffects();
  }
  ApplyToTargets();
}

void SpellTotem::ApplyToTargets() {
  // Walking backwards lets a target that died since the last rebuild be erased without skipping
  // the next one.
  for (int i = static_cast<int>(lockedTargets.size()) - 1; i >= 0; --i) {
    Unit* target = lockedTargets[i].get();
    if (!Alive(target)) {
      lockedTargets.erase(lockedTargets.begin() + i);
      continue;
    }
    UnitBuffStatus* status = target->GetComponent<UnitBuffStatus>();
    if (!status) status = &target->object().AddComponent<UnitBuffStatus>();
    status->ApplyFromSpell(*this);
  }
}

void SpellTotem::RebuildTargets() {
  lockedTargets.clear();
  affectedSlots.clear();
  if (rangeMode == TotemRangeMode::SlotPattern) {
    RebuildFromPattern();
    return;
  }
  const Vec3 at = object().position();
  const float radiusSqr = radius * radius;
  for (const Ref<Unit>& ref : UnitRegistry::Units()) {
    Unit* unit = ref.get();
    if (!Alive(unit)) continue;
    Vec3 p = unit->object().position();
    float dx = p.x - at.x;
    // Only x and y count, and the edge is inside: with radius 2.5 the limit is 6.25, which a unit
    // 1.5 across and 2 up just meets.
    float dy = p.y - at.y;
    if (dx * dx + dy * dy <= radiusSqr) lockedTargets.emplace_back(unit);
  }
}

// Asks the drag component first, then looks for a cell whose occupant is on the totem's own branch
// of the object tree, and last falls back to the cell found before. The caller must have checked
// that the board exists.
BuildSlotUI* SpellTotem::FindOwnSlot() {
  if (const UnitDrag* drag = GetComponent<UnitDrag>())
    if (BuildSlotUI* slot = drag->currentSlot.get()) return slot;
  UnitPlacer* board = UnitPlacer::I.get();
  for (const Ref<BuildSlotUI>& ref : board->slots) {
    BuildSlotUI* slot = ref.get();
    SceneObject* occupant = slot ? slot->OccupiedUnit() : nullptr;
    if (occupant && SameLine(*occupant, object())) return slot;
  }
  return cachedCenterSlot.get();
}

void SpellTotem::RebuildFromPattern() {
  UnitPlacer* board = UnitPlacer::I.get();
  if (!board || board->slots.empty()) return;
  BuildSlotUI* own = FindOwnSlot();
  const int index = own ? board->IndexOf(own) : -1;
  // Without a cell of its own the totem covers nothing: both lists were emptied before this call.
  if (index < 0) return;
  cachedCenterSlot = own;
  cachedCenterIndex = index;

  const int count = static_cast<int>(board->slots.size());
  const int cols = std::max(1, gridColumns);
  // Rounds up so that a part-filled last row counts: 10 cells in 4 columns give (10 + 3) / 4 = 3
  // rows.
  const int rows = gridRows > 0 ? gridRows : std::max(1, (count + cols - 1) / cols);
  for (int cell : PatternCells(pattern, index / cols, index % cols, range, includeCenter, rows, cols)) {
    // The grid may be larger than the board: in that case of 10 cells, 10 and 11 lie on the grid
    // but have no slot.
    if (cell >= count) continue;
    BuildSlotUI* slot = board->slots[cell].get();
    if (!slot) continue;
    // Listed before the occupant is looked at, so an empty cell shows the effect too.
    affectedSlots.emplace_back(slot);
    SceneObject* occupant = slot->OccupiedUnit();
    Unit* unit = occupant ? occupant->GetComponent<Unit>() : nullptr;
    if (Alive(unit)) lockedTargets.emplace_back(unit);
  }
}

void SpellTotem::SyncSlotEffects() {
  const Template* prefab = TemplateLibrary::Find(slotEffectPrefab);
  if (!prefab || rangeMode == TotemRangeMode::RadiusWorld) {
    ClearSlotEffects();
    return;
  }
  auto covered = [this](const BuildSlotUI* slot) {
    return std::any_of(affectedSlots.begin(), affectedSlots.end(),
                       [slot](const Ref<BuildSlotUI>& s) { return s.get() == slot; });
  };
  for (int i = static_cast<int>(slotFxMap.size()) - 1; i >= 0; --i) {
    auto& [slot, fx] = slotFxMap[i];
    // An effect stays while its cell is still covered, so a rebuild that changes nothing creates
    // and destroys nothing.
    if (slot && covered(slot.get())) continue;
    if (fx) Destroy(*fx);
    slotFxMap.erase(slotFxMap.begin() + i);
  }
  UnitPlacer* board = UnitPlacer::I.get();
  for (const Ref<BuildSlotUI>& ref : affectedSlots) {
    BuildSlotUI* slot = ref.get();
    // A cell listed twice finds its first entry here and gets one effect.
    auto it = std::find_if(slotFxMap.begin(), slotFxMap.end(),
                           [slot](const auto& e) { return e.first.get() == slot; });
    if (it == slotFxMap.end()) {
      SceneObject* fx =
          fxSpawnInWorld ? prefab->Instantiate(fxWorldRoot.get()) : prefab->Instantiate(&slot->object());
      if (!fxSpawnInWorld) {
        fx->SetLocalPosition(Vec3(0, 0, 0));
        fx->SetLocalRotation(0);
        fx->SetLocalScale(1);
      }
      slotFxMap.emplace_back(ref, fx);
      // The iterator is taken again because emplace_back may have moved the vector's storage.
      it = slotFxMap.end() - 1;
    }
    // World effects are placed again at every sync, so they follow a cell that moves; those
    // parented to the cell need no such step.
    if (fxSpawnInWorld && it->second && board) {
      Vec3 at = board->GetWorldPosFromSlot(*slot);
      it->second->SetPosition(Vec3(at.x, at.y, fxWorldZ));
      it->second->SetRotation(0);
    }
  }
}

void SpellTotem::ClearSlotEffects() {
  for (auto& [slot, fx] : slotFxMap)
    if (fx) Destroy(*fx);
  slotFxMap.clear();
}

void SpellTotem::OnDisable() {
  ClearSlotEffects();
}

}  // namespace keg
