// The type-synergy modal: every rule with its progress ("3/6"), grouped by type, reached tiers lit
// and the others dimmed. Its content is rebuilt at every recalculation, open or not.
#pragma once

#include <vector>

#include "battle/units/unit_def.h"
#include "board/synergy/type_synergy_manager.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace keg {

class Button;
class Image;
class Label;
class SceneObject;
class Template;

// One row of the modal. It keeps no link to the state it was bound to, so a new score shows only
// after another Bind.
class TypeSynergyModalEntryUI : public Component {
 public:
  Ref<SceneObject> headerRoot;
  Ref<Label> headerText;
  Ref<Image> iconImage;
  Ref<Label> titleText, descriptionText, progressText;
  Ref<SceneObject> activeRoot, inactiveRoot;
  bool useInactiveAlpha = true;
  // A factor on each active colour's own alpha, not the final alpha.
  float inactiveAlpha = 0.45f;
  Color activeTitleColor = Color::White();
  Color activeDescriptionColor = Color::White();
  Color activeProgressColor = Color::White();
  Color activeIconColor = Color::White();

  void Bind(const TypeSynergyManager::RuntimeState& state, bool showHeader);
  Color GetDisplayColor(Color active, bool isActive) const;
};

class TypeSynergyModalUI : public Component {
 public:
  // Gives the entries of one type a container of their own. Types without one go to contentRoot.
  struct TypeContentRoot {
    UnitType type = UnitType::Single;
    Ref<SceneObject> root;
  };

  // Optional: when left empty it is looked up on the first refresh, and the result is kept.
  Ref<TypeSynergyManager> typeSynergyManager;
  Ref<SceneObject> panelRoot;
  std::vector<TypeContentRoot> typeContentRoots;
  Ref<SceneObject> contentRoot;
  const Template* entryPrefab = nullptr;
  // The notice for an empty list, which comes about when no rule is enabled or when the manager
  // has no board or unit database.
  Ref<SceneObject> emptyText;
  // Has no effect on entries in contentRoot, where the first of each type shows its header.
  bool hideEntryHeaderWhenUsingTypeRoot = true;
  Ref<Button> closeButton, backdropButton;
  bool delayBackdropInteractableOnOpen = true;

  void Toggle();
  void Open();
  void Close();
  void RefreshUI();
  const std::vector<Ref<SceneObject>>& spawnedEntries() const { return _spawnedEntries; }

 protected:
  void Awake() override;
  void OnEnable() override { RefreshUI(); }

 private:
  void Bind();
  SceneObject& Root();
  Routine CoOpen();

  std::vector<Ref<SceneObject>> _spawnedEntries;
  // Empty when no opening animation is running.
  RoutineHandle _openRoutine;
};

}  // namespace keg
