/*
 * Draws the active synergies as a row of icons and shows the details of one of them in a panel
 * under the tapped icon. A refresh destroys the row and builds it again from the manager's active
 * list, binding each icon to its definition and to the one detail panel. A tap goes from the
 * icon's button to the panel's toggle, which either hides the panel or shows, fills and then
 * positions it. Definitions are held as plain pointers, so they have to outlive the widgets that
 * show them.
 */
#include "board/synergy/synergy_panels.h"

#include "board/synergy/synergy_definition.h"
#include "board/synergy/synergy_manager.h"
#include "engine/core/format.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"

namespace keg {
namespace {

// An empty name both clears the picture and disables the image; a later call with a name enables
// it again. The cast names the pointer overload of SetSprite.
void SetIcon(Image* image, const std::string& sprite) {
  if (!image) return;
  if (sprite.empty()) {
    image->SetSprite(static_cast<const Sprite*>(nullptr));
  } else {
    image->SetSprite(std::string_view(sprite));
  }
  image->SetEnabled(!sprite.empty());
}

}  // namespace

void SynergyDetailPanelUI::Awake() {
  // The rectangle comes from the same object that is shown and hidden, so moving it moves what the
  // player sees. One that is already assigned is kept.
  if (!panelRect) {
    SceneObject& holder = panelRoot ? *panelRoot : object();
    panelRect = Ref<RectTransform>(holder.GetComponent<RectTransform>());
  }
  if (!parentCanvas) parentCanvas = Ref<Canvas>(object().GetComponentInParent<Canvas>(true));
  if (Button* backdrop = backdropButton.get()) {
    // Listeners registered on the backdrop before this point are dropped, which leaves Hide as its
    // action.
    backdrop->onClick.RemoveAllListeners();
    backdrop->onClick.AddListener([this] { Hide(); });
  }
}

// No separate open flag is kept; the holder's own active flag is the answer.
bool SynergyDetailPanelUI::IsOpen() const {
  const SceneObject& holder = panelRoot ? *panelRoot : object();
  return holder.activeSelf();
}

void SynergyDetailPanelUI::SetVisible(bool on) {
  SceneObject& holder = panelRoot ? *panelRoot : object();
  holder.SetActive(on);
  // Switched together with the panel, so that a hidden panel leaves no active backdrop to catch
  // taps.
  if (backdropButton) backdropButton->object().SetActive(on);
}

void SynergyDetailPanelUI::Hide() {
  _current = nullptr;
  SetVisible(false);
}

// Null is a request to close.
void SynergyDetailPanelUI::Show(const SynergyDefinition* def) {
  _current = def;
  if (!def) {
    SetVisible(false);
    return;
  }
  SetVisible(true);
  BindData(*def);
}

void SynergyDetailPanelUI::ShowAt(const SynergyDefinition* def, RectTransform* anchor) {
  Show(def);
  // Placed after Show, because the position depends on the panel's size. Without an anchor the
  // panel stays where it was.
  if (def && anchor) PlaceBelow(*anchor);
}

void SynergyDetailPanelUI::Toggle(const SynergyDefinition* def) {
  // The same definition closes an open panel; a different one replaces the content while the panel
  // stays open.
  if (IsOpen() && _current == def) {
    Hide();
    return;
  }
  Show(def);
}

// Follows Toggle's closing rule, but showing also moves the panel, so tapping another icon carries
// the open panel over to it.
void SynergyDetailPanelUI::ToggleAt(const SynergyDefinition* def, RectTransform* anchor) {
  if (IsOpen() && _current == def) {
    Hide();
    return;
  }
  ShowAt(def, anchor);
}

void SynergyDetailPanelUI::BindData(const SynergyDefinition& def) {
  SetIcon(iconImage.get(), def.icon);
  if (titleText) titleText->SetText(def.synergyName);
  if (descText) descText->SetText(def.description);
  if (requirementText) requirementText->SetText(SynergyRequirementText(&def));
  if (bonusText) bonusText->SetText(SynergyBonusText(&def));
}

// Under the anchor's bottom edge, held inside the parent's rectangle.
void SynergyDetailPanelUI::PlaceBelow(RectTransform& anchor) {
  RectTransform* panel = panelRect.get();
  RectTransform* parent = panel ? panel->parentRect() : nullptr;
  if (!panel || !parent) return;
  const auto corners = anchor.worldCorners();
  // The midpoint of corners 0 and 3 is taken as the middle of the bottom edge. It is then
  // converted to the parent's space, the one the clamp limits are expressed in.
  const Vec2 bottomMid = (corners[0] + corners[3]) * 0.5f;
  Vec2 local = parent->WorldToLocal(bottomMid);
  const Vec2 size = panel->size();
  // With the default offsetY of 12, an anchor edge at y 40 gives 28 before clamping.
  Vec2 pos{local.x, local.y - offsetY};
  if (clampToCanvas) {
    const Rect area = parent->rect();
    const Vec2 pivot = panel->pivot();
    const auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    // The limits are shifted by the pivot so that the panel's edges, not just its pivot, stay
    // inside. For an area from -200 to 200, a width of 100 and a pivot of 0.5, x is held between
    // -150 and 150, so 180 becomes 150.
    pos.x = clamp(pos.x, area.min().x + pivot.x * size.x, area.max().x - (1 - pivot.x) * size.x);
    pos.y = clamp(pos.y, area.min().y + pivot.y * size.y, area.max().y - (1 - pivot.y) * size.y);
  }
  panel->SetAnchoredPosition(pos);
}

void SynergyIconUI::Awake() {
  if (!button) button = Ref<Button>(GetComponent<Button>());
  if (Button* b = button.get()) b->onClick.AddListener([this] { OnClickIcon(); });
}

void SynergyIconUI::Bind(const SynergyDefinition* def, SynergyDetailPanelUI* detailPanel) {
  // Stored before the null test, so that an icon bound to null also forgets its earlier synergy
  // and OnClickIcon does nothing.
  _def = def;
  _detailPanel = Ref<SynergyDetailPanelUI>(detailPanel);
  if (!def) {
    object().SetActive(false);
    return;
  }
  object().SetActive(true);
  SetIcon(iconImage.get(), def->icon);
  if (titleText) titleText->SetText(def->synergyName);
  if (descText) descText->SetText(def->description);
}

void SynergyIconUI::OnClickIcon() {
  if (_detailPanel && _def) _detailPanel->ToggleAt(_def, object().GetComponent<RectTransform>());
}

void ActiveSynergyPanelUI::RefreshUI() {
  // The old icons go before the early returns below, so a missing manager, container or prefab
  // leaves an empty row and not a stale one.
  for (const Ref<SceneObject>& icon : _spawned)
    if (icon) World::Current().Destroy(*icon);
  _spawned.clear();
  SynergyManager* manager = synergyManager ? synergyManager.get() : SynergyManager::I.get();
  if (!manager || !contentRoot || !iconPrefab) return;
  const auto& active = manager->ActiveSynergies();
  if (active.empty()) {
    // Without this the panel could go on showing a synergy that has ended.
    if (detailPanelUI) detailPanelUI->Hide();
    return;
  }
  for (size_t i = 0; i < active.size(); ++i) {
    const SynergyDefinition* def = active[i];
    SceneObject* icon = iconPrefab->Instantiate(contentRoot.get());
    // The number is the position in the active list: a synergy with id "fire" in second place
    // becomes "ActiveSynergy_fire_1".
    icon->SetName(Format("ActiveSynergy_{0}_{1}", def->synergyId, static_cast<int>(i)));
    if (SynergyIconUI* ui = icon->GetComponent<SynergyIconUI>()) ui->Bind(def, detailPanelUI.get());
    _spawned.emplace_back(icon);
  }
}

}  // namespace keg
