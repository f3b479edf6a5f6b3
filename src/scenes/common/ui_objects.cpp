/*
 * Assembles the shared popups, banners and labels from kit widgets, then hands each behaviour
 * component pointers to the parts it drives. The screen pieces and the name label are built inside
 * Dormant, whose callback makes the widgets first, wires the component last and returns its
 * address. A popup's component sits on a holder while the part named as its root is a child, so
 * switching the root off leaves the component's own object active. The font manager is made
 * without Dormant, after its font key is known to the library.
 */
#include "scenes/common/ui_objects.h"

#include <memory>

#include "engine/core/asset_files.h"
#include "engine/core/log.h"
#include "engine/render/text/font_library.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"
#include "ui/confirm_popup.h"
#include "ui/floating_text_ui.h"
#include "ui/goal_intro_canvas_ui.h"
#include "ui/player_name_text_ui.h"
#include "ui/runtime_font_auto_manager.h"
#include "ui/ui_juice.h"
#include "ui/unit_spec_popup_ui.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

// The toast: a dark band across the upper screen, above the board's counters.
constexpr Vec2 kToastSize{900, 120};
// Used negated: the toast is anchored to the top centre, where y grows upwards, so it starts at
// (0, -560).
constexpr float kToastFromTop = 560;
// Long enough to read a sentence: the message fades from its first frame.
constexpr float kToastSeconds = 1.6f;
// The confirm popup's window.
constexpr Vec2 kDialogSize{880, 640};
// Room kept for the title ribbon above the text: the confirm message leaves all of it free, the
// goal banner's body 0.6 of it plus 10, which is 77.2.
constexpr float kRibbonHeight = 112;
// Two of these and the row's spacing of 40 take 700 of the window's 880, so wider buttons soon
// need a wider window.
constexpr Vec2 kDialogButton{330, theme::kButtonHeight};
// The goal banner's card, a little above the screen's middle.
constexpr Vec2 kGoalCardSize{940, 330};
constexpr float kGoalCardRise = 260;
// The unit card popup.
constexpr Vec2 kSpecSize{860, 1080};
constexpr float kSpecIcon = 300;

// Builds dormant, so that each component wakes once its wiring is in place.
template <class T, class F>
T& Dormant(F build) {
  // Set by the callback, which BuildDormant has to run before it returns, because the pointer is
  // dereferenced right after. The build passed in must therefore return a non-null pointer to
  // something that outlives the call, such as a component owned by its scene object.
  T* made = nullptr;
  World::Current().BuildDormant([&] { made = build(); });
  return *made;
}

// A shared atlas gets a deleter that does nothing: it still belongs to whoever set it as the main
// one and must outlive every copy of this pointer. An ordinary shared_ptr would free it along with
// the last copy. On this path `error` is left untouched.
std::shared_ptr<GlyphAtlas> LoadGameFont(std::string* error) {
  // The start-up atlas is the game's font already: share it rather than load a second copy.
  if (GlyphAtlas* main = MainGlyphAtlas()) return std::shared_ptr<GlyphAtlas>(main, [](GlyphAtlas*) {});
  // Reached only when there is no main atlas; here the returned pointer comes from the loader, and
  // so does any error text.
  return LoadGlyphAtlas(AssetPath("fonts"), error);
}

}  // namespace

FloatingTextUI& BuildToast() {
  return Dormant<FloatingTextUI>([] {
    Widget screen = Screen("ToastCanvas", kToastSortOrder);
    Widget holder = Node(screen, "FloatingText");
    holder.Fill();
    // On the holder and not on the message, so that hiding the message would not stop this
    // component.
    auto& toast = holder.object().AddComponent<FloatingTextUI>();

    // The band and its text are one object, so that they come and go together.
    Widget message = Node(holder, "Message");
    message.Size(kToastSize).Anchor({0.5f, 1}, {0.5f, 1});
    Image& band =
        SlicedImage(message.object(), theme::kPillArt, theme::kPillBorder, theme::kNavy.WithAlpha(0.9f));
    band.raycastTarget = false;
    Label& text = message.object().AddComponent<Label>();
    text.raycastTarget = false;
    text.layout.size = theme::kBody;
    // A long message has this as its lower size limit, body size being the upper one.
    text.layout.minSize = theme::kSmall;
    text.layout.hAlign = HAlign::Center;
    text.layout.vAlign = VAlign::Middle;
    text.style.color = theme::kWhite;
    text.style.outlineWidth = theme::kTextOutline;
    text.style.outlineColor = theme::kInk;

    toast.textRect = &message.rect();
    toast.textUI = &text;
    // The group sits on the object that has both band and text, so one alpha fades the two
    // together.
    toast.canvasGroup = &message.object().AddComponent<CanvasGroup>();
    // With this and both raycastTarget flags off, a toast drifting over a button does not swallow
    // the tap.
    toast.canvasGroup->blocksRaycasts = false;
    toast.startPos = {0, -kToastFromTop};
    toast.duration = kToastSeconds;
    return &toast;
  });
}

