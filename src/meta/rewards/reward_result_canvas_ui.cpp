/*
 * Turns a list of rewards into cards under the list root and animates them in. ShowRewardResults
 * resolves each reward to a view, binds it to a card made from the template and hands the cards to
 * a reveal routine, while a second routine pops the panel. The routines share the revealing cards
 * and their resting positions with the methods that stop them; those positions must be read after
 * a layout pass and before a card is moved. Closing ends the reveal, removes the cards, hides the
 * panel and then emits the closed signal.
 */
#include "meta/rewards/reward_result_canvas_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/sprite_sheet.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "meta/rewards/reward_catalog.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

constexpr float kMinPhaseSeconds = 0.01f;
// The settle's recoil bottoms out at this share of its time, then eases back to full size.
constexpr float kRecoilShare = 0.45f;
constexpr float kShakeTurns = 3;

std::string FallbackLabel(RewardResultData::RewardType type) {
  switch (type) {
    case RewardResultData::RewardType::UnitShard:
      return "Shard";
    case RewardResultData::RewardType::Gold:
      return "Gold";
    case RewardResultData::RewardType::Gem:
      return "Gem";
    default:
      return "Reward";
  }
}

// Adds the group on first use, so a card template needs no CanvasGroup of its own to fade.
CanvasGroup& GroupOf(SceneObject& card) {
  if (CanvasGroup* group = card.GetComponent<CanvasGroup>()) return *group;
  return card.AddComponent<CanvasGroup>();
}

}  // namespace

// Stores the resolved catalogue in the member, which also keeps the returned pointer alive. While
// none is found, each call searches again.
const UnitDatabase* RewardResultCanvasUI::Catalog() {
  unitDatabase = ResolveUnitCatalog(unitDatabase);
  return unitDatabase.get();
}

// Returns this class's nested RewardView, not the namespace-level type of the same name. A shard
// whose id is not in the catalogue still gets a view: the id as its label, no icon and no glow.
// Gold of 500 gives "500", the icon and label of its config row, and the gold glow; a negative
// amount gives "0".
RewardResultCanvasUI::RewardView RewardResultCanvasUI::BuildView(const RewardResultData& reward) {
  RewardView view;
  view.amountText = std::to_string(std::max(reward.amount, 0));
  if (reward.type == RewardResultData::RewardType::UnitShard) {
    const UnitDatabase* catalog = reward.unitId.empty() ? nullptr : Catalog();
    const UnitDef* unit = catalog ? catalog->GetById(reward.unitId) : nullptr;
    view.label = reward.unitId;
    if (unit) {
      view.icon = FindSprite(unit->FusionIconOrIcon());
      if (!unit->title.empty()) view.label = unit->title;
      view.glowType = GlowOfRarity(unit->su);
    }
    view.showNewTag = reward.isNew;
    return view;
  }
  auto row = std::find_if(visualConfigs.begin(), visualConfigs.end(),
                          [&](const RewardVisualConfig& c) { return c.type == reward.type; });
  if (row != visualConfigs.end()) {
    view.icon = row->icon;
    view.label = row->label;
  }
  if (view.label.empty()) view.label = FallbackLabel(reward.type);
  if (reward.type == RewardResultData::RewardType::Gold) view.glowType = RewardGlowType::Gold;
  if (reward.type == RewardResultData::RewardType::Gem) view.glowType = RewardGlowType::Gem;
  return view;
}

void RewardResultCanvasUI::ShowUnitShard(const std::string& unitId, int shards, bool isNew) {
  ShowRewardResults({RewardResultData::UnitShard(unitId, shards, isNew)});
}

void RewardResultCanvasUI::ShowUnitShards(const std::vector<std::tuple<std::string, int, bool>>& results) {
  std::vector<RewardResultData> rewards;
  rewards.reserve(results.size());
  for (const auto& [unitId, shards, isNew] : results)
    rewards.push_back(RewardResultData::UnitShard(unitId, shards, isNew));
  ShowRewardResults(rewards);
}

void RewardResultCanvasUI::Configure(SceneObject* panelRoot, RectTransform* cardListRoot, UIJuice* openJuice,
                                     RectTransform* openPopTarget, bool shouldPopOnShow) {
  if (panelRoot) resultPanelRoot = Ref<SceneObject>(panelRoot);
  if (cardListRoot) resultCardListRoot = Ref<RectTransform>(cardListRoot);
  if (openJuice) juice = Ref<UIJuice>(openJuice);
  if (openPopTarget) popTarget = Ref<RectTransform>(openPopTarget);
  popOnShow = shouldPopOnShow;
}

