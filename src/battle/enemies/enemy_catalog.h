// The enemies a stage may send, from data/enemies.json: every setting of the enemy component
// (enemy_settings.h) beside its id, and the few numbers that shape its template.
//
//   { "enemies": [ { "id": "goblin_archer", "enemyType": "Ranged", "attackMode": "Ranged",
//                    "enemyTitle": "고블린 궁수", "baseHP": 200, "projectile": "fx/arrow",
//                    "size": 0.8, "bodyRadius": 0.28 } ] }
//
// The template is built from the rig data/rigs/<id>.json and the pictures art/enemies/<id>/; its
// preview icon is art/enemies/<id>/icon. A read stops on an unknown key, a wrong type, a missing
// rig or picture, and on settings that cannot work: a ranged enemy with no missile, a siege enemy
// whose strike cannot reach the tower from where it stops.
#pragma once

#include <boost/describe/class.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/enemies/enemy_settings.h"
#include "engine/core/records.h"

namespace keg {

struct EnemyRecord : EnemySettings {
  std::string id;
  float size = 1;           // the art's scale: 1 is a character as tall as a board cell is wide
  float bodyRadius = 0.3f;  // the collider units hit and missiles enter
  float hpBarHeight = 1.25f;
  float hpBarWidth = 0.8f;
  std::string projectile;  // the missile's picture; ranged enemies only

  std::string RigFile() const { return "data/rigs/" + id + ".json"; }
  std::string ArtFolder() const { return "enemies/" + id; }
  std::string PreviewIcon() const { return ArtFolder() + "/icon"; }
};
BOOST_DESCRIBE_STRUCT(EnemyRecord, (EnemySettings),
                      (id, size, bodyRadius, hpBarHeight, hpBarWidth, projectile))
KEG_JSON_REQUIRED(EnemyRecord, id)

struct EnemyCatalog {
  std::vector<EnemyRecord> enemies;

  const EnemyRecord* Find(std::string_view id) const;
  std::vector<std::string> Ids() const;

  static ReadResult<std::shared_ptr<const EnemyCatalog>> Load(std::string_view file = "data/enemies.json");
};
BOOST_DESCRIBE_STRUCT(EnemyCatalog, (), (enemies))

}  // namespace keg
