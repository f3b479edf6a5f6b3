/*
 * Fills and shows one panel for either a placed unit or a catalogue row. Show remembers the unit,
 * turns the canvas groups on, writes the texts and starts next-frame routines for the totem object
 * and the range circle; Update and LateUpdate then keep the circle and the floating sell button at
 * the unit. A preview clears the remembered unit, which switches those unit-bound paths off.
 * Selling works out the refund and frees the cell before the unit is destroyed, then tells the
 * board and hides the panel.
 */
#include "board/panel/unit_panel_ui.h"

#include <algorithm>
#include <cmath>

#include "battle/run_controllers.h"
#include "battle/skills/unit_skill_def.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/healer_unit.h"
#include "battle/units/spell_totem.h"
#include "battle/units/unit.h"
#include "battle/units/unit_def.h"
#include "board/drag/unit_drag.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/format.h"
#include "engine/core/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

constexpr float kMinIntervalUi = 0.01f;
// A radius at or below this hides the circle, while the diameter below is a floor for the divisor
// in the circle's scale.
constexpr float kMinCircleRadius = 0.001f;
constexpr float kMinCircleDiameter = 0.0001f;
constexpr float kPopSeconds = 0.22f;
constexpr float kPopStartScale = 0.85f;
constexpr const char* kRuntimeSuffix = "_Runtime";

void Put(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.get()) l->SetText(text);
}

// A placed unit's skill trigger gives the live numbers; a shop card reads them at its level.
std::string JoinSkillDescriptions(const UnitDef& def, int level, UnitSkillTrigger* trigger) {
  std::string joined;
  for (const auto& skill : def.skills) {
    const UnitSkillDef* s = skill.get();
    if (!s) continue;
    const std::string text =
        trigger ? trigger->GetRewardDescription(s) : s->GetRewardDescription(std::max(1, level));
    // Skipped before the separator is added, so a blank skill leaves no empty line in the joined
    // text.
    if (IsBlank(text)) continue;
    if (!joined.empty()) joined += "\n";
    joined += text;
  }
  // Skills that all give blank text fall back to the unit's own description.
  return IsBlank(joined) ? def.description : joined;
}

// A known row gives its cost directly, otherwise the id is looked up. No id, no database or no
// matching row gives 0, which also makes the refund 0.
int CatalogueCost(const UnitDef* def, const UnitDatabase* database, const std::string& unitId) {
  if (def) return def->cost;
  if (unitId.empty() || !database) return 0;
  const UnitDef* row = database->GetById(unitId);
  return row ? row->cost : 0;
}

CanvasGroup& GroupOn(SceneObject& object) {
  CanvasGroup* group = object.GetComponent<CanvasGroup>();
  return group ? *group : object.AddComponent<CanvasGroup>();
}

// Without fade the alpha is left alone. The outside blocker relies on this: it stays at alpha 0
// while its interactable and raycast flags follow the panel.
void SetGroup(CanvasGroup* group, bool on, bool fade) {
  if (!group) return;
  if (fade) group->alpha = on ? 1.0f : 0.0f;
  group->interactable = on;
  group->blocksRaycasts = on;
}

}  // namespace

// Half to even, in single precision.
int UnitPanelUI::Refund(int cost, float ratio) {
  // nearbyint follows the current rounding mode, which is to nearest even by default. At ratio 0.5
  // a cost of 1 gives 0.5 and refunds 0, and a cost of 9 gives 4.5 and refunds 4.
  return static_cast<int>(std::nearbyint(static_cast<float>(cost) * ratio));
}

void UnitPanelUI::Awake() {
  if (I && I.get() != this) {
    World::Current().Destroy(object());
    return;
  }
  I = Ref<UnitPanelUI>(this);
  if (panelRoot) {
    panelRoot->SetActive(true);
    _panelGroup = Ref<CanvasGroup>(&GroupOn(*panelRoot));
  }
  if (Button* blocker = outsideBlocker.get()) {
    blocker->object().SetActive(true);
    _blockerGroup = Ref<CanvasGroup>(&GroupOn(blocker->object()));
    _blockerGroup->alpha = 0;
    // The added image is transparent, so the blocker gains a graphic without tinting what lies
    // behind it.
    if (!blocker->GetComponent<Image>()) blocker->object().AddComponent<Image>().color = Color::Clear();
    blocker->onClick.RemoveAllListeners();
    blocker->onClick.AddListener([this] { Hide(); });
  }
  if (RectTransform* sell = floatingSellRoot.get()) {
    sell->object().SetActive(true);
    // A group assigned beforehand is kept; only an empty field is filled from the sell object.
    if (!floatingSellCg) floatingSellCg = Ref<CanvasGroup>(&GroupOn(sell->object()));
  }
  // Passing null makes Refresh reread the remembered unit. While the panel is closed or shows a
  // preview there is none, so the notice changes nothing.
  BoardChangeSteps::refreshUnitPanel.Connect(*this, [this] { Refresh(nullptr); });
  Hide();
}