void RewardResultCanvasUI::ShowRewardResults(const std::vector<RewardResultData>& rewards) {
  SceneObject* root = resultPanelRoot.get();
  // An empty list returns before anything changes, so a panel already open keeps its cards.
  if (rewards.empty() || !root) return;
  _isResultPanelOpen = true;
  root->SetActive(true);
  ApplyGridOverride();
  RectTransform* list = resultCardListRoot.get();
  if (!list) {
    LogWarning("[RewardResult] resultCardListRoot is null. Result panel opened without reward items.");
    StartPop();
    return;
  }
  if (!rewardItemPrefab) {
    LogWarning("[RewardResult] rewardItemPrefab is null. Result panel opened without reward items.");
    StartPop();
    return;
  }
  ClearCards();
  std::vector<StageSelectRewardItemUI*> made;
  for (const RewardResultData& reward : rewards) {
    SceneObject* card = rewardItemPrefab->Instantiate(&list->object());
    auto* cell = card ? card->GetComponent<StageSelectRewardItemUI>() : nullptr;
    if (!cell) continue;
    const RewardView view = BuildView(reward);
    // Bind hides the new tag and clears the glow, so both are set after it. The two false flags
    // and the null callback make the card display-only: no state marks, and its button not
    // interactable.
    cell->Bind(view.icon, view.amountText, view.label, false, false, nullptr);
    cell->SetGlow(view.glowType);
    cell->SetNewTag(view.showNewTag);
    made.push_back(cell);
  }
  // StartReveal records each card's position as its resting place, so the layout has to place the
  // new cards first.
  RebuildListLayout();
  StartReveal(made);
  StartPop();
}

std::vector<StageSelectRewardItemUI*> RewardResultCanvasUI::cards() const {
  std::vector<StageSelectRewardItemUI*> found;
  if (RectTransform* list = resultCardListRoot.get())
    for (SceneObject* child : list->object().children())
      if (auto* cell = child->GetComponent<StageSelectRewardItemUI>()) found.push_back(cell);
  return found;
}

void RewardResultCanvasUI::RebuildListLayout() {
  if (RectTransform* list = resultCardListRoot.get()) LayoutRebuilder::ForceRebuildImmediate(*list);
}

void RewardResultCanvasUI::ApplyGridOverride() {
  if (!overrideGridLayout) return;
  RectTransform* list = resultCardListRoot.get();
  GridLayout* grid = list ? list->object().GetComponent<GridLayout>() : nullptr;
  if (!grid) return;
  grid->cellSize = gridCellSize;
  grid->spacing = gridSpacing;
  grid->childAlignment = gridChildAlignment;
  grid->constraint = GridLayout::Constraint::FixedColumnCount;
  // At least one column: a count of 0 becomes 1.
  grid->constraintCount = std::max(1, gridConstraintCount);
  grid->SetDirty();
}

void RewardResultCanvasUI::ClearCards() {
  RectTransform* list = resultCardListRoot.get();
  if (!list) return;
  _revealingItems.clear();
  _revealBasePositions.clear();
  // Detached first, so that a new set of cards is laid out without them in the same frame.
  std::vector<SceneObject*> children = list->object().children();
  // Walks the copy made above, because detaching a child changes the parent's own list.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    (*it)->SetParent(nullptr, false);
    Destroy(**it);
  }
}

void RewardResultCanvasUI::StopReveal() {
  if (_itemRevealCo.running()) StopRoutine(_itemRevealCo);
  _itemRevealCo = {};
}

// Makes every card transparent and small up front, so that those waiting their turn stay unseen.
// With the animation off it returns early and the cards keep the look they were created with.
void RewardResultCanvasUI::StartReveal(const std::vector<StageSelectRewardItemUI*>& items) {
  if (!playItemRevealAnimation || items.empty()) return;
  StopReveal();
  _revealingItems.clear();
  _revealBasePositions.clear();
  for (StageSelectRewardItemUI* item : items) {
    _revealingItems.emplace_back(item);
    SceneObject& card = item->object();
    GroupOf(card).alpha = 0;
    card.SetLocalScale(itemStartScale);
    if (auto* rt = card.GetComponent<RectTransform>())
      _revealBasePositions[card.id()] = rt->anchoredPosition();
  }
  RebuildListLayout();
  _itemRevealCo = StartRoutine(CoReveal());
}

// Plays the cards strictly in turn. With the default timings a card takes 0.12 + 0.18 = 0.3 s and
// the gap is 0.08 s, so three cards take about 3 * 0.3 + 2 * 0.08 = 1.06 s.
Routine RewardResultCanvasUI::CoReveal() {
  // A local copy, since the member list can be cleared while this routine is suspended; a card
  // that is gone by its turn is skipped.
  const std::vector<Ref<StageSelectRewardItemUI>> items = _revealingItems;
  for (size_t i = 0; i < items.size(); ++i) {
    if (StageSelectRewardItemUI* item = items[i].get())
      co_await CoRevealOne(Ref<RectTransform>(item->object().GetComponent<RectTransform>()));
    if (i + 1 < items.size() && itemRevealDelay > 0) co_await RealSeconds(itemRevealDelay);
  }
  _itemRevealCo = {};
}

