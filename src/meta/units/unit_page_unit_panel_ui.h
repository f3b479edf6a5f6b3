// UnitPageUnitPanelUI: the detail page of one catalogue unit, opened from its card. It shows the
// unit's name, level, texts, picture and spin-shop offer card; its attack, HP, attack speed,
// movement speed and heal, each with what the next upgrade level would add; the shard and gold
// cost of that upgrade with a shard bar; and the upgrade and deploy buttons. Upgrading goes
// through UnitUpgradeService; deploying opens the deck replace popup for an owned, non-legend unit
// that is not in the deck yet. A refused upgrade floats its reason up from the page.
//
// The page reads the save when it is shown and after an upgrade; it does not follow save events.
//
//   if (UnitPageUnitPanelUI::I) UnitPageUnitPanelUI::I->ShowById("archer", 1);
#pragma once

#include <memory>
#include <string>

#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Button;
class FloatingTextUI;
class Image;
class Label;
class RectTransform;
class SceneObject;
class Slider;
class SpinChoiceItemUI;
class UIJuice;

class UnitPageUnitPanelUI : public Component {
 public:
  static inline Ref<UnitPageUnitPanelUI> I;

  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<SceneObject> panelRoot;
  Ref<Button> outsideBlocker;  // shown and hidden with the page
  Ref<Button> closeButton;
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;  // the page's rectangle when unset
  bool juiceOnShow = true;

  Ref<Label> upgradeFailText;
  float upgradeFailDuration = 1.2f;

  Ref<Image> unitImage;
  Ref<Label> nameText, levelText, descText, detailedDescText;
  Ref<Label> atkText, hpText, atkSpeedText, moveSpeedText, healText;
  Ref<SceneObject> healPanelRoot, attackPanelRoot;
  Ref<SpinChoiceItemUI> spinCardObject;
  Ref<SceneObject> lockOverlay, ownedGroup, unownedGroup;

  // The second text wins when both are set.
  Ref<Label> shardsText, shardProgressText;
  Ref<SceneObject> shardProgressGroup;
  Ref<Slider> shardProgressSlider;
  std::string shardProgressFormat = "{0} / {1}";
  std::string shardMaxText = "MAX";
  bool tintOwnedShardText = true;
  std::string ownedShardTextColor = "#F7D36B";
  float shardSliderMinVisibleRatio = 0.04f;

  Ref<Button> upgradeButton, deployButton;
  Ref<Label> deployButtonText;

  Ref<FloatingTextUI> homeFloatingTextUI;  // FloatingTextUI::I when unset
  std::string deployUnownedMessage = "보유하지 않은 유닛입니다.";
  std::string deployLegendMessage = "전설 유닛은 출전할 수 없습니다.";
  std::string deployAlreadyInDeckMessage = "이미 출전 중인 유닛입니다.";
  std::string deployPopupMissingMessage = "덱 교체 팝업을 찾을 수 없습니다.";

  Ref<Label> needShardsText, needGoldText, needCostText;
  Ref<SceneObject> costGroup;

  void ShowById(const std::string& unitId, int previewLevel);
  void Hide();
  void RefreshCurrent(int previewLevel);
  void RefreshById(const std::string& unitId, int previewLevel);
  void RefreshSpinCardPreview(const UnitDef* def);
  void ApplyStats(const UnitDef* def);
  bool TryGetMoveSpeed(const UnitDef* def, float& speed) const;
  void RefreshUpgradeCostUI(const std::string& unitId, bool isOwned, int curLevel, bool isMax,
                            int ownedShards);
  void RefreshShardProgressUI(bool isOwned, bool isMax, int ownedShards, int needShards);
  std::string FormatOwnedShardText(int shards) const;

  void OnClickUpgrade();
  void OnClickDeploy();
  void ShowUpgradeFailText(const std::string& message);
  void ResetUpgradeFailText();
  void ShowDeployFeedback(const std::string& message);
  void PlayJuice();

  const std::string& currentUnitId() const { return _currentUnitId; }
  bool upgradeFailFloating() const { return _upgradeFailCo.running(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetShown(bool shown);
  Routine CoUpgradeFail();
  Routine CoJuice();

  std::string _currentUnitId;
  RoutineHandle _upgradeFailCo;
  RoutineHandle _juiceCo;
  Vec2 _upgradeFailStart{0, 0};
};

}  // namespace keg
