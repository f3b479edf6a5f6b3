/*
 * Builds the board's screens for a run: it adds the drag, obstacle and glow components to the
 * given board, then lays out the buttons, panels and windows on one canvas and wires each to the
 * system that drives it. BuildBoardScreens is the way in, and it loads the board data before
 * building anything. The builders run in a fixed order, since later siblings are drawn in front of
 * earlier ones and take the tap first. Templates sit in function statics because components keep
 * pointers to them. BuildLinks and BuildFusion also leave references in the flow, which the
 * handler on boardSettled and the flow's screens rely on.
 */
#include "scenes/run/board_screens.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_data.h"
#include "battle/feedback/looping_motions.h"
#include "board/board_data.h"
#include "board/drag/board_drop.h"
#include "board/fusion/any_recipe_ready_indicator.h"
#include "board/fusion/fusion_recipe_card.h"
#include "board/fusion/fusion_recipe_list.h"
#include "board/fusion/unit_fusion_engine.h"
#include "board/highlight/merge_glow_highlighter.h"
#include "board/highlight/unit_board_count_text.h"
#include "board/links/board_effects.h"
#include "board/obstacles/board_obstacles.h"
#include "board/obstacles/obstacle_sell_ui.h"
#include "board/panel/unit_panel_ui.h"
#include "board/slots/build_slot_ui.h"
#include "board/slots/unit_placer.h"
#include "board/synergy/synergy_manager.h"
#include "board/synergy/synergy_panels.h"
#include "board/synergy/type_synergy_manager.h"
#include "board/synergy/type_synergy_modal.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/sorting.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "run/board_widgets/unit_count_buff_system.h"
#include "run/shop/slot_machine_ui.h"
#include "run/slot_machine_flow.h"
#include "scenes/kit/button.h"
#include "scenes/kit/list.h"
#include "scenes/kit/pieces.h"
#include "scenes/kit/theme.h"
#include "scenes/kit/widget.h"

