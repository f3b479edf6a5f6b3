// The battle's enemy-side templates, registered by the names the spawner and the enemies use:
//   enemies/<id>        an enemy from data/enemies.json: its rig figure, settings, collider and
//                       body on the enemy layer, HP bar, spark, popup and burst
//   missiles/<picture>  a ranged enemy's missile: a trigger that hurts the first unit it enters
//   fx/damage_popup     the number over a hit enemy, with its three grade effects
//   fx/grade_rare, fx/grade_hero, fx/grade_legend
//   fx/hit_spark        the flash at each hit
//   fx/point_burst      one beer mug of the burst that flies from a dying enemy (a screen piece)
//
// An enemy object, tagged "Enemy":
//   <id>           Enemy, EnemyDropIn, collider, body
//     Visual       sorting group; scaled for perspective
//       Body       the art's size; pulses on a hit
//         Figure   Animator (Attack, Dead), the clips' hit event, walking, facing; one child per part
//     HPbar        frame and fill, above every actor
//
// The templates live as long as this object; it unregisters them when it goes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace keg {

class Canvas;
class Template;
struct AnimatorController;
struct EnemyCatalog;

// Where battle pieces draw: actors in "Default" by height, HP bars above them all, numbers,
// lightning and bursts above the bars.
inline constexpr const char* kHpBarLayer = "Units";
inline constexpr const char* kFxLayer = "FX";

class EnemyTemplates {
 public:
  // Reads every enemy's rig; nullptr with `error` naming the file at fault.
  static std::unique_ptr<EnemyTemplates> Build(const std::shared_ptr<const EnemyCatalog>& enemies,
                                               const std::shared_ptr<const AnimatorController>& enemyAnimator,
                                               std::string& error);
  ~EnemyTemplates();
  EnemyTemplates(const EnemyTemplates&) = delete;
  EnemyTemplates& operator=(const EnemyTemplates&) = delete;

  // The enemy's template by its id; nullptr for an id the catalogue lacks.
  const Template* Enemy(std::string_view id) const;
  const std::vector<std::unique_ptr<Template>>& templates() const { return _templates; }

  // The canvas the enemies' bursts fly on; without one an enemy takes the scene's first.
  void SetBurstCanvas(Canvas* canvas) { _burstCanvas = canvas; }
  Canvas* burstCanvas() const { return _burstCanvas.get(); }

  static std::string EnemyTemplateName(std::string_view id) { return "enemies/" + std::string(id); }

 private:
  EnemyTemplates() = default;
  const Template& Add(std::unique_ptr<Template> t);

  std::shared_ptr<const EnemyCatalog> _enemies;
  Ref<Canvas> _burstCanvas;
  std::vector<std::unique_ptr<Template>> _templates;
};

}  // namespace keg
