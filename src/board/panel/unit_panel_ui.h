// UnitPanelUI: the board's one info panel. A tap on a placed unit opens it with the unit's name,
// level, price, skills and live stats, a sell button floating above the unit (below it where it
// would hide a readout that must stay in view) and a range circle
// round it; a tap on a shop card opens it as a read-only preview of the card's catalogue row.
// Selling refunds half the catalogue cost, whatever the level, and tells the board. The panel's
// objects stay active: open and closed are canvas-group states.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Button;
class Canvas;
class CanvasGroup;
class Label;
class RectTransform;
class SceneObject;
class SpriteRenderer;
class Template;
class Unit;
class UnitDatabase;
struct UnitDef;

class UnitPanelUI : public Component {
 public:
  static inline Ref<UnitPanelUI> I;

  Ref<SceneObject> panelRoot;
  Ref<Button> outsideBlocker;
  Ref<RectTransform> floatingSellRoot;
  Ref<CanvasGroup> floatingSellCg;
  float sellButtonWorldYOffset = 1.2f;
  Vec2 sellButtonScreenOffset{0, 30};  // layout units, up the screen
  // Readouts the sell button must leave in view: where it would cover one above the unit, it hangs
  // below the unit's feet instead.
  std::vector<Ref<RectTransform>> sellKeepsClearOf;
  Ref<RectTransform> popTarget;
  bool popOnShow = true;
  // A shop card inside the panel: shown with its row, bound by the run's card code.
  Ref<SceneObject> previewCardUI;
  std::function<void(const UnitDef&)> bindPreviewCard;
  bool usePreviewCardForPlacedUnit = false;
  bool usePreviewCardForCardPreview = true;
  Ref<SceneObject> onlyForTotemObject;
  bool includeInactiveComponents = true;
  Ref<SceneObject> healPanelRoot, attackPanelRoot;
  Ref<Label> nameText, levelText, costText, descText, detailedDescText, hpText, atkText, atkSpeedText,
      moveSpeedText, healText, healSpeedText, sellRefundText;
  Ref<Button> sellButton;
  float sellRefundRatio = 0.5f;
  const Template* meleeRangeCirclePrefab = nullptr;
  const Template* rangedRangeCirclePrefab = nullptr;
  float rangedThreshold = 2;
  float rangeCircleBaseDiameter = 1;
  Vec3 rangeCircleOffset{0, 0, 0};
  bool followRangeCircle = true;

  static bool IsOpen() { return I && I->_isOpen; }
  SceneObject* currentUnit() const { return _currentUnit.get(); }
  SceneObject* rangeCircle() const { return _rangeCircle.get(); }

  void Show(SceneObject* unit);
  void Refresh(SceneObject* unit = nullptr);
  void ShowUnitDefPreview(const UnitDef* def, int price, int previewLevel);
  void Hide();
  void SellUnit(SceneObject* target);

  // Half-even rounding of cost x ratio: cost 5 refunds 2, 3 refunds 2, 7 refunds 4.
  static int Refund(int cost, float ratio);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

 private:
  const UnitDatabase* Database() const;
  void SetVisible(bool on);
  void SetFloatingSellVisible(bool on);
  void UpdateFloatingSellPosition();
  bool CoversKeptClear(RectTransform& holder) const;
  void RefreshHealer(SceneObject& object);
  void EnsureRangeCircle();
  void UpdateRangeCircleVisual(bool forceShow);
  void HideRangeCircle();
  float RangeRadius() const;
  Routine CoTotemCheck();
  Routine CoRangeCircle();
  Routine CoPop();

  bool _isOpen = false;
  Ref<SceneObject> _currentUnit;
  Ref<CanvasGroup> _panelGroup, _blockerGroup;
  Ref<SceneObject> _rangeCircle;
  const Template* _rangeCircleTemplate = nullptr;
  RoutineHandle _totemCo, _rangeCircleCo, _popCo;
};

}  // namespace keg