namespace keg {
namespace {

using namespace kit;

// Layout units, 1080 wide: the board's cells span x 164..916 and y 584..1144; the shop strip
// starts at 1360.
constexpr float kBoardTop = 584;
constexpr float kBoardBottom = 1144;
// Measured inward from either edge: the left strip is centred at x 82, the right one at 1080 - 82
// = 998. A 128-wide button on the right then spans 934..1062, clear of the cells, which end at
// 916.
constexpr float kSideColumn = 82;  // centre of the strips left and right of the board
constexpr float kLinkIcon = 96;
// The links stand in the left strip above the attack grades' button, as the synergies stand above
// the type button on the right.
constexpr float kLinkColumnBottom = 1006;
constexpr int kLinkSlots = 4;
constexpr int kBoardColumns = 4;
// Comes to 1172, the centre line of both the count and the tier icons, so the two stay level if
// the board's bottom moves.
constexpr float kCountY = kBoardBottom + 28;
// The board's fullness tiers, a shield each, in a row right of the count as they open.
constexpr float kTierIcon = 52;
// Centre of the first shield. With a step of 58 and icons of 52, neighbours stand 6 apart: the
// first spans 598..650, the second 656..708.
constexpr float kTierFirstX = 624;
constexpr float kTierStep = 58;
// The active synergies stand in the right strip, between the merge and type buttons.
constexpr float kSynergyIcon = 76;
// The merge button spans y 584..712 and its caption 712..752, which leaves 4 units before the
// column. Moving the button or the caption means moving this too.
constexpr float kSynergyColumnTop = 756;  // below the merge button's caption
// Ends 10 above the type button, whose top is at 1144 - 128 = 1016. The column is 250 tall and
// holds three icons with their gaps: 3 * 76 + 2 * 8 = 244.
constexpr float kSynergyColumnBottom = 1006;
constexpr Vec2 kSynergyDetailSize{640, 360};
constexpr Vec2 kUnitPanelSize{1000, 420};
// Over the shop strip, clear of the sell button above a unit of the top row.
constexpr float kUnitPanelTop = 1380;
constexpr Vec2 kSellButtonSize{290, 96};
constexpr Vec2 kObstaclePanelSize{360, 230};
constexpr Vec2 kTooltipSize{520, 220};
constexpr Vec2 kTypeWindowSize{920, 1320};
constexpr Vec2 kTypeEntrySize{800, 116};
constexpr Vec2 kFusionWindowSize{980, 1480};
constexpr Vec2 kRecipeCell{168, 168};
constexpr float kHudButton = 128;

// World units: the range circle's art is 256 pixels at 192 to a unit; its holder is 1 across.
constexpr float kRingArtScale = 192.0f / 256.0f;
constexpr int kRangeCircleOrder = -6000;  // below the merge glow, below every unit
constexpr int kDragLineOrder = 20000;
constexpr float kObstacleTapRadius = 0.45f;
// Seconds a burst lives. The summon template and the merge profile both take it from here.
constexpr float kMergeEffectLife = 0.6f;

constexpr Color kGlowGreen = Color::Hex(0x7dff6a, 0.85f);
constexpr Color kMeleeRing = Color::Hex(0xffd35a, 0.55f);
constexpr Color kRangedRing = Color::Hex(0x8fd3ff, 0.55f);
constexpr Color kClearShade = Color::Hex(0x000000, 0.01f);
constexpr Color kDimShade = Color::Hex(0x120a06, 0.55f);
constexpr Color kSlotTint = theme::kNavy.WithAlpha(0.88f);
constexpr Color kLegendBurst = Color::Hex(0xffb13b);
// A button multiplies its graphic's colour by the state's tint, so white in every state, with no
// fade, leaves the shade as it was set.
constexpr ColorBlock kUntinted{.normal = Color::White(),
                               .highlighted = Color::White(),
                               .pressed = Color::White(),
                               .selected = Color::White(),
                               .disabled = Color::White(),
                               .fadeDuration = 0};

// Also the order of the sections in the type window, top to bottom. A type missing here gets no
// section there.
const UnitType kTypes[] = {UnitType::Single, UnitType::Explosion, UnitType::Survival, UnitType::Economy};

// Handed to TypeSynergyManager as its sprite lookup. The switch has no default, so a compiler that
// checks enum switches can point out a new type left without a case; the return after it only
// serves values outside the enum.
std::string TypeTag(UnitType type) {
  switch (type) {
    case UnitType::Single:
      return "ui/types/single";
    case UnitType::Explosion:
      return "ui/types/explosion";
    case UnitType::Survival:
      return "ui/types/survival";
    case UnitType::Economy:
      return "ui/types/economy";
  }
  return "ui/types/single";
}

// A full-screen, nearly clear catcher: a tap outside the piece in front of it closes that piece.
// It keeps its shade under a finger, as a dim should.
Button& Backdrop(SceneObject& parent, std::string name, Color shade = kClearShade) {
  // Build this before the piece it backs: it fills the parent, and as an earlier sibling it lies
  // behind that piece and gets just the taps that miss it. It closes nothing itself; the caller
  // wires the returned button.
  Widget back = Node(parent, std::move(name)).Fill();
  Image& image = back.object().AddComponent<Image>();
  image.color = shade;
  image.raycastTarget = true;
  Button& button = back.object().AddComponent<Button>();
  button.targetGraphic = &image;
  button.colors = kUntinted;
  return button;
}

// The window's dim, in the shade every modal of the game dims with.
Button& DimBackdrop(SceneObject& parent, std::string name) {
  return Backdrop(parent, std::move(name), theme::kShade);
}

// Makes a label with a box of the given size centred at a point in its parent. For example, the
// unit's name, 520 wide at x 300, spans 40..560 of its panel. Most callers pass an empty text and
// store the label's address in a UI component, which writes the text later.
Label& Line(SceneObject& parent, std::string name, std::string text, Vec2 size, Vec2 at,
            float font = theme::kBody, TextLook look = TextLook::OnPanel) {
  Label& label = Text(parent, std::move(name), std::move(text), font, look);
  Widget(label.object()).Size(size).At(at);
  return label;
}

// A summon's burst grows with the rarity of the unit it brings: larger, in the rarity's colour, over
// a halo of it, as shots and slashes do. The unit has its id by the time the burst first updates.
struct SummonLook {
  Color burst;
  Color halo;  // none while its alpha is 0
  float scale;
  float haloScale;
};
// Indexed by the numeric value of UnitRare, so the rows must keep the enum's order. The burst and
// halo grow from row to row; the first row has no halo.
constexpr SummonLook kSummonLooks[] = {
    {Color::White(), {0, 0, 0, 0}, 1, 0},
    {Color::Hex(0xbfe0ff), Color::Hex(0x59a6ff, 0.6f), 1.2f, 0.9f},
    {Color::Hex(0xe6ccff), Color::Hex(0xbf73ff, 0.65f), 1.4f, 1.1f},
    {Color::Hex(0xffe7a0), Color::Hex(0xffcc40, 0.85f), 1.7f, 1.4f},
};
// Squared, to be compared with a squared distance without a root. An offset of (0.03, 0.03) gives
// 0.0018 and matches the limit of 0.0025; (0.04, 0.04) gives 0.0032 and does not.
constexpr float kSummonFindRadiusSqr = 0.05f * 0.05f;
constexpr int kHaloOrder = -1;  // behind the burst, on its layer

// Finds the unit a burst belongs to by place alone, as the burst is told nothing about it. Depth
// is dropped from the distance. The first slot whose occupant stands within the radius wins; empty
// slots and occupants that are no known unit are skipped. With no match the answer is normal, so
// the burst still gets a look.
UnitRare RarityStandingAt(const UnitPlacer& board, Vec3 at) {
  for (const Ref<BuildSlotUI>& slot : board.slots) {
    SceneObject* unit = slot ? slot->OccupiedUnit() : nullptr;
    UnitPlacer::AnyUnit any;
    if (!unit || !UnitPlacer::TryGetAnyUnit(unit, any)) continue;
    Vec2 d = Vec2(unit->position()) - Vec2(at);
    if (glm::dot(d, d) <= kSummonFindRadiusSqr) return board.GetUnitRareById(any.UnitId());
  }
  return UnitRare::normal;
}

// Restyles a summon burst once, on its first frame of life. The choice waits for Start because the
// template is built with no unit in sight; by then the unit stands in its slot and its rarity can
// be read.
class SummonBurstLook : public Component {
 protected:
  void Start() override {
    const UnitPlacer* board = UnitPlacer::I.get();
    // Without a board the burst keeps the white star and plain scale the template gave it.
    if (!board) return;
    const auto grade = static_cast<size_t>(RarityStandingAt(*board, object().position()));
    // Clamps to the last row, so a rarity beyond the table borrows the grandest look instead of
    // reading past the end: a grade of 5 would use row 3.
    const SummonLook& look = kSummonLooks[std::min(grade, std::size(kSummonLooks) - 1)];
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->color = look.burst;
    // The size goes in as the pulse's base scale, the value it beats around, and not as the
    // object's own scale.
    if (auto* pulse = GetComponent<GlowPulse>()) pulse->baseScale = Vec3(look.scale, look.scale, 1);
    if (look.halo.a <= 0) return;
    // A child of the burst, so it follows the burst's place and its scale is relative to it: under
    // a burst of 1.7, a halo of 1.4 comes to 2.38.
    SceneObject* halo = SceneObject::Create("Halo", &object());
    halo->SetLocalScale(Vec3(look.haloScale, look.haloScale, 1));
    auto& glow = halo->AddComponent<SpriteRenderer>();
    glow.SetSprite("fx/glow");
    glow.color = look.halo;
    glow.sortingLayer = SortingLayers::Id("FX");
    glow.sortingOrder = kHaloOrder;
  }
};

// The world templates of the board: glow, range circles, merge bursts and the obstacle's tap.
struct BoardTemplates {
  Template glow{"board/merge_glow", [](SceneObject& root) {
                  auto& sprite = root.AddComponent<SpriteRenderer>();
                  sprite.SetSprite("fx/glow");
                  sprite.color = kGlowGreen;
                  root.AddComponent<GlowPulse>().scaleAmount = 0.06f;
                }};
  // The builders here can call Ring and Burst although both are declared further down, since a
  // member's default initialiser sees the whole struct.
  Template meleeCircle{"board/range_melee", [](SceneObject& root) { Ring(root, kMeleeRing); }};
  Template rangedCircle{"board/range_ranged", [](SceneObject& root) { Ring(root, kRangedRing); }};
  // The two merge bursts differ in tint alone and set no lifetime; BuildBoardParts gives them one
  // through the merge profile.
  Template mergeBurst{"board/merge_burst", [](SceneObject& root) { Burst(root, theme::kGoldText); }};
  Template legendBurst{"board/merge_burst_legend", [](SceneObject& root) { Burst(root, kLegendBurst); }};
  // Unlike the merge bursts, this one carries its own lifetime. The burst comes first because
  // SummonBurstLook recolours the sprite and rescales the pulse that Burst adds.
  Template summon{"board/summon", [](SceneObject& root) {
                    Burst(root, Color::White());
                    root.AddComponent<SummonBurstLook>();
                    root.AddComponent<AutoDestroyAfter>().life = kMergeEffectLife;
                  }};
  // Holds a tap area and its click handler, with no sprite: the circle is 0.9 world units across.
  Template obstacleTap{"board/obstacle_tap", [](SceneObject& root) {
                         root.AddComponent<CircleCollider>(kObstacleTapRadius);
                         root.AddComponent<ObstacleClickable>();
                       }};

