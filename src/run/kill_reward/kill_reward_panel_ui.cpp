/*
 * Fills a row of reward cards, reports the pressed one through a callback and plays a staggered
 * entrance. The cards' rest positions are cached while they stand in place; entrance poses are
 * computed from them and SettleCard returns a card to them. A running entrance must therefore be
 * stopped and its cards settled before positions are cached again. Hiding drops the callback, so
 * later presses do nothing.
 */
#include "run/kill_reward/kill_reward_panel_ui.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/tween.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

void SetTextShown(const Ref<Label>& text, const std::string& value) {
  Label* label = text.get();
  if (!label) return;
  label->SetText(value);
  label->object().SetActive(!value.empty());
}

}  // namespace

Button* KillRewardPanelUI::ButtonAt(int index) const {
  // A list that is too short and an unset reference both give null, which callers take as "no such
  // card". A negative index is not checked for.
  return index < static_cast<int>(optionButtons.size()) ? optionButtons[index].get() : nullptr;
}

CanvasGroup* KillRewardPanelUI::GroupOf(int index) const {
  Button* button = ButtonAt(index);
  return button ? button->GetComponent<CanvasGroup>() : nullptr;
}

RectTransform* KillRewardPanelUI::RectOf(int index) const {
  Button* button = ButtonAt(index);
  return button ? button->GetComponent<RectTransform>() : nullptr;
}

void KillRewardPanelUI::Awake() {
  if (!root) root = Ref<SceneObject>(&object());
  for (int i = 0; i < kCards; ++i) {
    Button* button = ButtonAt(i);
    if (!button) continue;
    // This drops listeners from anywhere, not just this panel's own. The new one captures i by
    // value, so each button keeps its own index.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(*this, [this, i] { OnCardPressed(i); });
    // The fade and the input lock of the entrance work through this group; GroupOf only looks it
    // up and does not create it.
    if (!button->GetComponent<CanvasGroup>()) button->object().AddComponent<CanvasGroup>();
  }
  // Comes before Hide, which settles the cards onto the cached positions.
  CacheRestPositions();
  Hide();
}

void KillRewardPanelUI::OnEnable() {
  // A re-enable in the middle of an entrance would take a card's lowered pose for its place.
  if (!entering()) CacheRestPositions();
}

void KillRewardPanelUI::OnCardPressed(int index) {
  if (!onPick) return;
  // The owner hides the panel from inside the call, which drops onPick.
  const std::function<void(int)> pick = onPick;
  pick(index);
}

void KillRewardPanelUI::CacheRestPositions() {
  for (int i = 0; i < kCards; ++i) {
    RectTransform* rect = RectOf(i);
    hasCachedPosition[i] = rect != nullptr;
    if (rect) cachedAnchoredPositions[i] = rect->anchoredPosition();
  }
}

bool KillRewardPanelUI::shown() const {
  const SceneObject* shownRoot = root ? root.get() : &object();
  return shownRoot->activeSelf();
}

// Puts a card in its final pose: opaque, in place, at full scale. Its group takes input only if
// the button is interactable, so a card without an option stays visible but dead.
void KillRewardPanelUI::SettleCard(int index) {
  Button* button = ButtonAt(index);
  if (!button) return;
  if (CanvasGroup* group = GroupOf(index)) {
    group->alpha = 1;
    group->interactable = group->blocksRaycasts = button->interactable();
  }
  if (RectTransform* rect = RectOf(index); rect && hasCachedPosition[index])
    rect->SetAnchoredPosition(cachedAnchoredPositions[index]);
  button->object().SetLocalScale(1);
}

