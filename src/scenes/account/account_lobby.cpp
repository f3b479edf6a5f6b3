/*
 * Assembles the lobby scene and keeps its three numbers current. BuildAccountLobby makes the
 * services, audio and backdrop first, then a canvas whose AccountLobbyView is handed its labels as
 * they are built, and the toast and remaining popups last. From then on the view polls SaveManager
 * itself, so no other piece here has to tell it of a change.
 */
#include "scenes/account/account_lobby.h"

#include "account/save_manager.h"
#include "engine/core/format.h"
#include "platform/platform_services.h"
#include "scenes/account/account_screens.h"
#include "scenes/boot/boot_scene.h"
#include "scenes/common/audio_objects.h"
#include "scenes/common/ui_objects.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "ui/player_name_text_ui.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr float kTopBar = 150;
// Added to the bar's height and taken back by moving it up, so the bar is 180 tall with its top 30
// above the screen's edge.
constexpr float kTopOverhang = 30;
constexpr float kAvatar = 120;
constexpr float kSideButton = 140;

// The numbers on the lobby's face, read from the store each frame.
class AccountLobbyView : public Component {
 public:
  Ref<Label> gold;
  Ref<Label> gem;
  Ref<Label> bestWave;

 protected:
  void Update() override {
    const SaveManager* store = SaveManager::I.get();
    // Until the save is loaded, gold and gems show a dash and the best wave shows 0.
    const bool loaded = store && store->IsLoaded();
    if (gold) gold->SetText(loaded ? Format("{0:N0}", store->GetGold()) : "-");
    if (gem) gem->SetText(loaded ? Format("{0:N0}", store->GetGem()) : "-");
    if (bestWave) bestWave->SetText(Format("최고 웨이브 {0}", loaded ? store->GetBestWave() : 0));
  }
};

void BuildTopBar(Widget screen, AccountLobbyView& view) {
  Widget bar = Panel(screen, "TopBar", PanelLook::Navy);
  bar.Dock(Edge::Top, kTopBar + kTopOverhang).Nudge({0, -kTopOverhang});
  // The centre of the visible part, measured from the bar's own top: 30 + 75 = 105.
  const float middle = kTopOverhang + kTopBar * 0.5f;

  Widget avatar = Icon(bar, "Avatar", "units/NormalViking/icon", {kAvatar, kAvatar});
  // A left margin of 24 plus half the picture puts the centre at x 84, so the avatar ends at 144,
  // short of the name, which starts at 170.
  avatar.At(24 + kAvatar / 2, middle);
  // The picture must take touches, or the hidden reset put on it next would never hear a tap.
  avatar.Get<Image>().raycastTarget = true;
  BuildHiddenReset(avatar.object());

  PlayerNameTextUI& name = BuildPlayerNameLabel(bar);
  Widget(name.object()).Size({300, 70}).At(170 + 150, middle);

  Counter gold = AmountPill(bar, "Gold", "ui/icons/coin", "-", 250);
  gold.widget.At(640, middle);
  Counter gem = AmountPill(bar, "Gems", "ui/icons/gem", "-", 220);
  gem.widget.At(925, middle);
  view.gold = &gold.amount;
  view.gem = &gem.amount;
}

// A round button with its caption under it, down the screen's right side.
ThemedButton& SideButton(Widget screen, const char* name, const char* icon, const char* caption,
                         float fromTop) {
  ThemedButton& button = IconButton(screen, name, icon, Tone::Blue, kSideButton);
  Widget(button.object())
      .Anchor({1, 1}, {1, 1})
      .rect()
      .SetAnchoredPosition({-40 - kSideButton / 2, -fromTop});
  Label& text = Centred(Text(button.object(), "Caption", caption, theme::kSmall));
  Widget(text.object()).Size({kSideButton + 40, 44}).At(kSideButton / 2, kSideButton + 26);
  return button;
}

}  // namespace

void BuildAccountLobby(std::shared_ptr<const AnimatorController> unitAnimator) {
  BuildAccountServices();
  BuildAudioManager(Platform().Storage());
  BuildVfxPool();
  BuildFontManager();
  BuildForestClearing(std::move(unitAnimator));

  Widget screen = Screen("LobbyCanvas");
  // Its labels are filled in below, gold and gems by BuildTopBar and the best wave here; Update
  // skips one that is unset.
  auto& view = screen.object().AddComponent<AccountLobbyView>();
  BuildTopBar(screen, view);

  Label& best = Centred(Text(screen, "BestWave", "", theme::kTitle, TextLook::Gold));
  Widget(best.object()).Size({800, 90}).Anchor({0.5f, 1}, {0.5f, 1}).rect().SetAnchoredPosition({0, -330});
  view.bestWave = &best;

  ThemedButton& ranking = SideButton(screen, "RankingButton", "ui/icons/star", "랭킹", 400);
  BuildRankingPanel(&ranking);

  Widget account = Node(screen, "Account");
  account.Size({600, theme::kButtonHeight}).Anchor({0.5f, 0}, {0.5f, 0}).rect().SetAnchoredPosition({0, 200});
  BuildWithdrawButton(account);

  // Made before the nickname popup, which is given a pointer to it.
  FloatingTextUI& toast = BuildToast();
  BuildConfirmPopup();
  BuildNicknamePopup(&toast);
}

}  // namespace keg