ConfirmPopup& BuildConfirmPopup() {
  return Dormant<ConfirmPopup>([&] {
    Widget screen = Screen("PopupCanvas", kPopupSortOrder);
    Widget holder = Node(screen, "ConfirmPopup");
    holder.Fill();
    // Has to be added before the popup is wired: popup.juice is fetched from this holder with
    // GetComponent and would be null otherwise.
    holder.object().AddComponent<UIJuice>();

    Widget dialog = Shade(holder, "Dialog");
    Widget window = Panel(dialog, "Window");
    window.Size(kDialogSize);
    Label& title = TitleRibbon(window, "", 640);
    Label& message = Text(window, "Message", "", theme::kBody, TextLook::OnPanel);
    message.layout.hAlign = HAlign::Center;
    message.layout.vAlign = VAlign::Middle;
    // Insets from the window's edges: 60 on either side, 220 at the bottom for the button row and
    // 112 at the top for the ribbon. In the 880 by 640 window that leaves 760 by 308 for the
    // message.
    Widget(message.object()).Fill().rect().SetOffsets({60, 220}, {-60, -kRibbonHeight});

    Widget buttons = Row(window, "Buttons", 40);
    buttons.Dock(Edge::Bottom, theme::kButtonHeight, 60);
    ThemedButton& cancel = ActionButton(buttons, "Cancel", "취소", Tone::Grey, kDialogButton);
    ThemedButton& confirm = ActionButton(buttons, "Confirm", "확인", Tone::Green, kDialogButton);

    auto& popup = holder.object().AddComponent<ConfirmPopup>();
    // The root is the shade with the window inside it, so both appear and vanish together.
    popup.root = &dialog.object();
    popup.titleText = &title;
    popup.messageText = &message;
    popup.confirmButton = &confirm;
    popup.cancelButton = &cancel;
    popup.juice = holder.object().GetComponent<UIJuice>();
    // Only the window is given as the pop's target, not the shade behind it, which has to go on
    // covering the screen.
    popup.popTarget = &window.rect();
    return &popup;
  });
}

GoalIntroCanvasUI& BuildGoalIntro() {
  return Dormant<GoalIntroCanvasUI>([&] {
    Widget screen = Screen("GoalIntroCanvas", kGoalIntroSortOrder);
    Widget holder = Node(screen, "GoalIntro");
    holder.Fill();
    Widget root = Node(holder, "Root");
    root.Fill();

    Widget card = Panel(root, "Card", PanelLook::Navy);
    card.Size(kGoalCardSize).Nudge({0, -kGoalCardRise});
    card.Get<Image>().raycastTarget = false;
    auto& group = card.object().AddComponent<CanvasGroup>();
    // The banner is only seen: taps go through to the board below it.
    group.blocksRaycasts = false;
    Label& title = TitleRibbon(card, "", 560);
    title.SetText("WAVE 1");
    Label& body = Text(card, "Body", "맥주통을 지켜라!", theme::kHeadline, TextLook::Gold);
    body.layout.hAlign = HAlign::Center;
    body.layout.vAlign = VAlign::Middle;
    // Insets of 40 at the sides and bottom and 77.2 at the top leave the body 860 by 212.8 of the
    // 940 by 330 card.
    Widget(body.object()).Fill().rect().SetOffsets({40, 40}, {-40, -kRibbonHeight * 0.6f - 10});

    auto& intro = holder.object().AddComponent<GoalIntroCanvasUI>();
    intro.root = &root.object();
    intro.titleText = &title;
    intro.bodyText = &body;
    intro.popupTarget = &card.rect();
    intro.popupCanvasGroup = &group;
    return &intro;
  });
}

