/*
 * Derives row links from the ids on the board, turns them into a short sorted list of active
 * effects, and feeds that list to the damage factor, the icons and the tooltip. The same pass sums
 * the placed units' team attack skills and writes the total into their stats. The active list
 * holds pointers into the authored effects, so after that vector is changed the list must be
 * rebuilt before an icon is drawn or tapped. The tooltip is a separate component that places
 * itself above an icon and shifts to stay inside an area.
 */
#include "board/links/board_effects.h"

#include <algorithm>
#include <cmath>

#include "battle/run_controllers.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/healer_unit.h"
#include "battle/units/unit.h"
#include "battle/units/unit_stats.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "board/synergy/synergy_manager.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

constexpr size_t kMaxActive = 4;
constexpr int kMinLinkCols = 3;

}  // namespace

std::vector<int> FindHorizontalLinks(const std::vector<std::string>& cells, int cols) {
  std::vector<int> links;
  // The scan reads three cells from each row's start, so narrower rows would run into the next row
  // or past the end.
  if (cols < kMinLinkCols) return links;
  // Whole rows only: with 3 columns, the cells a a b, c c c, d make two rows, the lone d is
  // ignored, and the result is 2, 3.
  const size_t rows = cells.size() / static_cast<size_t>(cols);
  for (size_t r = 0; r < rows; ++r) {
    const size_t start = r * static_cast<size_t>(cols);
    const std::string& a = cells[start];
    const std::string& b = cells[start + 1];
    const std::string& c = cells[start + 2];
    // Empty cells hold equal empty strings, so equality alone would link them.
    if (!a.empty() && a == b && b == c) {
      links.push_back(3);
    } else if ((!a.empty() && a == b) || (!b.empty() && b == c)) {
      links.push_back(2);
    }
  }
  return links;
}

float BoardDamageMultiplier(const std::vector<const BoardEffectDef*>& active) {
  float mult = 1;
  for (const BoardEffectDef* effect : active) {
    if (effect->effectType != BoardEffectType::GlobalDamageMult) continue;
    const float value = effect->multValue;
    // Zero, negative and non-finite factors count as 1, so one bad entry can't wipe out or corrupt
    // the product. Factors of 1.1 and 1.2 give 1.32.
    mult *= std::isfinite(value) && value > 0 ? value : 1;
  }
  return mult;
}

void BoardEffectSystem::Awake() {
  UpdateIcons();
  for (size_t i = 0; i < iconSlots.size(); ++i) {
    Image* icon = iconSlots[i].get();
    if (!icon) continue;
    icon->raycastTarget = true;
    Button* button = icon->GetComponent<Button>();
    if (!button) button = &icon->object().AddComponent<Button>();
    // Emptying the list first leaves one action per tap. The listener keeps only the slot's index
    // and finds the effect at tap time, so it stays valid across recalculations.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this, index = static_cast<int>(i)] { OnClickIcon(index); });
  }
  if (tooltipUI) tooltipUI->Hide();
}

std::vector<std::string> BoardEffectSystem::BuildBoardUnitIds() const {
  std::vector<std::string> cells;
  UnitPlacer* placer = board ? board.get() : UnitPlacer::I.get();
  if (!placer) return cells;
  // Each cell adds exactly one entry, empty when it is missing or holds no unit, because the link
  // search reads rows from the index. Skipping a cell would shift all rows after it.
  for (const Ref<BuildSlotUI>& slot : placer->slots) {
    SceneObject* occupant = slot ? slot->OccupiedUnit() : nullptr;
    std::string id;
    if (occupant) {
      if (Unit* unit = occupant->GetComponent<Unit>()) {
        id = unit->unitId;
      } else if (HealerUnit* healer = occupant->GetComponent<HealerUnit>()) {
        id = healer->unitId;
      }
    }
    cells.push_back(id);
  }
  return cells;
}

void BoardEffectSystem::RecalculateAndApply() {
  _active.clear();
  const std::vector<std::string> cells = BuildBoardUnitIds();
  // Each link adds its effect separately, so two rows with pairs list the same 1.1 effect twice
  // and multiply to 1.21. A length without an authored effect adds nothing.
  for (int length : FindHorizontalLinks(cells, cols)) {
    auto match = std::find_if(effects.begin(), effects.end(),
                              [&](const BoardEffectDef& e) { return e.linkLength == length; });
    if (match != effects.end()) _active.push_back(&*match);
  }
  // The sort is stable, so effects equal in priority and length keep their row order.
  std::stable_sort(_active.begin(), _active.end(), [](const BoardEffectDef* a, const BoardEffectDef* b) {
    if (a->priority != b->priority) return a->priority > b->priority;
    return a->linkLength > b->linkLength;
  });
  // Cutting after the sort drops the lowest ranked, and cutting before the factor is computed
  // means an effect without a place adds no damage.
  if (_active.size() > kMaxActive) _active.resize(kMaxActive);
  // Sent even when nothing is active: the factor is then 1, which takes back an earlier bonus.
  if (RunController* older = RunControllers::CardShop())
    older->SetBoardDamageMult(BoardDamageMultiplier(_active));
  ApplyUnitSkillTeamBuffs();
  UpdateIcons();
}

