/*
 * Builds and runs a pop-up window over a dimmed screen. The close button and a tap on the dim both
 * go through AskClose, which runs the owner's callback or else Hide. Show and Hide start the same
 * CoPop routine in opposite directions and share one routine handle, so a new call stops the pop
 * before it.
 */
#include "scenes/kit/modal.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/tween.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"

namespace keg::kit {
namespace {

constexpr float kPopSeconds = 0.22f;
constexpr float kPopFrom = 0.82f;
constexpr float kRibbonHeight = 112;
constexpr float kCloseSize = 104;

// The dim: a tap on it, outside the window, may close the modal.
class ShadeCloser : public Component, public IPointerClickHandler {
 public:
  Ref<Modal> modal;
  void OnPointerClick(PointerEvent& event) override {
    if (event.endedDrag || !modal || !modal->closeOnShade) return;
    // A tap on the window's bare panel or on a list inside it comes up here too: only the dim's own
    // closes.
    if (event.hovered.get() != &object()) return;
    modal->AskClose();
  }
};

}  // namespace

void Modal::Awake() {
  if (!group) group = GetComponent<CanvasGroup>();
}

// Can interrupt a hide: stopping that routine keeps it from reaching its end, where it would
// switch the object off.
void Modal::Show() {
  _hiding = false;
  object().SetActive(true);
  StopRoutine(_pop);
  _pop = StartRoutine(CoPop(true));
}

// With a callback set, nothing is hidden here; the callback has to do it.
void Modal::AskClose() {
  if (close) return close();
  Hide();
}

void Modal::Hide() {
  if (!object().activeInHierarchy()) return;
  _hiding = true;
  StopRoutine(_pop);
  _pop = StartRoutine(CoPop(false));
}

Routine Modal::CoPop(bool in) {
  if (group) group->interactable = in;
  co_await Tween(kPopSeconds, Clock::Real, [this, in](float t) {
    // Halfway through a hide, k is 1 - 0.125 = 0.875, so the window is at scale 0.9775 while the
    // group is at alpha 0.5.
    float k = in ? EaseOutBack(t) : 1 - EaseInCubic(t);
    if (group) group->alpha = in ? t : 1 - t;
    if (window) window->object().SetLocalScale(LerpF(kPopFrom, 1, k));
  });
  if (in) co_return;
  // The state is settled before the listeners run, so they find shown() false.
  _hiding = false;
  object().SetActive(false);
  onHidden.Invoke();
}

Modal& MakeModal(SceneObject& screen, std::string name, std::string title, Vec2 windowSize) {
  Widget root = Node(screen, std::move(name));
  root.Fill();
  auto& dim = root.object().AddComponent<Image>();
  dim.color = theme::kShade;
  auto& group = root.object().AddComponent<CanvasGroup>();
  auto& modal = root.object().AddComponent<Modal>();
  modal.group = &group;
  root.object().AddComponent<ShadeCloser>().modal = &modal;

  Widget window = Panel(root, "Window");
  window.Size(windowSize);
  modal.window = &window.rect();

  // Comes after the window is sized, because the ribbon takes its width from the window's.
  TitleRibbon(window, std::move(title));

  ThemedButton& close = IconButton(window, "Close", "ui/icons/close", theme::Tone::Red, kCloseSize);
  Widget(close.object()).Anchor({1, 1}, {1, 1}).Pivot({0.5f, 0.5f}).rect().SetAnchoredPosition({-18, -18});
  close.onClick.AddAuthored(modal, [&modal] { modal.AskClose(); });
  modal.closeButton = &close;

  Widget body = Node(window, "Body");
  // The ribbon hangs 0.6 of its height into the window, so the top inset is 67.2 + 24 = 91.2; the
  // other sides keep 48.
  body.Fill().rect().SetOffsets({theme::kPadding * 2, theme::kPadding * 2},
                                {-theme::kPadding * 2, -kRibbonHeight * 0.6f - theme::kPadding});
  modal.content = &body.rect();
  root.object().SetActive(false);
  return modal;
}

}  // namespace keg::kit
