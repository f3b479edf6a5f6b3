/*
 * Fills the unit page from the save and the unit database and handles its buttons. ShowById stores
 * the unit id and opens the page, then RefreshById works out level, shards and the maximum flag
 * once and passes them to the cost texts and the shard bar. Hide clears the stored id, and with no
 * id RefreshCurrent and both click handlers do nothing. The floating refusal text and the pop
 * effect run as routines, each stopped before it is started again.
 */
#include "meta/units/unit_page_unit_panel_ui.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/tween.h"
#include "meta/units/deck_replace_popup_ui.h"
#include "meta/units/unit_upgrade_service.h"
#include "run/shop/spin_choice_item_ui.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

// How far the refusal text climbs, in anchored position, while it fades out.
constexpr float kFailRise = 180;
// The cost texts' word for the top level; the shard bar's own is a setting.
constexpr const char* kMaxCostText = "MAX";
// What the player lacks shows red.
constexpr const char* kShortShardsFormat = "<color=#FF6B6B>{0}/{1}</color>";
constexpr const char* kShortGoldFormat = "<color=#FF6B6B>{0}</color>";

void Put(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.get()) l->SetText(text);
}

void Show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.get()) o->SetActive(on);
}

// The cases are tested in the same order as in OnClickDeploy, so the label agrees with the answer
// a click gives. An unowned legend reads as unowned, not as summon-only.
const char* DeployLabel(bool owned, const UnitDef* def, bool inDeck) {
  if (!owned) return "미보유";
  if (def && def->su == UnitRare::legend) return "소환 전용";
  return inDeck ? "출전 중" : "출전하기";
}

}  // namespace

// A second instance destroys its own object and returns before it hides or binds anything, so the
// first page keeps I. Clearing the listeners before adding leaves each button with one handler.
void UnitPageUnitPanelUI::Awake() {
  if (I && I.get() != this) {
    Destroy(object());
    return;
  }
  I = Ref<UnitPageUnitPanelUI>(this);
  Hide();
  auto bind = [this](const Ref<Button>& button, void (UnitPageUnitPanelUI::*handler)()) {
    if (Button* b = button.get()) {
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener(*this, handler);
    }
  };
  bind(outsideBlocker, &UnitPageUnitPanelUI::Hide);
  bind(closeButton, &UnitPageUnitPanelUI::Hide);
  bind(upgradeButton, &UnitPageUnitPanelUI::OnClickUpgrade);
  bind(deployButton, &UnitPageUnitPanelUI::OnClickDeploy);
}

// A rejected duplicate is destroyed too, and it must not clear the reference to the page that
// stayed.
void UnitPageUnitPanelUI::OnDestroy() {
  if (I.get() == this) I.Reset();
}

void UnitPageUnitPanelUI::SetShown(bool shown) {
  Show(panelRoot, shown);
  if (Button* blocker = outsideBlocker.get()) blocker->object().SetActive(shown);
}

// An empty id leaves the page as it is, open or closed.
void UnitPageUnitPanelUI::ShowById(const std::string& unitId, int previewLevel) {
  if (unitId.empty()) return;
  _currentUnitId = unitId;
  SetShown(true);
  RefreshById(unitId, previewLevel);
  if (juiceOnShow) PlayJuice();
}

void UnitPageUnitPanelUI::Hide() {
  _currentUnitId.clear();
  SetShown(false);
  ResetUpgradeFailText();
}

void UnitPageUnitPanelUI::RefreshCurrent(int previewLevel) {
  if (!_currentUnitId.empty()) RefreshById(_currentUnitId, previewLevel);
}

// The previewLevel counts only for a unit the save does not hold: an owned unit at level 3 shows
// "Lv. 3" even when 1 is passed. An id the database does not know still gets a page, with the id
// as its name and empty descriptions.
void UnitPageUnitPanelUI::RefreshById(const std::string& unitId, int previewLevel) {
  const UnitDef* def = unitDatabase && !unitId.empty() ? unitDatabase->GetById(unitId) : nullptr;
  SaveManager* save = SaveManager::I.get();
  std::optional<OwnedUnitState> record;
  if (save)
    for (const OwnedUnitState& state : save->GetOwnedUnitStates())
      if (state.id == unitId) {
        // Copied, so the record does not depend on the list once the loop is over.
        record = state;
        break;
      }
  const bool owned = record.has_value();
  const int shards = owned ? std::max(record->shards, 0) : 0;
  const int level = owned ? std::max(record->level, 1) : std::max(previewLevel, 1);
  const int maxLevel = save ? save->GetMaxOwnedUnitLevel() : 1;
  // An unowned unit is never at the maximum, even when its preview level reaches it.
  const bool isMax = owned && level >= maxLevel;

  Put(nameText, def && !def->title.empty() ? def->title : unitId);
  Put(levelText, Format("Lv. {0}", level));
  Put(descText, def ? def->description : "");
  Put(detailedDescText, def ? def->detailedDescription : "");
  if (Image* image = unitImage.get()) {
    const Sprite* sprite = def && !def->icon.empty() ? FindSprite(def->icon) : nullptr;
    image->SetSprite(sprite);
    image->SetEnabled(sprite != nullptr);
  }
  RefreshSpinCardPreview(def);
  Show(ownedGroup, owned);
  Show(unownedGroup, !owned);
  Show(lockOverlay, !owned);
  // Stays clickable when shards or gold are short, because TryUpgrade then supplies the reason
  // that floats up.
  if (Button* upgrade = upgradeButton.get()) upgrade->SetInteractable(owned && level < maxLevel);
  RefreshUpgradeCostUI(unitId, owned, level, isMax, shards);
  ApplyStats(def);
  // Left clickable even when deploying will be refused: the click is what brings up the message
  // saying why.
  if (Button* deploy = deployButton.get()) deploy->SetInteractable(true);
  Put(deployButtonText, DeployLabel(owned, def, save && save->IsInBattleDeck(unitId)));
}

