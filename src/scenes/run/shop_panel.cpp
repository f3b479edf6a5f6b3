/*
 * Builds the shop drawer, the top bar and the wave and legend banners, and wires them into the
 * components that run them. `BuildShopPanel` takes the parts made by `BuildTopHud`,
 * `BuildBuffButton`, `BuildOfferCard` and `BuildReels` and stores references to them in one
 * `SlotMachineUI`, then lets `BuildBanners` fill in the rest of the `ShopPanel` it returns. No
 * press is connected here; the buttons are handed over as references. The reel templates are owned
 * by a component under the drawer, because the UI is given only plain pointers to them.
 */
#include "scenes/run/shop_panel.h"

#include <array>
#include <memory>
#include <vector>

#include "battle/waves/wave_spawner.h"
#include "engine/core/log.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "run/banners/legend_banner_ui.h"
#include "run/banners/wave_start_banner_ui.h"
#include "run/shop/slot_machine_shaker.h"
#include "run/shop/slot_machine_ui.h"
#include "run/shop/slot_reel.h"
#include "run/shop/spin_choice_item_ui.h"
#include "run/spin_offers.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"

namespace keg {
namespace {

using namespace kit;

constexpr float kHudHeight = theme::kTopBarHeight;
// Under the top bar, right of the kill reward bar: the two share one line in combat.
constexpr Vec2 kEnemyPillAt{880, theme::kTopHudLineY};
constexpr float kDrawerHeight = 720;
constexpr float kNotEnoughY = -110;  // above the drawer's top edge
// Cards sit 360 apart, so a width of 300 leaves 60 between them; with centres at 180, 540 and 900,
// three fill the 1080-wide row.
constexpr Vec2 kCardSize{300, 380};
constexpr Vec2 kBuffSize{280, 112};
constexpr Vec2 kSpinSize{500, theme::kButtonHeight};
constexpr Vec2 kStartSize{460, theme::kButtonHeight};
// Three windows at a step of 58 leave 6 between them; centres 37, 95 and 153 are even about the
// middle of the 190-wide panel they sit in.
constexpr Vec2 kReelWindow{52, 84};
constexpr int kBannerCanvasOrder = 20;
constexpr Color kCostShort = Color::Hex(0xff5a4e);
constexpr Color kSoldTint{0.5f, 0.5f, 0.5f, 1};

// Ties a unit's rarity to its theme look and to the `key` that ends its sprite names, so a new
// rarity needs a row here and art under each name built from it. The names differ across the
// columns: `UnitRare::hero` looks `Epic` and loads `epic` art.
struct RarityArt {
  UnitRare rare;
  theme::Rarity look;
  const char* key;
};
constexpr std::array<RarityArt, 4> kRarities{{{UnitRare::normal, theme::Rarity::Common, "common"},
                                              {UnitRare::rare, theme::Rarity::Rare, "rare"},
                                              {UnitRare::hero, theme::Rarity::Epic, "epic"},
                                              {UnitRare::legend, theme::Rarity::Legend, "legend"}}};

// `Art("cards", "frame_", "epic")` gives `ui/cards/frame_epic`.
std::string Art(const char* folder, const char* prefix, const char* key) {
  return std::string("ui/") + folder + "/" + prefix + key;
}

// Keeps the reel item templates alive while the shop lives.
class ShopTemplates : public Component {
 public:
  // `SlotMachineUI` is given raw pointers to these; holding each by `unique_ptr` leaves its
  // address unchanged when the vector grows.
  std::vector<std::unique_ptr<Template>> reelItems;
};

// The builder lambda may run long after this returns, and it captures `key` as a pointer, not as a
// copy of the text. Callers must pass a string that outlives the template, as the literals in
// `BuildShopPanel` do.
std::unique_ptr<Template> ReelItemTemplate(const char* key) {
  return std::make_unique<Template>(std::string("shop/reel_") + key, [key](SceneObject& root) {
    root.AddComponent<RectTransform>();
    Image& tile = root.AddComponent<Image>();
    tile.SetSprite(std::string("ui/reel/") + key);
    tile.preserveAspect = true;
    tile.raycastTarget = false;
    ReelItem& item = root.AddComponent<ReelItem>();
    Widget icon = Node(root, "Icon").Fill(10);
    Image& iconImage = icon.object().AddComponent<Image>();
    iconImage.raycastTarget = false;
    item.iconImage = Ref<Image>(&iconImage);
    Label& label = Text(root, "Label", "", theme::kSmall);
    Widget(label.object()).Fill();
    label.raycastTarget = false;
    item.labelText = Ref<Label>(&label);
    // Both setters come after the refs they work through; a fresh item starts with no icon and no
    // text, so the rarity tile alone shows.
    item.SetIcon(nullptr);
    item.SetText("");
  });
}

Image& Picture(SceneObject& parent, std::string name, std::string_view sprite, Vec2 size, Vec2 at) {
  Widget w = Icon(parent, std::move(name), sprite, size).At(at);
  Image& image = w.Get<Image>();
  image.raycastTarget = false;
  return image;
}

Label& Caption(SceneObject& parent, std::string name, std::string text, float size, Vec2 box, Vec2 at,
               TextLook look = TextLook::OverArt) {
  Label& label = Text(parent, std::move(name), std::move(text), size, look);
  Widget(label.object()).Size(box).At(at);
  label.raycastTarget = false;
  return label;
}

// What one buff button hands back: `BuildShopPanel` builds two and copies these refs into the
// attack and HP fields of `SlotMachineUI`.
struct BuffButton {
  Ref<Button> button;
  Ref<Label> label, cost, count;
  Ref<SceneObject> activeIcon;
};

BuffButton BuildBuffButton(SceneObject& parent, std::string name, std::string title, Vec2 at) {
  BuffButton buff;
  ThemedButton& button =
      ActionButton(parent, std::move(name), std::move(title), theme::Tone::Purple, kBuffSize);
  Widget(button.object()).At(at);
  buff.button = Ref<Button>(&button);
  Label& label = ButtonLabel(button);
  // The label moves up from the button's middle to make room for a second row: it spans y 8 to 60,
  // and the beer, cost and count at y 82 with a height of 40 span 62 to 102 of the 112.
  Widget(label.object()).Size({kBuffSize.x - 24, 52}).At(kBuffSize.x * 0.5f, 34);
  buff.label = Ref<Label>(&label);
  Picture(button.object(), "Beer", "ui/icons/beer", {40, 40}, {60, 82});
  Label& cost = Caption(button.object(), "Cost", "10", theme::kSmall, {90, 40}, {118, 82}, TextLook::Gold);
  cost.layout.hAlign = HAlign::Left;
  buff.cost = Ref<Label>(&cost);
  Label& count = Caption(button.object(), "Count", "3/3", theme::kSmall, {90, 40}, {kBuffSize.x - 50, 82});
  buff.count = Ref<Label>(&count);
  Widget check = Icon(button.object(), "Bought", "ui/icons/check", {56, 56}).At(kBuffSize.x - 8, 8);
  check.Get<Image>().raycastTarget = false;
  buff.activeIcon = Ref<SceneObject>(&check.object());
  return buff;
}

// The spin button is the slot machine: three reels in a window at its left, its price at its right.
std::array<Ref<SlotReel>, 3> BuildReels(Button& spin) {
  // The reels are returned left to right and the index matters: `BuildShopPanel` assigns them to
  // the level, unit and slot reels by position.
  std::array<Ref<SlotReel>, 3> reels;
  Widget window = Panel(spin.object(), "Reels", PanelLook::Navy).Size({190, 104}).At(112, 58);
  window.Get<Image>().raycastTarget = false;
  for (int i = 0; i < 3; ++i) {
    Widget viewport = Icon(window, "Reel" + std::to_string(i), "ui/reel/window", kReelWindow)
                          .At(37 + 58 * static_cast<float>(i), 52);
    viewport.Get<Image>().raycastTarget = false;
    // The mask clips the strip of items to the window; its graphic stays on, since it is also the
    // window's picture.
    viewport.object().AddComponent<Mask>().showMaskGraphic = true;
    // Anchored along the viewport's top edge with the pivot at its own top, so extra height runs
    // downward. A size delta of 0 in x keeps the viewport's width.
    Widget content = Node(viewport, "Content").Anchor({0, 1}, {1, 1}).Pivot({0.5f, 1});
    content.rect().SetSizeDelta({0, kReelWindow.y});
    content.rect().SetAnchoredPosition({0, 0});
    SlotReel& reel = viewport.object().AddComponent<SlotReel>();
    reel.viewport = Ref<RectTransform>(&viewport.rect());
    reel.content = Ref<RectTransform>(&content.rect());
    reels[static_cast<size_t>(i)] = Ref<SlotReel>(&reel);
  }
  return reels;
}

// Three banners on a canvas of their own. The driving components sit on holders above the banner
// roots, so switching a root off doesn't switch off the component that has to bring it back.
void BuildBanners(ShopPanel& panel) {
  Widget canvas = Screen("Banners", kBannerCanvasOrder);
  SceneObject* holder = SceneObject::Create("WaveBanners", &canvas.object());
  holder->AddComponent<RectTransform>();
  Widget(*holder).Fill();

  // Returns the inner ribbon, not the root: the root is reached through `parent()`, as in the
  // wiring below. `label` may be null when the text is fixed.
  auto banner = [&](const char* name, const char* sprite, const char* text, Label** label) {
    Widget root = Node(*holder, name).Size({760, 200}).At(540, 820).InMiddle();
    Widget ribbon = Node(root, "Banner").Size({760, 190});
    // With no top or bottom border, only the ribbon's two ends keep their shape and the art
    // stretches as one piece in height.
    SlicedImage(ribbon.object(), sprite, theme::kRibbonBorder).border.top = 0;
    ribbon.Get<Image>().border.bottom = 0;
    ribbon.Get<Image>().raycastTarget = false;
    ribbon.object().AddComponent<CanvasGroup>();
    Label& words = Caption(ribbon, "Text", text, theme::kHeadline, {620, 130}, {380, 92});
    if (label) *label = &words;
    return ribbon;
  };
  Label* waveText = nullptr;
  Widget wave = banner("WaveStart", theme::kRibbonArt, "웨이브 1", &waveText);
  Widget clear = banner("WaveClear", "ui/ribbon_green", "웨이브 클리어!", nullptr);

  WaveStartBannerUI& ui = holder->AddComponent<WaveStartBannerUI>();
  ui.root = Ref<SceneObject>(wave.object().parent());
  ui.bannerRoot = Ref<RectTransform>(&wave.rect());
  ui.canvasGroup = Ref<CanvasGroup>(wave.object().GetComponent<CanvasGroup>());
  ui.waveText = Ref<Label>(waveText);
  ui.clearRoot = Ref<SceneObject>(clear.object().parent());
  ui.clearBannerRoot = Ref<RectTransform>(&clear.rect());
  ui.clearCanvasGroup = Ref<CanvasGroup>(clear.object().GetComponent<CanvasGroup>());
  panel.waveBanner = Ref<WaveStartBannerUI>(&ui);

  SceneObject* legendHolder = SceneObject::Create("LegendBanners", &canvas.object());
  legendHolder->AddComponent<RectTransform>();
  Widget(*legendHolder).Fill();
  Widget legend =
      Panel(*legendHolder, "LegendBanner", PanelLook::Cream).Size({780, 620}).At(540, 860).InMiddle();
  Image& frame = legend.Get<Image>();
  frame.SetSprite("ui/cards/frame_legend");
  frame.border = {theme::kCardBorder, theme::kCardBorder, theme::kCardBorder, theme::kCardBorder};
  frame.color = Color::White();
  legend.object().AddComponent<CanvasGroup>();
  Picture(legend, "Rays", "ui/glow", {700, 700}, {390, 280}).color =
      theme::RarityColor(theme::Rarity::Legend);
  Image& picture = Picture(legend, "Unit", "units/dragon/icon", {420, 420}, {390, 270});
  picture.preserveAspect = true;
  Widget title = Panel(legend, "Title", PanelLook::Ribbon).Size({640, 130}).At(390, 560);
  title.Get<Image>().raycastTarget = false;
  Caption(title, "Text", "전설 등장!", theme::kTitle, {520, 100}, {320, 62}, TextLook::Gold);
  LegendBannerUI& legendUi = legendHolder->AddComponent<LegendBannerUI>();
  legendUi.root = Ref<SceneObject>(&legend.object());
  legendUi.bannerImage = Ref<Image>(&picture);
  panel.legendBanner = Ref<LegendBannerUI>(&legendUi);
}

}  // namespace

TopHud BuildTopHud(Widget screen) {
  TopHud hud;
  Widget top = Node(screen, "Hud").Dock(Edge::Top, kHudHeight);
  Counter hp = AmountPill(top, "Hp", "ui/icons/heart", "20/20", 280);
  hp.widget.At(170, 80);
  hud.hp = Ref<Label>(&hp.amount);

  Widget ribbon = Panel(top, "Wave", PanelLook::Ribbon).Size({460, 120}).At(540, 80);
  hud.ribbon = Ref<Image>(&ribbon.Get<Image>());
  // Word and number are separate labels, and only the number's ref is handed out. The word's box
  // ends at x 235, right-aligned, and the number's starts at 245, left-aligned, so the gap stays
  // the same however many digits there are.
  Label& word = Caption(ribbon, "Word", "웨이브", theme::kTitle, {190, 90}, {140, 58});
  word.layout.hAlign = HAlign::Right;
  Label& number = Caption(ribbon, "Number", "1", theme::kTitle, {190, 90}, {340, 58});
  number.layout.hAlign = HAlign::Left;
  hud.wave = Ref<Label>(&number);

  Counter enemies = AmountPill(top, "Enemies", "enemies/goblin/icon", "0/1", 240);
  enemies.widget.At(kEnemyPillAt);
  enemies.widget.Get<Image>().raycastTarget = false;
  hud.enemies = Ref<Label>(&enemies.amount);
  hud.enemyPill = Ref<SceneObject>(&enemies.widget.object());
  return hud;
}

// Two layers: the card root holds the clear image that takes the finger, and `Visual` holds the
// art, the fade and the animation root, so an animation doesn't move the touch area. Pictures are
// made back to front, since later siblings cover earlier ones; keep that order when adding one.
// The card has no position yet; the caller places it.
SpinChoiceItemUI& BuildOfferCard(SceneObject& parent, std::string name, Vec2 size) {
  Widget card = Node(parent, std::move(name)).Size(size);
  Image& hit = card.object().AddComponent<Image>();
  hit.color = Color{1, 1, 1, 0};  // takes the finger; the art is the visual's
  card.object().AddComponent<CanvasGroup>();
  Widget visual = Node(card, "Visual").Fill();
  CanvasGroup& fade = visual.object().AddComponent<CanvasGroup>();

  // The portrait parts scale with the card's width. At 300 x 380 the portrait is 216 square,
  // centred at (150, 159.6), and its back is 240 square.
  const float w = size.x, h = size.y;
  const Vec2 portraitAt{w * 0.5f, h * 0.42f};
  Image& glow = Picture(visual, "Glow", "ui/glow", {w * 1.3f, h * 1.2f}, {w * 0.5f, h * 0.5f});
  std::vector<SpinChoiceItemUI::RareLightEntry> lights;
  for (const RarityArt& rarity : kRarities) {
    if (rarity.rare != UnitRare::hero && rarity.rare != UnitRare::legend) continue;
    Image& rays =
        Picture(visual, std::string("Light_") + rarity.key, "ui/glow", {w * 1.1f, w * 1.1f}, portraitAt);
    rays.color = theme::RarityColor(rarity.look);
    lights.push_back({rarity.rare, {Ref<SceneObject>(&rays.object())}});
  }
  Widget frameWidget = Node(visual, "Frame").Fill();
  Image& frame = SlicedImage(frameWidget.object(), "ui/cards/frame_common", theme::kCardBorder);
  frame.raycastTarget = false;
  Outline& outline = frameWidget.object().AddComponent<Outline>();
  Image& back = Picture(visual, "Back", "ui/cards/back_common", {w * 0.8f, w * 0.8f}, portraitAt);
  Image& portrait =
      Picture(visual, "Portrait", "units/NormalViking/icon", {w * 0.72f, w * 0.72f}, portraitAt);
  portrait.preserveAspect = true;
  // The legend portrait is a second image in nearly the same place, 258 square against 216 on a
  // 300-wide card and 10 higher; y runs downward, so subtracting lifts it.
  Image& legendPortrait = Picture(visual, "LegendPortrait", "units/dragon/icon", {w * 0.86f, w * 0.86f},
                                  portraitAt - Vec2{0, 10});
  legendPortrait.preserveAspect = true;
  Image& rareTag = Picture(visual, "RareTag", "ui/tags/rare_common", {60, 60}, {44, 44});
  Image& roleTag = Picture(visual, "RoleTag", "ui/tags/role_melee", {56, 56}, {w - 44, 44});
  Image& typeTag = Picture(visual, "TypeTag", "ui/tags/type_single", {48, 48}, {w - 44, 100});
  Label& title = Caption(visual, "Name", "", theme::kBody, {w - 24, 52}, {w * 0.5f, h - 92});
  Counter cost = AmountPill(visual, "Cost", "ui/icons/beer", "0", w * 0.6f);
  cost.widget.At(w * 0.5f, h - 30);
  cost.widget.Get<Image>().raycastTarget = false;
  Label& sold = Caption(visual, "SoldOut", "구매완료", theme::kTitle, {w - 20, 80}, {w * 0.5f, h * 0.45f},
                        TextLook::Gold);
  sold.object().SetLocalRotation(-12);
  sold.object().SetActive(false);

  SpinChoiceItemUI& item = card.object().AddComponent<SpinChoiceItemUI>();
  item.unitImage = Ref<Image>(&portrait);
  item.legendUnitImage = Ref<Image>(&legendPortrait);
  item.titleText = Ref<Label>(&title);
  item.costText = Ref<Label>(&cost.amount);
  item.costInsufficientColor = kCostShort;
  item.roleTagImage = Ref<Image>(&roleTag);
  item.typeTagImage = Ref<Image>(&typeTag);
  item.rareTagImage = Ref<Image>(&rareTag);
  item.frameImage = Ref<Image>(&frame);
  item.backgroundImage = Ref<Image>(&back);
  item.soldOutText = Ref<Label>(&sold);
  // These are the graphics listed for the sold tint; the sold-out text, name, cost, glow and rays
  // are left out of the list.
  for (Graphic* g : std::initializer_list<Graphic*>{&frame, &back, &portrait, &legendPortrait, &rareTag,
                                                    &roleTag, &typeTag})
    item.grayTargets.emplace_back(g);
  item.soldColor = kSoldTint;
  item.showCanvasGroup = Ref<CanvasGroup>(&fade);
  item.showAnimRoot = Ref<RectTransform>(&visual.rect());
  item.glowImage = Ref<Image>(&glow);
  item.glowOutline = Ref<Outline>(&outline);
  item.rareLightEntries = std::move(lights);
  // The array index is cast to the enum, so the order must follow the values of `UnitRole`: entry
  // 2 ties the role with value 2 to `ui/tags/role_ranged`. A reordered enum would show wrong tags
  // with no error.
  const char* roles[] = {"tank", "melee", "ranged", "support"};
  for (int r = 0; r < 4; ++r)
    item.roleTagEntries.push_back({static_cast<UnitRole>(r), Art("tags", "role_", roles[r])});
  // The same rule holds for `UnitType`; value 1 gets `ui/tags/type_explosion`.
  const char* types[] = {"single", "explosion", "survival", "economy"};
  for (int t = 0; t < 4; ++t)
    item.typeTagEntries.push_back({static_cast<UnitType>(t), Art("tags", "type_", types[t])});
  for (const RarityArt& rarity : kRarities) {
    item.rareTagEntries.push_back({rarity.rare, Art("tags", "rare_", rarity.key)});
    item.rareFrameEntries.push_back(
        {rarity.rare, Art("cards", "frame_", rarity.key), Art("cards", "back_", rarity.key)});
    Color glowColor = theme::RarityColor(rarity.look);
    item.rareGlowEntries.push_back({rarity.rare, glowColor});
  }
  return item;
}

ShopPanel BuildShopPanel(Widget screen, WaveSpawner* spawner) {
  ShopPanel panel;
  TopHud hud = BuildTopHud(screen);

  Widget drawer = Panel(screen, "Shop", PanelLook::Wood).Dock(Edge::Bottom, kDrawerHeight);
  SlotMachineUI& ui = drawer.object().AddComponent<SlotMachineUI>();
  panel.ui = Ref<SlotMachineUI>(&ui);
  panel.drawer = Ref<SceneObject>(&drawer.object());

  // The canvas group covers the buff, spin and start buttons together. The points pill and the
  // offers are children of the drawer instead, so what is done to the group leaves them alone.
  Widget buttons = Node(drawer, "ShopButtons").Fill();
  CanvasGroup& buttonsGroup = buttons.object().AddComponent<CanvasGroup>();
  // The top row leaves its right end to the legend altar.
  BuffButton atk = BuildBuffButton(buttons, "AtkBuff", "ATK +50%", {165, 76});
  BuffButton hp = BuildBuffButton(buttons, "HpBuff", "HP +50%", {455, 76});
  Counter points = AmountPill(drawer, "Points", "ui/icons/beer", "10", 220);
  points.widget.At(720, 76);
  points.widget.Get<Image>().raycastTarget = false;

  Widget offers = Node(drawer, "Offers").Size({1080, kCardSize.y}).At(540, 340);
  for (int i = 0; i < SpinOfferSet::kOffersPerSpin; ++i) {
    SpinChoiceItemUI& card = BuildOfferCard(offers, "Offer" + std::to_string(i), kCardSize);
    Widget(card.object()).At(180 + 360 * static_cast<float>(i), kCardSize.y * 0.5f);
    card.object().SetActive(false);
    ui.choiceItems.emplace_back(&card);
  }

  ThemedButton& spin = ActionButton(buttons, "Spin", "다시 뽑기 2", theme::Tone::Gold, kSpinSize);
  Widget(spin.object()).At(275, 620);
  Label& spinLabel = ButtonLabel(spin);
  // The label moves right of the reels: its box spans x 220 to 500, the reel panel 17 to 207.
  Widget(spinLabel.object()).Size({280, 90}).At(360, kSpinSize.y * 0.5f - 4);
  ThemedButton& start = ActionButton(buttons, "StartWave", "전투 시작", theme::Tone::Green, kStartSize);
  Widget(start.object()).At(800, 620);
  std::array<Ref<SlotReel>, 3> reels = BuildReels(spin);
  SlotMachineShaker& shaker = spin.object().AddComponent<SlotMachineShaker>();
  panel.shaker = Ref<SlotMachineShaker>(&shaker);

  // It rises from above the board's unit count, over the board's lowest row.
  Label& notEnough = Caption(drawer, "NotEnough", "포인트가 부족합니다!", theme::kBody, {640, 60},
                             {540, kNotEnoughY}, TextLook::Gold);
  notEnough.object().SetActive(false);

  // The keeper is a child of the drawer, so the templates share the life of the object whose
  // `SlotMachineUI` points at them.
  SceneObject* keeper = SceneObject::Create("ShopTemplates", &drawer.object());
  ShopTemplates& templates = keeper->AddComponent<ShopTemplates>();
  // The two arrays go together by index. The reel art says `legendary` where `kRarities` says
  // `legend`, so the keys of the two tables can't be swapped.
  const SlotReel::CardRarity reelRarities[] = {SlotReel::CardRarity::Common, SlotReel::CardRarity::Rare,
                                               SlotReel::CardRarity::Epic, SlotReel::CardRarity::Legendary};
  const char* reelKeys[] = {"common", "rare", "epic", "legendary"};
  for (int i = 0; i < 4; ++i) {
    templates.reelItems.push_back(ReelItemTemplate(reelKeys[i]));
    ui.rarityPrefabs4.push_back({reelRarities[i], templates.reelItems.back().get()});
  }

  ui.combatOnlyObjects = {hud.enemyPill};
  ui.spinChoicePanel = Ref<SceneObject>(&offers.object());
  ui.shopButtonsGroup = Ref<CanvasGroup>(&buttonsGroup);
  ui.hpText = hud.hp;
  ui.pointText = Ref<Label>(&points.amount);
  ui.waveText = hud.wave;
  ui.enemyCountText = hud.enemies;
  ui.spinCostText = Ref<Label>(&spinLabel);
  // `{0}` takes the price: 2 gives the text the button was built with.
  ui.spinCostFormat = "다시 뽑기 {0}";
  ui.nextWaveAtkBuffCostText = atk.cost;
  ui.nextWaveHpBuffCostText = hp.cost;
  ui.nextWaveAtkBuffLabelText = atk.label;
  ui.nextWaveHpBuffLabelText = hp.label;
  ui.nextWaveAtkBuffCountText = atk.count;
  ui.nextWaveHpBuffCountText = hp.count;
  ui.nextWaveAtkBuffButton = atk.button;
  ui.nextWaveHpBuffButton = hp.button;
  ui.nextWaveAtkBuffActiveIcon = atk.activeIcon;
  ui.nextWaveHpBuffActiveIcon = hp.activeIcon;
  ui.startWaveButton = Ref<Button>(&start);
  ui.spinButton = Ref<Button>(&spin);
  ui.levelReel = reels[0];
  ui.unitReel = reels[1];
  ui.slotReel = reels[2];
  ui.notEnoughPointText = Ref<Label>(&notEnough);
  ui.wavePanelImage = hud.ribbon;
  ui.normalWavePanelSprite = theme::kRibbonArt;
  ui.bossWavePanelSprite = "ui/ribbon_boss";
  ui.waveSpawner = Ref<WaveSpawner>(spawner);

  // Takes `panel` by reference and sets its two banner refs, so it has to run before the return.
  BuildBanners(panel);
  return panel;
}

}  // namespace keg