void UnitPanelUI::OnDestroy() {
  if (I.get() == this) I.Reset();
}

// The live run's database comes before the board's. Callers must accept nullptr and then work
// without a catalogue row.
const UnitDatabase* UnitPanelUI::Database() const {
  if (RunController* run = RunControllers::Live(); run && run->unitDatabase) return run->unitDatabase.get();
  if (UnitPlacer* board = UnitPlacer::I.get(); board && board->unitDatabase) return board->unitDatabase.get();
  return nullptr;
}

void UnitPanelUI::SetVisible(bool on) {
  _isOpen = on;
  SetGroup(_panelGroup.get(), on, true);
  SetGroup(_blockerGroup.get(), on, false);
  SetFloatingSellVisible(on);
}

void UnitPanelUI::SetFloatingSellVisible(bool on) {
  SetGroup(floatingSellCg.get(), on, true);
}

void UnitPanelUI::Show(SceneObject* unit) {
  if (!unit) return;
  _currentUnit = Ref<SceneObject>(unit);
  SetVisible(true);
  // SetVisible has just turned the floating button on. It goes off again until
  // UpdateFloatingSellPosition, further down, can place it; with no parent to place it in, it
  // stays hidden.
  SetFloatingSellVisible(false);
  Refresh(unit);
  if (popOnShow && popTarget) {
    // Two pops running at once would both write the scale of popTarget.
    if (_popCo) StopRoutine(_popCo);
    _popCo = StartRoutine(CoPop());
  }
  if (Button* sell = sellButton.get()) {
    // Replacing the listener means a click sells only the unit shown last, not those shown before
    // it. If the captured reference is empty by then, SellUnit merely hides the panel.
    sell->onClick.RemoveAllListeners();
    sell->onClick.AddListener([this, target = Ref<SceneObject>(unit)] { SellUnit(target.get()); });
  }
  if (_totemCo) StopRoutine(_totemCo);
  if (onlyForTotemObject) _totemCo = StartRoutine(CoTotemCheck());
  UpdateFloatingSellPosition();
  if (_rangeCircleCo) StopRoutine(_rangeCircleCo);
  _rangeCircleCo = StartRoutine(CoRangeCircle());
}

Routine UnitPanelUI::CoPop() {
  co_await Tween(kPopSeconds, Clock::Real, [this](float t) {
    // The scale runs from 0.85 at t = 0 to 1 at t = 1, and the back easing carries it slightly
    // past 1 on the way.
    if (popTarget) popTarget->object().SetLocalScale(kPopStartScale + (1 - kPopStartScale) * EaseOutBack(t));
  });
}

Routine UnitPanelUI::CoTotemCheck() {
  co_await NextFrame();
  // Read after the wait, not captured before it: a preview opened in between has cleared the unit,
  // so the totem object goes inactive.
  SceneObject* unit = _currentUnit.get();
  const bool totem = unit && unit->GetComponentInChildren<SpellTotem>(includeInactiveComponents);
  if (onlyForTotemObject) onlyForTotemObject->SetActive(totem);
}

Routine UnitPanelUI::CoRangeCircle() {
  co_await NextFrame();
  // ShowUnitDefPreview does not stop this routine, so the check on the unit is what keeps a circle
  // from appearing over a preview.
  if (_isOpen && _currentUnit) {
    EnsureRangeCircle();
    UpdateRangeCircleVisual(true);
  }
}

