/*
 * Sells attack levels for run points and keeps the four grades' buttons and labels in line with
 * the run. Update compares SlotMachineFlow with the phase and points that RefreshAll last stored,
 * and redraws on a new phase or, in the shop, on new points. A click reaches TryBuy, which redraws
 * at once.
 */
#include "run/upgrade_po.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "run/slot_machine_flow.h"

namespace keg {
namespace {

void SetActive(SceneObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

template <class T>
void SetActive(const Ref<T>& component, bool active) {
  if (T* c = component.get()) SetActive(&c->object(), active);
}

// An empty format falls back to the bare number.
const std::string& OrPlain(const std::string& format) {
  static const std::string plain = "{0}";
  return format.empty() ? plain : format;
}

}  // namespace

void UpgradePo::Awake() {
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<UpgradePo>(this);
}

float UpgradePo::GradeUpgrade::AtkPctAt(int atLevel) const {
  if (atkPctTable.empty()) return 0;
  const int last = static_cast<int>(atkPctTable.size()) - 1;
  // Levels outside the table use its nearest end: with the default 11 entries, level 15 reads
  // entry 10 (1.6) and level -1 reads entry 0.
  return std::max(atkPctTable[static_cast<size_t>(std::clamp(atLevel, 0, last))], 0.0f);
}

const UpgradePo::GradeUpgrade* UpgradePo::FindGrade(UnitRare rarity) const {
  for (const GradeUpgrade* grade : {&normal, &rare, &hero, &legend})
    if (grade->rarity == rarity) return grade;
  return nullptr;
}

float UpgradePo::GetGradeAtkPct(UnitRare rarity) const {
  const GradeUpgrade* grade = FindGrade(rarity);
  return grade ? grade->AtkPctAt(grade->level) : 0;
}

void UpgradePo::BindAll() {
  for (GradeUpgrade* grade : Grades()) {
    Button* button = grade->button.get();
    if (!button) continue;
    // Binding is repeated on every enable and phase change; without clearing first, one click
    // would buy several levels.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, [this, grade] { TryBuy(*grade); });
  }
}

void UpgradePo::ForceRefresh() {
  BindAll();
  RefreshAll();
}

void UpgradePo::Update() {
  const SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  // An empty _prevPhase differs from every phase, so the first Update that finds a flow refreshes
  // even if OnEnable found none.
  if (flow->Phase() != _prevPhase) {
    ForceRefresh();
    return;
  }
  if (flow->Phase() == GamePhase::Shop && flow->Points() != _prevPoints) RefreshAll();
}

void UpgradePo::TryBuy(GradeUpgrade& grade) {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow || flow->Phase() != GamePhase::Shop) return;
  // TrySpend stands last so that points are asked for only when the level can rise. With the
  // default prices, level 3 costs 5 + 3 x 5 = 20.
  const bool bought = grade.level < grade.maxLevel && grade.Cost() > 0 && flow->TrySpend(grade.Cost());
  if (bought)
    grade.level = std::min(grade.level + 1, grade.maxLevel);
  else
    onNotEnoughPoint.Emit();
  RefreshAll();
}

void UpgradePo::RefreshAll() {
  const SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  const bool shop = flow->Phase() == GamePhase::Shop;
  for (GradeUpgrade* grade : Grades()) Refresh(*grade, shop, flow->Points());
  _prevPhase = flow->Phase();
  _prevPoints = flow->Points();
}

void UpgradePo::Refresh(GradeUpgrade& grade, bool shop, int points) {
  SetActive(grade.button, shop);
  SetActive(grade.costText, shop);
  SetActive(grade.levelText, shop);
  if (!shop) return;
  if (Label* text = grade.levelText.get()) text->SetText(Format(OrPlain(levelFormat), grade.level));
  Button* button = grade.button.get();
  if (grade.CanRise()) {
    if (Label* text = grade.costText.get()) text->SetText(Format(OrPlain(costFormat), grade.Cost()));
    // A price equal to the points is affordable: at the default level 2, 15 points enable the
    // button and 14 do not.
    if (button) button->SetInteractable(points >= grade.Cost());
    return;
  }
  // Reached at the top level, and also when the price is 0 or less.
  if (Label* text = grade.costText.get()) text->SetText(maxText);
  if (button) button->SetInteractable(false);
}

}  // namespace keg
