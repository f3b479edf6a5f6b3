/*
 * Rebuilds a row of skill slots from the current source and drives the one pop-up that the slots
 * share. The list finds its source, connects RefreshNow to the change signal, and on each refresh
 * destroys the old slots and binds new ones to skills by index. A tap runs from a slot's button to
 * its OnClick, which shows or hides the panel. Skills are held as plain pointers, so the
 * definitions must outlive these widgets. A slot's Awake has to run before its Bind, because Bind
 * falls back on the looks captured there.
 */
#include "battle/skills/global_skill_list_ui.h"

#include <algorithm>

#include "battle/skills/global_skill_source.h"
#include "battle/skills/unit_skill_def.h"
#include "engine/core/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {

SceneObject& GlobalSkillDetailPanelUI::Root() const {
  return panelRoot ? *panelRoot : object();
}

void GlobalSkillDetailPanelUI::Awake() {
  if (Button* backdrop = backgroundCloseButton.get())
    backdrop->onClick.AddListener(*this, &GlobalSkillDetailPanelUI::Hide);
  Hide();
}

void GlobalSkillDetailPanelUI::Show(const UnitSkillDef* skill, RectTransform* anchor) {
  if (!skill) {
    Hide();
    return;
  }
  currentSkill = skill;
  Root().SetActive(true);
  if (Image* icon = iconImage.get()) icon->SetSprite(skill->skillIcon);
  const GlobalSkillSource* source = GlobalSkillSource::I.get();
  // A skill not won reports level 0, which is raised to 1, so the texts are built for level 1 at
  // least, also when there is no source.
  const int level = source ? std::max(1, source->GetGlobalSkillLevel(skill)) : 1;
  if (Label* title = titleText.get()) title->SetText(skill->GetDisplayTitle(level, true));
  if (Label* description = descriptionText.get()) {
    std::string text = skill->GetRewardDescription(level);
    description->SetText(text.empty() ? skill->skillTitle : text);
  }
  if (anchor) MoveToAnchor(anchor);
}

void GlobalSkillDetailPanelUI::Hide() {
  currentSkill = nullptr;
  Root().SetActive(false);
}

bool GlobalSkillDetailPanelUI::IsShowing(const UnitSkillDef* skill) const {
  // The active check covers a panel whose parent was switched off without a call to Hide, which
  // leaves currentSkill set.
  return Root().activeInHierarchy() && currentSkill == skill;
}

void GlobalSkillDetailPanelUI::MoveToAnchor(RectTransform* anchor) {
  RectTransform* rect = panelRect.get();
  if (!rect || !anchor) return;
  Canvas* canvas = targetCanvas ? targetCanvas.get() : object().GetComponentInParent<Canvas>(true);
  RectTransform* parent = rect->parentRect();
  if (!canvas || !parent) return;
  // The slot's centre, through layout units, into the panel parent's rectangle.
  const Vec2 layout = anchor->LocalToLayout(anchor->rect().center());
  const Vec2 local = parent->LayoutToLocal(layout);
  const Rect area = parent->rect();
  // The anchored position counts from the anchor point in the parent, so that point is taken off
  // first. With a parent from -200 to 200 and anchorMin.x at 0.5, reference.x is -200 + 400 * 0.5
  // = 0.
  const Vec2 reference = area.min() + area.size() * rect->anchorMin();
  Vec2 at = local - reference + panelOffset;
  // Kept inside its parent across: beside an end slot, the panel would hang half off the screen.
  const Rect own = rect->rect();
  // own.x is the panel's left edge relative to its pivot. With a parent from -200 to 200,
  // reference 0, own.x -50 and width 100, the position may run from -150 to 150.
  const float minX = area.min().x - reference.x - own.x;
  const float maxX = area.max().x - reference.x - own.x - own.width;
  // A panel wider than its parent has minX above maxX, a range std::clamp does not allow, so it
  // keeps its place.
  if (minX <= maxX) at.x = std::clamp(at.x, minX, maxX);
  rect->SetAnchoredPosition(at);
}

void GlobalUnlockedSkillIconItemUI::Awake() {
  if (const Image* icon = iconImage.get()) defaultIconSprite = icon->sprite();
  if (const Label* name = nameText.get()) defaultNameText = name->text();
  if (const Button* b = button.get()) defaultButtonColors = b->colors;
}

