// DeckReplacePopupUI: where a unit deployed from the unit page goes into the battle deck. It shows
// the deck's eight slots; the chosen one takes the unit (the unit that was there leaves the deck),
// the deck strip is rebuilt and the popup closes. Opening it hides the unit page, and its window
// pops and then pulses gently for a moment to draw the eye.
//
// DeckReplaceSlotUI is one choice. With its own button even an empty slot can be chosen; without
// one, only the card inside takes the tap.
#pragma once

#include <memory>
#include <string>

#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "meta/units/spawned_cards.h"

namespace keg {

class BattleDeckPanelUI;
class Button;
class DeckReplacePopupUI;
class Image;
class RectTransform;
class Template;

class DeckReplaceSlotUI : public Component {
 public:
  Ref<Image> iconImage;
  Ref<SceneObject> emptyRoot;
  Ref<Button> button;

  void Bind(DeckReplacePopupUI& owner, const UnitDatabase* db, const std::string& unitId, int index);
  void OnClick();

  int slotIndex() const { return _slotIndex; }

 private:
  int _slotIndex = -1;
  Ref<DeckReplacePopupUI> _popup;
};

class DeckReplacePopupUI : public Component {
 public:
  static inline Ref<DeckReplacePopupUI> I;

  Ref<SceneObject> root;
  Ref<RectTransform> slotRoot;
  const Template* slotPrefab = nullptr;
  Ref<Button> closeButton;
  std::shared_ptr<const UnitDatabase> unitDatabase;
  Ref<BattleDeckPanelUI> battleDeckPanelUI;

  // What pops: this rectangle, else the root's, else the popup's own.
  Ref<RectTransform> attentionScaleTarget;
  bool playScaleAttentionOnOpen = true;
  float attentionPopDuration = 0.22f;
  float attentionStartScale = 0.92f;
  float attentionOverScale = 1.08f;
  float attentionUnderScale = 0.98f;
  float attentionPulseDuration = 0.75f;
  float attentionPulseScaleAmount = 0.035f;
  float attentionPulseSpeed = 2.5f;  // cycles a second

  void Open(const std::string& unitId);
  void Hide();
  void Refresh();
  void OnClickReplaceSlot(int slotIndex);
  void PlayOpenAttention();
  void StopOpenAttention(bool resetScale);
  RectTransform* GetAttentionScaleTarget() const;

  // The pop's scale at progress p (0..1): up past 1, back under it and home.
  float AttentionPopScale(float p) const;
  // The pulse's scale at `elapsed` of `duration` real seconds, at real time `time`.
  float AttentionPulseScale(float elapsed, float duration, double time) const;

  const std::string& selectedUnitId() const { return _selectedUnitId; }
  const SpawnedCards& spawned() const { return _spawned; }
  bool attentionPlaying() const { return _attentionCo.running(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  Routine CoOpenAttention(Ref<RectTransform> target);

  std::string _selectedUnitId;
  SpawnedCards _spawned;
  RoutineHandle _attentionCo;
  Vec3 _attentionBaseScale{1, 1, 1};
};

}  // namespace keg
