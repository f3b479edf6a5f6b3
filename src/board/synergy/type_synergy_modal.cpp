/*
 * Fills the type-synergy modal from the manager's states and plays its opening animation. A
 * refresh destroys the old entries and makes new ones in the order of the states, choosing a
 * container for each and deciding whether it carries the type's header. Opening activates the
 * panel, refreshes it and starts a routine, whose handle is kept so that closing or reopening can
 * stop it. The list comes from the manager bound to the modal, while an entry asks the global
 * instance for its title and description.
 */
#include "board/synergy/type_synergy_modal.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"

namespace keg {
namespace {

constexpr float kPopSeconds = 0.22f;
constexpr float kPopStartScale = 0.85f;

}  // namespace

// The alpha is scaled, not replaced: an active alpha of 0.8 with the default factor 0.45 gives
// 0.36.
Color TypeSynergyModalEntryUI::GetDisplayColor(Color active, bool isActive) const {
  if (isActive || !useInactiveAlpha) return active;
  return active.WithAlpha(active.a * inactiveAlpha);
}

void TypeSynergyModalEntryUI::Bind(const TypeSynergyManager::RuntimeState& state, bool showHeader) {
  // May be null; title and description are then blank, while type name and progress still come
  // from the state.
  const TypeSynergyManager* manager = TypeSynergyManager::I.get();
  if (headerRoot) headerRoot->SetActive(showHeader);
  if (headerText) headerText->SetText(TypeSynergyManager::GetTypeDisplayName(state.type));
  if (Image* icon = iconImage.get()) {
    // The rule's own icon comes first, then the type's tag picture if a source is set. When both
    // yield nothing the image is disabled.
    std::string sprite = state.rule ? state.rule->icon : std::string();
    if (sprite.empty() && TypeSynergyManager::typeTagSprite)
      sprite = TypeSynergyManager::typeTagSprite(state.type);
    if (!sprite.empty()) icon->SetSprite(std::string_view(sprite));
    icon->SetEnabled(!sprite.empty());
    icon->color = GetDisplayColor(activeIconColor, state.isActive);
  }
  if (Label* title = titleText.get()) {
    title->SetText(manager ? manager->GetRuleTitle(state.rule) : "");
    title->color = GetDisplayColor(activeTitleColor, state.isActive);
  }
  if (Label* desc = descriptionText.get()) {
    desc->SetText(manager ? manager->GetRuleDescription(state.rule) : "");
    desc->color = GetDisplayColor(activeDescriptionColor, state.isActive);
  }
  if (Label* progress = progressText.get()) {
    progress->SetText(Format("{0}/{1}", state.currentScore, state.requiredScore));
    progress->color = GetDisplayColor(activeProgressColor, state.isActive);
  }
  if (activeRoot) activeRoot->SetActive(state.isActive);
  if (inactiveRoot) inactiveRoot->SetActive(!state.isActive);
}

void TypeSynergyModalUI::Awake() {
  if (closeButton) closeButton->onClick.AddListener([this] { Close(); });
  if (backdropButton) backdropButton->onClick.AddListener([this] { Close(); });
}

// Searches only while no manager is set: first from this object up through its parents, then the
// global instance. Refresh and Open both call it, so a manager that appears later is still picked
// up.
void TypeSynergyModalUI::Bind() {
  if (!typeSynergyManager) {
    TypeSynergyManager* found = object().GetComponentInParent<TypeSynergyManager>(true);
    typeSynergyManager = Ref<TypeSynergyManager>(found ? found : TypeSynergyManager::I.get());
  }
}

SceneObject& TypeSynergyModalUI::Root() {
  return panelRoot ? *panelRoot : object();
}

// The manager's recalculation calls this as its last step, so it must not start a recalculation
// itself: the two would call each other without end.
void TypeSynergyModalUI::RefreshUI() {
  Bind();
  for (const Ref<SceneObject>& entry : _spawnedEntries)
    if (entry) World::Current().Destroy(*entry);
  _spawnedEntries.clear();
  TypeSynergyManager* manager = typeSynergyManager.get();
  if (!manager || !entryPrefab) {
    // Without a manager or a prefab nothing can be listed, and the notice is hidden so as not to
    // claim that there are no rules.
    if (emptyText) emptyText->SetActive(false);
    return;
  }
  const auto& states = manager->States();
  if (emptyText) emptyText->SetActive(states.empty());
  std::vector<UnitType> seen;
  for (const TypeSynergyManager::RuntimeState& state : states) {
    if (!state.rule) continue;
    SceneObject* container = nullptr;
    // The first container set for this type wins, then the common contentRoot; with neither, the
    // state gets no entry.
    for (const TypeContentRoot& typed : typeContentRoots)
      if (typed.root && typed.type == state.type) {
        container = typed.root.get();
        break;
      }
    const bool dedicated = container != nullptr;
    if (!container) container = contentRoot.get();
    if (!container) continue;
    SceneObject* entry = entryPrefab->Instantiate(container);
    // Only the first entry of a type can carry the header: types A, A, B in contentRoot give
    // header, none, header. In a container of the type's own, hideEntryHeaderWhenUsingTypeRoot
    // drops it there too.
    const bool first = std::find(seen.begin(), seen.end(), state.type) == seen.end();
    const bool header = first && (!dedicated || !hideEntryHeaderWhenUsingTypeRoot);
    if (TypeSynergyModalEntryUI* ui = entry->GetComponent<TypeSynergyModalEntryUI>()) ui->Bind(state, header);
    seen.push_back(state.type);
    _spawnedEntries.emplace_back(entry);
  }
}

void TypeSynergyModalUI::Open() {
  Bind();
  Root().SetActive(true);
  RefreshUI();
  // On reopening during the animation the old routine is stopped first, so that two of them do not
  // drive the scale at once.
  if (_openRoutine) StopRoutine(_openRoutine);
  _openRoutine = StartRoutine(CoOpen());
}

Routine TypeSynergyModalUI::CoOpen() {
  // The backdrop takes no taps until the next frame, so the tap that opened the modal does not
  // close it at once.
  if (delayBackdropInteractableOnOpen && backdropButton) backdropButton->SetInteractable(false);
  co_await NextFrame();
  if (delayBackdropInteractableOnOpen && backdropButton) backdropButton->SetInteractable(true);
  if (RectTransform* rect = Root().GetComponent<RectTransform>()) {
    co_await Tween(kPopSeconds, Clock::Real, [rect](float t) {
      // Goes from 0.85 at t = 0 to 1 at t = 1; EaseOutBack overshoots a little before it settles.
      rect->object().SetLocalScale(kPopStartScale + (1 - kPopStartScale) * EaseOutBack(t));
    });
  }
  // Cleared at the end so that Open and Close do not try to stop a finished routine.
  _openRoutine.Reset();
}

void TypeSynergyModalUI::Close() {
  if (_openRoutine) StopRoutine(_openRoutine);
  _openRoutine.Reset();
  Root().SetActive(false);
}

void TypeSynergyModalUI::Toggle() {
  if (Root().activeSelf()) {
    Close();
  } else {
    Open();
  }
}

}  // namespace keg
