#include "scenes/boot/boot_scene.h"

#include "account/login_flag_manager.h"
#include "account/quorvane_startup_optimizer.h"
#include "account/zuvo_login_manager.h"
#include "engine/render/animation/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/world.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/pop_on_show.h"
#include "scenes/kit/widget.h"
#include "scenes/workshop/figure.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr const char* kSigningIn = "로그인 중...";
constexpr const char* kSignInFailed = "로그인하지 못했습니다.";
constexpr const char* kRetry = "다시 시도";

// The keg stands in the middle of the clearing, a keeper on either side of it.
constexpr Vec2 kKegAt{0, -0.55f};
constexpr float kKegScale = 1.5f;
constexpr Vec2 kVikingFeet{-1.75f, -1.45f};
constexpr Vec2 kArcherFeet{1.75f, -1.45f};
constexpr float kKeeperScale = 1.45f;

constexpr float kTitleFromTop = 300;
constexpr Vec2 kTitleSize{1000, 200};
constexpr float kStatusFromBottom = 430;
constexpr Vec2 kRetrySize{460, theme::kButtonHeight};
constexpr float kRetryFromBottom = 260;
constexpr Vec2 kPanelSize{860, 620};
constexpr Vec2 kPanelButton{330, theme::kButtonHeight};
constexpr float kRibbonHeight = 112;  // as the kit's title ribbon

// What the player sees of the sign-in: the status line under the keg, and a retry button of the
// screen's own whenever a failed sign-in's panel has been closed (closing it starts nothing).
class BootScreen : public Component {
 public:
  Ref<ZuvoLoginManager> login;
  Ref<Label> status;
  Ref<SceneObject> failPanel;
  Ref<SceneObject> retryOutside;

 protected:
  void Start() override { Show(); }
  // After the frame's tasks, so that the line changes in the frame the login ends.
  void LateUpdate() override { Show(); }

 private:
  void Show() {
    const bool signingIn = !login || login->isLoggingIn() || !_attempted;
    if (login && login->isLoggingIn()) _attempted = true;
    const bool panelShown = failPanel && failPanel->activeSelf();
    if (status) status->SetText(signingIn ? kSigningIn : kSignInFailed);
    if (retryOutside) retryOutside->SetActive(!signingIn && !panelShown);
  }

  bool _attempted = false;
};

void BuildBackdrop() {
  SceneObject* backdrop = SceneObject::Create("Backdrop");
  auto& art = backdrop->AddComponent<SpriteRenderer>();
  art.SetSprite("world/bg_forest");
  art.sortingOrder = -1000;
  // Drawn for 9:16; scaled so that a 9:21 screen is covered too.
  backdrop->SetLocalScale(21.0f / 16);
}

void BuildKeepers(const std::shared_ptr<const AnimatorController>& animator) {
  SceneObject* stage = SceneObject::Create("Clearing");
  SceneObject* keg = SceneObject::Create("Keg", stage);
  keg->SetLocalPosition(kKegAt);
  keg->SetLocalScale(kKegScale);
  keg->AddComponent<SpriteRenderer>().SetSprite("world/keg");

  // Both face the keg: the viking is drawn facing left, so he is mirrored.
  if (SceneObject* viking = BuildFigure("NormalViking", "units/NormalViking", 1, animator, stage)) {
    viking->SetLocalPosition(kVikingFeet);
    viking->SetLocalScale(Vec3(-kKeeperScale, kKeeperScale, 1));
  }
  if (SceneObject* archer = BuildFigure("archer", "units/archer", 1, animator, stage)) {
    archer->SetLocalPosition(kArcherFeet);
    archer->SetLocalScale(kKeeperScale);
  }
}

// The panel a failed sign-in shows: why, a retry and a close.
SceneObject& BuildFailPanel(Widget screen, ZuvoLoginManager& login) {
  Widget panel = Shade(screen, "LoginFailPanel");
  Widget window = Panel(panel, "Window");
  window.Size(kPanelSize);
  TitleRibbon(window, "로그인 실패");
  Label& message = Centred(Text(window, "Message", "서버에 연결하지 못했습니다.\n잠시 후 다시 시도해 주세요.",
                                theme::kBody, TextLook::OnPanel));
  Widget(message.object()).Fill().rect().SetOffsets({60, 200}, {-60, -kRibbonHeight});

  Widget buttons = Row(window, "Buttons", 40);
  buttons.Dock(Edge::Bottom, theme::kButtonHeight, 60);
  login.closeFailPanelButton = &ActionButton(buttons, "Close", "닫기", Tone::Grey, kPanelButton);
  login.retryLoginButton = &ActionButton(buttons, "Retry", kRetry, Tone::Green, kPanelButton);

  PopOnShow::AddTo(panel.object(), window.rect());
  panel.object().SetActive(false);
  return panel.object();
}

void BuildSignInScreen(ZuvoLoginManager& login) {
  Widget screen = Screen("BootCanvas");
  auto& view = screen.object().AddComponent<BootScreen>();
  view.login = &login;

  Label& title =
      Centred(Text(screen, "GameTitle", "맥주통을 지켜라!", theme::kHeadline * 1.35f, TextLook::Gold));
  Widget(title.object())
      .Size(kTitleSize)
      .Anchor({0.5f, 1}, {0.5f, 1})
      .rect()
      .SetAnchoredPosition({0, -kTitleFromTop});

  Label& status = Centred(Text(screen, "Status", kSigningIn, theme::kButtonText));
  Widget(status.object())
      .Size({900, 80})
      .Anchor({0.5f, 0}, {0.5f, 0})
      .rect()
      .SetAnchoredPosition({0, kStatusFromBottom});
  view.status = &status;

  ThemedButton& retry = ActionButton(screen, "RetryLogin", kRetry, Tone::Gold, kRetrySize);
  Widget(retry.object()).Anchor({0.5f, 0}, {0.5f, 0}).rect().SetAnchoredPosition({0, kRetryFromBottom});
  retry.onClick.AddAuthored(login, &ZuvoLoginManager::OnClickRetryLogin);
  retry.object().SetActive(false);
  view.retryOutside = &retry.object();

  SceneObject& panel = BuildFailPanel(screen, login);
  login.loginFailPanel = &panel;
  view.failPanel = &panel;
}

}  // namespace

void BuildForestClearing(const std::shared_ptr<const AnimatorController>& unitAnimator) {
  BuildBackdrop();
  BuildKeepers(unitAnimator);
}

void BuildBoot(const std::shared_ptr<const AnimatorController>& unitAnimator) {
  BuildForestClearing(unitAnimator);

  // The scene wakes as a whole once this returns, so the login meets its panel already wired.
  SceneObject::Create("LoginFlagManager")->AddComponent<LoginFlagManager>();
  auto& login = SceneObject::Create("ZuvoLoginManager")->AddComponent<ZuvoLoginManager>();
  BuildSignInScreen(login);
  auto& startup = SceneObject::Create("QuorvaneStartupOptimizer")->AddComponent<QuorvaneStartupOptimizer>();
  startup.zuvoLogin = &login;
}

}  // namespace keg