// The channel's attack percent is the definition synergies' plus the team attack skills', so
// neither writer undoes the other and repeating the call changes nothing.
void BoardEffectSystem::ApplyUnitSkillTeamBuffs() const {
  LogInfo("[ApplyUnitSkillTeamBuffs] called");
  UnitPlacer* placer = board ? board.get() : UnitPlacer::I.get();
  if (!placer || placer->slots.empty()) return;
  std::vector<Unit*> units;
  float teamPct = 0;
  // The sum must be complete before any unit receives it, hence two passes. Healers without a Unit
  // component neither add to it nor get it.
  for (const Ref<BuildSlotUI>& slot : placer->slots) {
    SceneObject* occupant = slot ? slot->OccupiedUnit() : nullptr;
    Unit* unit = occupant ? occupant->GetComponent<Unit>() : nullptr;
    if (!unit) continue;
    units.push_back(unit);
    if (UnitSkillTrigger* trigger = unit->SkillTrigger()) teamPct += trigger->GetTeamAttackPowerBuffPct();
  }
  const SynergyManager* synergies = SynergyManager::I.get();
  for (Unit* unit : units) {
    UnitStats* stats = unit->object().GetComponent<UnitStats>();
    if (!stats) continue;
    // The synergy share comes from the manager and not from the stats, which may already hold a
    // team share: 8 from synergies and 15 from skills give 23 on every call.
    const float synergyPct = synergies ? synergies->LastSynergyAtkPct(unit->object()) : 0;
    LogInfo(Format("[SetSynergyBuff] unit={0}, totalTeamAtkPct={1}", unit->object().name(), teamPct));
    stats->SetSynergyBuff(stats->synergyAtkFlat, synergyPct + teamPct, stats->synergyHpFlat,
                          stats->synergyHpPct, stats->synergyAtkSpeedPct, stats->synergyHealPct, false);
  }
}

void BoardEffectSystem::UpdateIcons() {
  for (size_t i = 0; i < iconSlots.size(); ++i) {
    Image* icon = iconSlots[i].get();
    if (!icon) continue;
    icon->object().SetActive(true);
    // Slots past the active effects show the empty icon and stay switched on.
    const std::string& sprite = i < _active.size() ? _active[i]->icon : emptyIcon;
    // An effect without a picture must not keep the one the slot showed before.
    if (sprite.empty()) {
      icon->SetSprite(static_cast<const Sprite*>(nullptr));
    } else {
      icon->SetSprite(std::string_view(sprite));
    }
    icon->color = Color::White();
  }
}

void BoardEffectSystem::OnClickIcon(int index) {
  LogInfo(Format("[BoardEffect] Icon Clicked: {0}", index));
  if (!tooltipUI || !uiCanvas) return;
  // A tap on a slot without an effect closes whatever tooltip is open.
  if (index < 0 || index >= static_cast<int>(_active.size())) {
    tooltipUI->Hide();
    return;
  }
  Image* icon =
      index < static_cast<int>(iconSlots.size()) ? iconSlots[static_cast<size_t>(index)].get() : nullptr;
  const BoardEffectDef& effect = *_active[static_cast<size_t>(index)];
  tooltipUI->ShowAtIcon(effect.effectName, effect.description,
                        icon ? icon->GetComponent<RectTransform>() : nullptr, uiCanvas.get());
}

void BoardEffectTooltipUI::Awake() {
  if (!root) root = Ref<RectTransform>(GetComponent<RectTransform>());
  if (SceneObject* shade = blocker.get()) {
    Button* button = shade->GetComponent<Button>();
    if (!button) button = &shade->AddComponent<Button>();
    button->onClick.AddListener([this] { Hide(); });
  }
  // Hidden last, once root is known, so the panel starts closed.
  Hide();
}

bool BoardEffectTooltipUI::shown() const {
  return root && root->object().activeSelf();
}

void BoardEffectTooltipUI::Hide() {
  if (blocker) blocker->SetActive(false);
  if (root) root->object().SetActive(false);
}

void BoardEffectTooltipUI::ShowAtIcon(const std::string& title, const std::string& desc,
                                      RectTransform* iconRect, Canvas* canvas) {
  RectTransform* panel = root.get();
  if (!panel || !iconRect || !canvas) return;
  if (blocker) blocker->SetActive(true);
  panel->object().SetActive(true);
  if (titleText) titleText->SetText(title);
  if (descText) descText->SetText(desc);
  RectTransform& canvasRect = canvas->rectTransform();
  // The position below is computed in the canvas's local space, so the panel has to be the
  // canvas's direct child first.
  if (panel->object().parent() != &canvasRect.object())
    panel->object().SetParent(&canvasRect.object(), false);
  panel->object().SetAsLastSibling();
  const auto corners = iconRect->worldCorners();
  // Corners 1 and 2 are the top left and top right, so this is the middle of the icon's upper
  // edge.
  const Vec2 topMid = (corners[1] + corners[2]) * 0.5f;
  panel->SetAnchoredPosition(canvasRect.WorldToLocal(topMid) + offset);
  // Inside the area, comparing world corners: first against its bottom left, then its top right.
  RectTransform& area = clampArea ? *clampArea : canvasRect;
  // Measured only after the panel has been positioned, since the corners depend on it.
  const auto mine = panel->worldCorners();
  const auto bounds = area.worldCorners();
  Vec2 shift{0, 0};
  if (mine[0].x < bounds[0].x) shift.x += bounds[0].x - mine[0].x;
  if (mine[0].y < bounds[0].y) shift.y += bounds[0].y - mine[0].y;
  if (mine[2].x > bounds[2].x) shift.x -= mine[2].x - bounds[2].x;
  if (mine[2].y > bounds[2].y) shift.y -= mine[2].y - bounds[2].y;
  if (shift != Vec2(0, 0)) {
    // The shift is in world units but the anchored position is local to the canvas. Converting the
    // same point with and without the shift gives the local distance: on a canvas scaled by 2, a
    // shift of 20 moves the panel by 10.
    const Vec2 now = canvasRect.WorldToLocal(panel->LocalToWorld(Vec2(0)));
    const Vec2 moved = canvasRect.WorldToLocal(panel->LocalToWorld(Vec2(0)) + shift);
    panel->SetAnchoredPosition(panel->anchoredPosition() + (moved - now));
  }
}

}  // namespace keg