// Poses a card between its start (eased 0) and its rest (eased 1), with input off until SettleCard
// runs. A startScale of 0.8 at eased 0.5 gives scale 0.9.
void KillRewardPanelUI::PoseCard(int index, float eased) {
  Button* button = ButtonAt(index);
  if (!button) return;
  if (CanvasGroup* group = GroupOf(index)) {
    group->alpha = eased;
    group->interactable = group->blocksRaycasts = false;
  }
  if (RectTransform* rect = RectOf(index); rect && hasCachedPosition[index]) {
    const Vec2 rest = cachedAnchoredPositions[index];
    const Vec2 start = rest + Vec2(0, startYOffset);
    // With a rest y of 100 and startYOffset of -40 the start is 60, and eased 0.75 puts the card
    // at 90.
    rect->SetAnchoredPosition(start + (rest - start) * eased);
  }
  const float scale = startScale + (1 - startScale) * eased;
  button->object().SetLocalScale(Vec3(scale, scale, 1));
}

// Leaves the cards in whatever pose the entrance had reached; callers settle them afterwards.
void KillRewardPanelUI::StopEntrance() {
  if (!showRoutine.running()) return;
  StopRoutine(showRoutine);
  showRoutine = {};
}

void KillRewardPanelUI::Hide() {
  onPick = nullptr;
  StopEntrance();
  // Settled before the panel goes inactive, so the next caching reads rest positions and not a
  // half-finished pose.
  for (int i = 0; i < kCards; ++i) SettleCard(i);
  (root ? root.get() : &object())->SetActive(false);
}

// Cards beyond the end of options stay active but cannot be pressed, and their icon and texts are
// hidden.
void KillRewardPanelUI::ShowRewards(const std::vector<RewardOption>& options,
                                    std::function<void(int)> onPickIndex) {
  onPick = std::move(onPickIndex);
  (root ? root.get() : &object())->SetActive(true);
  // An entrance cut short leaves its cards lowered: put them back before taking their places.
  if (entering()) {
    StopEntrance();
    for (int i = 0; i < kCards; ++i) SettleCard(i);
  }
  CacheRestPositions();
  if (popOnShow && juice && popTarget) juice->Pop(popTarget.get());

  for (int i = 0; i < kCards; ++i) {
    const RewardOption* option = i < static_cast<int>(options.size()) ? &options[i] : nullptr;
    if (Button* button = ButtonAt(i)) {
      button->object().SetActive(true);
      // Must be set before the card settles, since SettleCard copies this flag into the
      // CanvasGroup.
      button->SetInteractable(option != nullptr);
    }
    if (Image* icon = i < static_cast<int>(iconImages.size()) ? iconImages[i].get() : nullptr) {
      const bool hasIcon = option && !option->icon.empty();
      if (hasIcon) icon->SetSprite(option->icon);
      icon->object().SetActive(hasIcon);
    }
    const auto textOf = [&](const std::vector<Ref<Label>>& texts, const std::string RewardOption::*field) {
      if (i < static_cast<int>(texts.size())) SetTextShown(texts[i], option ? option->*field : std::string());
    };
    textOf(titleTexts, &RewardOption::title);
    textOf(levelTexts, &RewardOption::levelText);
    textOf(descriptionTexts, &RewardOption::description);
  }

  if (!playCardEntrance) {
    for (int i = 0; i < kCards; ++i) SettleCard(i);
    return;
  }
  showRoutine = StartRoutine(CoCardEntrance());
}

Routine KillRewardPanelUI::CoCardEntrance() {
  for (int i = 0; i < kCards; ++i) {
    if (Button* button = ButtonAt(i)) button->object().SetActive(true);
    // All cards take their start pose before the first wait, so none is left in its final place
    // while earlier ones animate.
    PoseCard(i, 0);
  }
  co_await NextFrame();
  for (int i = 0; i < kCards; ++i) {
    // A missing button costs neither animation time nor a stagger pause.
    if (!ButtonAt(i)) continue;
    // Real time lets the entrance play while game time is frozen. Each card settles as its own
    // tween ends, so the first can be pressed while later ones are still coming in.
    co_await Tween(cardAnimDuration, Clock::Real, [this, i](float t) { PoseCard(i, EaseOutCubic(t)); });
    SettleCard(i);
    if (i < kCards - 1) co_await RealSeconds(cardStagger);
  }
  showRoutine = {};
}

}  // namespace keg
