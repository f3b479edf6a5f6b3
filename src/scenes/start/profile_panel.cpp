/*
 * Builds the profile window of the lobby and the coupon window that opens from it.
 * BuildProfilePanel first calls BuildCouponScreen, which returns the coupon window's object and
 * modal through reference parameters, because the profile component needs both to open and animate
 * that window. It then lays out the avatar, name, best wave, sound switches and buttons, and
 * finally stores pointers to them in ProfileCanvasUI. The name and best wave labels start empty,
 * to be filled through those pointers.
 */
#include "engine/widgets/button.h"
#include "engine/widgets/input_field.h"
#include "meta/profile/coupon_manager.h"
#include "meta/profile/profile_canvas_ui.h"
#include "scenes/account/account_screens.h"
#include "scenes/kit/button.h"
#include "scenes/kit/controls.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/start/lobby_parts.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr Vec2 kWindow{860, 1180};
constexpr Vec2 kCouponWindow{860, 600};
constexpr float kAvatar = 170;
constexpr float kSoundButton = 128;
constexpr Vec2 kWideButton{520, theme::kButtonHeight};

// Carries the two widgets of one switch back to the caller. It holds references to components that
// belong to the scene, so it owns nothing and is used just long enough to copy their addresses
// into the profile.
struct SoundSwitch {
  Button& button;
  Label& state;
};

// A round button with its name beside it and the ON / OFF under the name.
SoundSwitch Sound(Widget parent, const char* name, const char* icon, const char* caption, float x) {
  // x is the centre of the round button, which reaches 64 to either side. The texts are 200 wide
  // around x + 175, so they start at x + 75, 11 clear of the button. With x = 80 the switch covers
  // 16 to 355, and with x = 440 it covers 376 to 715, so both fit the 760 wide row.
  ThemedButton& button = IconButton(parent, name, icon, Tone::Blue, kSoundButton);
  Widget(button.object()).At(x, 80);
  Label& text = Text(parent, std::string(name) + "Caption", caption, theme::kBody, TextLook::OnPanel);
  Widget(text.object()).Size({200, 56}).At(x + 175, 52);
  Label& state = Text(parent, std::string(name) + "State", "ON", theme::kBody, TextLook::OverArt);
  Widget(state.object()).Size({200, 56}).At(x + 175, 110);
  return {button, state};
}

// `screen` and `shown` are outputs, set just before the return. The caller dereferences both, so
// any early exit added here must set them as well.
CouponManager& BuildCouponScreen(const LobbyContext& lobby, SceneObject*& screen, Modal*& shown) {
  Widget holder = Node(lobby.popups, "CouponScreen");
  holder.Fill();
  auto& coupons = holder.object().AddComponent<CouponManager>();
  // The close callback is empty because CouponManager is not told when this window closes; the
  // profile window below passes one that calls Close().
  Modal& modal = LobbyModal(holder, "Coupon", "쿠폰 입력", kCouponWindow, [] {});
  Widget body(modal.body());
  Label& hint = Centred(Text(body, "Hint", "받은 쿠폰 번호를 입력하세요.", theme::kBody, TextLook::OnPanel));
  Widget(hint.object()).Dock(Edge::Top, 70, 10);
  InputField& field = TextField(body, "Code", "쿠폰 번호", {640, 112});
  Widget(field.object()).Anchor({0.5f, 1}, {0.5f, 1}).rect().SetAnchoredPosition({0, -170});
  ThemedButton& submit = ActionButton(body, "Submit", "확인", Tone::Green, {360, theme::kButtonHeight});
  Widget(submit.object()).Pin(Edge::Bottom, 10);
  submit.onClick.AddAuthored(coupons, &CouponManager::SubmitCoupon);

  coupons.coupons = LoadCoupons();
  coupons.inputField = &field;
  coupons.floatingTextUI = &lobby.toast;
  screen = &modal.object();
  shown = &modal;
  return coupons;
}

}  // namespace