UnitSpecPopupUI& BuildUnitSpecPopup() {
  return Dormant<UnitSpecPopupUI>([&] {
    Widget screen = Screen("UnitSpecCanvas", kPopupSortOrder);
    Widget holder = Node(screen, "UnitSpecPopup");
    holder.Fill();
    Widget dialog = Shade(holder, "Dialog");
    Widget window = Panel(dialog, "Window");
    window.Size(kSpecSize);
    Label& title = TitleRibbon(window, "", 600);

    Widget icon = Icon(window, "Icon", "", {kSpecIcon, kSpecIcon});
    // The heights given to At are centres, so a piece that grows must also move. The icon is
    // centred at 260 and spans 110 to 410, the facts span 455 to 709 around 582, and the
    // description spans 760 to 960 around 860, in a window 1080 high.
    icon.At(kSpecSize.x / 2, 110 + kSpecIcon / 2);
    Widget facts = Column(window, "Facts", 10, Alignment::UpperLeft);
    // Height for four lines: 4 * 56 + 30 is 254, while four lines of 50 with three gaps of 10 need
    // 230. A fifth line would need 290 and no longer fit.
    facts.Size({kSpecSize.x - 160, 4 * 56.0f + 30}).At(kSpecSize.x / 2, 470 + 2 * 56.0f);
    // Adds one line to the column; the order of the calls below is the order of the lines.
    auto fact = [&](const char* name) -> Label& {
      Label& line = Text(facts, name, "", theme::kBody, TextLook::OnPanel);
      Widget(line.object()).Size({kSpecSize.x - 160, 50});
      return line;
    };
    Label& rare = fact("Rarity");
    Label& role = fact("Role");
    Label& type = fact("Type");
    Label& price = fact("Price");
    Label& desc = Text(window, "Description", "", theme::kBody * 0.9f, TextLook::OnPanel);
    Widget(desc.object()).Size({kSpecSize.x - 160, 200}).At(kSpecSize.x / 2, 860);
    ThemedButton& close = IconButton(window, "Close", "ui/icons/close", Tone::Red, 104);
    // Hangs the button on the window's top right corner: its centre lies 18 inside both edges, so
    // a button 104 wide reaches 34 past them.
    Widget(close.object()).Anchor({1, 1}, {1, 1}).Pivot({0.5f, 0.5f}).rect().SetAnchoredPosition({-18, -18});

    auto& popup = holder.object().AddComponent<UnitSpecPopupUI>();
    popup.root = &dialog.object();
    popup.iconImage = &icon.Get<Image>();
    popup.titleText = &title;
    popup.rareText = &rare;
    popup.roleText = &role;
    popup.typeText = &type;
    popup.priceText = &price;
    popup.descText = &desc;
    popup.closeButton = &close;
    return &popup;
  });
}

PlayerNameTextUI& BuildPlayerNameLabel(SceneObject& parent, std::string name) {
  return Dormant<PlayerNameTextUI>([&] {
    // `name` names the object and is not the text shown, which starts as "Player". It is moved
    // from here, so this callback can run only once.
    Label& label = Text(parent, std::move(name), "Player", theme::kBody);
    auto& player = label.object().AddComponent<PlayerNameTextUI>();
    player.nameText = &label;
    return &player;
  });
}

RuntimeFontAutoManager& BuildFontManager() {
  FontLibrary& fonts = FontLibrary::Main();
  // Registered before the manager exists, so that the key it is given below can be resolved. The
  // check keeps the first registration when this is called again.
  if (!fonts.Has(kGameFontKey)) fonts.Register(kGameFontKey, LoadGameFont);
  SceneObject* root = SceneObject::Create("RuntimeFontAutoManager");
  auto& manager = root->AddComponent<RuntimeFontAutoManager>();
  manager.fontReference = kGameFontKey;
  return manager;
}

}  // namespace keg
