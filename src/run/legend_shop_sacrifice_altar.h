// LegendShopSacrificeAltar: where units and offer cards are given up for the legend shop. It shows
// the run's sacrifice count against the required one, lights up once the shop can open, swells and
// pulses while something is dragged (more when over it), and a tap opens its modal: the count, the
// chance an attempt succeeds now, and the button that tries.
//
// Outside the shop (with showOnlyInShop) its counter, pictures, buttons and count objects are
// hidden and it takes nothing. Keep the counter and the state picture below the altar's own object:
// hiding them must not switch the altar itself off.
#pragma once

#include <string>
#include <vector>

#include "board/drag/drop_altar.h"
#include "engine/core/math.h"
#include "engine/widgets/pointer_events.h"

namespace keg {

class Button;
class Image;
class Label;
class RectTransform;
class SceneObject;
class UIJuice;

class LegendShopSacrificeAltar : public DropAltar, public IPointerClickHandler {
 public:
  struct SacrificeCountObject {
    int requiredCount = 1;
    Ref<SceneObject> targetObject;
    bool deactivateWhenBelowCount = true;
  };

  Ref<Label> countText;
  std::string countFormat = "{0}/{1}";
  bool autoFindCountText = true;
  bool showOnlyInShop = true;
  bool useCountTextStateColor = true;
  Color inactiveCountTextColor = Color::White();
  Color activeCountTextColor = Color::White();
  Ref<Image> stateImage;
  bool autoFindStateImage = true;
  std::string inactiveSprite, activeSprite;
  Ref<RectTransform> hoverScaleTarget;
  bool autoUseStateImageForHover = true;
  float dragScaleMultiplier = 1.06f;
  float dragPulseScaleAmount = 0.04f;
  float hoverScaleMultiplier = 1.12f;
  float hoverPulseScaleAmount = 0.08f;
  float hoverPulseSpeed = 2.5f;
  float hoverScaleLerpSpeed = 14;
  Ref<SceneObject> hoverGlowObject;
  Ref<SceneObject> modalRoot;
  Ref<RectTransform> modalJuiceTarget;
  Ref<UIJuice> modalJuice;
  bool playJuiceOnOpen = true;
  Ref<Button> openLegendShopButton, closeModalButton;
  Ref<Image> modalStateImage;
  Ref<Label> modalCurrentCountText, modalTargetCountText, modalStatusText;
  std::string modalCurrentCountFormat = "{0}";
  std::string modalTargetCountFormat = "소환 확률 {1:0}%";
  std::string modalReadyText = "전설 상점을 열 수 있습니다.";
  std::string modalAttemptText = "전설 소환을 시도할 수 있습니다.";
  std::string modalNotReadyText = "제물이 더 필요합니다.";
  std::string modalOpenedText = "전설 상점이 열려 있습니다.";
  std::vector<SacrificeCountObject> sacrificeCountObjects;
  Vec3 baseHoverScale{1, 1, 1};

  // The enabled altars, in the order they were enabled.
  static const std::vector<Ref<LegendShopSacrificeAltar>>& ActiveAltars();
  static void RefreshActiveAltars();

  bool TryAcceptDraggedUnit(SceneObject& unit) override;
  void SetDragHover(bool hovering) { isDragHovering = hovering; }
  void SetDragActive(bool active);
  void RefreshVisual();
  void OpenModal();
  void CloseModal();
  void OnClickOpenLegendShopButton();
  void OnPointerClick(PointerEvent& event) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void UpdateHoverScale();
  void SetModalActive(bool active);
};

}  // namespace keg