void UnitPageUnitPanelUI::RefreshSpinCardPreview(const UnitDef* def) {
  SpinChoiceItemUI* card = spinCardObject.get();
  if (!card) {
    LogWarning("[UnitPageUnitPanelUI] spinCardObject is null.");
    return;
  }
  // Without a definition the card is hidden, so it cannot go on showing the unit viewed before.
  card->object().SetActive(def != nullptr);
  if (def) card->BindUnitDefForPanel(def);
}

// The cases run from unowned through top level and no known cost to a normal cost, and each but
// the last returns early. Each one also refreshes the shard bar, so the bar and the texts change
// together.
void UnitPageUnitPanelUI::RefreshUpgradeCostUI(const std::string& /*unitId*/, bool isOwned, int curLevel,
                                               bool isMax, int ownedShards) {
  Show(costGroup, isOwned && !isMax);
  auto texts = [this](const std::string& cost, const std::string& shards, const std::string& gold) {
    Put(needCostText, cost);
    Put(needShardsText, shards);
    Put(needGoldText, gold);
  };
  if (!isOwned) {
    RefreshShardProgressUI(false, false, 0, 0);
    texts("보유 시 업그레이드 가능", "", "");
    return;
  }
  if (isMax) {
    RefreshShardProgressUI(true, true, ownedShards, 0);
    texts(kMaxCostText, kMaxCostText, kMaxCostText);
    return;
  }
  SaveManager* save = SaveManager::I.get();
  int shardCost = 0, goldCost = 0;
  if (!save || !save->TryGetLevelUpCost(curLevel, shardCost, goldCost)) {
    // A need of 0 makes the bar's text show the owned count alone, without a cost.
    RefreshShardProgressUI(true, false, ownedShards, 0);
    texts(save ? "비용 설정 없음" : "비용 정보를 불러올 수 없음", "", "");
    return;
  }
  RefreshShardProgressUI(true, false, ownedShards, shardCost);
  // Having exactly the cost is enough, as in TryUpgrade. With 12 shards and 800 gold against a
  // cost of 20 and 500, the shard part is a red 12/20 and the gold part a plain 500.
  const std::string shardPart =
      Format(ownedShards < shardCost ? kShortShardsFormat : "{0}/{1}", ownedShards, shardCost);
  const std::string goldPart = Format(save->GetGold() < goldCost ? kShortGoldFormat : "{0}", goldCost);
  texts("조각 " + shardPart + " / 골드 " + goldPart, "조각 " + shardPart, goldPart);
}

std::string UnitPageUnitPanelUI::FormatOwnedShardText(int shards) const {
  std::string number = std::to_string(shards);
  if (!tintOwnedShardText || ownedShardTextColor.empty()) return number;
  return "<color=" + ownedShardTextColor + ">" + number + "</color>";
}

// A need of 0 or less means that no cost is known. With the default settings, 12 shards towards 20
// read "12 / 20", with only the 12 tinted.
void UnitPageUnitPanelUI::RefreshShardProgressUI(bool isOwned, bool isMax, int ownedShards, int needShards) {
  Show(shardProgressGroup, isOwned);
  const Ref<Label>& text = shardProgressText ? shardProgressText : shardsText;
  if (!isOwned)
    Put(text, "");
  else if (isMax)
    Put(text, shardMaxText);
  else if (needShards <= 0)
    Put(text, FormatOwnedShardText(ownedShards));
  else
    Put(text, Format(shardProgressFormat, FormatOwnedShardText(ownedShards), needShards));

  Slider* slider = shardProgressSlider.get();
  if (!slider) return;
  slider->minValue = 0;
  if (!isOwned || isMax) {
    slider->maxValue = 1;
    slider->SetValueWithoutNotify(isOwned ? 1.0f : 0.0f);
    return;
  }
  // At least 1, so that a need of 0 does not give the slider an empty range.
  const float most = static_cast<float>(std::max(needShards, 1));
  slider->maxValue = most;
  // With the default ratio and a need of 20, no shards put the bar at 0.04 * 20 = 0.8 so that a
  // sliver shows, 12 shards put it at 12, and 25 are held at 20.
  slider->SetValueWithoutNotify(ownedShards <= 0 && needShards > 0
                                    ? shardSliderMinVisibleRatio * most
                                    : std::clamp(static_cast<float>(ownedShards), 0.0f, most));
}