Routine RewardResultCanvasUI::CoRevealOne(Ref<RectTransform> card) {
  if (!card) co_return;
  auto base = _revealBasePositions.find(card->object().id());
  const Vec2 home = base != _revealBasePositions.end() ? base->second : card->anchoredPosition();
  const Vec2 kicked = home + Vec2(0, itemKickY);
  CanvasGroup& group = GroupOf(card->object());
  Ref<CanvasGroup> alpha(group);
  card->SetAnchoredPosition(kicked);

  // Fade phase: with the defaults, scale runs from 0.45 to 1.24 while the card travels its 42
  // units home on the same eased curve. The card can go away between frames, so each step tests
  // its references first.
  co_await Tween(std::max(itemFadeIn, kMinPhaseSeconds), Clock::Real,
                 [this, card, alpha, home, kicked](float p) {
                   if (!card || !alpha) return;
                   const float e = EaseOutQuart(p);
                   alpha->alpha = e;
                   card->object().SetLocalScale(itemStartScale + (itemOvershootScale - itemStartScale) * e);
                   card->SetAnchoredPosition(kicked + (home - kicked) * e);
                 });
  // Settle phase: with the defaults, scale falls from 1.24 at p = 0 through 1.08 at p = 0.225 to
  // 0.92 at p = 0.45, then rises to 1 at p = 1.
  co_await Tween(std::max(itemSettle, kMinPhaseSeconds), Clock::Real, [this, card, alpha, home](float p) {
    if (!card || !alpha) return;
    const float scale =
        p < kRecoilShare
            ? itemOvershootScale + (p / kRecoilShare) * (itemRecoilScale - itemOvershootScale)
            : itemRecoilScale + ((p - kRecoilShare) / (1 - kRecoilShare)) * (1 - itemRecoilScale);
    alpha->alpha = 1;
    card->object().SetLocalScale(scale);
    // Three full sideways swings whose reach shrinks to nothing: at p = 1/12 the first one stands
    // at about 10 * 11/12 = 9.2 units.
    const float shake =
        std::sin(2 * kShakeTurns * std::numbers::pi_v<float> * p) * itemShakeStrength * (1 - p);
    card->SetAnchoredPosition(home + Vec2(shake, 0));
  });
  if (!card) co_return;
  if (alpha) alpha->alpha = 1;
  card->object().SetLocalScale(1);
  card->SetAnchoredPosition(home);
}

// Puts every card of the current reveal in its end state, including those not yet started. The
// routine is stopped first, or it would go on moving them.
void RewardResultCanvasUI::CompleteRevealAtOnce() {
  StopReveal();
  for (const Ref<StageSelectRewardItemUI>& item : _revealingItems) {
    if (!item) continue;
    SceneObject& card = item->object();
    GroupOf(card).alpha = 1;
    card.SetLocalScale(1);
    auto base = _revealBasePositions.find(card.id());
    if (auto* rt = card.GetComponent<RectTransform>(); rt && base != _revealBasePositions.end())
      rt->SetAnchoredPosition(base->second);
  }
  RebuildListLayout();
  _revealingItems.clear();
  _revealBasePositions.clear();
}

void RewardResultCanvasUI::StartPop() {
  if (!popOnShow || !juice || !popTarget) return;
  if (_popCo.running()) StopRoutine(_popCo);
  _popCo = StartRoutine(CoPop());
}

Routine RewardResultCanvasUI::CoPop() {
  co_await NextFrame();
  // Tested again after the wait, since either reference may have gone during that frame.
  if (juice && popTarget) juice->Pop(popTarget.get());
  _popCo = {};
}

void RewardResultCanvasUI::CloseResultPanel() {
  SceneObject* root = resultPanelRoot.get();
  const bool active = root && root->activeSelf();
  LogInfo(Format("[RewardResult] CloseResultPanel called. isResultPanelOpen={0}, isActive={1}",
                 _isResultPanelOpen, active));
  // Either sign of being open is enough, so a panel activated from elsewhere can be closed too; a
  // repeated call returns here and emits nothing.
  if (!_isResultPanelOpen && !active) return;
  CompleteRevealAtOnce();
  ClearCards();
  if (root) root->SetActive(false);
  _isResultPanelOpen = false;
  // Emitted last, so a listener finds the panel closed and empty and can show new results from its
  // handler.
  OnResultPanelClosed.Emit();
}

}  // namespace keg
