// The components on a unit's animated figure that take its clips' events: the attack clip's hit
// frame goes to the unit's attack module (a card shop healer's to the healer); footsteps make no sound.
// UnitBuff marks nothing and does nothing; authored objects may carry it.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace keg {

class Unit;
class UnitAttack;

class UnitAnimationEventRelay : public Component {
 public:
  Ref<Unit> unit;
  Ref<UnitAttack> attackModule;

  void OnAttackHit();

 protected:
  void Awake() override { Resolve(); }
  std::optional<MessageValue> OnMessage(std::string_view name, const MessageValue& arg) override;

 private:
  void Resolve();
};

class UnitFootstepEvent : public Component {
 public:
  Ref<Unit> unit;

  void PlayFootstep() {}

 protected:
  void Awake() override;
  std::optional<MessageValue> OnMessage(std::string_view name, const MessageValue& arg) override;
};

class UnitBuff : public Component {};

}  // namespace keg
