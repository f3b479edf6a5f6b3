// SpinChoiceItemUI: one offer card of the slot-machine shop, and the static unit card that the
// unit panel and the lobby show.
//
// Bound to an offer (Bind), it shows the unit in its rarity's frame, tags, glow and lights, with
// its price red while the run's points fall short. A tap opens the unit panel's preview; a drag
// lifts the card onto the root canvas, glows the board units it could merge into and hands the
// drop to the shop panel through the callbacks, then the card goes back to its place whatever
// happened. The offer is the controller's own record: a card bound again follows it ("구매완료").
// Bound to a catalogue row (BindUnitDefForPanel), it is a still, undraggable picture.
//
// Its entrance (rise, tilt, glow) and idle bob move `showAnimRoot`, a child, so that a drag, which
// moves the card itself, and the animations never fight; all of it runs on real time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "battle/units/unit_def.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/widgets/pointer_events.h"
#include "run/spin_offers.h"

namespace keg {

class Canvas;
class CanvasGroup;
class Graphic;
class Image;
class Label;
class MergeGlowHighlighter;
class Outline;
class RectTransform;
class SceneObject;
class UnitPanelUI;

class SpinChoiceItemUI : public Component,
                         public IPointerDownHandler,
                         public IPointerClickHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
 public:
  using DragCallback = std::function<void(int index, PointerEvent& event)>;

  struct RoleTagEntry {
    UnitRole role = UnitRole::Melee;
    std::string sprite;
  };
  struct TypeTagEntry {
    UnitType type = UnitType::Single;
    std::string sprite;
  };
  struct RareTagEntry {
    UnitRare rare = UnitRare::normal;
    std::string sprite;
  };
  struct RareFrameEntry {
    UnitRare rare = UnitRare::normal;
    std::string frameSprite;
    std::string backgroundSprite;
  };
  struct RareGlowEntry {
    UnitRare rare = UnitRare::normal;
    Color glowColor = Color::White();
  };
  struct RareLightEntry {
    UnitRare rare = UnitRare::normal;
    std::vector<Ref<SceneObject>> effectObjects;
  };

  Ref<Image> unitImage, legendUnitImage;
  Ref<SceneObject> defaultUnitImageObject, legendUnitImageObject;
  Ref<Label> titleText, descText, costText;
  Color costNormalColor = Color::White();
  Color costInsufficientColor{1, 0, 0, 1};
  Ref<Image> roleTagImage, typeTagImage, rareTagImage;
  Ref<Image> frameImage, backgroundImage;
  Ref<Label> soldOutText;
  std::vector<Ref<Graphic>> grayTargets;
  Color normalColor = Color::White();
  Color soldColor{0.5f, 0.5f, 0.5f, 1};
  Ref<Canvas> rootCanvas;
  Ref<CanvasGroup> canvasGroup;
  Ref<RectTransform> cardVisualRoot;
  float dragScale = 0.9f;
  bool openUnitPanelOnClick = true;
  bool allowOpenPanelWhenPurchased = true;
  int previewLevel = 1;
  Ref<UnitPanelUI> unitPanelUI;
  Ref<CanvasGroup> showCanvasGroup;
  Ref<RectTransform> showAnimRoot;
  Ref<Image> glowImage;
  float showStartYOffset = -80;
  float showStartScale = 0.75f;
  float showDuration = 0.28f;
  float glowDuration = 0.18f;
  float maxTilt = 6;  // degrees
  Ref<Outline> glowOutline;
  Color glowColor{1, 0.5f, 0.2f, 0};
  Vec2 glowStartDistance{2, 2}, glowEndDistance{12, 12};
  bool useIdleMotion = true;
  float idleMoveAmount = 8;
  float idleScaleAmount = 0;
  float idleSpeed = 0.8f;  // radians a second
  float idleStartDelay = 0.15f;
  Ref<MergeGlowHighlighter> mergeGlowHighlighter;
  int dragPreviewLevel = 1;
  std::vector<RoleTagEntry> roleTagEntries;
  std::vector<TypeTagEntry> typeTagEntries;
  std::vector<RareTagEntry> rareTagEntries;
  std::vector<RareFrameEntry> rareFrameEntries;
  std::vector<RareGlowEntry> rareGlowEntries;
  std::vector<RareLightEntry> rareLightEntries;
  bool animateRareLights = true;
  float rareLightMinScale = 0.92f, rareLightMaxScale = 1.08f;
  float rareLightMinAlpha = 0.35f, rareLightMaxAlpha = 1;
  float rareLightAnimSpeed = 2.2f;  // cycles a second

  void Bind(SpinOffer offer, int index, DragCallback onBeginDrag, DragCallback onDrag,
            DragCallback onEndDrag);
  void BindUnitDefForPanel(const UnitDef* def);
  void RefreshCostAffordability();
  void PlayShowAnimation(float delay);
  void SetUsedVisual(bool used);
  // The type-tag sprite of any card in the scene, inactive ones too; cached once found.
  static std::string FindTypeTagSprite(UnitType type);
  static void ClearTypeTagSpriteCache();

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

  const SpinOffer& boundOffer() const { return _boundOffer; }
  int boundIndex() const { return _boundIndex; }
  bool canDrag() const { return _canDrag; }
  bool dragging() const { return _dragging; }
  bool bobbing() const { return _idleCo.running(); }
  bool showing() const { return _showCo.running(); }

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  struct RareLightAnimState {
    Ref<SceneObject> target;
    Ref<CanvasGroup> canvasGroup;
    Vec3 baseScale{1, 1, 1};
    RoutineHandle co;
  };

  void ApplyRarity(const UnitDef& def, bool enableByPresence);
  void SetPicture(const UnitDef& def, bool enableByPresence);
  void SetTint(bool spent);
  void RestoreVisualScale();
  void ShowMergeTargets();
  void ClearMergeTargets();
  void ApplyRareLights(UnitRare rare);
  RareLightAnimState& LightState(SceneObject& light);
  void StopLight(RareLightAnimState& state);
  void StartIdle();
  void StopIdle();
  void ResetShowPose();
  Routine CoShow(float delay);
  Routine CoIdle();
  Routine CoLightPulse(Ref<SceneObject> light, float seed);

  static inline std::vector<std::pair<UnitType, std::string>> typeTagSpriteCache;

  Ref<RectTransform> _rectTransform;
  Ref<SceneObject> _originalParent;
  int _originalSiblingIndex = 0;
  Vec2 _originalAnchoredPosition{0, 0};
  Vec3 _originalCardScale{1, 1, 1};
  Vec2 _showBaseAnchoredPos{0, 0};
  Vec3 _showBaseScale{1, 1, 1};
  bool _dragging = false;
  bool _canDrag = false;
  int _boundIndex = -1;
  SpinOffer _boundOffer;
  DragCallback _onBeginDragOffer, _onDragOffer, _onEndDragOffer;
  float _idlePhase = 0;
  RoutineHandle _idleCo, _showCo;
  std::vector<RareLightAnimState> _rareLightAnimStates;
};

}  // namespace keg