void UnitPanelUI::Refresh(SceneObject* unit) {
  SceneObject* object = unit ? unit : _currentUnit.get();
  if (!object) return;
  Unit* u = object->GetComponent<Unit>();
  // The search includes inactive children, so a unit whose Unit component sits on a disabled child
  // still fills the panel.
  if (!u) u = object->GetComponentInChildren<Unit>(true);
  // Without a Unit, only a HealerUnit on the object itself is handled; for anything else the texts
  // stay as they were.
  if (!u) {
    if (object->GetComponent<HealerUnit>()) RefreshHealer(*object);
    return;
  }
  const UnitDatabase* database = Database();
  const UnitDef* def = database && !u->unitId.empty() ? database->GetById(u->unitId) : nullptr;
  // The catalogue row wins; the definition carried by the unit serves only when the lookup finds
  // nothing.
  if (!def) def = u->unitDef;
  const bool healer = u->IsHealerMode();
  if (healPanelRoot) healPanelRoot->SetActive(healer);
  if (attackPanelRoot) attackPanelRoot->SetActive(true);
  if (previewCardUI) {
    const bool show = usePreviewCardForPlacedUnit && def;
    previewCardUI->SetActive(show);
    if (show && bindPreviewCard) bindPreviewCard(*def);
  }
  Put(nameText, def && !def->title.empty() ? def->title : object->name());
  Put(levelText, Format("Lv. {0}", u->level()));
  const int cost = CatalogueCost(def, database, u->unitId);
  Put(costText, std::to_string(cost));
  UnitSkillTrigger* trigger = object->GetComponentInChildren<UnitSkillTrigger>(true);
  Put(descText,
      def ? (def->skills.empty() ? def->description : JoinSkillDescriptions(*def, u->level(), trigger)) : "");
  Put(detailedDescText, def ? def->DetailedOrShortDescription() : "");
  const int max = u->MaxHP();
  const int missing = max - u->hp();
  // A unit at full health shows just the maximum. With a maximum of 100 and 70 left, the text is
  // 100 with (-30) in red on a second line.
  Put(hpText, missing <= 0 ? Format("{0}", max) : Format("{0}\n<color=#FF5555>(-{1})</color>", max, missing));
  Put(moveSpeedText, Format("{0:0.##}", std::max(0.0f, u->cfg().move.moveSpeed)));
  // The floor keeps zero and negative intervals away from AttackIntervalText.
  const float interval = std::max(kMinIntervalUi, u->GetEffectiveIntervalUI());
  Put(atkSpeedText, AttackIntervalText(interval));
  if (healer) {
    // The heal value is a fraction, so 0.25 reads as 25%. The attack text becomes a dash in this
    // mode, and both speed texts use the same interval.
    Put(healText, Format("{0:0}%", u->GetHealPercentUI() * 100));
    Put(healSpeedText, AttackIntervalText(interval));
    Put(atkText, "-");
  } else {
    Put(atkText, std::to_string(u->Damage()));
    Put(healText, "-");
    Put(healSpeedText, "-");
  }
  Put(sellRefundText, std::to_string(Refund(cost, sellRefundRatio)));
}

// The older run's healer has no Unit: its own id and level give the name, price and refund, and
// the stat texts are left empty rather than showing the unit shown before.
void UnitPanelUI::RefreshHealer(SceneObject& object) {
  // The component is dereferenced unchecked, so callers must have found a HealerUnit on this very
  // object, as Refresh does.
  const HealerUnit& healer = *object.GetComponent<HealerUnit>();
  const UnitDatabase* database = Database();
  const UnitDef* def = database && !healer.unitId.empty() ? database->GetById(healer.unitId) : nullptr;
  const int cost = CatalogueCost(def, database, healer.unitId);
  Put(nameText, def && !def->title.empty() ? def->title : object.name());
  Put(levelText, Format("Lv. {0}", healer.level));
  Put(costText, std::to_string(cost));
  Put(sellRefundText, std::to_string(Refund(cost, sellRefundRatio)));
  for (const Ref<Label>* text : {&descText, &detailedDescText, &hpText, &atkText, &atkSpeedText,
                                 &moveSpeedText, &healText, &healSpeedText})
    Put(*text, "");
}

