// TypeSynergyManager: each unit type scores the rarity points of its placed units (normal 1,
// rare 2, hero 3, legend 0), and every rule whose threshold its type reaches grants its skill to
// the units of that type, or to all placed units. Tiers are independent: all reached thresholds
// hold at once, each under its own source key ("TypeSynergyRule:<index in the list>").
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/skills/unit_skill_def.h"
#include "battle/units/unit_def.h"
#include "engine/core/records.h"
#include "engine/scene/component.h"

namespace keg {

class TypeSynergyModalUI;
class UnitPlacer;

class TypeSynergyManager : public Component {
 public:
  enum class TargetMode { MatchingTypeUnits = 0, AllPlacedUnits = 1 };
  struct Rule {
    bool enabled = true;
    UnitType type = UnitType::Single;
    int requiredScore = 1;
    NamedRef<UnitSkillDef> skillDef;
    TargetMode targetMode = TargetMode::MatchingTypeUnits;
    std::string icon;  // sprite name; the type's tag when empty
    std::string titleOverride;
    std::string descriptionOverride;
  };
  struct RuntimeState {
    const Rule* rule = nullptr;
    UnitType type = UnitType::Single;
    int currentScore = 0;
    int requiredScore = 1;
    bool isActive = false;
  };

  static inline Ref<TypeSynergyManager> I;
  static constexpr const char* kRuleKeyPrefix = "TypeSynergyRule:";
  // The HUD's type-score text, while the scene has one: its scores are used instead of the
  // manager's own count (nullopt once it is gone).
  static inline std::function<std::optional<int>(UnitType)> hudScoreSource;
  // The type's tag picture for rules without an icon.
  static inline std::function<std::string(UnitType)> typeTagSprite;

  Ref<UnitPlacer> unitPlacer;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<TypeSynergyModalUI> typeSynergyModalUI;
  std::vector<Rule> rules;

  void RecalculateTypeSynergies();
  const std::vector<RuntimeState>& States() const { return _states; }
  int GetNextRequiredScore(UnitType type, int currentScore) const;
  // The score of the type's last tier; 0 when it has none.
  int GetTopRequiredScore(UnitType type) const;
  std::string GetRuleTitle(const Rule* rule) const;
  std::string GetRuleDescription(const Rule* rule) const;

  static std::string GetTypeDisplayName(UnitType type);
  static std::string GetRuleSourceKey(int ruleIndex);
  static int GetFallbackRareScore(UnitRare rarity);

 protected:
  void Awake() override;
  void OnEnable() override { RecalculateTypeSynergies(); }
  void Start() override { RecalculateTypeSynergies(); }
  void OnDestroy() override;

 private:
  std::vector<RuntimeState> _states;
};

BOOST_DESCRIBE_ENUM(TypeSynergyManager::TargetMode, MatchingTypeUnits, AllPlacedUnits)
KEG_JSON_ENUM_AS_NAME(TypeSynergyManager::TargetMode)
BOOST_DESCRIBE_STRUCT(TypeSynergyManager::Rule, (),
                      (enabled, type, requiredScore, skillDef, targetMode, icon, titleOverride,
                       descriptionOverride))

}  // namespace keg
