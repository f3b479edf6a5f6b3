/*
 * Keeps the altar's widgets in step with the run by polling: Update reads the live SlotMachineFlow
 * and rewrites them, so the altar stores no count of its own. Drops and button presses are handed
 * to the flow, which decides, and are followed by a refresh at once. Enabled altars sit in one
 * shared list, through which RefreshActiveAltars reaches them. Awake has to come first, as it
 * fills in unset widgets and records the resting scale that the hover animation starts from and
 * OnDisable returns to.
 */
#include "run/legend_shop_sacrifice_altar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/audio_flow.h"
#include "engine/core/format.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "run/slot_machine_flow.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

// Keeps the easing moving when hoverScaleLerpSpeed is set to zero or below.
constexpr float kMinLerpSpeed = 0.01f;

std::vector<Ref<LegendShopSacrificeAltar>>& Altars() {
  // Built on first use, so it does not depend on the order in which globals are initialised.
  static std::vector<Ref<LegendShopSacrificeAltar>> altars;
  return altars;
}

void SetActive(SceneObject* object, bool active) {
  // RefreshVisual runs from Update, so an object already in the wanted state is left alone instead
  // of being switched again.
  if (object && object->activeSelf() != active) object->SetActive(active);
}

template <class T>
void SetActive(const Ref<T>& component, bool active) {
  if (T* c = component.get()) SetActive(&c->object(), active);
}

