// The one seam between battle and board and the two run controllers.
//
// A scene holds the live controller (SlotMachineFlow), the older card-shop controller (GameFlow),
// or neither. Both implement RunController and publish themselves as they wake. The rule for
// reaching them is written here once:
//   - notices (board changed, unit placed, run bonuses) go to every controller present, the live
//     one first;
//   - questions (phase, points, spending) and reports (kills, wave clear, tower damage) go to the
//     live one, else to the older one, else nowhere.
//
//   RunControllers::NotifyBoardChanged();
//   if (RunController* live = RunControllers::Live(); live && live->phase == GamePhase::Shop) ...
//   if (RunControllers::SlotMachine()) ...   // the rules that exist only under the live controller
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class SceneObject;
class UnitDatabase;
struct UnitDef;

enum class GamePhase { Shop = 0, Combat = 1, GameOver = 2, RevivePending = 3, Clear = 4 };

class RunController : public Component {
 public:
  enum class Kind { SlotMachineFlow = 0, GameFlow = 1 };

  // Read, never written, by battle and board.
  GamePhase phase = GamePhase::Shop;
  int wave = 0;
  int points = 0;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  float globalUnitDamageMult = 1;
  // The engage gate of the live controller: closed from the start of a wave's combat until both
  // the units and the enemies are ready. The older controller leaves it open.
  bool combatEngaged = true;

  Kind kind() const { return _kind; }

  virtual void OnEnemyKilled() = 0;
  virtual void OnWaveCleared() = 0;
  virtual void TakeDamage(int dmg) = 0;
  virtual void AddPoints(int amount) = 0;
  virtual bool TrySpend(int cost) = 0;
  virtual void NotifyBoardChanged() = 0;
  virtual void OnUnitPlaced() = 0;
  virtual void ApplyRunBonusesTo(SceneObject* unitObject) = 0;
  virtual void SetBoardDamageMult(float mult) = 0;

  // The live controller's alone; the older one ignores them.
  virtual void NotifyEnemiesReady() {}
  virtual void NotifyOneUnitArrived() {}
  virtual void NotifyBossKilled() {}
  virtual void QueueBossKillHeroReward(int /*level*/) {}
  virtual void PlaySpawnVfx_Public(const UnitDef* /*def*/, int /*slotIndex*/, int /*level*/) {}

 protected:
  explicit RunController(Kind kind) : _kind(kind) {}
  // Publish from Awake; the controller stops being found once its object is destroyed.
  void Publish();

 private:
  Kind _kind;
};

class RunControllers {
 public:
  // SlotMachineFlow.I and GameFlow.I as the seam sees them; nullptr when absent.
  static RunController* SlotMachine() { return Get(RunController::Kind::SlotMachineFlow); }
  static RunController* CardShop() { return Get(RunController::Kind::GameFlow); }
  // The live one, else the older one.
  static RunController* Live();
  // Every controller present, the live one first.
  static std::vector<RunController*> Present();

  // Notices.
  static void NotifyBoardChanged();
  static void OnUnitPlaced();
  static void ApplyRunBonusesTo(SceneObject* unitObject);

  // Reports and questions, to Live().
  static std::optional<GamePhase> Phase();
  static void OnEnemyKilled();
  static void OnWaveCleared();
  static void TakeDamage(int dmg);
  static void AddPoints(int amount);
  // False when no controller is present.
  static bool TrySpend(int cost);

 private:
  friend class RunController;
  static RunController* Get(RunController::Kind kind);
  static Ref<RunController>& Slot(RunController::Kind kind);
};

}  // namespace keg
