/*
 * Lays out the ad widgets in code and hands the components that run them pointers to the parts
 * they fill. The reward button sends its taps to RewardAdButton::OnClick, and its component holds
 * the result panel and the count label. The managers and the toggled overlay are looked up through
 * their global instances first, so a repeated call makes no second copy.
 */
#include "scenes/store/ad_objects.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "store/ad_debug_overlay.h"
#include "store/google_ad_manager.h"
#include "store/reward_ad_button.h"
#include "store/zuvo_rewarded_ad_manager.h"

namespace keg {
namespace {

using namespace kit;

constexpr float kButton = 140;
constexpr Vec2 kBadge{96, 48};
// Above the popups and the toast, below the test ad that it logs.
constexpr int kOverlaySortOrder = 25000;
constexpr Vec2 kOverlaySize{1040, 760};

}  // namespace

void PlaceAdManagers() {
  if (!GoogleAdManager::I) SceneObject::Create("GoogleAdManager")->AddComponent<GoogleAdManager>();
  if (!ZuvoRewardedAdManager::I)
    SceneObject::Create("ZuvoRewardedAdManager")->AddComponent<ZuvoRewardedAdManager>();
}

RewardAdButton& BuildRewardAdButton(Widget screen, RewardResultCanvasUI& result) {
  ThemedButton& button = IconButton(screen, "RewardAdButton", "ui/icons/ad", theme::Tone::Green, kButton);
  auto& ad = button.object().AddComponent<RewardAdButton>();
  button.onClick.AddAuthored(ad, &RewardAdButton::OnClick);
  ad.rewardResultCanvas = &result;

  // The caption's text comes from the component's own debugLabel, so the component has to be added
  // before this label.
  Label& caption = Centred(Text(button.object(), "Caption", ad.debugLabel, theme::kSmall));
  // Centred at (70, 166) and 44 high, the caption starts 4 under the 140 button.
  Widget(caption.object()).Size({kButton + 60, 44}).At(kButton / 2, kButton + 26);

  Widget badge = Panel(button.object(), "CountBadge", PanelLook::Navy);
  badge.Size(kBadge).At(kButton - 10, 6);
  // The badge covers x 82 to 178 and y -18 to 30, over the button's top right corner; its picture
  // must not catch the taps there.
  badge.Get<Image>().raycastTarget = false;
  Label& count = Centred(Text(badge, "Count", "", theme::kSmall, TextLook::Gold));
  Widget(count.object()).Fill(2);
  ad.countText = &count;
  return ad;
}

AdDebugOverlay& BuildAdDebugOverlay() {
  Widget screen = Screen("AdDebugOverlay", kOverlaySortOrder);
  // Dark glass under the lines so that they read over any screen; taps pass through it.
  Widget panel = Panel(screen, "Lines", PanelLook::Navy);
  panel.Get<Image>().raycastTarget = false;
  panel.Anchor({0, 0}, {0, 0}).Pivot({0, 0}).Size(kOverlaySize).rect().SetAnchoredPosition({20, 20});
  Label& text = Text(panel, "Text", "", theme::kSmall);
  text.raycastTarget = false;
  text.layout.hAlign = HAlign::Left;
  // Few lines stand at the panel's lower edge and the block grows upwards.
  text.layout.vAlign = VAlign::Bottom;
  Widget(text.object()).Fill(10);
  return screen.object().AddComponent<AdDebugOverlay>();
}

void ToggleAdDebugOverlay() {
  AdDebugOverlay* overlay = AdDebugOverlay::instance();
  // The first call ends after building; going on to the flip below would hide the new overlay at
  // once.
  if (!overlay) {
    BuildAdDebugOverlay();
    return;
  }
  SceneObject& shown = overlay->object();
  shown.SetActive(!shown.activeSelf());
}

}  // namespace keg
