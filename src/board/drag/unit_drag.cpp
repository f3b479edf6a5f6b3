/*
 * Tells a tap from a drag by how far the pointer travels while held, then opens the panel or hands
 * the drop on. Down records the start, hold moves the unit once the threshold is passed, and up
 * settles the outcome. The three flags carry the gesture from one call to the next, so a release
 * does nothing to the unit unless a press was accepted first. The altars and the glow are told of
 * the drag along the way, and _pressPosition is where a refused drop sends the unit back.
 */
#include "board/drag/unit_drag.h"

#include <algorithm>
#include <cmath>

#include "battle/run_controllers.h"
#include "board/drag/board_drop.h"
#include "board/drag/drop_altar.h"
#include "board/highlight/merge_glow_highlighter.h"
#include "board/obstacles/obstacle_sell_ui.h"
#include "board/panel/unit_panel_ui.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "engine/core/log.h"
#include "engine/render/line_renderer.h"
#include "engine/render/quad.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/event_system.h"

namespace keg {
namespace {

// Floors for the dash settings; a texture at least 8 wide has room for both a dash and a gap.
constexpr int kMinDashWidth = 8;
constexpr int kMinDashHeight = 2;
constexpr float kMinDashWorldSize = 0.01f;

// Looks upward from each hit in turn, so a hit on an image inside a cell still finds the cell.
template <class T>
T* FirstUnder(Vec2 layout) {
  World* world = World::CurrentOrNull();
  if (!world) return nullptr;
  for (const RaycastHit& hit : UiRaycastAll(*world, layout))
    if (T* found = hit.object ? hit.object->GetComponentInParent<T>() : nullptr) return found;
  return nullptr;
}

bool IsPointerOverAnyUI() {
  EventSystem* events = EventSystem::Current();
  return events && events->IsPointerOverUi();
}

}  // namespace

BuildSlotUI* FindSlotUnderPointer(Vec2 layout) {
  return FirstUnder<BuildSlotUI>(layout);
}

DropAltar* FindSacrificeAltarUnderPointer(Vec2 layout) {
  return FirstUnder<DropAltar>(layout);
}

UnitDrag::UnitDrag() = default;
UnitDrag::~UnitDrag() = default;

void UnitDrag::SetCurrentSlot(BuildSlotUI* slot) {
  currentSlot = Ref<BuildSlotUI>(slot);
}

void UnitDrag::Awake() {
  if (!slotsCanvas && UnitPlacer::I) slotsCanvas = UnitPlacer::I->slotsCanvas;
  if (!slotsCanvas) LogWarning("[UnitDrag] slotsCanvas not assigned.");
  _glow = Ref<MergeGlowHighlighter>(World::Current().FindObjectOfType<MergeGlowHighlighter>(true));
  CreateDragLine();
  ShowLine(false);
}

void UnitDrag::OnEnable() {
  ShowLine(false);
  _pointerDown = _isDragging = _suppressThisPress = false;
  _hoveredAltar.Reset();
}

void UnitDrag::OnDisable() {
  // Announced only if this unit was being dragged, so that disabling a resting unit does not end
  // another unit's drag for the altars.
  if (_isDragging) DropAltar::SetGlobalDragActive(false);
  ShowLine(false);
  _pointerDown = _isDragging = _suppressThisPress = false;
  UpdateHoveredSacrificeAltar(nullptr);
}

// With onlyInShop set, the slot machine's controller decides alone when it exists; the card shop's
// is asked only without it, and with neither the answer is no.
bool UnitDrag::CanInteract() const {
  if (!onlyInShop) return true;
  if (RunController* live = RunControllers::SlotMachine()) return live->phase == GamePhase::Shop;
  if (RunController* older = RunControllers::CardShop()) return older->phase == GamePhase::Shop;
  return false;
}

bool UnitDrag::TutorialBlocksWorld() {
  return tutorialBlocksWorldInput && tutorialBlocksWorldInput();
}

void UnitDrag::OnWorldPointerDown(const WorldPointer& pointer) {
  if (BlockWorldClick || TutorialBlocksWorld()) return;
  _suppressThisPress = false;
  if (!CanInteract()) return;
  if (blockIfPointerOverUI && IsPointerOverAnyUI()) {
    _pointerDown = _isDragging = false;
    // Marks the matching release, which then only tidies up and makes neither a tap nor a drop.
    _suppressThisPress = true;
    return;
  }
  // A unit whose recorded cell is held by another unit ignores the press; having no cell, or an
  // empty one, does not stop it.
  if (BuildSlotUI* slot = currentSlot.get()) {
    SceneObject* standing = slot->OccupiedUnit();
    if (standing && standing != &object()) return;
  }
  _pointerDown = true;
  _isDragging = false;
  // Two starting points: the unit's own position, for the way back, and the pointer's, for
  // measuring travel.
  _pressPosition = object().position();
  _downWorldPos = OnDragPlane(pointer.position);
  ShowLine(false);
}

void UnitDrag::OnWorldPointerHold(const WorldPointer& pointer) {
  if (!_pointerDown) return;
  if (TutorialBlocksWorld()) {
    CancelCurrentPointer();
    return;
  }
  if (!CanInteract()) return;
  const Vec3 m = OnDragPlane(pointer.position);
  if (!_isDragging) {
    // Measured only until the drag starts, so moving back to the start later does not turn it into
    // a tap again. At the default 0.15, a travel of 0.1 is still a tap and 0.2 is a drag.
    if (glm::distance(Vec2(m), Vec2(_downWorldPos)) < dragThresholdWorld) return;
    _isDragging = true;
    DropAltar::SetGlobalDragActive(true);
    if (MergeGlowHighlighter* glow = _glow.get()) glow->ShowCandidates(&object());
    if (useDragLine) ShowLine(true);
  }
  object().SetPosition(m);
  if (useDragLine) UpdateLine(m);
  UpdateHoveredSacrificeAltar(FindSacrificeAltarUnderPointer(pointer.layoutPosition));
}

void UnitDrag::OnWorldPointerUp(const WorldPointer& pointer) {
  if (MergeGlowHighlighter* glow = _glow.get()) glow->Clear();
  // Looked up before the UI check below, because an altar is found by the UI raycast too and a
  // release over one must get through.
  DropAltar* altar = FindSacrificeAltarUnderPointer(pointer.layoutPosition);
  if (TutorialBlocksWorld()) {
    CancelCurrentPointer();
    // Left where the finger let go, the unit would stand off its cell until the next re-homing.
    if (_isDragging || _pointerDown) Revert();
    return;
  }
  if (_suppressThisPress) {
    _suppressThisPress = _pointerDown = _isDragging = false;
    CleanUp();
    return;
  }
  if (blockIfPointerOverUI && IsPointerOverAnyUI() && !altar) {
    // Kept because the flag is cleared before the decision; a press that never became a drag has
    // not moved the unit and needs no return.
    const bool wasDragging = _isDragging;
    _pointerDown = _isDragging = false;
    CleanUp();
    if (wasDragging) Revert();
    return;
  }
  if (!_pointerDown) {
    CleanUp();
    return;
  }
  _pointerDown = false;
  if (_isDragging) {
    // Cleared before the drop is handed on: if the drop disables this unit, OnDisable then finds
    // no drag to end a second time.
    _isDragging = false;
    CleanUp();
    HandleDropOrRevert(pointer.layoutPosition);
    return;
  }
  CleanUp();
  const bool panelsClosed = !UnitPanelUI::IsOpen() && !ObstacleSellUIController::IsOpen();
  if (panelsClosed && CanInteract() && UnitPanelUI::I) UnitPanelUI::I->Show(&object());
}

// Stops the gesture at once, clearing the flags and the glow as well, which CleanUp leaves to its
// callers.
void UnitDrag::CancelCurrentPointer() {
  _pointerDown = _isDragging = _suppressThisPress = false;
  ShowLine(false);
  DropAltar::SetGlobalDragActive(false);
  UpdateHoveredSacrificeAltar(nullptr);
  if (MergeGlowHighlighter* glow = _glow.get()) glow->Clear();
}

void UnitDrag::CleanUp() {
  ShowLine(false);
  DropAltar::SetGlobalDragActive(false);
  UpdateHoveredSacrificeAltar(nullptr);
}

void UnitDrag::Revert() {
  UpdateHoveredSacrificeAltar(nullptr);
  object().SetPosition(_pressPosition);
}

void UnitDrag::HandleDropOrRevert(Vec2 layout) {
  if (MergeGlowHighlighter* glow = _glow.get()) glow->Clear();
  UnitPlacer* board = UnitPlacer::I.get();
  BoardDragDrop* drop = BoardDragDrop::Of(board);
  if (!board || !drop) {
    Revert();
    return;
  }
  // The altar is asked before the board. One that declines lets the drop go on to the cell lookup.
  if (DropAltar* altar = FindSacrificeAltarUnderPointer(layout);
      altar && altar->TryAcceptDraggedUnit(object()))
    return;
  BuildSlotUI* target = FindSlotUnderPointer(layout);
  if (!target) {
    Revert();
    return;
  }
  if (!drop->TryDropPlacedUnitOnSlot(&object(), target)) {
    LogInfo("[UnitDrag] Drop failed -> revert");
    Revert();
  }
}

// Clears the old altar before marking the next, so this unit keeps at most one altar hovered;
// nullptr just clears.
void UnitDrag::UpdateHoveredSacrificeAltar(DropAltar* next) {
  if (_hoveredAltar.get() == next) return;
  if (DropAltar* old = _hoveredAltar.get()) old->isDragHovering = false;
  _hoveredAltar = Ref<DropAltar>(next);
  if (next) next->isDragHovering = true;
}

void UnitDrag::MakeDashTexture() {
  auto image = std::make_unique<DynamicImage>();
  image->width = std::max(dashTextureWidth, kMinDashWidth);
  image->height = std::max(dashTextureHeight, kMinDashHeight);
  image->channels = 4;
  image->filterLinear = false;
  image->repeat = true;
  // The opaque columns come first: width 64 with fill 0.5 gives 32, so columns 32 to 63 become the
  // gap. The clamp keeps at least one column of each, even at fill 0 or 1.
  const int filled = std::clamp(static_cast<int>(std::nearbyint(dashFill * static_cast<float>(image->width))),
                                1, image->width - 1);
  const auto width = static_cast<size_t>(image->width);
  // Starts as opaque white; the loop then zeroes just the alpha byte, at offset 3 of each gap
  // pixel.
  image->pixels.assign(width * static_cast<size_t>(image->height) * 4, 255);
  for (size_t y = 0; y < static_cast<size_t>(image->height); ++y)
    for (auto x = static_cast<size_t>(filled); x < width; ++x) image->pixels[(y * width + x) * 4 + 3] = 0;
  image->version = 1;
  _dashTexture = std::move(image);
}

// Reuses the child and its renderer when they exist, so running it again applies new settings to
// the same line instead of adding a second.
void UnitDrag::CreateDragLine() {
  MakeDashTexture();
  SceneObject* holder = object().FindChild("DragLine");
  if (!holder) holder = SceneObject::Create("DragLine", &object());
  LineRenderer* line = holder->GetComponent<LineRenderer>();
  if (!line) line = &holder->AddComponent<LineRenderer>();
  line->startWidth = line->endWidth = dragLineWidth;
  // The renderer gets a plain pointer while this component owns the image. MakeDashTexture frees
  // the previous one, so the pointer must be set again after each call.
  line->texture = _dashTexture.get();
  line->textureMode = LineTextureMode::Tile;
  line->textureTileLength = std::max(kMinDashWorldSize, dashWorldSize);
  line->sortingOrder = dragLineSortingOrder;
  line->SetColor(dragLineColor);
  line->points = {Vec2(0), Vec2(0)};
  _dragLine = Ref<LineRenderer>(line);
}

// Before Awake there is no line yet, and Awake will read the settings itself. A line rebuilt
// during a drag stays hidden until the next drag starts.
void UnitDrag::RebuildDragLineRuntime() {
  ShowLine(false);
  if (_dragLine) CreateDragLine();
}

void UnitDrag::ShowLine(bool on) {
  if (LineRenderer* line = _dragLine.get()) line->SetEnabled(on);
}

// The line runs from where the unit was picked up to the finger, so that it shows the way back.
void UnitDrag::UpdateLine(Vec3 pointer) {
  LineRenderer* line = _dragLine.get();
  if (!line || !line->enabled()) return;
  line->points = {Vec2(_pressPosition), Vec2(pointer)};
}

}  // namespace keg
