/*
 * Builds a playable run whose units are bought from a row of three cards. BuildCardShopScene works
 * top down: it loads the battle data, lays out the field, board, shop, game-over screen and reward
 * choice, and then creates GameFlow and hands it references to all of them. The helpers return
 * small structs of Refs, so that the pieces can be wired after they exist. The board and the flow
 * share one filtered catalogue, and a failed load or field ends the build before the board is
 * made.
 */
#include "scenes/run/card_shop_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "account/save_manager.h"
#include "battle/battle_data.h"
#include "battle/feedback/hp_bar.h"
#include "battle/skills/unit_skill_trigger.h"
#include "battle/units/spell_totem.h"
#include "board/slots/unit_placer.h"
#include "engine/core/log.h"
#include "engine/scene/template.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "platform/platform_services.h"
#include "run/card_shop/game_flow.h"
#include "run/card_shop/shop_card.h"
#include "run/card_shop/shop_ui.h"
#include "run/kill_reward/kill_reward_system.h"
#include "scenes/account/account_screens.h"
#include "scenes/battle/battle_field.h"
#include "scenes/battle/unit_templates.h"
#include "scenes/kit/button.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/pop_on_show.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"
#include "scenes/run/kill_reward_screen.h"
#include "scenes/run/run_board.h"
#include "scenes/run/run_extras.h"
#include "scenes/run/shop_panel.h"