  // Puts the art on a child so that the root's scale can mean the circle's diameter. At scale 1
  // the art is 256 / 192 = 1.33 units wide; times 0.75 that is exactly 1, so a root scaled to 5
  // shows a ring 5 units across.
  static void Ring(SceneObject& root, Color tint) {
    SceneObject* art = SceneObject::Create("Ring", &root);
    art->SetLocalScale(kRingArtScale);
    auto& sprite = art->AddComponent<SpriteRenderer>();
    sprite.SetSprite("fx/ring");
    sprite.color = tint;
    sprite.sortingOrder = kRangeCircleOrder;
  }
  // The shared star of the summon and merge effects. It goes on the FX layer, so its order is
  // compared with other effects and not with the units' height-based orders.
  static void Burst(SceneObject& root, Color tint) {
    auto& sprite = root.AddComponent<SpriteRenderer>();
    sprite.SetSprite("fx/star");
    sprite.color = tint;
    sprite.sortingLayer = SortingLayers::Id("FX");
    auto& pulse = root.AddComponent<GlowPulse>();
    pulse.scaleAmount = 0.35f;
    pulse.scaleSpeed = 10;
  }
};

// Made on the first call and kept until the program ends. The board's components store the
// addresses of these templates, so the struct must stay a single, unmoving instance.
const BoardTemplates& Templates() {
  static const BoardTemplates made;
  return made;
}

// Adds the world-side helpers to the board's own object, so they live and die with it, and points
// them at the shared templates. It builds nothing on the canvas.
void BuildBoardParts(UnitPlacer& board) {
  const BoardTemplates& t = Templates();
  // Units sort by height, up to a few thousand either side of 0: the drag line stays above them.
  board.object().AddComponent<BoardDragDrop>().sharedDragLineSortingOrder = kDragLineOrder;
  auto& obstacles = board.object().AddComponent<BoardObstacles>();
  obstacles.obstacleVisualPrefab = &t.obstacleTap;
  auto& glow = board.object().AddComponent<MergeGlowHighlighter>();
  glow.glowPrefab = &t.glow;
  board.summonVfxPrefab = &t.summon;
  auto profile = std::make_shared<UnitMergeVfxProfile>();
  profile->defaultVfxPrefab = &t.mergeBurst;
  profile->defaultLifeTime = kMergeEffectLife;
  // This entry and the next swap the default gold star for the orange one, and keep the default's
  // 0.6 seconds.
  profile->entries.push_back({UnitRare::legend, 0, &t.legendBurst, kMergeEffectLife, 0.4f, {0, 0, 0}});
  profile->entries.push_back({UnitRare::hero, 3, &t.legendBurst, kMergeEffectLife, 0.4f, {0, 0, 0}});
  board.mergeVfxProfile = profile;
}

// The tiers speak of the board being built, as the count does: both show in the shop only.
void BuildCount(Widget screen, UnitPlacer& board, SlotMachineUI* shop) {
  Label& text = Centred(Text(screen, "BoardCount", "0/12", theme::kBody, TextLook::Gold));
  Widget(text.object()).Size({200, 50}).At(540, kCountY).OnField();
  auto& count = text.object().AddComponent<UnitBoardCountTextUI>();
  count.unitPlacer = &board;
  count.tmpText = &text;

  // One holder for the shields, so the shop can show or hide them through a single entry in its
  // list. The buff system sits on it too.
  Widget tiers = Node(screen, "CountTiers").Fill();
  auto& buffs = tiers.object().AddComponent<UnitCountBuffSystem>();
  // The buff system's own array sets how many shields there are. Sprites count from 1 while the
  // index starts at 0: index 2 takes "ui/tiers/tier_3" and stands at x 624 + 2 * 58 = 740. A
  // longer array needs matching art.
  for (size_t i = 0; i < buffs.tierIcons.size(); ++i) {
    const std::string sprite = "ui/tiers/tier_" + std::to_string(i + 1);
    Widget icon = Icon(tiers, "Tier" + std::to_string(i + 1), sprite, {kTierIcon, kTierIcon})
                      .At(kTierFirstX + kTierStep * static_cast<float>(i), kCountY)
                      .OnField();
    icon.Get<Image>().raycastTarget = false;
    buffs.tierIcons[i] = Ref<Image>(&icon.Get<Image>());
    buffs.tierSprites[i] = sprite;
  }
  // The shop may be null, in which case the shields are simply not tied to its visibility.
  if (shop) shop->shopOnlyObjects.emplace_back(&tiers.object());
}

// Builds the card shown for a chosen unit and the sell button that floats apart from it.
// UnitPanelUI sits on the full-screen holder above both, and the roots it receives let it switch
// parts of the card separately.
void BuildUnitPanel(Widget screen, const std::vector<Ref<RectTransform>>& sellKeepsClearOf) {
  const BoardTemplates& t = Templates();
  Widget holder = Node(screen, "UnitPanel").Fill();
  // First child of the holder, so the card and the sell button, made later, lie in front of it and
  // keep their own taps.
  Button& blocker = Backdrop(holder, "Blocker");
  Widget panel =
      Panel(holder, "Panel").Size(kUnitPanelSize).At(540, kUnitPanelTop + kUnitPanelSize.y / 2).OnField();
  auto& ui = holder.object().AddComponent<UnitPanelUI>();
  ui.panelRoot = &panel.object();
  ui.popTarget = &panel.rect();
  ui.outsideBlocker = &blocker;
  ui.nameText = &Line(panel, "Name", "", {520, 70}, {300, 56}, theme::kTitle);
  ui.levelText = &Line(panel, "Level", "", {180, 60}, {660, 56}, theme::kBody, TextLook::Gold);
  Counter cost = AmountPill(panel, "Cost", "ui/icons/beer", "0", 200);
  cost.widget.At(870, 56);
  ui.costText = &cost.amount;
  ui.descText = &Line(panel, "Desc", "", {940, 96}, {500, 146}, theme::kSmall);
  ui.detailedDescText = &Line(panel, "Detail", "", {940, 60}, {500, 210}, theme::kSmall);
  Widget stats = Node(panel, "Stats").Size({940, 150}).At(500, 320);
  // Places a small title and, 54 below it, the value, and returns the value's label for
  // UnitPanelUI to fill. The parent is a parameter so that a stat can sit in a group of its own,
  // as the attack does.
  const auto stat = [&](SceneObject& parent, std::string name, std::string title, float x, float y) {
    Line(parent, name + "Title", std::move(title), {200, 44}, {x, y}, theme::kSmall);
    return &Line(parent, std::move(name), "", {200, 80}, {x, y + 54}, theme::kBody);
  };
  ui.hpText = stat(stats, "Hp", "체력", 110, 24);
  ui.atkSpeedText = stat(stats, "AtkSpeed", "공격 간격", 580, 24);
  ui.moveSpeedText = stat(stats, "MoveSpeed", "이동 속도", 820, 24);
  // The attack has its own root so it can be hidden without the other stats. The group is 240 wide
  // at x 345, so its left edge is at 225, and the inner x of 120 lands on 345, in line between the
  // health at 110 and the interval at 580.
  Widget attack = Node(stats, "Attack").Size({240, 150}).At(345, 75);
  ui.atkText = stat(attack, "Atk", "공격력", 120, 24);
  ui.attackPanelRoot = &attack.object();
  // The heal row and the totem hint below share the strip at y 396, under the stats, which end at
  // 395. They would overlap if both were shown, so each has a root of its own.
  Widget heal = Node(panel, "Heal").Size({460, 60}).At(500, 396);
  ui.healText = &Line(heal, "HealAmount", "", {220, 56}, {110, 30}, theme::kSmall);
  ui.healSpeedText = &Line(heal, "HealSpeed", "", {220, 56}, {350, 30}, theme::kSmall);
  ui.healPanelRoot = &heal.object();
  Widget totem = Node(panel, "Totem").Size({940, 50}).At(500, 396);
  Line(totem, "Hint", "토템은 주변 칸의 유닛을 강화합니다", {940, 50}, {470, 25}, theme::kSmall);
  ui.onlyForTotemObject = &totem.object();

  // A child of the holder and not of the card, so it can be moved about the screen while the card
  // stays put. It gets no place here; UnitPanelUI receives its rect, and the rects to keep clear
  // of.
  Widget sell = Node(holder, "FloatingSell").Size(kSellButtonSize);
  ThemedButton& sellButton = ActionButton(sell, "Sell", "판매", theme::Tone::Red, kSellButtonSize);
  Widget(sellButton.object()).Fill();
  // Shifts the caption left to make room for the refund: it spans 10..130 of the button, and the
  // pill, 130 wide at 205, spans 140..270 of its 290.
  Widget(ButtonLabel(sellButton).object()).Size({120, kSellButtonSize.y}).At(70, kSellButtonSize.y / 2);
  Counter refund = AmountPill(sellButton.object(), "Refund", "ui/icons/beer", "0", 130);
  refund.widget.At(205, kSellButtonSize.y / 2);
  // The pill lies over the button, so it must let touches through, or a tap on the refund would
  // not sell.
  refund.widget.Get<Image>().raycastTarget = false;
  ui.sellButton = &sellButton;
  ui.sellRefundText = &refund.amount;
  ui.floatingSellRoot = &sell.rect();
  ui.sellKeepsClearOf = sellKeepsClearOf;
  ui.meleeRangeCirclePrefab = &t.meleeCircle;
  ui.rangedRangeCirclePrefab = &t.rangedCircle;
}

// Builds the small panel for clearing a rock. It is given a size and a pivot but no position; the
// controller gets the rect and the canvas, which it needs to place the panel by the tapped
// obstacle.
void BuildObstaclePanel(Widget screen, Canvas& canvas) {
  Widget panel = Panel(screen, "ObstaclePanel").Size(kObstaclePanelSize).Pivot({0.5f, 0});
  Line(panel, "Title", "바위 치우기", {320, 56}, {180, 44}, theme::kBody);
  Counter price = AmountPill(panel, "Price", "ui/icons/beer", "10", 160);
  price.widget.At(110, 124);
  ThemedButton& sell = ActionButton(panel, "Clear", "치우기", theme::Tone::Green, {150, 88});
  Widget(sell.object()).At(270, 124);
  ThemedButton& close = IconButton(panel, "Close", "ui/icons/close", theme::Tone::Red, 64);
  // Centred 8 in from the panel's corner, at (352, 8), so the 64-wide button hangs 24 over each of
  // the two edges there.
  Widget(close.object()).At(kObstaclePanelSize.x - 8, 8);
  auto& ui = panel.object().AddComponent<ObstacleSellUIController>();
  ui.panelRoot = &panel.rect();
  ui.sellButton = &sell;
  ui.closeButton = &close;
  ui.priceText = &price.amount;
  ui.overlayCanvas = &canvas;
}

// Kept in a static because the synergy row stores its address as the prefab. The art is 24 smaller
// than the frame, which leaves a border of 12 on each side.
const Template& SynergyIconTemplate() {
  static const Template icon("board/synergy_icon", [](SceneObject& root) {
    Widget(root.AddComponent<RectTransform>().object()).Size({kSynergyIcon, kSynergyIcon});
    Image& frame = SlicedImage(root, theme::kPanelArt, theme::kPanelBorder, kSlotTint);
    Button& button = root.AddComponent<Button>();
    button.targetGraphic = &frame;
    Widget art = Icon(root, "Icon", "ui/skill_empty", {kSynergyIcon - 24, kSynergyIcon - 24});
    auto& ui = root.AddComponent<SynergyIconUI>();
    ui.button = &button;
    ui.iconImage = &art.Get<Image>();
  });
  return icon;
}

// Builds the details, the row of active icons and the two managers behind them, and returns the
// type manager because the window it drives does not exist yet: BuildBoardScreens joins the two
// later.
TypeSynergyManager& BuildSynergies(Widget screen, UnitPlacer& board, const BattleData& data,
                                   const BoardData& boardData) {
  Widget detail = Node(screen, "SynergyDetail").Fill();
  Button& backdrop = Backdrop(detail, "Backdrop");
  // The panel is held inside this, a margin from the screen's edges, as the other panels keep.
  Widget area = Node(detail, "Area").Fill(theme::kPadding);
  Widget panel = Panel(area, "Panel").Size(kSynergyDetailSize).Pivot({0.5f, 1});
  Widget icon = Icon(panel, "Icon", "ui/skill_empty", {110, 110}).At(90, 90);
  auto& detailUI = detail.object().AddComponent<SynergyDetailPanelUI>();
  detailUI.panelRoot = &panel.object();
  detailUI.backdropButton = &backdrop;
  detailUI.iconImage = &icon.Get<Image>();
  detailUI.titleText = &Line(panel, "Title", "", {460, 64}, {390, 60}, theme::kTitle);
  detailUI.descText = &Line(panel, "Desc", "", {460, 80}, {390, 130}, theme::kSmall);
  detailUI.requirementText = &Line(panel, "Requirement", "", {580, 70}, {320, 220}, theme::kSmall);
  detailUI.bonusText = &Line(panel, "Bonus", "", {580, 70}, {320, 300}, theme::kBody);

  Widget row = Column(screen, "Synergies", 8).Size({kSynergyIcon, kSynergyColumnBottom - kSynergyColumnTop});
  row.At(1080 - kSideColumn, (kSynergyColumnTop + kSynergyColumnBottom) / 2).OnField();
  auto& active = row.object().AddComponent<ActiveSynergyPanelUI>();
  active.detailPanelUI = &detailUI;
  active.contentRoot = &row.object();
  active.iconPrefab = &SynergyIconTemplate();
  // The row goes in front of the details' backdrop: another icon can be tapped while it is open.
  row.object().SetAsLastSibling();

  // Created without a parent, so the managers stand outside the canvas and do not depend on the
  // screen's pieces being shown.
  SceneObject* managers = SceneObject::Create("Synergies");
  auto& synergies = managers->AddComponent<SynergyManager>();
  synergies.unitPlacer = &board;
  synergies.unitDatabase = data.units;
  synergies.synergyDatabase = boardData.synergies;
  synergies.activeSynergyPanelUI = &active;
  auto& types = managers->AddComponent<TypeSynergyManager>();
  types.unitPlacer = &board;
  types.unitDatabase = data.units;
  types.rules = boardData.typeRules;
  // A static hook, shared by every TypeSynergyManager, so it is set once for the class and not per
  // instance.
  TypeSynergyManager::typeTagSprite = TypeTag;
  // The row and the synergy manager point at each other: the manager was given the row above, and
  // this closes the loop once both exist.
  active.synergyManager = &synergies;
  return types;
}

const Template& TypeEntryTemplate() {
  static const Template entry("board/type_entry", [](SceneObject& root) {
    Widget(root.AddComponent<RectTransform>().object()).Size(kTypeEntrySize);
    Widget card = Panel(root, "Card", PanelLook::Navy).Fill();
    // The card covers the whole entry, so it lets touches through to the scroll list behind, which
    // needs them for dragging.
    card.Get<Image>().raycastTarget = false;
    Widget icon = Icon(root, "Icon", "ui/types/single", {84, 84}).At(64, kTypeEntrySize.y / 2);
    auto& ui = root.AddComponent<TypeSynergyModalEntryUI>();
    ui.iconImage = &icon.Get<Image>();
    ui.titleText = &Line(root, "Title", "", {520, 50}, {380, 34}, theme::kBody, TextLook::OverArt);
    ui.descriptionText = &Line(root, "Desc", "", {520, 50}, {380, 82}, theme::kSmall, TextLook::OverArt);
    ui.progressText =
        &Line(root, "Progress", "", {140, 60}, {720, kTypeEntrySize.y / 2}, theme::kBody, TextLook::Gold);
    Widget lit = Icon(root, "Reached", "ui/icons/star", {48, 48}).At(kTypeEntrySize.x - 20, 20);
    ui.activeRoot = &lit.object();
  });
  return entry;
}

// Builds the window with one section a type, each a header over an empty column that the modal
// fills from the entry template. The window starts open; BuildBoardScreens closes it once
// everything is built.
TypeSynergyModalUI& BuildTypeModal(Widget screen) {
  Widget holder = Node(screen, "TypeSynergies").Fill();
  Button& backdrop = DimBackdrop(holder, "Backdrop");
  Widget window = Panel(holder, "Window").Size(kTypeWindowSize).InMiddle();
  TitleRibbon(window, "타입 시너지");
  ThemedButton& close = IconButton(window, "Close", "ui/icons/close", theme::Tone::Red, 96);
  Widget(close.object()).At(kTypeWindowSize.x - 30, 30);
  ScrollList list = VerticalList(window, "Rules", theme::kSpacing);
  // The list keeps the usual padding on three sides and 120 on the fourth, where the ribbon and
  // the close button stand.
  list.view.Fill(theme::kPadding)
      .rect()
      .SetOffsets({theme::kPadding, theme::kPadding}, {-theme::kPadding, -120});
  auto& modal = holder.object().AddComponent<TypeSynergyModalUI>();
  for (UnitType type : kTypes) {
    Widget section = Column(list.content, "Type" + std::to_string(static_cast<int>(type)), 10);
    // Width stays fixed and height follows the content. The inner column is fitted too: the
    // section can only grow with its rules if the column inside reports their height.
    FitContent(section, false, true);
    Label& header = Text(section, "Header", TypeSynergyManager::GetTypeDisplayName(type), theme::kTitle,
                         TextLook::OnPanel);
    Widget(header.object()).Prefer({kTypeEntrySize.x, 70});
    Widget entries = Column(section, "Entries", 8);
    FitContent(entries, false, true);
    modal.typeContentRoots.push_back({type, &entries.object()});
  }
  // The root is the very object that carries the modal, so closing the window turns that object
  // off as well. Lookups for the modal must therefore include inactive objects.
  modal.panelRoot = &holder.object();
  modal.entryPrefab = &TypeEntryTemplate();
  modal.closeButton = &close;
  modal.backdropButton = &backdrop;
  return modal;
}

// Builds the left strip of link icons with their tooltip, and hands the system and the strip to
// the flow. The handler on boardSettled later reads the system from there.
void BuildLinks(Widget screen, Canvas& canvas, UnitPlacer& board, const BoardData& boardData,
                SlotMachineFlow& flow) {
  Widget column = Node(screen, "Links").Size({kLinkIcon + 16, kLinkColumnBottom - kBoardTop});
  column.At(kSideColumn, (kBoardTop + kLinkColumnBottom) / 2).OnField();
  Widget tooltipHolder = Node(screen, "LinkTooltip").Fill();
  Widget blocker = Node(tooltipHolder, "Blocker").Fill();
  blocker.object().AddComponent<Image>().color = kClearShade;
  // A sibling of the blocker's holder and made after it, so the tooltip lies in front of the
  // blocker.
  Widget tooltip = Panel(screen, "LinkTooltipPanel").Size(kTooltipSize).Pivot({0.5f, 0});
  auto& tip = tooltip.object().AddComponent<BoardEffectTooltipUI>();
  tip.titleText = &Line(tooltip, "Title", "", {480, 60}, {260, 50}, theme::kTitle);
  tip.descText = &Line(tooltip, "Desc", "", {480, 120}, {260, 144}, theme::kSmall);
  tip.blocker = &blocker.object();
  // A margin from the screen's edges, where the tooltip would otherwise sit flush.
  tip.clampArea = &Node(screen, "LinkTooltipArea").Fill(theme::kPadding).rect();

  auto& links = column.object().AddComponent<BoardEffectSystem>();
  links.effects = boardData.linkEffects;
  links.cols = kBoardColumns;
  links.emptyIcon = "ui/links/empty";
  links.tooltipUI = &tip;
  links.uiCanvas = &canvas;
  links.board = &board;
  // Each icon is centred in its share of the strip: with a step of 105.5 the centres fall at
  // 52.75, 158.25, 263.75 and 369.25 from the top.
  const float step = (kLinkColumnBottom - kBoardTop) / kLinkSlots;
  for (int i = 0; i < kLinkSlots; ++i) {
    Widget icon = Icon(column, "Link" + std::to_string(i), "ui/links/empty", {kLinkIcon, kLinkIcon});
    icon.At((kLinkIcon + 16) / 2, step * (static_cast<float>(i) + 0.5f));
    links.iconSlots.emplace_back(&icon.Get<Image>());
  }
  flow.refs.boardEffects = &links;
  flow.worldUI.boardEffectUI = &column.object();
}

// The children are stacked in the order they are made: the glow of the selection, the unit's art,
// the dim with its padlock over the art, and the ready star on top. Changing the order would, for
// example, put the glow over the picture.
const Template& RecipeItemTemplate() {
  static const Template item("board/recipe_item", [](SceneObject& root) {
    Widget(root.AddComponent<RectTransform>().object()).Size(kRecipeCell);
    Image& frame = SlicedImage(root, theme::kCardArt, theme::kCardBorder);
    Button& button = root.AddComponent<Button>();
    button.targetGraphic = &frame;
    // The negative margin lets the glow reach 18 past the cell on each side, 204 across, so it
    // shows around the frame.
    Widget selected = Icon(root, "Selected", "ui/glow", kRecipeCell).Fill(-18);
    selected.Get<Image>().color = theme::kGoldText;
    Widget art = Icon(root, "Icon", "ui/skill_empty", {kRecipeCell.x - 40, kRecipeCell.y - 40});
    Widget lock = Node(root, "Lock").Fill(6);
    lock.object().AddComponent<Image>().color = kDimShade;
    Icon(lock, "Padlock", "ui/icons/lock", {72, 72});
    Widget ready = Icon(root, "Ready", "ui/icons/star", {52, 52}).At(kRecipeCell.x - 22, 22);
    auto& ui = root.AddComponent<FusionRecipeListItemUI>();
    ui.button = &button;
    ui.iconImage = &art.Get<Image>();
    ui.selectedFrame = &selected.object();
    ui.lockObject = &lock.object();
    ui.recallObject = &ready.object();
  });
  return item;
}

// One ingredient on the detail: its picture, a tick while it stands on the board.
Widget Ingredient(SceneObject& parent, std::string name, float x, Ref<Image>& art, Ref<SceneObject>& check) {
  // Hands the picture and the tick back through the two reference parameters, so one builder can
  // fill either ingredient's fields of the detail.
  Widget slot = Panel(parent, std::move(name), PanelLook::Navy).Size({170, 170}).At(x, 400);
  slot.Get<Image>().raycastTarget = false;
  Widget icon = Icon(slot, "Icon", "ui/skill_empty", {130, 130});
  Widget tick = Icon(slot, "Check", "ui/icons/check", {64, 64}).At(150, 150);
  tick.Active(false);  // until a recipe is shown
  art = &icon.Get<Image>();
  check = &tick.object();
  return slot;
}

// Builds the engine, the merge button with its badge, and the fusion window, then ties them
// together. The engine stands on a world object outside the canvas, so hiding the window does not
// hide the engine.
UnitFusionEngine& BuildFusion(Widget screen, UnitPlacer& board, const BattleData& data,
                              const BoardData& boardData, SlotMachineFlow& flow) {
  SceneObject* engineObject = SceneObject::Create("Fusion");
  auto& engine = engineObject->AddComponent<UnitFusionEngine>();
  engine.recipeDB = boardData.recipes;
  engine.unitDatabase = data.units;

  // The merge button on the right of the board, with the ready badge on its corner.
  ThemedButton& merge = IconButton(screen, "Merge", "ui/icons/star", theme::Tone::Gold, kHudButton);
  Widget(merge.object()).At(1080 - kSideColumn, kBoardTop + kHudButton / 2).OnField();
  // The listener holds a Ref and checks it, so a tap after the engine is gone does nothing. A
  // plain reference captured here could outlive its object.
  merge.onClick.AddListener([ref = Ref<UnitFusionEngine>(&engine)] {
    if (ref) ref->OpenFusionPanel();
  });
  Label& mergeLabel = Centred(Text(merge.object(), "Label", "합성", theme::kSmall));
  Widget(mergeLabel.object()).Size({kHudButton, 40}).At(kHudButton / 2, kHudButton + 20);
  Widget badge = Icon(merge.object(), "Badge", "ui/fusion/badge_normal", {64, 64}).At(kHudButton - 8, 8);
  badge.Get<Image>().raycastTarget = false;
  // On the button, not the badge: it keeps polling while the badge is hidden.
  auto& indicator = merge.object().AddComponent<AnyRecipeReadyIndicator>();
  indicator.recipeDB = boardData.recipes;
  indicator.unitPlacer = &board;
  indicator.targetObject = &badge.object();
  indicator.targetImage = &badge.Get<Image>();
  indicator.spriteNormal = "ui/fusion/badge_normal";
  indicator.spriteRare = "ui/fusion/badge_rare";
  indicator.spriteHero = "ui/fusion/badge_hero";
  indicator.spriteLegend = "ui/fusion/badge_legend";
  flow.worldUI.mergeButton = &merge.object();

  Widget holder = Node(screen, "FusionPanel").Fill();
  Button& shade = DimBackdrop(holder, "Backdrop");
  Widget window = Panel(holder, "Window").Size(kFusionWindowSize).InMiddle();
  TitleRibbon(window, "유닛 합성");
  ThemedButton& close = IconButton(window, "Close", "ui/icons/close", theme::Tone::Red, 96);
  Widget(close.object()).At(kFusionWindowSize.x - 30, 30);
  // One closer for both the cross and the dim, so the two ways out cannot drift apart.
  const auto closePanel = [ref = Ref<UnitFusionEngine>(&engine)] {
    if (ref) ref->CloseFusionPanel();
  };
  close.onClick.AddListener(closePanel);
  shade.onClick.AddListener(closePanel);

  Widget detailBox =
      Node(window, "Detail").Size({kFusionWindowSize.x - 60, 640}).At(kFusionWindowSize.x / 2, 420);
  auto& detail = detailBox.object().AddComponent<FusionRecipeDetailUI>();
  detail.engine = &engine;
  detail.unitDatabase = data.units;
  Widget result = Icon(detailBox, "Result", "ui/skill_empty", {190, 190}).At(140, 130);
  detail.resultImage = &result.Get<Image>();
  detail.nameText = &Line(detailBox, "Name", "", {620, 70}, {590, 60}, theme::kTitle);
  detail.hpText = &Line(detailBox, "Hp", "", {280, 56}, {430, 140}, theme::kBody);
  detail.atkText = &Line(detailBox, "Atk", "", {280, 56}, {730, 140}, theme::kBody);
  detail.descText = &Line(detailBox, "Desc", "", {620, 90}, {590, 226}, theme::kSmall);
  Ingredient(detailBox, "IngredientA", 250, detail.ingredientAImage, detail.ingredientACheck);
  Line(detailBox, "Plus", "+", {80, 80}, {460, 400}, theme::kHeadline);
  Ingredient(detailBox, "IngredientB", 670, detail.ingredientBImage, detail.ingredientBCheck);
  ThemedButton& summon = ActionButton(detailBox, "Summon", "소환", theme::Tone::Green, {360, 112});
  Widget(summon.object()).At((kFusionWindowSize.x - 60) / 2, 580);
  // No recipe is chosen yet, so there is nothing to summon; the detail gets the button below and
  // decides when it opens.
  summon.SetInteractable(false);
  detail.summonButton = &summon;

  // Five columns fill the view exactly: 5 * 168 + 4 * 20 = 920, the window's 980 less 60. Change
  // the cell, the gap or the window and the count must be worked out again.
  ScrollList list = GridList(window, "Recipes", kRecipeCell, {20, 20}, 5);
  // Spans y 760..1320 of the window, between the detail, which ends at 740, and the button for
  // fusing everything, which starts at 1334.
  list.view.Size({kFusionWindowSize.x - 60, 560}).At(kFusionWindowSize.x / 2, 1040);
  auto& builder = list.view.object().AddComponent<FusionRecipeScrollBuilder>();
  builder.recipeDB = boardData.recipes;
  builder.unitDatabase = data.units;
  builder.detailUI = &detail;
  builder.fusionEngine = &engine;
  builder.contentRoot = &list.content.object();
  builder.itemPrefab = &RecipeItemTemplate();

  ThemedButton& fuseAll = ActionButton(window, "FuseAll", "모두 합성", theme::Tone::Gold, {420, 112});
  Widget(fuseAll.object()).At(kFusionWindowSize.x / 2, kFusionWindowSize.y - 90);
  fuseAll.onClick.AddListener([ref = Ref<UnitFusionEngine>(&engine)] {
    if (ref) ref->OnClickFuse();
  });
  engine.combiPanelRoot = &holder.object();
  // The same badge the indicator shows and hides, so the engine and the indicator both act on this
  // one object.
  engine.recallRoot = &badge.object();
  flow.worldUI.mergePanel = &holder.object();
  return engine;
}

}  // namespace

// Returns false, with nothing built, if the data, board or flow is missing or the board data fails
// to load; only the load failure is logged. The units and skills inside the data are dereferenced
// at once, so they must be set.
bool BuildBoardScreens(const BoardScreensSettings& settings) {
  if (!settings.data || !settings.board || !settings.flow) return false;
  const BattleData& data = *settings.data;
  auto boardData = LoadBoardData(*data.units, *data.skills);
  if (!boardData) {
    LogError("[Game] board data: " + boardData.error);
    return false;
  }
  UnitPlacer& board = *settings.board;
  SlotMachineFlow& flow = *settings.flow;
  // The pieces are created first and wired to one another afterwards, some only at the very end,
  // so they stay dormant until the whole set is joined. The lambda captures locals by reference
  // and must finish within this call.
  World::Current().BuildDormant([&] {
    Widget screen = Screen("BoardScreens", settings.screenOrder);
    Canvas& canvas = screen.Get<Canvas>();
    BuildBoardParts(board);
    // The flow's shop UI may be absent; BuildCount accepts null for it.
    BuildCount(screen, board, flow.refs.ui.get());
    BuildLinks(screen, canvas, board, *boardData, flow);
    TypeSynergyManager& typeSynergies = BuildSynergies(screen, board, data, *boardData);
    ThemedButton& types = IconButton(screen, "Types", "ui/types/single", theme::Tone::Blue, kHudButton);
    Widget(types.object()).At(1080 - kSideColumn, kBoardBottom - kHudButton / 2).OnField();
    Label& typesLabel = Centred(Text(types.object(), "Label", "타입", theme::kSmall));
    Widget(typesLabel.object()).Size({kHudButton, 40}).At(kHudButton / 2, kHudButton + 20);
    BuildFusion(screen, board, data, *boardData, flow);
    // The synergy details open beside the side buttons and must cover them.
    if (SceneObject* detail = screen.object().FindChild("SynergyDetail")) {
      // Both buttons were made after the details and would otherwise lie in front. They are looked
      // up by the names given in the builders, so a rename there makes this step pass silently.
      PutBehind(types.object(), *detail);
      if (SceneObject* merge = screen.object().FindChild("Merge")) PutBehind(*merge, *detail);
    }
    BuildUnitPanel(screen, settings.sellKeepsClearOf);
    BuildObstaclePanel(screen, canvas);
    // The modal goes last, in front of every other piece of the board.
    TypeSynergyModalUI& modal = BuildTypeModal(screen);
    // The link goes both ways and is made here, the first place where the manager and its window
    // both exist.
    modal.typeSynergyManager = &typeSynergies;
    typeSynergies.typeSynergyModalUI = &modal;
    types.onClick.AddListener([ref = Ref<TypeSynergyModalUI>(&modal)] {
      if (ref) ref->Toggle();
    });
  });
  // The two windows were built open and are closed through their own methods, once the build is
  // over. The search goes by type and includes inactive objects, so it expects one of each in the
  // world.
  if (TypeSynergyModalUI* modal = World::Current().FindObjectOfType<TypeSynergyModalUI>(true)) modal->Close();
  if (UnitFusionEngine* engine = World::Current().FindObjectOfType<UnitFusionEngine>(true))
    engine->CloseFusionPanel();
  // The connection is tied to the flow, which also owns the signal, so the plain reference to it
  // holds whenever this runs. The board may go sooner and is checked through a Ref.
  flow.boardSettled.Connect(flow, [&flow, ref = Ref<UnitPlacer>(&board)] {
    if (!ref) return;
    // Obstacles are refreshed before the links are recalculated, and either step is skipped if its
    // system is absent.
    if (BoardObstacles* obstacles = BoardObstacles::Of(ref.get())) obstacles->RefreshObstacleVisuals();
    if (BoardEffectSystem* links = flow.refs.boardEffects.get()) links->RecalculateAndApply();
  });
  return true;
}

}  // namespace keg
