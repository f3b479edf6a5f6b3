// The battle's unit-side templates, registered by the names authored data uses:
//   units/<id>        a catalogue unit: its rig figure in a child visual root, its settings file,
//                     stats, attack, skills, a collider and body on the unit layer, an HP bar
//   healers/<id>      a healing unit (not a totem) as the card shop's HealerUnit: the same figure
//                     and HP bar, its HP and heal from the catalogue
//   fx/arrow, fx/star, fx/oak_barrel, fx/dragon_breath   homing shots
//   fx/heal_orb       the heal shot
//   fx/slash          the melee area hitbox, and the melee hit effect
//   fx/heal_plus      the effect on a healed ally
//   fx/ring           the ring that shows an explosion's reach
//   world/tombstone   what drops where a unit died
//   fx/totem_cell_<kind>   the glow on a cell a totem covers
// A spell card's unit also carries its SpellTotem, from data/totems.json.
//
// A unit object:
//   <id>            UnitStats, Unit, UnitAttack, UnitSkillTrigger, collider, body
//     Visual        sorting group; the perspective scale
//       Body        UnitVisualController: the level look (scale, the level badge)
//         Figure    Animator, UnitAnimationEventRelay, UnitFootstepEvent; mirrored to face right
//           parts   one per rig part
//     HPbar         frame and fill
//
// The templates live as long as this object; it unregisters them when it goes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keg {

class Template;
class UnitDatabase;
struct TotemTable;
struct AnimatorController;

// The battle's physics layers. Shots and area attacks search the enemy layer.
inline constexpr int kEnemyLayer = 8;
inline constexpr int kUnitLayer = 9;

// "healers/<id>".
std::string HealerTemplateName(std::string_view unitId);

class BattleTemplates {
 public:
  // Reads every unit's rig and settings; nullptr with `error` naming the file at fault.
  static std::unique_ptr<BattleTemplates> Build(const std::shared_ptr<const UnitDatabase>& units,
                                                const std::shared_ptr<const AnimatorController>& unitAnimator,
                                                std::string& error);
  ~BattleTemplates();
  BattleTemplates(const BattleTemplates&) = delete;
  BattleTemplates& operator=(const BattleTemplates&) = delete;

  const std::vector<std::unique_ptr<Template>>& templates() const { return _templates; }

 private:
  BattleTemplates() = default;
  void Add(std::unique_ptr<Template> t);

  std::shared_ptr<const UnitDatabase> _units;
  std::shared_ptr<const TotemTable> _totems;  // the totem templates point into it
  std::vector<std::unique_ptr<Template>> _templates;
};

}  // namespace keg
