// SynergyManager: recomputes every definition synergy from scratch at each board change (first of
// the two synergy systems, then the type synergies): it clears each placed unit's synergy skills,
// sums the bonuses of the active synergies that target it into its synergy stat channel, grants
// their skills, and lists the active ones for the icon row. Units that left the board are not
// visited again.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/synergy/synergy_definition.h"
#include "engine/scene/component.h"

namespace keg {

class ActiveSynergyPanelUI;
class SceneObject;
class UnitPlacer;

struct SynergyDatabase {
  std::vector<SynergyDefinition> synergies;
};
BOOST_DESCRIBE_STRUCT(SynergyDatabase, (), (synergies))

class SynergyManager : public Component {
 public:
  static inline Ref<SynergyManager> I;

  Ref<UnitPlacer> unitPlacer;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  std::shared_ptr<const SynergyDatabase> synergyDatabase;
  bool refillHpOnSynergyChanged = false;
  Ref<ActiveSynergyPanelUI> activeSynergyPanelUI;
  bool logActiveSynergies = false;

  void RecalculateSynergies();
  const std::vector<const SynergyDefinition*>& ActiveSynergies() const { return _activeSynergies; }
  bool HasActiveSynergy(std::string_view synergyId) const;
  bool HasAnyActiveSynergy() const { return !_activeSynergies.empty(); }
  void RefreshUIOnly();
  void ForceRefreshUI() { RefreshUIOnly(); }
  // The attack fraction the last recalculation gave this unit (0 for one it did not visit), so
  // that writers of the same channel add to it rather than replace it.
  float LastSynergyAtkPct(const SceneObject& unit) const;

 protected:
  void Awake() override;
  void OnEnable() override { RecalculateSynergies(); }
  void Start() override { RecalculateSynergies(); }
  void OnDestroy() override;

 private:
  std::vector<const SynergyDefinition*> _activeSynergies;
  std::vector<std::pair<Ref<SceneObject>, float>> _lastAtkPct;
};

// Both synergy systems, in their order; the synergy step of every board change.
void RecalculateBoardSynergies();

}  // namespace keg