void UnitPanelUI::ShowUnitDefPreview(const UnitDef* def, int price, int previewLevel) {
  if (!def) return;
  // With no current unit, Update leaves the circle alone, LateUpdate keeps the sell button hidden
  // and board notices skip the panel, so nothing overwrites the preview's texts.
  _currentUnit.Reset();
  SetVisible(true);
  if (popOnShow && popTarget) {
    if (_popCo) StopRoutine(_popCo);
    _popCo = StartRoutine(CoPop());
  }
  SetFloatingSellVisible(false);
  // Drops the listener that Show left behind, which would otherwise still sell the previously
  // shown unit.
  if (sellButton) sellButton->onClick.RemoveAllListeners();
  HideRangeCircle();
  if (previewCardUI) {
    previewCardUI->SetActive(usePreviewCardForCardPreview);
    if (usePreviewCardForCardPreview && bindPreviewCard) bindPreviewCard(*def);
  }
  // A Support row counts as a healer even with a baseHeal of 0; its heal text is then a dash, but
  // its heal speed is still shown.
  const bool heals = def->role == UnitRole::Support || def->baseHeal > 0;
  if (healPanelRoot) healPanelRoot->SetActive(heals);
  if (attackPanelRoot) attackPanelRoot->SetActive(true);
  const int level = std::max(1, previewLevel);
  Put(nameText, def->title.empty() ? def->id : def->title);
  Put(levelText, Format("Lv. {0}", level));
  // A negative price means use the catalogue cost; 0 is shown as a real price.
  Put(costText, std::to_string(price < 0 ? def->cost : price));
  // The null trigger makes each skill describe itself at the preview level. The health, attack and
  // speed texts below are the row's base values and do not change with that level.
  Put(descText, JoinSkillDescriptions(*def, level, nullptr));
  Put(detailedDescText, def->DetailedOrShortDescription());
  Put(hpText, std::to_string(def->baseHP));
  Put(atkText, std::to_string(def->baseATK));
  Put(atkSpeedText, AttackIntervalText(def->baseAttackSpeed));
  Put(moveSpeedText, "-");
  if (heals) {
    Put(healText, def->baseHeal > 0 ? std::to_string(def->baseHeal) : "-");
    Put(healSpeedText, AttackIntervalText(def->baseAttackSpeed));
  } else {
    Put(healText, "-");
    Put(healSpeedText, "-");
  }
  Put(sellRefundText, "-");
  if (onlyForTotemObject) onlyForTotemObject->SetActive(false);
}

void UnitPanelUI::Hide() {
  _currentUnit.Reset();
  if (sellButton) sellButton->onClick.RemoveAllListeners();
  if (_totemCo) StopRoutine(_totemCo);
  if (_rangeCircleCo) StopRoutine(_rangeCircleCo);
  // The circle object is kept and only switched off, so EnsureRangeCircle can reuse it for the
  // next unit.
  HideRangeCircle();
  SetVisible(false);
}

void UnitPanelUI::SellUnit(SceneObject* target) {
  if (!target) {
    Hide();
    return;
  }
  UnitPlacer::AnyUnit any;
  // An object that is no known kind of unit gives an empty id, hence a refund of 0, but it is
  // still destroyed below.
  const std::string unitId = UnitPlacer::TryGetAnyUnit(target, any) ? any.UnitId() : std::string();
  const UnitDatabase* database = Database();
  const UnitDef* def = database && !unitId.empty() ? database->GetById(unitId) : nullptr;
  const int refund = Refund(CatalogueCost(def, database, unitId), sellRefundRatio);
  if (refund > 0) RunControllers::AddPoints(refund);
  // The cell is freed before the board is told. ClearOccupiedIfMatch leaves the cell alone if it
  // already holds another unit.
  if (UnitDrag* drag = target->GetComponent<UnitDrag>(); drag && drag->currentSlot)
    drag->currentSlot->ClearOccupiedIfMatch(target);
  // Destroyed first: the aura rebuild of the notice leaves out units on their way out.
  World::Current().Destroy(*target);
  if (UnitPlacer* board = UnitPlacer::I.get()) board->NotifyBoardStateChangedExternally();
  Hide();
}

void UnitPanelUI::Update() {
  if (_isOpen && followRangeCircle && _currentUnit) UpdateRangeCircleVisual(false);
}

void UnitPanelUI::LateUpdate() {
  // This also runs during a preview, where the missing unit makes it hide the button.
  if (_isOpen) UpdateFloatingSellPosition();
}

