/*
 * Runs one offer card: it fills the widgets from an offer or a bare unit definition, animates the
 * card and passes its drags on to the callbacks it was bound with. Awake records the rest pose and
 * scale, and the entrance, idle and drag code return to them. PlayShowAnimation runs the entrance,
 * which ends by starting the idle motion; a drag stops the idle motion and restarts it after the
 * drop. _canDrag and _dragging, set by binding, by the used mark and by the drag handlers, decide
 * what may run. Rarity lights pulse in routines of their own.
 */
#include "run/shop/spin_choice_item_ui.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/highlight/merge_glow_highlighter.h"
#include "board/panel/unit_panel_ui.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "run/slot_machine_flow.h"

namespace keg {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
// A third of a turn, so cards 0, 1 and 2 bob evenly spread; card 3 would move in step with card 0.
constexpr float kIdlePhaseStep = kTwoPi / 3;
constexpr float kShowDip = 10;       // layout units the card dips at mid-rise
constexpr float kShowSwell = 0.18f;  // extra scale at mid-rise
constexpr float kGlowPeakAlpha = 0.45f;
constexpr float kGlowStartScale = 0.85f;
constexpr float kOutlinePeakAlpha = 0.7f;
constexpr float kMinLightSpeed = 0.01f;
constexpr const char* kPurchased = "구매완료";
constexpr const char* kUsed = "사용완료";

// The entrance's tilt is a look, not a rule: it draws from its own generator so that showing
// cards never moves the game's random sequence.
Random& TiltRandom() {
  static Random random(0x5eed7117);
  return random;
}

// The first entry whose key member equals the value, so of duplicates the earlier counts. The
// pointer leads into the vector and lasts only until that vector changes.
template <class Entry, class Key, class Member>
const Entry* FirstMatch(const std::vector<Entry>& entries, Member Entry::*key, Key value) {
  for (const Entry& entry : entries)
    if (entry.*key == value) return &entry;
  return nullptr;
}

// Compares the object's own switch, not whether its parents are active, and skips the call when
// nothing would change.
void SetActive(SceneObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

// A missing entry and an empty sprite name both clear the image. Its enabled flag is touched only
// with enableByPresence.
void SetTagSprite(Image* image, const std::string* sprite, bool enableByPresence) {
  if (!image) return;
  if (sprite && !sprite->empty())
    image->SetSprite(*sprite);
  else
    image->SetSprite(static_cast<const Sprite*>(nullptr));
  if (enableByPresence) image->SetEnabled(sprite && !sprite->empty());
}

// Without a controller every price counts as affordable. Points equal to the price are enough.
bool CanAfford(int price) {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  return !flow || flow->Points() >= price;
}

}  // namespace

void SpinChoiceItemUI::Awake() {
  _rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
  // References left empty are filled from the card itself, so the visual root and the animation
  // root can end up being the same transform.
  if (!rootCanvas)
    if (RectTransform* rt = _rectTransform.get()) rootCanvas = Ref<Canvas>(rt->canvas());
  if (!canvasGroup) {
    CanvasGroup* own = GetComponent<CanvasGroup>();
    canvasGroup = Ref<CanvasGroup>(own ? own : &object().AddComponent<CanvasGroup>());
  }
  if (!cardVisualRoot) cardVisualRoot = _rectTransform;
  if (RectTransform* visual = cardVisualRoot.get()) _originalCardScale = visual->object().localScale();
  if (!showCanvasGroup) showCanvasGroup = canvasGroup;
  if (!showAnimRoot) showAnimRoot = _rectTransform;
  // The entrance and idle code compute each pose from these two values, so they must be read
  // before either has moved the card.
  if (RectTransform* anim = showAnimRoot.get()) {
    _showBaseAnchoredPos = anim->anchoredPosition();
    _showBaseScale = anim->object().localScale();
  }
  if (Image* glow = glowImage.get()) glow->color.a = 0;
  if (Outline* outline = glowOutline.get()) {
    outline->effectColor = glowColor;
    outline->effectDistance = glowStartDistance;
  }
  // Besides lighting the normal set, this registers each light with LightState while it still has
  // its authored scale.
  ApplyRareLights(UnitRare::normal);
  if (!mergeGlowHighlighter)
    mergeGlowHighlighter =
        Ref<MergeGlowHighlighter>(World::Current().FindObjectOfType<MergeGlowHighlighter>());
}

void SpinChoiceItemUI::OnDisable() {
  // Stopping a pulse midway would leave its light at a passing scale and alpha; StopLight puts
  // both back.
  for (RareLightAnimState& state : _rareLightAnimStates) StopLight(state);
  ClearMergeTargets();
}

// Fills the card for a live offer. An offer without a unit hides the card, but a valid one does
// not switch it on: that is left to the caller. A purchased offer is shown tinted, with the sold
// label, and cannot be dragged.
void SpinChoiceItemUI::Bind(SpinOffer offer, int index, DragCallback onBeginDrag, DragCallback onDrag,
                            DragCallback onEndDrag) {
  _boundOffer = std::move(offer);
  _boundIndex = index;
  _onBeginDragOffer = std::move(onBeginDrag);
  _onDragOffer = std::move(onDrag);
  _onEndDragOffer = std::move(onEndDrag);
  if (!_boundOffer || !_boundOffer->unitDef) {
    SetActive(&object(), false);
    return;
  }
  const UnitDef& def = *_boundOffer->unitDef;
  if (Label* cost = costText.get()) {
    cost->SetText(Format("{0}", _boundOffer->buyPrice));
    cost->color = CanAfford(_boundOffer->buyPrice) ? costNormalColor : costInsufficientColor;
  }
  SetPicture(def, false);
  if (Label* title = titleText.get()) title->SetText(def.title);
  if (Label* desc = descText.get()) desc->SetText(def.description);
  ApplyRarity(def, false);
  const bool purchased = _boundOffer->purchased;
  if (Label* sold = soldOutText.get()) {
    SetActive(&sold->object(), purchased);
    if (purchased) sold->SetText(kPurchased);
  }
  SetTint(purchased);
  _canDrag = !purchased;
  RestoreVisualScale();
}

// Shows a unit for viewing only. With the offer gone, clicks, merge targets and price colouring
// return early, and _canDrag false keeps drags and the idle motion off. Unlike Bind, it switches
// the card on itself, and the price keeps its normal colour whatever the points are.
void SpinChoiceItemUI::BindUnitDefForPanel(const UnitDef* def) {
  _boundOffer.reset();
  _boundIndex = -1;
  _onBeginDragOffer = _onDragOffer = _onEndDragOffer = nullptr;
  _canDrag = _dragging = false;
  if (!def) {
    SetActive(&object(), false);
    return;
  }
  SetActive(&object(), true);
  if (Label* cost = costText.get()) {
    SetActive(&cost->object(), true);
    // A negative price is shown as 0.
    cost->SetText(Format("{0}", std::max(def->buyPrice, 0)));
    cost->color = costNormalColor;
  }
  if (Label* sold = soldOutText.get()) SetActive(&sold->object(), false);
  SetPicture(*def, true);
  if (Label* title = titleText.get()) title->SetText(def->title);
  if (Label* desc = descText.get()) {
    SetActive(&desc->object(), true);
    desc->SetText(def->description);
  }
  ApplyRarity(*def, true);
  SetTint(false);
  RestoreVisualScale();
}

void SpinChoiceItemUI::SetPicture(const UnitDef& def, bool enableByPresence) {
  const std::string& sprite = def.FusionIconOrIcon();
  // Both images get the sprite; the switches below decide which of the two is seen.
  for (Image* image : {unitImage.get(), legendUnitImage.get()}) {
    if (!image) continue;
    image->SetSprite(sprite);
    if (enableByPresence) image->SetEnabled(!sprite.empty());
  }
  const bool legend = def.su == UnitRare::legend;
  // The authored holder object wins; without one, the image's own object is switched.
  SceneObject* normalObject =
      defaultUnitImageObject ? defaultUnitImageObject.get() : (unitImage ? &unitImage->object() : nullptr);
  SceneObject* legendObject = legendUnitImageObject
                                  ? legendUnitImageObject.get()
                                  : (legendUnitImage ? &legendUnitImage->object() : nullptr);
  SetActive(normalObject, !legend);
  SetActive(legendObject, legend);
}

// Tags without a matching entry are cleared, whereas the frame, background and glow colour keep
// their previous values when the rarity has no entry.
void SpinChoiceItemUI::ApplyRarity(const UnitDef& def, bool enableByPresence) {
  const RoleTagEntry* role = FirstMatch(roleTagEntries, &RoleTagEntry::role, def.role);
  const TypeTagEntry* type = FirstMatch(typeTagEntries, &TypeTagEntry::type, def.type);
  const RareTagEntry* rare = FirstMatch(rareTagEntries, &RareTagEntry::rare, def.su);
  SetTagSprite(roleTagImage.get(), role ? &role->sprite : nullptr, enableByPresence);
  SetTagSprite(typeTagImage.get(), type ? &type->sprite : nullptr, enableByPresence);
  SetTagSprite(rareTagImage.get(), rare ? &rare->sprite : nullptr, enableByPresence);
  if (const RareFrameEntry* frame = FirstMatch(rareFrameEntries, &RareFrameEntry::rare, def.su)) {
    if (Image* image = frameImage.get()) image->SetSprite(frame->frameSprite);
    if (Image* image = backgroundImage.get()) image->SetSprite(frame->backgroundSprite);
  }
  if (const RareGlowEntry* glow = FirstMatch(rareGlowEntries, &RareGlowEntry::rare, def.su))
    glowColor = glow->glowColor;
  ApplyRareLights(def.su);
}

// Recolours the price after the points have changed, without binding the card again.
void SpinChoiceItemUI::RefreshCostAffordability() {
  Label* cost = costText.get();
  if (!cost || !_boundOffer) return;
  cost->color = CanAfford(_boundOffer->buyPrice) ? costNormalColor : costInsufficientColor;
}

void SpinChoiceItemUI::SetTint(bool spent) {
  for (const Ref<Graphic>& target : grayTargets)
    if (Graphic* graphic = target.get()) graphic->color = spent ? soldColor : normalColor;
}

void SpinChoiceItemUI::RestoreVisualScale() {
  if (RectTransform* visual = cardVisualRoot.get()) visual->object().SetLocalScale(_originalCardScale);
}

// Marks the card as spent or restores it, without changing the offer. Passing false makes the card
// draggable whatever the offer's purchased flag says, so the caller decides.
void SpinChoiceItemUI::SetUsedVisual(bool used) {
  if (Label* sold = soldOutText.get()) {
    SetActive(&sold->object(), used);
    // This branch does the same as the shared tail below and only skips the label text.
    if (!used) {
      SetTint(false);
      _canDrag = true;
      RestoreVisualScale();
      return;
    }
    // A bought offer reads the same whether the panel marked it or a later binding did.
    sold->SetText(_boundOffer && _boundOffer->purchased ? kPurchased : kUsed);
  }
  SetTint(used);
  _canDrag = !used;
  RestoreVisualScale();
  // The board may still be glowing for a drag of this card, whose targets no longer apply.
  if (used) ClearMergeTargets();
}

// Looks in the cache, then takes the first card that has a sprite for the type and remembers it. A
// miss gives an empty string and is not remembered, so the next call searches the cards again.
std::string SpinChoiceItemUI::FindTypeTagSprite(UnitType type) {
  for (const auto& [cachedType, sprite] : typeTagSpriteCache)
    if (cachedType == type && !sprite.empty()) return sprite;
  for (SpinChoiceItemUI* card : World::Current().FindObjectsOfType<SpinChoiceItemUI>(true)) {
    const TypeTagEntry* entry = FirstMatch(card->typeTagEntries, &TypeTagEntry::type, type);
    if (!entry || entry->sprite.empty()) continue;
    typeTagSpriteCache.emplace_back(type, entry->sprite);
    return entry->sprite;
  }
  return {};
}

// Cached names win over the cards' entries, so a change to those entries shows only after this.
void SpinChoiceItemUI::ClearTypeTagSpriteCache() {
  typeTagSpriteCache.clear();
}

void SpinChoiceItemUI::OnPointerDown(PointerEvent& /*event*/) {}

void SpinChoiceItemUI::OnPointerClick(PointerEvent& event) {
  // A release that ends a drag also arrives as a click, and must not open the panel.
  if (!openUnitPanelOnClick || event.button != 0 || event.endedDrag || _dragging) return;
  if (!_boundOffer || !_boundOffer->unitDef) return;
  if (_boundOffer->purchased && !allowOpenPanelWhenPurchased) return;
  // Looked up on the first click that needs it and kept from then on.
  if (!unitPanelUI) unitPanelUI = UnitPanelUI::I;
  UnitPanelUI* panel = unitPanelUI.get();
  if (!panel) {
    LogWarning("[SpinChoiceItemUI] UnitPanelUI reference is null. Cannot open unit preview panel.");
    return;
  }
  panel->ShowUnitDefPreview(_boundOffer->unitDef, _boundOffer->buyPrice, previewLevel);
}

void SpinChoiceItemUI::OnBeginDrag(PointerEvent& event) {
  RectTransform* rt = _rectTransform.get();
  Canvas* canvas = rootCanvas.get();
  if (!_canDrag || !rt || !canvas) return;
  _dragging = true;
  // _dragging is already set here, so StopIdle ends the motion without resetting the pose.
  StopIdle();
  // The parent, sibling index and position must be read before the card moves under the canvas, or
  // OnEndDrag would return it to the wrong place.
  _originalParent = Ref<SceneObject>(object().parent());
  _originalSiblingIndex = object().siblingIndex();
  _originalAnchoredPosition = rt->anchoredPosition();
  object().SetParent(&canvas->object(), true);
  // Last among the canvas's children, the card is drawn over its siblings.
  object().SetAsLastSibling();
  if (RectTransform* visual = cardVisualRoot.get())
    visual->object().SetLocalScale(_originalCardScale * dragScale);
  // The card stays under the pointer during the drag and would otherwise cover the drop target.
  if (CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = false;
  ShowMergeTargets();
  if (_onBeginDragOffer) _onBeginDragOffer(_boundIndex, event);
}

void SpinChoiceItemUI::OnDrag(PointerEvent& event) {
  Canvas* canvas = rootCanvas.get();
  if (!_canDrag || !_dragging || !_rectTransform || !canvas) return;
  // Only x and y follow the pointer; the card keeps its depth.
  object().SetPosition(Vec3(canvas->LayoutToWorld(event.position), object().position().z));
  if (_onDragOffer) _onDragOffer(_boundIndex, event);
}

void SpinChoiceItemUI::OnEndDrag(PointerEvent& event) {
  // Tested before the callback, so a card that the drop marks as used still goes back to its slot.
  if (!_canDrag || !_dragging) return;
  _dragging = false;
  Ref<SpinChoiceItemUI> self(this);
  // The panel resolves the drop first; the controller may bind every card again inside it.
  if (_onEndDragOffer) _onEndDragOffer(_boundIndex, event);
  // The drop may have destroyed this card.
  if (!self) return;
  // The parent comes first, because the sibling index and the anchored position only have meaning
  // relative to it.
  if (SceneObject* parent = _originalParent.get()) {
    object().SetParent(parent, true);
    object().SetSiblingIndex(_originalSiblingIndex);
  }
  if (RectTransform* rt = _rectTransform.get()) rt->SetAnchoredPosition(_originalAnchoredPosition);
  RestoreVisualScale();
  ClearMergeTargets();
  if (CanvasGroup* group = canvasGroup.get()) group->blocksRaycasts = true;
  // Does nothing when the drop has used up the card, as _canDrag is then false.
  StartIdle();
}

void SpinChoiceItemUI::ShowMergeTargets() {
  MergeGlowHighlighter* glow = mergeGlowHighlighter.get();
  if (!glow || !_boundOffer || !_boundOffer->unitDef || _boundOffer->unitDef->id.empty()) return;
  // A preview level below 1 is raised to 1.
  glow->ShowCandidatesByInfo(_boundOffer->unitDef->id, std::max(dragPreviewLevel, 1), nullptr);
}

void SpinChoiceItemUI::ClearMergeTargets() {
  if (MergeGlowHighlighter* glow = mergeGlowHighlighter.get()) glow->Clear();
}

void SpinChoiceItemUI::ResetShowPose() {
  RectTransform* anim = showAnimRoot.get();
  if (!anim) return;
  anim->SetAnchoredPosition(_showBaseAnchoredPos);
  anim->object().SetLocalScale(_showBaseScale);
  anim->object().SetLocalRotation(0);
}

// The idle motion and an earlier entrance write the same transform, so both are stopped and the
// pose is reset before a new entrance starts. An inactive card just stays at rest.
void SpinChoiceItemUI::PlayShowAnimation(float delay) {
  StopIdle();
  if (_showCo.running()) StopRoutine(_showCo);
  ResetShowPose();
  if (isActiveAndEnabled()) _showCo = StartRoutine(CoShow(delay));
}

// Three stages in real time: the rise, then the glow, then the outline, each skipped part needing
// no widget. The step functions hold their own references and test them, since a widget may
// disappear between frames.
Routine SpinChoiceItemUI::CoShow(float delay) {
  if (delay > 0) co_await RealSeconds(delay);
  Ref<RectTransform> anim = showAnimRoot;
  Ref<CanvasGroup> group = showCanvasGroup;
  if (CanvasGroup* g = group.get()) g->alpha = 0;
  const float tilt = TiltRandom().Range(-maxTilt, maxTilt);
  const Vec2 rest = _showBaseAnchoredPos;
  const Vec3 restScale = _showBaseScale;
  const Vec2 start = rest + Vec2{0, showStartYOffset};
  const Vec3 startScale = restScale * showStartScale;
  if (Image* glow = glowImage.get()) {
    glow->color.a = 0;
    glow->object().SetLocalScale(kGlowStartScale);
  }
  co_await Tween(showDuration, Clock::Real, [=](float p) {
    // e is a quartic ease-out and b a bump that is 0 at both ends. At half time e is 0.9375 and b
    // is 1, so the card has nearly arrived, with the full dip of 10 and the full swell.
    const float e = 1 - std::pow(1 - p, 4.0f);
    const float b = std::sin(std::numbers::pi_v<float> * p);
    if (CanvasGroup* g = group.get()) g->alpha = e;
    if (RectTransform* rt = anim.get()) {
      rt->SetAnchoredPosition(start + (rest - start) * e - Vec2{0, kShowDip * b});
      rt->object().SetLocalScale(startScale + (restScale * (1 + kShowSwell * b) - startScale) * e);
      rt->object().SetLocalRotation(tilt * (1 - e));
    }
  });
  if (CanvasGroup* g = group.get()) g->alpha = 1;
  // Sets the exact rest pose, clearing whatever rounding the last step left.
  ResetShowPose();
  if (Ref<Image> glow = glowImage) {
    co_await Tween(glowDuration, Clock::Real, [glow](float p) {
      if (!glow) return;
      glow->color.a = kGlowPeakAlpha * (1 - p);
      glow->object().SetLocalScale(0.9f + 0.3f * p);
    });
    if (glow) {
      glow->color.a = 0;
      glow->object().SetLocalScale(1);
    }
  }
  if (Ref<Outline> outline = glowOutline) {
    // Copied, because a new binding during the flash may change glowColor.
    const Color color = glowColor;
    const Vec2 from = glowStartDistance, to = glowEndDistance;
    co_await Tween(glowDuration, Clock::Real, [=](float p) {
      if (!outline) return;
      outline->effectColor = Color{color.r, color.g, color.b, kOutlinePeakAlpha * (1 - p)};
      outline->effectDistance = from + (to - from) * p;
    });
    if (outline) {
      outline->effectColor = Color{color.r, color.g, color.b, 0};
      outline->effectDistance = from;
    }
  }
  _showCo.Reset();
  StartIdle();
}

void SpinChoiceItemUI::StartIdle() {
  if (!useIdleMotion || !showAnimRoot || !object().activeInHierarchy() || !_canDrag) return;
  StopIdle();
  // Index 1 starts 120 degrees ahead of index 0, and index 2 starts 240 degrees ahead.
  _idlePhase = static_cast<float>(std::max(_boundIndex, 0)) * kIdlePhaseStep;
  _idleCo = StartRoutine(CoIdle());
}

void SpinChoiceItemUI::StopIdle() {
  if (_idleCo.running()) StopRoutine(_idleCo);
  _idleCo.Reset();
  // A held card is left alone; a reset would pull it away from the pointer.
  if (!_dragging) ResetShowPose();
}

Routine SpinChoiceItemUI::CoIdle() {
  if (idleStartDelay > 0) co_await RealSeconds(idleStartDelay);
  for (;;) {
    RectTransform* anim = showAnimRoot.get();
    if (!anim) co_return;
    if (!_dragging && _canDrag) {
      // The phase comes from the shared clock, not from when the routine began, so cards keep
      // their spacing even if they start on different frames.
      const float s = std::sin(static_cast<float>(Time().unscaledTime) * idleSpeed + _idlePhase);
      anim->SetAnchoredPosition(_showBaseAnchoredPos + Vec2{0, idleMoveAmount * s});
      // The sine is mapped to 0..1 here, so with a positive amount the card swells from its rest
      // scale and never goes below it.
      anim->object().SetLocalScale(_showBaseScale * (1 + idleScaleAmount * (0.5f * s + 0.5f)));
    } else {
      anim->SetAnchoredPosition(_showBaseAnchoredPos);
      anim->object().SetLocalScale(_showBaseScale);
    }
    co_await NextFrame();
  }
}

// Finds the light's record or creates it, adding a CanvasGroup if there is none. The base scale is
// taken at that moment, so the first call must come before a pulse. The reference holds only until
// another light is added, as the vector may move its records.
SpinChoiceItemUI::RareLightAnimState& SpinChoiceItemUI::LightState(SceneObject& light) {
  for (RareLightAnimState& state : _rareLightAnimStates)
    if (state.target.get() == &light) return state;
  RareLightAnimState state;
  state.target = Ref<SceneObject>(&light);
  CanvasGroup* group = light.GetComponent<CanvasGroup>();
  state.canvasGroup = Ref<CanvasGroup>(group ? group : &light.AddComponent<CanvasGroup>());
  state.baseScale = light.localScale();
  _rareLightAnimStates.push_back(std::move(state));
  return _rareLightAnimStates.back();
}

void SpinChoiceItemUI::StopLight(RareLightAnimState& state) {
  if (state.co.running()) StopRoutine(state.co);
  state.co.Reset();
  if (SceneObject* light = state.target.get()) light->SetLocalScale(state.baseScale);
  if (CanvasGroup* group = state.canvasGroup.get()) group->alpha = 1;
}

// Switches on the lights of one rarity and off those of the others. An object listed under several
// rarities follows the last entry that names it.
void SpinChoiceItemUI::ApplyRareLights(UnitRare rare) {
  for (size_t i = 0; i < rareLightEntries.size(); ++i) {
    const RareLightEntry& entry = rareLightEntries[i];
    for (size_t j = 0; j < entry.effectObjects.size(); ++j) {
      SceneObject* light = entry.effectObjects[j].get();
      if (!light) continue;
      RareLightAnimState& state = LightState(*light);
      if (entry.rare != rare) {
        StopLight(state);
        SetActive(light, false);
        continue;
      }
      SetActive(light, true);
      // On an inactive card the light is on but steady, until this method runs again.
      if (!animateRareLights || !isActiveAndEnabled()) continue;
      // Ends a pulse left from an earlier binding, so that two never drive one light.
      StopLight(state);
      // Spreads the lights out in time: entry 1, object 2 gives 0.73 + 0.74 = 1.47, and as phases
      // count whole turns, only the 0.47 matters.
      const float seed = 0.73f * static_cast<float>(i) + 0.37f * static_cast<float>(j);
      state.co = StartRoutine(CoLightPulse(state.target, seed));
    }
  }
}

Routine SpinChoiceItemUI::CoLightPulse(Ref<SceneObject> light, float seed) {
  // The light must exist here. The values needed are copied before the first wait, because the
  // record may move later.
  RareLightAnimState* state = &LightState(*light);
  const Vec3 base = state->baseScale;
  Ref<CanvasGroup> group = state->canvasGroup;
  while (light && light->activeInHierarchy()) {
    // Speed is in pulses a second, at least 0.01, so even a setting of 0 drifts slowly.
    const float phase =
        seed + static_cast<float>(Time().unscaledTime) * std::max(rareLightAnimSpeed, kMinLightSpeed);
    // At phase 0.25 w is 1, the largest and strongest point; at 0.75 it is 0.
    const float w = Clamp01(0.5f * std::sin(kTwoPi * phase) + 0.5f);
    light->SetLocalScale(base * (rareLightMinScale + (rareLightMaxScale - rareLightMinScale) * w));
    if (CanvasGroup* g = group.get())
      g->alpha = rareLightMinAlpha + (rareLightMaxAlpha - rareLightMinAlpha) * w;
    co_await NextFrame();
  }
  // The loop also ends when the light is switched off from elsewhere, so it restores scale and
  // alpha itself.
  if (light) light->SetLocalScale(base);
  if (CanvasGroup* g = group.get()) g->alpha = 1;
}

}  // namespace keg