void UnitPageUnitPanelUI::OnClickUpgrade() {
  if (_currentUnitId.empty()) return;
  UnitUpgradeService* service = UnitUpgradeService::I.get();
  if (!service) {
    LogWarning("UnitUpgradeService가 씬에 없음!");
    return;
  }
  std::string fail;
  if (service->TryUpgrade(_currentUnitId, fail)) {
    // The 1 has no effect here: a unit that was just upgraded is owned, so its stored level is
    // used.
    RefreshCurrent(1);
    PlayJuice();
    return;
  }
  LogInfo("업그레이드 실패: " + fail);
  ShowUpgradeFailText(fail);
}

// Nothing here changes the deck. A unit that passes the checks is handed by id to the replace
// popup.
void UnitPageUnitPanelUI::OnClickDeploy() {
  SaveManager* save = SaveManager::I.get();
  if (_currentUnitId.empty() || !save) return;
  const UnitDef* def = unitDatabase ? unitDatabase->GetById(_currentUnitId) : nullptr;
  if (!save->HasUnit(_currentUnitId)) {
    LogInfo("미보유 유닛은 출전 불가");
    ShowDeployFeedback(deployUnownedMessage);
  } else if (unitDatabase && def && def->su == UnitRare::legend) {
    LogInfo("전설 유닛은 출전 버튼으로 배틀 덱에 넣을 수 없음");
    ShowDeployFeedback(deployLegendMessage);
  } else if (save->IsInBattleDeck(_currentUnitId)) {
    LogInfo("이미 출전 중인 유닛");
    ShowDeployFeedback(deployAlreadyInDeckMessage);
  } else if (DeckReplacePopupUI* popup = DeckReplacePopupUI::I.get()) {
    popup->Open(_currentUnitId);
  } else {
    LogWarning("DeckReplacePopupUI가 씬에 없음!");
    ShowDeployFeedback(deployPopupMissingMessage);
  }
}

// An empty message setting silences that refusal. The page's own toast is preferred to the shared
// one.
void UnitPageUnitPanelUI::ShowDeployFeedback(const std::string& message) {
  if (message.empty()) return;
  FloatingTextUI* toast = homeFloatingTextUI ? homeFloatingTextUI.get() : FloatingTextUI::I.get();
  if (toast) toast->Show(message);
}

void UnitPageUnitPanelUI::ShowUpgradeFailText(const std::string& message) {
  Label* text = upgradeFailText.get();
  if (!text) return;
  text->SetText(message);
  // A float cut short starts the next from where it began, not from where it had risen to.
  if (_upgradeFailCo.running()) {
    StopRoutine(_upgradeFailCo);
    // CoUpgradeFail takes the label's current position as its start. Without this step, a float
    // cut halfway would leave the label 90 up, and the next would climb from there to 270.
    if (auto* rect = text->GetComponent<RectTransform>()) rect->SetAnchoredPosition(_upgradeFailStart);
  }
  _upgradeFailCo = StartRoutine(CoUpgradeFail());
}

// The label is used unchecked before the wait, so the caller must have made sure that it exists.
// After that, label and rectangle are tested at each use, as either may be destroyed during the
// float.
Routine UnitPageUnitPanelUI::CoUpgradeFail() {
  Ref<Label> text = upgradeFailText;
  Ref<RectTransform> rect(text->GetComponent<RectTransform>());
  text->object().SetActive(true);
  const Vec2 start = rect ? rect->anchoredPosition() : Vec2{0, 0};
  _upgradeFailStart = start;
  // Halfway, at p = 0.5, the label is 90 above its start and half transparent.
  co_await Tween(upgradeFailDuration, Clock::Real, [text, rect, start](float p) {
    if (rect) rect->SetAnchoredPosition(start + Vec2{0, kFailRise * p});
    if (text) text->color.a = 1 - p;
  });
  if (text) text->object().SetActive(false);
  if (rect) rect->SetAnchoredPosition(start);
}

// The routine is stopped first, or its next step would move and fade the label again. The resting
// place is anchored (0, 0), applied from Awake on through Hide, so an offset given to the label in
// the layout does not last.
void UnitPageUnitPanelUI::ResetUpgradeFailText() {
  StopRoutine(_upgradeFailCo);
  Label* text = upgradeFailText.get();
  if (!text) return;
  text->object().SetActive(false);
  if (auto* rect = text->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0, 0});
  text->color.a = 1;
}

void UnitPageUnitPanelUI::PlayJuice() {
  if (!juice) return;
  StopRoutine(_juiceCo);
  _juiceCo = StartRoutine(CoJuice());
}

// The target is looked up after the one-frame wait, and juice is tested again because it may have
// gone in the meantime.
Routine UnitPageUnitPanelUI::CoJuice() {
  co_await NextFrame();
  RectTransform* target = juiceTarget ? juiceTarget.get()
                          : panelRoot ? panelRoot->GetComponent<RectTransform>()
                                      : nullptr;
  if (juice) juice->Pop(target);
}

}  // namespace keg