namespace keg {
namespace {

using namespace kit;

// The stage table the wave spawner reads; the slot machine's run passes the same name in its
// registration example.
constexpr const char* kStageList = "Game";
constexpr float kActionsHeight = 190;
constexpr float kCardsHeight = 600;
constexpr Vec2 kCardSize{300, 440};
constexpr float kCardGap = 40;
constexpr int kCardSlots = 3;
constexpr Vec2 kActionSize{380, theme::kButtonHeight};
constexpr float kToggleSize = 120;
// Above the kill reward choice, whose canvas sorts at 25, so the end of the run covers an open
// choice.
constexpr int kGameOverOrder = 30;
constexpr Vec2 kPlacingHintSize{760, 120};
constexpr float kPlacingHintY = 1420;
constexpr const char* kPlacingHint = "배치할 칸을 누르세요";

// The card shop's view of the catalogue: healers stand as HealerUnits, totems are left out (they
// work under the slot machine's run alone), and a card without its own picture shows the unit's icon.
std::shared_ptr<const UnitDatabase> CardShopCatalogue(const UnitDatabase& units) {
  // The result is a new database, not a filter over the old one, because entries are rewritten as
  // well as dropped. A unit must pass the checks in order: it has a prefab name, that template is
  // registered, and it carries no SpellTotem. A healer must also have its healer template
  // registered, or it is dropped too.
  auto view = std::make_shared<UnitDatabase>();
  // Taken by value on purpose: prefab and cardSprite are changed below, and the shared battle data
  // must keep its own values.
  for (UnitDef unit : units.units) {
    const Template* prefab = unit.prefab.empty() ? nullptr : TemplateLibrary::Find(unit.prefab);
    if (!prefab || prefab->Prototype<SpellTotem>()) continue;
    if (unit.IsHealer()) {
      const std::string healer = HealerTemplateName(unit.id);
      if (!TemplateLibrary::Find(healer)) continue;
      unit.prefab = healer;
    }
    if (unit.cardSprite.empty()) unit.cardSprite = unit.icon;
    view->units.push_back(std::move(unit));
  }
  return view;
}

// Keeps the card template alive while the shop lives.
class CardShopTemplates : public Component {
 public:
  std::unique_ptr<Template> card;
};

// Indexed by rarity slot, from common to legend. CardTemplate copies as many entries as
// ShopCard::rareFrameSprites has, so this array must be at least that long.
const char* kRareFrames[] = {"ui/cards/frame_common", "ui/cards/frame_rare", "ui/cards/frame_epic",
                             "ui/cards/frame_legend"};

// The builder captures nothing and stores only Refs to objects under the root it is given, so
// cards made from one template share no widgets.
std::unique_ptr<Template> CardTemplate() {
  return std::make_unique<Template>("ShopCard", [](SceneObject& root) {
    root.AddComponent<RectTransform>();
    Widget(root).Size(kCardSize);
    const float w = kCardSize.x, h = kCardSize.y;
    Image& frame = SlicedImage(root, kRareFrames[0], theme::kCardBorder);
    auto& button = root.AddComponent<Button>();
    button.targetGraphic = &frame;
    button.colors.disabled = Color::Hex(0xb8ab98);

    // With a 300 x 440 card the backing is 210 square and the icon 186 square, both centred at
    // (150, 140.8). Below them the title sits at y 264, the description at 330 and the price at
    // 402.
    Widget back = Icon(root, "Back", "ui/cards/back_common", {w * 0.7f, w * 0.7f}).At(w * 0.5f, h * 0.32f);
    // Pictures and texts lie over the frame, which is the button's target graphic, so they are
    // taken out of hit testing and leave the press to it.
    back.Get<Image>().raycastTarget = false;
    Widget icon =
        Icon(root, "Icon", "units/NormalViking/icon", {w * 0.62f, w * 0.62f}).At(w * 0.5f, h * 0.32f);
    icon.Get<Image>().raycastTarget = false;
    Label& title = Text(root, "Title", "", theme::kBody);
    Widget(title.object()).Size({w - 24, 50}).At(w * 0.5f, h - 176);
    Label& desc = Text(root, "Desc", "", theme::kSmall);
    Widget(desc.object()).Size({w - 28, 72}).At(w * 0.5f, h - 110);
    Counter cost = AmountPill(root, "Cost", "ui/icons/beer", "0", w * 0.6f);
    cost.widget.At(w * 0.5f, h - 38);
    cost.widget.Get<Image>().raycastTarget = false;
    for (Label* label : {&title, &desc, &cost.amount}) label->raycastTarget = false;

    ShopCard& shopCard = root.AddComponent<ShopCard>();
    shopCard.button = Ref<Button>(&button);
    shopCard.titleText = Ref<Label>(&title);
    shopCard.descText = Ref<Label>(&desc);
    shopCard.costText = Ref<Label>(&cost.amount);
    shopCard.iconImage = Ref<Image>(&icon.Get<Image>());
    shopCard.frameImage = Ref<Image>(&frame);
    for (size_t i = 0; i < shopCard.rareFrameSprites.size(); ++i)
      shopCard.rareFrameSprites[i] = kRareFrames[i];
  });
}

struct GameOverScreen {
  Ref<SceneObject> root;
  Ref<Label> wave;
  Ref<Button> restart, lobby;
};

GameOverScreen BuildGameOver() {
  Widget canvas = Screen("GameOver", kGameOverOrder);
  Widget shade = Shade(canvas, "Background");
  // The 860 wide window holds two 340 wide buttons centred at 240 and 620, which leaves 70 at each
  // side and 40 between them.
  Widget window = Panel(shade, "Window", PanelLook::Cream).Size({860, 640}).At(540, 900).InMiddle();
  TitleRibbon(window, "GAME OVER");
  Label& word = Text(window, "Reached", "도달한 웨이브", theme::kBody, TextLook::OnPanel);
  Widget(word.object()).Size({700, 60}).At(430, 200);
  Label& wave = Text(window, "Wave", "0", theme::kHeadline, TextLook::Gold);
  Widget(wave.object()).Size({400, 120}).At(430, 300);
  ThemedButton& restart =
      ActionButton(window, "Restart", "다시 하기", theme::Tone::Green, {340, theme::kButtonHeight});
  Widget(restart.object()).At(240, 510);
  ThemedButton& lobby =
      ActionButton(window, "Lobby", "로비로", theme::Tone::Gold, {340, theme::kButtonHeight});
  Widget(lobby.object()).At(620, 510);
  // The shade, not the canvas, is hidden and returned as the root, so switching that one object on
  // reveals the dimming and the window together.
  shade.object().SetActive(false);
  return {Ref<SceneObject>(&shade.object()), Ref<Label>(&wave), Ref<Button>(&restart), Ref<Button>(&lobby)};
}

struct CardShopView {
  Ref<ShopUI> ui;
  Ref<SceneObject> reroll;
};

CardShopView BuildShop(Widget screen) {
  TopHud hud = BuildTopHud(screen);
  Widget holder = Node(screen, "CardShop").Fill();
  ShopUI& ui = holder.object().AddComponent<ShopUI>();

  Widget cards = Panel(holder, "Cards", PanelLook::Wood);
  cards.Anchor({0, 0}, {1, 0}).Pivot({0.5f, 0});
  cards.rect().SetSizeDelta({0, kCardsHeight});
  // The panel's bottom edge is at 190 - 30 = 160, so its lowest 30 units tuck under the action
  // strip, which is added later and drawn over it. Its top edge is at 160 + 600 = 760.
  cards.rect().SetAnchoredPosition({0, kActionsHeight - 30});
  Counter points = AmountPill(cards, "Points", "ui/icons/beer", "10", 240);
  points.widget.At(540, 64);
  points.widget.Get<Image>().raycastTarget = false;
  // No row layout: it would put a card back in its place in every frame of its appear animation.
  Widget row =
      Node(cards, "Slots").Size({kCardSlots * kCardSize.x + (kCardSlots - 1) * kCardGap, kCardSize.y});
  // The row is 3 * 300 + 2 * 40 = 980 wide, so centred at 540 it runs from 50 to 1030.
  row.At(540, 340);

  Widget actions = Panel(holder, "Actions", PanelLook::Wood).Dock(Edge::Bottom, kActionsHeight);
  ThemedButton& reroll = ActionButton(actions, "Reroll", "다시 뽑기", theme::Tone::Gold, kActionSize);
  Widget(reroll.object()).At(230, 95);
  Label& rerollLabel = ButtonLabel(reroll);
  // The caption is moved left to make room for the price: it ends at 150 + 115 = 265, and the beer
  // icon starts at 292 - 26 = 266.
  Widget(rerollLabel.object()).Size({230, 90}).At(150, kActionSize.y * 0.5f - 4);
  Widget beer = Icon(reroll.object(), "Beer", "ui/icons/beer", {52, 52}).At(292, kActionSize.y * 0.5f - 6);
  beer.Get<Image>().raycastTarget = false;
  Label& price = Text(reroll.object(), "Price", "5", theme::kButtonText, TextLook::Gold);
  Widget(price.object()).Size({70, 80}).At(346, kActionSize.y * 0.5f - 6);
  price.raycastTarget = false;
  // Only the reroll is bound here; the start and toggle buttons are passed to ShopUI as Refs
  // further down.
  reroll.onClick.AddAuthored(ui, &ShopUI::PaidReroll);

  ThemedButton& toggle =
      IconButton(actions, "ToggleCards", "ui/icons/arrow_right", theme::Tone::Blue, kToggleSize);
  Widget(toggle.object()).At(540, 95);
  // The art is a right arrow, so a quarter turn makes it vertical.
  toggle.object().SetLocalRotation(-90);
  ThemedButton& start = ActionButton(actions, "StartWave", "전투 시작", theme::Tone::Green, kActionSize);
  Widget(start.object()).At(850, 95);

  Label& notEnough = Text(holder, "NotEnough", "포인트가 부족합니다!", theme::kBody, TextLook::Gold);
  Widget(notEnough.object()).Size({640, 60}).Anchor({0.5f, 0}, {0.5f, 0});
  // Placed at 190 + 600 = 790 from the bottom, 30 above the card panel's top edge.
  notEnough.object().GetComponent<RectTransform>()->SetAnchoredPosition({0, kActionsHeight + kCardsHeight});
  notEnough.raycastTarget = false;
  notEnough.object().SetActive(false);

  // In the cards' place while a bought unit waits for its cell.
  Widget hint =
      Panel(holder, "PlacingHint", PanelLook::Navy).Size(kPlacingHintSize).At(540, kPlacingHintY).OnField();
  hint.Get<Image>().raycastTarget = false;
  Label& hintText = Text(hint, "Text", kPlacingHint, theme::kTitle);
  Widget(hintText.object()).Fill(16);
  hintText.raycastTarget = false;
  PopOnShow::AddTo(hint.object(), hint.rect());
  hint.object().SetActive(false);

  // The keeper is a child of the shop's holder, so the template it owns goes when the shop goes.
  SceneObject* keeper = SceneObject::Create("CardShopTemplates", &holder.object());
  CardShopTemplates& templates = keeper->AddComponent<CardShopTemplates>();
  templates.card = CardTemplate();
  for (int i = 0; i < kCardSlots; ++i) {
    SceneObject* card = templates.card->Instantiate(&row.object());
    card->SetName(templates.card->name() + "_" + std::to_string(i));
    // Cards are placed by hand at x 150, 490 and 830; the last one ends at 980, exactly the row's
    // width. A change to the slot count, card width or gap moves both the row and these centres.
    Widget(*card).At(kCardSize.x * 0.5f + static_cast<float>(i) * (kCardSize.x + kCardGap),
                     kCardSize.y * 0.5f);
  }

  ui.hpText = hud.hp;
  ui.waveText = hud.wave;
  ui.enemyCountText = hud.enemies;
  ui.pointText = Ref<Label>(&points.amount);
  // This is the number beside the beer icon, not the button's caption.
  ui.RerollText = Ref<Label>(&price);
  ui.startWaveButton = Ref<Button>(&start);
  ui.shopPanel = Ref<SceneObject>(&cards.object());
  ui.placePanel = Ref<SceneObject>(&actions.object());
  ui.cardContainer = Ref<SceneObject>(&row.object());
  // A raw pointer into the keeper's unique_ptr: replacing or resetting templates.card would leave
  // it dangling.
  ui.cardPrefab = templates.card.get();
  ui.notEnoughPointText = Ref<Label>(&notEnough);
  ui.toggleShopPanelButton = Ref<Button>(&toggle);
  ui.placingHint = Ref<SceneObject>(&hint.object());
  return {Ref<ShopUI>(&ui), Ref<SceneObject>(&reroll.object())};
}

}  // namespace

void BuildCardShopScene() {
  // Opened on its own, the run still pays kill reward gold into the player's save.
  if (!SaveManager::I) BuildAccountServices();
  auto data = LoadBattleData();
  if (!data) {
    LogError("[CardShop] battle data: " + data.error);
    return;
  }
  BattleField field =
      BuildBattleField({.data = &*data, .stageList = kStageList, .storage = Platform().storage});
  if (!field.ok()) return;
  // Nothing here writes the next wave's preview: its panel would stand empty.
  if (Label* preview = field.preview.nextWave.get()) preview->object().parent()->SetActive(false);
  SceneObject* units = SceneObject::Create("Unitcontainer");
  // The filter looks every unit up in TemplateLibrary, so it has to run after the templates are
  // registered; a unit whose template is not there yet would silently drop out of the shop.
  const std::shared_ptr<const UnitDatabase> catalogue = CardShopCatalogue(*data->units);

  Widget screen = Screen("Run");
  UnitPlacer& board = BuildRunBoard(screen, *units);
  // The same filtered catalogue goes to the flow below. Giving either of them data->units instead
  // would make them disagree on healer prefabs and on totems.
  board.unitDatabase = catalogue;
  BoardChangeSteps::rebuildTeamAuras.Connect(board, [] { UnitSkillTrigger::RebuildAllTeamAuraBuffs(); });
  const SideBacks sideBacks = BuildSideBacks(screen.object());
  // Only the object is made here; it gets its GameFlow component once the shop, the game-over
  // screen and the rewards it refers to exist.
  SceneObject* flowObject = SceneObject::Create("GameFlow");
  CardShopView shop = BuildShop(screen);
  GameOverScreen gameOver = BuildGameOver();
  KillRewardSystem& rewards = BuildKillRewardChoice(data->skills);
  // Every few kills rather than on bosses alone: this run reports no boss kills.
  rewards.bossKillOnly = false;

  GameFlow& flow = flowObject->AddComponent<GameFlow>();
  flow.unitDatabase = catalogue;
  flow.spawner = field.spawner;
  flow.shopUI = shop.ui;
  flow.hpBar = field.towerBar;
  // The flow takes the bar both as a component and as the object that carries it; without a tower
  // bar the second Ref stays empty.
  if (HPbar* bar = field.towerBar.get()) flow.hpBarUI = Ref<SceneObject>(&bar->object());
  flow.rerollButton = shop.reroll;
  flow.slotRootToToggle = board.slotsRoot;
  flow.leftBackRect = sideBacks.left;
  flow.rightBackRect = sideBacks.right;
  flow.sideBackSlideX = sideBacks.slideOut;
  flow.gameoverbackground = gameOver.root;
  flow.gameoverWaveText = gameOver.wave;
  flow.killRewardSystem = Ref<KillRewardSystem>(&rewards);
  // These two come last because they need both ends: the buttons from the game-over screen and the
  // finished flow as the target.
  gameOver.restart->onClick.AddAuthored(flow, &GameFlow::OnClickRestart);
  gameOver.lobby->onClick.AddAuthored(flow, &GameFlow::OnClickGoToStart);
}

}  // namespace keg