// Walks from the end, dropping altars that are gone, so that one removed on the way is skipped.
template <class Fn>
void ForEachAltar(Fn fn) {
  auto& altars = Altars();
  for (size_t i = altars.size(); i-- > 0;) {
    // OnDisable erases from this same list, so i can lie past the end once fn has caused altars to
    // be disabled.
    if (i >= altars.size()) continue;
    LegendShopSacrificeAltar* altar = altars[i].get();
    if (!altar) {
      altars.erase(altars.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    fn(*altar);
  }
}

// Runs on the controller, which outlives a hidden altar.
Routine FailFeedbackNextFrame(Ref<SlotMachineFlow> flow) {
  co_await NextFrame();
  // The controller may have gone during the wait, so the reference is tested again.
  if (flow) flow->ShowLegendShopSacrificeFailFeedback();
}

}  // namespace

const std::vector<Ref<LegendShopSacrificeAltar>>& LegendShopSacrificeAltar::ActiveAltars() {
  return Altars();
}

void LegendShopSacrificeAltar::RefreshActiveAltars() {
  ForEachAltar([](LegendShopSacrificeAltar& altar) { altar.RefreshVisual(); });
}

void LegendShopSacrificeAltar::Awake() {
  if (!countText && autoFindCountText) countText = Ref<Label>(object().GetComponentInChildren<Label>(true));
  if (!stateImage && autoFindStateImage)
    stateImage = Ref<Image>(object().GetComponentInChildren<Image>(true));
  // The state picture must be looked up before this, since it is the first choice for the hover
  // target; the altar's own rectangle is the last resort.
  if (!hoverScaleTarget && autoUseStateImageForHover && stateImage)
    hoverScaleTarget = Ref<RectTransform>(stateImage->object().GetComponent<RectTransform>());
  if (!hoverScaleTarget) hoverScaleTarget = Ref<RectTransform>(object().GetComponent<RectTransform>());
  // Read before any hover scaling. Later goals are multiples of this value, so reading it from a
  // swollen target would make the altar grow for good.
  if (RectTransform* target = hoverScaleTarget.get()) baseHoverScale = target->object().localScale();
  if (Button* open = openLegendShopButton.get()) {
    // Removing first leaves one listener even if this one was already attached, so a click is
    // handled once.
    open->onClick.RemoveListener(*this, &LegendShopSacrificeAltar::OnClickOpenLegendShopButton);
    open->onClick.AddListener(*this, &LegendShopSacrificeAltar::OnClickOpenLegendShopButton);
  }
  if (Button* close = closeModalButton.get()) {
    close->onClick.RemoveListener(*this, &LegendShopSacrificeAltar::CloseModal);
    close->onClick.AddListener(*this, &LegendShopSacrificeAltar::CloseModal);
  }
}

void LegendShopSacrificeAltar::OnEnable() {
  DropAltar::OnEnable();
  auto& altars = Altars();
  // The list holds an altar at most once, so a refresh does not visit it twice.
  if (std::none_of(altars.begin(), altars.end(), [this](const auto& a) { return a.get() == this; }))
    altars.emplace_back(this);
  SetActive(hoverGlowObject.get(), false);
  RefreshVisual();
}

void LegendShopSacrificeAltar::OnDisable() {
  DropAltar::OnDisable();
  auto& altars = Altars();
  // Sweeps out references to destroyed altars along with this one.
  std::erase_if(altars, [this](const Ref<LegendShopSacrificeAltar>& a) { return !a || a.get() == this; });
  isDragHovering = false;
  SetActive(hoverGlowObject.get(), false);
  for (const SacrificeCountObject& entry : sacrificeCountObjects) SetActive(entry.targetObject.get(), false);
  // Update no longer eases the scale once the altar is disabled, so it is put back in one step.
  if (RectTransform* target = hoverScaleTarget.get()) target->object().SetLocalScale(baseHoverScale);
}

void LegendShopSacrificeAltar::Update() {
  RefreshVisual();
  UpdateHoverScale();
}

void LegendShopSacrificeAltar::SetDragActive(bool active) {
  // The end of a drag also ends the hover, even if no SetDragHover(false) came.
  if (!active) isDragHovering = false;
  DropAltar::SetGlobalDragActive(active);
}

void LegendShopSacrificeAltar::RefreshVisual() {
  // Without a controller the counts are 0 and the flags false, so the altar hides if
  // showOnlyInShop is set and otherwise shows an unlit, empty state.
  const SlotMachineFlow* flow = SlotMachineFlow::I.get();
  const bool inShop = flow && flow->Phase() == GamePhase::Shop;
  const int count = flow ? flow->GetLegendShopSacrificeCount() : 0;
  const int required = flow ? flow->GetLegendShopRequiredCount() : 0;
  const bool ready = flow && flow->CanOpenLegendShopFromSacrifice();
  const bool canAttempt = flow && flow->CanAttemptOpenLegendShopFromSacrifice();
  const bool open = flow && flow->IsLegendShopActive();
  const bool visible = inShop || !showOnlyInShop;
  // An attempt that may still fail does not light the altar; only a ready or already open shop
  // does.
  const bool lit = open || ready;

  if (Label* text = countText.get()) {
    SetActive(&text->object(), visible);
    // With nothing required there is no target to show, so 3 reads "3"; with 10 required the
    // default format gives "3/10".
    text->SetText(required <= 0 ? Format("{0}", count) : Format(countFormat, count, required));
    if (useCountTextStateColor) text->color = lit ? activeCountTextColor : inactiveCountTextColor;
  }
  const std::string& sprite = lit ? activeSprite : inactiveSprite;
  for (Image* image : {stateImage.get(), modalStateImage.get()}) {
    if (!image) continue;
    SetActive(&image->object(), visible);
    // An empty sprite name leaves the current picture in place.
    if (!sprite.empty()) image->SetSprite(sprite);
  }
  // Leaving the shop phase with the modal up closes it here, on the next refresh.
  if (!visible) CloseModal();

  for (const SacrificeCountObject& entry : sacrificeCountObjects) {
    SceneObject* target = entry.targetObject.get();
    if (!target) continue;
    const bool shown = visible && !open && count > 0;
    // For a requiredCount of 3, a count of 3 shows the object and a count of 2 hides it, unless
    // deactivateWhenBelowCount is off, when it stays as it was. A count of 0, an open shop or a
    // hidden altar hides it in either case. A requiredCount below 1 is taken as 1.
    if (shown && count >= std::max(entry.requiredCount, 1))
      SetActive(target, true);
    else if (!shown || entry.deactivateWhenBelowCount)
      SetActive(target, false);
  }

  if (Label* text = modalCurrentCountText.get()) text->SetText(Format(modalCurrentCountFormat, count));
  if (Label* text = modalTargetCountText.get()) {
    // The chance is turned into a percentage, so 0.25 becomes 25. The required count is passed as
    // {0}, which the default format leaves out.
    const float percent = flow ? flow->GetLegendShopSacrificeSuccessChance() * 100 : 0;
    text->SetText(Format(modalTargetCountFormat, required, percent));
  }
  // The order matters: an open shop outranks a ready one, and ready outranks a mere attempt, so
  // the strongest state that holds is named.
  if (Label* text = modalStatusText.get())
    text->SetText(open         ? modalOpenedText
                  : ready      ? modalReadyText
                  : canAttempt ? modalAttemptText
                               : modalNotReadyText);
  if (Button* button = openLegendShopButton.get()) {
    SetActive(&button->object(), visible);
    // The button works before the count is full, because an early attempt is allowed; an open shop
    // blocks it.
    button->SetInteractable(canAttempt && !open);
  }
  SetActive(closeModalButton, visible);
}

void LegendShopSacrificeAltar::UpdateHoverScale() {
  SetActive(hoverGlowObject.get(), isDragHovering);
  RectTransform* target = hoverScaleTarget.get();
  if (!target) return;
  const FrameClock& clock = Time();
  Vec3 goal = baseHoverScale;
  if (dragActive() || isDragHovering) {
    // Being over the altar wins over the general drag state, for both the swell and the pulse.
    const float m = isDragHovering ? hoverScaleMultiplier : dragScaleMultiplier;
    float pulse = 0;
    if (hoverPulseSpeed > 0) {
      const float amount = std::max(isDragHovering ? hoverPulseScaleAmount : dragPulseScaleAmount, 0.0f);
      // Unscaled time keeps the pulse going while game time is frozen. At a speed of 2.5 one pulse
      // takes 0.4 seconds.
      const double phase = 2 * std::numbers::pi * hoverPulseSpeed * clock.unscaledTime;
      // Moves the sine from -1..1 to 0..amount, so the pulse only adds: with the default hover
      // values the factor runs from 1.12 to 1.20.
      pulse = amount * (static_cast<float>(std::sin(phase)) + 1) / 2;
    }
    // The factor is held at 1 or more, so small multipliers cannot shrink the altar below its
    // resting size.
    goal = baseHoverScale * std::max(m + pulse, 1.0f);
  }
  // The share of the remaining distance covered this frame: at 60 frames a second and speed 14,
  // about 0.23. The upper limit of 1 stops a long frame from overshooting the goal.
  const float k =
      std::clamp(clock.unscaledDeltaTime * std::max(hoverScaleLerpSpeed, kMinLerpSpeed), 0.0f, 1.0f);
  const Vec3 now = target->object().localScale();
  target->object().SetLocalScale(now + (goal - now) * k);
}

void LegendShopSacrificeAltar::OnPointerClick(PointerEvent& event) {
  // Letting go of a drag over the altar is not a tap.
  if (event.endedDrag) return;
  OpenModal();
}

void LegendShopSacrificeAltar::OpenModal() {
  const SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow || (showOnlyInShop && flow->Phase() != GamePhase::Shop) || !modalRoot) return;
  AudioFlow::PlayClick();
  SetModalActive(true);
  // Fills in the current count and chance before the pop plays.
  RefreshVisual();
  if (!playJuiceOnOpen || !modalJuice) return;
  RectTransform* target =
      modalJuiceTarget ? modalJuiceTarget.get() : modalRoot->GetComponent<RectTransform>();
  if (!target) return;
  // Clears any scale left by an earlier pop, so it does not carry over into this one.
  target->object().SetLocalScale(1);
  modalJuice->Pop(target);
}

void LegendShopSacrificeAltar::CloseModal() {
  SetModalActive(false);
}

void LegendShopSacrificeAltar::SetModalActive(bool active) {
  SetActive(modalRoot.get(), active);
}

void LegendShopSacrificeAltar::OnClickOpenLegendShopButton() {
  AudioFlow::PlayClick();
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow) return;
  const bool opened = flow->TryOpenLegendShopFromSacrifice();
  RefreshVisual();
  CloseModal();
  // Started after the modal has closed, and one frame later still, so the feedback is not asked
  // for while the modal is up.
  if (!opened) flow->StartRoutine(FailFeedbackNextFrame(Ref<SlotMachineFlow>(flow)));
}

bool LegendShopSacrificeAltar::TryAcceptDraggedUnit(SceneObject& unit) {
  SlotMachineFlow* flow = SlotMachineFlow::I.get();
  if (!flow || (showOnlyInShop && flow->Phase() != GamePhase::Shop)) return false;
  // A refusal by the controller returns false with nothing changed on the altar.
  if (!flow->TrySacrificeUnitForLegendShop(&unit)) return false;
  RefreshVisual();
  return true;
}

}  // namespace keg