void GlobalUnlockedSkillIconItemUI::Bind(const UnitSkillDef* skill, GlobalSkillDetailPanelUI* panel) {
  boundSkill = skill;
  detailPanelUI = panel;
  if (Image* icon = iconImage.get()) {
    if (skill && !skill->skillIcon.empty())
      icon->SetSprite(skill->skillIcon);
    else
      icon->SetSprite(defaultIconSprite);
  }
  if (Label* name = nameText.get())
    name->SetText(skill && !skill->skillTitle.empty() ? skill->skillTitle : defaultNameText);
  Button* b = button.get();
  if (!b) return;
  // Without this, a second Bind would add OnClick again and one tap would show and hide the panel
  // at once.
  b->onClick.RemoveAllListeners();
  // Undoes the disabled colour that an earlier empty Bind may have changed.
  b->colors = defaultButtonColors;
  b->SetInteractable(skill != nullptr);
  if (skill)
    b->onClick.AddListener(*this, &GlobalUnlockedSkillIconItemUI::OnClick);
  else
    b->colors.disabled = b->colors.normal;  // an empty slot is not greyed out
}

void GlobalUnlockedSkillIconItemUI::OnClick() {
  GlobalSkillDetailPanelUI* panel = detailPanelUI.get();
  if (!boundSkill || !panel) return;
  LogInfo("[GlobalUnlockedSkillIconItemUI] 클릭한 글로벌 스킬: " + boundSkill->skillTitle);
  if (panel->IsShowing(boundSkill))
    panel->Hide();
  else
    panel->Show(boundSkill, object().GetComponent<RectTransform>());
}

void GlobalUnlockedSkillListUI::Awake() {
  BindSource();
}

void GlobalUnlockedSkillListUI::BindSource() {
  if (!killRewardSystem) killRewardSystem = GlobalSkillSource::I;
}

void GlobalUnlockedSkillListUI::Subscribe() {
  BindSource();
  if (GlobalSkillSource* source = killRewardSystem.get()) {
    source->OnGlobalUnlockedSkillsChanged.Connect(*this, &GlobalUnlockedSkillListUI::RefreshNow);
    _subscribed = source;
  }
}

void GlobalUnlockedSkillListUI::OnEnable() {
  Subscribe();
  if (refreshOnEnable) RefreshNow();
}

void GlobalUnlockedSkillListUI::Update() {
  if (_subscribed) return;
  Subscribe();
  if (_subscribed) RefreshNow();
}

void GlobalUnlockedSkillListUI::OnDisable() {
  // A hidden row takes its pop-up with it.
  if (GlobalSkillDetailPanelUI* panel = detailPanelUI.get()) panel->Hide();
  // Disconnects from the source that was really connected, as killRewardSystem is public and may
  // have been changed since.
  if (GlobalSkillSource* source = _subscribed.get())
    source->OnGlobalUnlockedSkillsChanged.Disconnect(*this, &GlobalUnlockedSkillListUI::RefreshNow);
  _subscribed.Reset();
}

void GlobalUnlockedSkillListUI::ClearSpawned() {
  for (const Ref<GlobalUnlockedSkillIconItemUI>& item : spawned)
    if (item) Destroy(item->object());
  spawned.clear();
  if (SceneObject* root = iconRoot.get()) {
    // A copy, so that the loop does not depend on the live child list while children are
    // destroyed. Every child of iconRoot goes, also one placed there by hand.
    const std::vector<SceneObject*> children = root->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) Destroy(**it);
  }
}

void GlobalUnlockedSkillListUI::RefreshNow() {
  ClearSpawned();
  const GlobalSkillSource* source = killRewardSystem.get();
  SceneObject* root = iconRoot.get();
  if (!source || !root || !iconItemPrefab) {
    object().SetActive(!hideIfEmpty);
    return;
  }
  const std::vector<const UnitSkillDef*> skills = source->GlobalUnlockedSkills();
  const int slots = std::max(0, fixedSlotCount);
  if (skills.empty()) {
    if (GlobalSkillDetailPanelUI* panel = detailPanelUI.get()) panel->Hide();
    if (slots == 0 && hideIfEmpty) {
      object().SetActive(false);
      return;
    }
  }
  if (hideIfEmpty && !object().activeSelf()) object().SetActive(true);
  for (int i = 0; i < slots; ++i) {
    SceneObject* made = iconItemPrefab->Instantiate(root);
    auto* item = made->GetComponent<GlobalUnlockedSkillIconItemUI>();
    if (!item) continue;
    // With 5 slots and 2 skills, slots 2 to 4 are bound to null and show as empty; with 7 skills,
    // the last two get no slot.
    item->Bind(i < static_cast<int>(skills.size()) ? skills[i] : nullptr, detailPanelUI.get());
    spawned.emplace_back(item);
  }
}

}  // namespace keg
