/*
 * Builds the first-nickname window on its own canvas and hands its controls to a
 * FirstLoginPlayerNameSetupUI. The tree is made inside one BuildDormant call: window, text rows,
 * choice buttons, pop effect and then the setup component, which comes last because it needs
 * pointers to the controls made before it.
 */
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "meta/profile/first_login_player_name_setup_ui.h"
#include "scenes/account/account_screens.h"
#include "scenes/common/ui_objects.h"
#include "scenes/kit/button.h"
#include "scenes/kit/controls.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/pop_on_show.h"
#include "ui/floating_text_ui.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

// Above the scene's screens and the ranking panel, below the confirm popup and the toast.
constexpr int kNicknameSortOrder = kPopupSortOrder - 10;
constexpr Vec2 kWindowSize{900, 880};
// Low enough that the toast with a refused name's reason floats clear above the window.
constexpr float kWindowDrop = 130;
// The window's 900 less the column's margin of 60 on each side.
constexpr float kInner = 780;
// Three choices of 250 with two gaps of 15 fill the inner width exactly: 750 + 30 = 780. A wider
// button or gap needs the others to shrink.
constexpr Vec2 kChoice{250, theme::kButtonHeight};

// Returns the label so that the caller can recolour it or pass it on.
Label& Line(Widget column, const char* name, std::string text, float size, TextLook look, float height) {
  Label& label = Centred(Text(column, name, std::move(text), size, look));
  Widget(label.object()).Size({kInner, height});
  return label;
}

}  // namespace

FirstLoginPlayerNameSetupUI& BuildNicknamePopup(FloatingTextUI* toast) {
  FirstLoginPlayerNameSetupUI* made = nullptr;
  World::Current().BuildDormant([&] {
    auto [holder, dialog, window] =
        DialogScreen("NicknameCanvas", kNicknameSortOrder, "FirstLoginPlayerNameSetup", kWindowSize);
    window.Nudge({0, kWindowDrop});
    TitleRibbon(window, "닉네임 설정");

    Widget column = Column(window, "Rows", 18, Alignment::UpperCenter);
    // The larger inset at the top leaves room for the ribbon. The rows are 366 tall with 72 of
    // gaps, so they end 110 + 438 = 548 below the window's top, and the 332 left over holds the
    // choices.
    column.Fill().rect().SetOffsets({60, 60}, {-60, -110});
    Line(column, "Intro", "함께할 바이킹의 이름을 정해 주세요.", theme::kBody, TextLook::OnPanel, 70);
    Line(column, "CurrentCaption", "현재 닉네임", theme::kSmall, TextLook::OnPanel, 44).style.color =
        Color::Hex(0x8a6a4a);
    Label& current = Line(column, "CurrentName", "", theme::kTitle, TextLook::Gold, 84);
    InputField& input = TextField(column, "NameInput", "닉네임 입력", {kInner, 112});
    Line(column, "Rule", "한글, 영문, 숫자 · 최대 8글자", theme::kSmall, TextLook::OnPanel, 56).style.color =
        Color::Hex(0x8a6a4a);

    Widget choices = Row(window, "Choices", 15);
    choices.Dock(Edge::Bottom, theme::kButtonHeight, 60);
    ThemedButton& skip = ActionButton(choices, "Skip", "건너뛰기", Tone::Grey, kChoice);
    ThemedButton& random = ActionButton(choices, "Random", "랜덤", Tone::Blue, kChoice);
    ThemedButton& confirm = ActionButton(choices, "Confirm", "확인", Tone::Green, kChoice);

    PopOnShow::AddTo(dialog.object(), window.rect());

    // Sits on the holder while its root is the dialog, so switching the dialog off leaves the
    // component's own object active.
    auto& setup = holder.object().AddComponent<FirstLoginPlayerNameSetupUI>();
    setup.root = &dialog.object();
    setup.nameInput = &input;
    setup.confirmButton = &confirm;
    setup.randomButton = &random;
    setup.skipButton = &skip;
    setup.currentNameText = &current;
    setup.floatingTextUI = toast;
    made = &setup;
  });
  // Set inside the lambda, so this relies on BuildDormant having run it before returning.
  return *made;
}

}  // namespace keg
