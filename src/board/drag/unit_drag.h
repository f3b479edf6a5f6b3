// UnitDrag: the finger on a placed unit. A press and a release with little travel is a tap and
// opens the unit panel; more travel drags the unit under the finger with a dashed line back to
// where it was picked up, makes its merge partners glow, and on release hands the drop to the
// board (move, swap, merge) or to an altar under the finger. A drop the board refuses puts the
// unit back where it was picked up.
//
// The unit's collider takes the press (world pointer capture), so the finger keeps the unit
// whatever UI it passes over. Turn `blockIfPointerOverUI` off on unit templates: the board's
// cells are UI themselves, so with it on no drop is ever made.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/widgets/pointer_events.h"

namespace keg {

class BuildSlotUI;
class Canvas;
class DropAltar;
class LineRenderer;
class MergeGlowHighlighter;
struct DynamicImage;

class UnitDrag : public Component, public IWorldPointerHandler {
 public:
  bool blockIfPointerOverUI = true;
  bool onlyInShop = true;
  float dragThresholdWorld = 0.15f;
  float dragFixedZ = 0.4f;
  Ref<Canvas> slotsCanvas;
  bool useDragLine = true;
  float dragLineWidth = 0.08f;
  float dashWorldSize = 0.25f;
  float dashFill = 0.5f;
  int dashTextureWidth = 64;
  int dashTextureHeight = 8;
  int dragLineSortingOrder = 500;
  Color dragLineColor = Color::White();

  UnitDrag();
  ~UnitDrag() override;

  // The cell the unit stands on; the board keeps it.
  Ref<BuildSlotUI> currentSlot;

  // While set, presses on units do nothing (the fusion, upgrade and kill-reward panels).
  static inline bool BlockWorldClick = false;
  // The tutorial's overlay takes the world's input; none means it never does.
  static inline std::function<bool()> tutorialBlocksWorldInput;

  void ClearCurrentSlot() { currentSlot.Reset(); }
  void SetCurrentSlot(BuildSlotUI* slot);
  void RebuildDragLineRuntime();

  bool pointerDown() const { return _pointerDown; }
  bool isDragging() const { return _isDragging; }
  LineRenderer* dragLine() const { return _dragLine.get(); }
  const DynamicImage* dashTexture() const { return _dashTexture.get(); }

  void OnWorldPointerDown(const WorldPointer& pointer) override;
  void OnWorldPointerHold(const WorldPointer& pointer) override;
  void OnWorldPointerUp(const WorldPointer& pointer) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool CanInteract() const;
  static bool TutorialBlocksWorld();
  void CancelCurrentPointer();
  void CleanUp();
  void Revert();
  void HandleDropOrRevert(Vec2 layout);
  void UpdateHoveredSacrificeAltar(DropAltar* next);
  void CreateDragLine();
  void MakeDashTexture();
  void ShowLine(bool on);
  void UpdateLine(Vec3 pointer);
  Vec3 OnDragPlane(Vec2 world) const { return {world.x, world.y, dragFixedZ}; }

  bool _pointerDown = false;
  bool _isDragging = false;
  bool _suppressThisPress = false;
  Vec3 _downWorldPos{0, 0, 0};
  Vec3 _pressPosition{0, 0, 0};
  Ref<MergeGlowHighlighter> _glow;
  Ref<LineRenderer> _dragLine;
  std::unique_ptr<DynamicImage> _dashTexture;
  Ref<DropAltar> _hoveredAltar;
};

// The first cell, or altar, under a layout point in the UI's raycast order; nullptr when none.
BuildSlotUI* FindSlotUnderPointer(Vec2 layout);
DropAltar* FindSacrificeAltarUnderPointer(Vec2 layout);

}  // namespace keg