void UnitPanelUI::UpdateFloatingSellPosition() {
  RectTransform* holder = floatingSellRoot.get();
  if (!holder) return;
  SceneObject* unit = _currentUnit.get();
  if (!unit) {
    SetFloatingSellVisible(false);
    return;
  }
  RectTransform* parent = holder->parentRect();
  if (!parent) return;
  const Camera& camera = Camera::Main() ? *Camera::Main() : Canvas::screen();
  const Vec3 p = unit->position();
  const Vec2 above = camera.WorldToLayout(Vec2(p.x, p.y + sellButtonWorldYOffset)) +
                     Vec2(sellButtonScreenOffset.x, -sellButtonScreenOffset.y);
  SetFloatingSellVisible(_isOpen);
  holder->SetAnchoredPosition(parent->LayoutToLocal(above));
  // Tested after the move because the check reads the button's own layout rectangle. Each call
  // tries the place above first, so the button goes back up once that place is clear.
  if (!CoversKeptClear(*holder)) return;
  // Below, it hangs from the unit's feet by the same screen gap, its top edge nearest the unit.
  const Vec2 below = camera.WorldToLayout(Vec2(p.x, p.y)) +
                     Vec2(sellButtonScreenOffset.x, sellButtonScreenOffset.y + holder->size().y * 0.5f);
  // With a gap of 30 and a button 40 high, the offset is 30 + 20 = 50 down from the feet, which
  // leaves the top edge 30 below them if the pivot is at the centre.
  holder->SetAnchoredPosition(parent->LayoutToLocal(below));
}

// Empty references and inactive readouts do not count, so a hidden readout never pushes the button
// below the unit.
bool UnitPanelUI::CoversKeptClear(RectTransform& holder) const {
  const Rect at = holder.layoutRect();
  for (const Ref<RectTransform>& kept : sellKeepsClearOf)
    if (kept && kept->object().activeInHierarchy() && kept->layoutRect().Overlaps(at)) return true;
  return false;
}

// Gives 0 when there is no Unit, so a healer without one gets no circle.
float UnitPanelUI::RangeRadius() const {
  SceneObject* object = _currentUnit.get();
  Unit* u = object ? object->GetComponent<Unit>() : nullptr;
  if (!u && object) u = object->GetComponentInChildren<Unit>(true);
  return u ? u->GetActualRangeRadius() : 0;
}

void UnitPanelUI::EnsureRangeCircle() {
  SceneObject* object = _currentUnit.get();
  if (!object || !(object->GetComponent<Unit>() || object->GetComponentInChildren<Unit>(true))) return;
  // The comparison is strict: with a threshold of 2, a radius of exactly 2 still takes the melee
  // circle.
  const Template* wanted = RangeRadius() > rangedThreshold ? rangedRangeCirclePrefab : meleeRangeCirclePrefab;
  if (!wanted) return;
  // The runtime name contains the template's name, and that is how a fitting circle is recognised
  // and reused. The SetName call below must keep that name in it.
  if (_rangeCircle && _rangeCircle->name().find(wanted->name()) != std::string::npos) return;
  if (_rangeCircle) World::Current().Destroy(*_rangeCircle);
  SceneObject* circle = wanted->Instantiate(nullptr);
  circle->SetName(wanted->name() + kRuntimeSuffix);
  // Stays off until UpdateRangeCircleVisual has given it a position and scale.
  circle->SetActive(false);
  _rangeCircle = Ref<SceneObject>(circle);
}

void UnitPanelUI::UpdateRangeCircleVisual(bool forceShow) {
  SceneObject* unit = _currentUnit.get();
  const float radius = unit ? RangeRadius() : 0;
  SceneObject* circle = _rangeCircle.get();
  if (!circle) return;
  if (!unit || radius <= kMinCircleRadius) {
    circle->SetActive(false);
    return;
  }
  circle->SetPosition(unit->position() + rangeCircleOffset);
  // The base diameter is the circle's width at scale 1. A radius of 3 with a base diameter of 1
  // gives a scale of 6.
  const float scale = 2 * radius / std::max(kMinCircleDiameter, rangeCircleBaseDiameter);
  circle->SetLocalScale(Vec3(scale, scale, 1));
  if (!circle->activeSelf() || forceShow) circle->SetActive(true);
}

void UnitPanelUI::HideRangeCircle() {
  if (SceneObject* circle = _rangeCircle.get()) circle->SetActive(false);
}

}  // namespace keg