ProfileCanvasUI& BuildProfilePanel(const LobbyContext& lobby) {
  // Both stay null until BuildCouponScreen fills them, so that call has to come before the wiring
  // at the end of this function.
  SceneObject* couponScreen = nullptr;
  Modal* couponModal = nullptr;
  BuildCouponScreen(lobby, couponScreen, couponModal);

  Widget holder = Node(lobby.popups, "ProfilePanel");
  holder.Fill();
  auto& profile = holder.object().AddComponent<ProfileCanvasUI>();
  Modal& modal = LobbyModal(holder, "Profile", "프로필", kWindow, [&profile] { profile.Close(); });
  Widget body(modal.body());

  // At measures from the body's left edge. The body is taken to be four paddings narrower than the
  // window, so half its width is kWindow.x / 2 less two paddings, which centres the avatar.
  Icon(body, "Avatar", "units/NormalViking/icon", {kAvatar, kAvatar})
      .At(kWindow.x / 2 - theme::kPadding * 2, 100);
  Label& name = Centred(Text(body, "Name", "", theme::kTitle, TextLook::OnPanel));
  // From here down the blocks hang from the top centre of the body, and the negative y is the
  // distance to a block's centre. The name covers 200 to 280, the best wave 280 to 340 and the
  // sound row 360 to 520, so a taller block means moving those below it.
  Widget(name.object()).Size({700, 80}).Anchor({0.5f, 1}, {0.5f, 1}).rect().SetAnchoredPosition({0, -240});
  Label& best = Centred(Text(body, "BestWave", "", theme::kBody, TextLook::Gold));
  Widget(best.object()).Size({700, 60}).Anchor({0.5f, 1}, {0.5f, 1}).rect().SetAnchoredPosition({0, -310});

  Widget sound = Node(body, "Sound");
  sound.Size({760, 160}).Anchor({0.5f, 1}, {0.5f, 1}).rect().SetAnchoredPosition({0, -440});
  SoundSwitch music = Sound(sound, "Music", "ui/icons/music", "배경음", 80);
  SoundSwitch effects = Sound(sound, "Sfx", "ui/icons/sound", "효과음", 440);

  ThemedButton& coupon = ActionButton(body, "CouponButton", "쿠폰 입력", Tone::Gold, kWideButton);
  Widget(coupon.object()).Anchor({0.5f, 1}, {0.5f, 1}).rect().SetAnchoredPosition({0, -640});
  coupon.onClick.AddAuthored(profile, &ProfileCanvasUI::OpenCouponCanvas);
  ThemedButton& page = ActionButton(body, "HowToPlayButton", "게임 방법 보기", Tone::Blue, kWideButton);
  Widget(page.object()).Anchor({0.5f, 1}, {0.5f, 1}).rect().SetAnchoredPosition({0, -790});
  OpensHowToPlayPage(page, "profile_guide_page");
  Widget account = Node(body, "Account");
  // Anchored to the bottom edge, unlike the blocks above, so it keeps its place if the window's
  // height changes.
  account.Size({760, 160}).Anchor({0.5f, 0}, {0.5f, 0}).rect().SetAnchoredPosition({0, 90});
  BuildWithdrawButton(account);

  profile.panelRoot = &modal.object();
  profile.playerNameText = &name;
  profile.bestWaveText = &best;
  profile.musicButton = &music.button;
  profile.sfxButton = &effects.button;
  profile.musicStateText = &music.state;
  profile.sfxStateText = &effects.state;
  profile.onColor = Color::Hex(0x7ad14a);
  profile.offColor = Color::Hex(0xe0533f);
  profile.couponCanvas = couponScreen;
  // The coupon window's UIJuice goes on the parent of the modal's object, much as the profile's
  // own goes on its holder. The window inside the modal is what gets animated, so the target is
  // set separately.
  profile.couponJuice = &couponScreen->parent()->AddComponent<UIJuice>();
  profile.couponJuiceTarget = couponModal->window;
  profile.juice = &holder.object().AddComponent<UIJuice>();
  profile.juiceTarget = modal.window;
  return profile;
}

}  // namespace keg
