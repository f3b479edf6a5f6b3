/*
 * Runs the card-shop mode from its first shop to game over or clear, with a real board, spawner
 * and shop panel. GameFlow holds points, HP, wave and phase; ShopUI shows its cards and passes
 * presses back to it; a bought unit then waits until a board cell is tapped. Tests call
 * StartCardShop first, since the board, ui and cardFlow pointers are filled in there. Animated
 * results are checked after Settle, immediate ones straight after the call.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "run/card_shop/game_flow.h"
#include "run/card_shop/shop_card.h"
#include "run/card_shop/shop_ui.h"
#include "run/run_fixture.h"

namespace keg::test {
namespace {

// Reduces cards to their ids, in order, so that whole offers can be compared.
std::vector<std::string> Ids(const std::vector<CardDef>& cards) {
  std::vector<std::string> ids;
  for (const CardDef& card : cards) ids.push_back(card.id);
  return ids;
}

// A card-shop run over the run fixture's board and spawner: the catalogue gains "oak", so that the
// fixed first shop finds all three of its units, and the panel is wired as the scene wires it,
// minus the art.
class CardShopTest : public RunTest {
 protected:
  CardShopTest() {
    auto catalogue = std::make_shared<UnitDatabase>(*database);
    UnitDef oak = Row("oak");
    oak.prefab = "units/oak";
    oak.pos = 10;
    catalogue->units.push_back(oak);
    // One price for every unit keeps the sums simple: a run starts with 10 points, so a single
    // purchase leaves 7.
    for (UnitDef& unit : catalogue->units) unit.cost = 3;
    database = catalogue;
    UnitDatabase::SetLoaded(database);
    _oak = std::make_unique<Template>("units/oak", [](SceneObject& root) {
      root.AddComponent<UnitStats>();
      root.AddComponent<Unit>().unitId = "oak";
    });
    TemplateLibrary::Register(*_oak);
    _card = std::make_unique<Template>("ShopCard", [this](SceneObject& root) {
      root.AddComponent<RectTransform>();
      ShopCard& card = root.AddComponent<ShopCard>();
      card.button = Ref<Button>(&root.AddComponent<Button>());
      card.titleText = Text("Title", &root);
      card.costText = Text("Cost", &root);
      card.iconImage = Ref<Image>(&Ui("Icon", &root)->AddComponent<Image>());
    });
    // Two waves are the shortest run that still has a shop between waves; starting a third one
    // clears it.
    waves->maxWave = 2;
  }
  // The destructor body runs before _oak is destroyed, so the library is told to let go while the
  // template still exists.
  ~CardShopTest() override { TemplateLibrary::Unregister(*_oak); }

  SceneObject* Ui(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<RectTransform>();
    return o;
  }
  Ref<Label> Text(const std::string& name, SceneObject* parent) {
    return Ref<Label>(&Ui(name, parent)->AddComponent<Label>());
  }

  // Builds the board and spawner first, because the flow is wired to them, then the panel and the
  // flow together in one dormant build so that their references are set before they wake. The two
  // steps at the end let the first shop open. Without a board, the flow's slot root is left unset.
  GameFlow& StartCardShop(bool withBoard = true) {
    stage->waveStage = {"waves", waves};
    if (withBoard) board = &MakeBoard();
    MakeSpawner();
    world.BuildDormant([&] {
      SceneObject* root = Ui("Shop");
      ui = &root->AddComponent<ShopUI>();
      ui->pointText = Text("Points", root);
      ui->RerollText = Text("Reroll", root);
      ui->notEnoughPointText = Text("NotEnough", root);
      // Hidden at the start, so a test that finds it active knows that a refusal showed it.
      ui->notEnoughPointText->object().SetActive(false);
      ui->startWaveButton = Ref<Button>(&Ui("Start", root)->AddComponent<Button>());
      ui->toggleShopPanelButton = Ref<Button>(&Ui("Toggle", root)->AddComponent<Button>());
      SceneObject* cards = Ui("Cards", root);
      ui->shopPanel = Ref<SceneObject>(cards);
      ui->cardContainer = Ref<SceneObject>(Ui("Slots", cards));
      ui->cardPrefab = _card.get();
      ui->placingHint = Ref<SceneObject>(Ui("PlacingHint", root));

      cardFlow = &SceneObject::Create("GameFlow")->AddComponent<GameFlow>();
      cardFlow->unitDatabase = database;
      cardFlow->spawner = Ref<WaveSpawner>(spawner);
      cardFlow->shopUI = Ref<ShopUI>(ui);
      cardFlow->random = &rng;
      cardFlow->pauseOnGameOver = false;
      if (board) cardFlow->slotRootToToggle = board->slotsRoot;
    });
    Step();
    Step();
    return *cardFlow;
  }

  ShopCard& Card(int i) { return *ui->CardItems()[static_cast<size_t>(i)]; }
  Vec2 MessagePos() {
    return ui->notEnoughPointText->object().GetComponent<RectTransform>()->anchoredPosition();
  }
  // Turns seconds into steps at 60 per second: the default 0.5 makes 30 steps.
  void Settle(float seconds = 0.5f) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Step();
  }
  void FillBoard(const std::string& id, int level) {
    // A failed ASSERT in a helper leaves only the helper, so the calling test would go on with a
    // partly filled board.
    for (int i = 0; i < static_cast<int>(board->slots.size()); ++i)
      ASSERT_TRUE(board->TryPlaceDirectToSlot(i, id, TemplateLibrary::Find("units/" + id), level, {}));
  }

  GameFlow* cardFlow = nullptr;
  ShopUI* ui = nullptr;

 private:
  // The panel gets _card as a raw pointer, so the fixture has to keep it alive for as long as
  // cards may be made from it.
  std::unique_ptr<Template> _oak, _card;
};

TEST_F(CardShopTest, TheFirstShopIsFixedAndLaterSetsHoldThreeDifferentUnits) {
  GameFlow& flow = StartCardShop();
  EXPECT_EQ(Ids(flow.CurrentCards()), (std::vector<std::string>{"NormalViking", "archer", "oak"}));
  EXPECT_EQ(flow.HP(), 20);
  EXPECT_EQ(flow.Points(), 10);
  // The offers are random, so the rule of three different units is checked over many draws.
  for (int draw = 0; draw < 100; ++draw) {
    flow.Generate3Cards(false);
    const std::vector<std::string> ids = Ids(flow.CurrentCards());
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 3u);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "  padded "), 0);  // no shop weight
  }
}

TEST_F(CardShopTest, DrawsFollowTheShopWeightsAndTheNextShopsRarityBoost) {
  auto three = std::make_shared<UnitDatabase>();
  // The pool keeps this order, which the indexes below rely on: 1 is the champion, 2 the archer.
  for (const auto& [id, weight] :
       std::vector<std::pair<std::string, int>>{{"viking", 1}, {"champion", 8}, {"archer", 1}}) {
    UnitDef unit = *database->GetById(id);
    unit.pos = weight;
    three->units.push_back(unit);
  }
  GameFlow& flow = StartCardShop();
  flow.unitDatabase = three;
  // The pool was built from the old catalogue at the start, so changing unitDatabase needs a
  // rebuild to take effect.
  flow.BuildCardPool();
  std::map<std::string, int> picks;
  // With the archer excluded, weights 1 and 8 remain, so about 444 of 4000 picks are vikings and
  // 3556 champions. The tolerance of 1.2 on the ratio leaves room for chance.
  for (int i = 0; i < 4000; ++i) picks[flow.PickWeightedCardExcludingIds({"archer"})->id] += 1;
  EXPECT_EQ(picks.count("archer"), 0u);
  EXPECT_NEAR(static_cast<double>(picks["champion"]) / picks["viking"], 8.0, 1.2);

  // A boost applies from the next shop on, to the boosted rarity only, rounded half to even.
  flow.SetNextShopRareWeightBoost(UnitRare::rare, 2.5f);
  const CardDef& archer = flow.CardPool()[2];
  // Still the plain weight: the boost is only stored until a wave has been played and the next
  // shop opens.
  EXPECT_EQ(flow.GetCardWeight(&archer), 1);
  flow.StartNextWave();
  flow.OnWaveCleared();
  // 1 times 2.5 is 2.5, which rounds to the even 2. The champion is of another rarity and keeps
  // its 8.
  EXPECT_EQ(flow.GetCardWeight(&archer), 2);
  EXPECT_EQ(flow.GetCardWeight(&flow.CardPool()[1]), 8);
  EXPECT_EQ(flow.GetCardWeight(nullptr), 0);
}

TEST_F(CardShopTest, ABoughtUnitWaitsForATappedCellAndTheNextSetFollowsIt) {
  GameFlow& flow = StartCardShop();
  // Payment happens at the purchase, not at the placement. Until a cell is tapped, the wave cannot
  // be started.
  flow.BuyCard(0);
  EXPECT_EQ(flow.Points(), 7);
  EXPECT_TRUE(flow.IsPlacingUnit());
  EXPECT_FALSE(ui->startWaveButton->interactable());
  EXPECT_TRUE(board->IsPlacing());
  Settle();
  EXPECT_FALSE(ui->shopPanel->activeSelf());
  EXPECT_TRUE(ui->placingHint->activeSelf());

  BuildSlotUI& cell = Cell(*board, 5);
  // The tap ends the placing and brings the panel back within the same call, whereas hiding it was
  // given half a second to finish.
  cell.OnClickSlot();
  EXPECT_FALSE(flow.IsPlacingUnit());
  EXPECT_EQ(flow.UnitCountMap().at("NormalViking"), 1);
  EXPECT_EQ(flow.UnitSlotMap().at("NormalViking"), std::vector<int>{5});
  EXPECT_TRUE(ui->startWaveButton->interactable());
  EXPECT_TRUE(ui->shopPanel->activeSelf());
  EXPECT_FALSE(ui->placingHint->activeSelf());
  EXPECT_EQ(flow.CurrentCards().size(), 3u);
}

// Refusals charge nothing and leave the cards as they were.
TEST_F(CardShopTest, AUnitThatCannotBePlacedIsRefusedBeforeItIsPaidFor) {
  struct Case {
    const char* name;
    bool withBoard;
    std::string fill;  // the unit on every cell; empty: an empty board
    int fillLevel;
    bool bought;
  };
  // Card 0 of the first shop is NormalViking at level 1. On a full board it can only go in by
  // merging, which takes the same id at the same level: another id or a level-2 unit is no target.
  const Case cases[] = {
      {"no board", false, "", 1, false},
      {"full board, no merge target", true, "viking", 1, false},
      {"full board, a level-2 one of the id", true, "NormalViking", 2, false},
      {"full board, a level-1 one of the id", true, "NormalViking", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameFlow& flow = StartCardShop(c.withBoard);
    if (!c.fill.empty()) FillBoard(c.fill, c.fillLevel);
    const std::vector<std::string> before = Ids(flow.CurrentCards());
    flow.BuyCard(0);
    EXPECT_EQ(flow.Points(), c.bought ? 7 : 10);
    EXPECT_EQ(flow.IsPlacingUnit(), c.bought);
    if (!c.bought) EXPECT_EQ(Ids(flow.CurrentCards()), before);
    // The cases share one fixture and one world, so the objects of a case are removed before the
    // next one builds its own. The board pointer is cleared as well, because StartCardShop tests
    // it to decide on the wiring.
    Destroy(cardFlow->object());
    Destroy(ui->object());
    Destroy(spawner->object());
    if (board) Destroy(board->object());
    board = nullptr;
    Step();
  }
}

TEST_F(CardShopTest, ACardTooDearIsRefusedWithTheRisingMessage) {
  GameFlow& flow = StartCardShop();
  // Leaves 2 points, one short of the price of 3.
  ASSERT_TRUE(flow.TrySpend(8));
  flow.BuyCard(1);
  EXPECT_EQ(flow.Points(), 2);
  EXPECT_FALSE(flow.IsPlacingUnit());
  EXPECT_TRUE(ui->notEnoughPointText->object().activeSelf());
  // Indexes just outside the three cards must be ignored.
  flow.BuyCard(-1);
  flow.BuyCard(3);
  EXPECT_EQ(flow.Points(), 2);
}

TEST_F(CardShopTest, WavesReturnToTheShopAndOneBeyondTheLastClearsTheRun) {
  GameFlow& flow = StartCardShop();
  flow.StartNextWave();
  EXPECT_EQ(flow.Phase(), GamePhase::Combat);
  EXPECT_FALSE(board->slotsRoot->activeSelf());  // the cells leave the field to the fight
  EXPECT_EQ(flow.WaveTotal(), 3);
  // More kills are reported than the wave's three enemies, and the counter has to stop at the
  // total.
  for (int i = 0; i < 5; ++i) flow.OnEnemyKilled();
  EXPECT_EQ(flow.WaveKilled(), 3);
  flow.OnWaveCleared();
  EXPECT_EQ(flow.Phase(), GamePhase::Shop);
  EXPECT_TRUE(board->slotsRoot->activeSelf());
  EXPECT_EQ(flow.Points(), 10);  // kills and clears pay nothing here

  flow.StartNextWave();
  flow.OnWaveCleared();
  // The third start passes maxWave, so the counter reaches 3 but the phase becomes Clear and no
  // fight begins.
  flow.StartNextWave();
  EXPECT_EQ(flow.Wave(), 3);
  EXPECT_EQ(flow.Phase(), GamePhase::Clear);
  Settle();
  EXPECT_FALSE(ui->startWaveButton->object().activeSelf());
  // Damage that arrives after the clear must not touch the HP.
  flow.TakeDamage(5);
  EXPECT_EQ(flow.HP(), 20);
}

TEST_F(CardShopTest, TheTowerFallingEndsTheRunEvenInTheShop) {
  GameFlow& flow = StartCardShop();
  // Zero and negative damage are ignored; a negative amount must not heal.
  flow.TakeDamage(0);
  flow.TakeDamage(-3);
  EXPECT_EQ(flow.HP(), 20);
  flow.TakeDamage(12);
  EXPECT_EQ(flow.Phase(), GamePhase::Shop);
  // 24 damage in all against 20 HP: the value stops at 0 and the phase changes at once.
  flow.TakeDamage(12);
  EXPECT_EQ(flow.HP(), 0);
  EXPECT_EQ(flow.Phase(), GamePhase::GameOver);
  // Game over is final: neither new HP nor a wave start leads out of it.
  flow.SetPlayerHp(15);
  EXPECT_EQ(flow.Phase(), GamePhase::GameOver);
  flow.StartNextWave();
  EXPECT_EQ(flow.Wave(), 0);
}

TEST_F(CardShopTest, RerollsCostFiveThenOneMoreEachUntilTheNextShop) {
  GameFlow& flow = StartCardShop();
  flow.AddPoints(20);
  EXPECT_EQ(ui->RerollText->text(), "5");
  // The 30 points cover 5 + 6 + 7 = 18, so no reroll here is refused for lack of points.
  for (int price : {5, 6, 7}) {
    const int before = flow.Points();
    ui->PaidReroll();
    EXPECT_EQ(flow.Points(), before - price);
  }
  EXPECT_EQ(ui->RerollText->text(), "8");
  flow.StartNextWave();
  flow.OnWaveCleared();
  EXPECT_EQ(ui->RerollText->text(), "5");
}

TEST_F(CardShopTest, AShortRerollChargesNothingAndItsMessageRisesFadesAndKeepsItsRest) {
  GameFlow& flow = StartCardShop();
  // Leaves 4 points, one below the first reroll's 5.
  ASSERT_TRUE(flow.TrySpend(6));
  const std::vector<std::string> before = Ids(flow.CurrentCards());
  const Vec2 rest = MessagePos();
  ui->PaidReroll();
  EXPECT_EQ(flow.Points(), 4);
  EXPECT_EQ(Ids(flow.CurrentCards()), before);
  Settle(0.3f);
  EXPECT_GT(MessagePos().y, rest.y + 30);
  // Shown again mid-rise, it starts over from its rest, not from where it stood.
  ui->ShowNotEnoughPoint();
  EXPECT_EQ(MessagePos(), rest);
  // The restarted message is 0.4 s old here and mostly faded; half a second later it has hidden
  // itself and is back at its rest position, ready for the next showing.
  Settle(0.4f);
  EXPECT_LT(ui->notEnoughPointText->color.a, 0.4f);
  Settle(0.5f);
  EXPECT_EQ(MessagePos(), rest);
  EXPECT_FALSE(ui->notEnoughPointText->object().activeSelf());
}

TEST_F(CardShopTest, AnOfferOfTwoLeavesTheThirdSlotBlankAndDeaf) {
  GameFlow& flow = StartCardShop();
  flow.SetCurrentCards({flow.CurrentCards()[0], flow.CurrentCards()[1]});
  // SetCurrentCards is followed by an explicit ShowCards, which lays out the two cards and blanks
  // the slot left over.
  ui->ShowCards(flow.CurrentCards());
  EXPECT_EQ(Card(2).titleText->text(), "-");
  EXPECT_EQ(Card(2).costText->text(), "");
  EXPECT_FALSE(Card(2).iconImage->enabled());
  EXPECT_FALSE(Card(2).button->interactable());
  // Pressing a disabled button must not reach BuyCard, so the points stay at 10. The second card
  // still sells for 3.
  Card(2).button->Press();
  EXPECT_EQ(flow.Points(), 10);
  Card(1).button->Press();
  EXPECT_EQ(flow.Points(), 7);
}

TEST_F(CardShopTest, TheToggleHidesTheCardsUntilTheNextRefresh) {
  GameFlow& flow = StartCardShop();
  ui->toggleShopPanelButton->Press();
  Settle();
  EXPECT_FALSE(ui->shopPanel->activeSelf());
  // A change of points refreshes the shop, and that refresh overrides the player's toggle.
  flow.AddPoints(1);
  Settle();
  EXPECT_TRUE(ui->shopPanel->activeSelf());
}

TEST_F(CardShopTest, CardsSlideUpOneAfterAnotherWhileTheGameIsPaused) {
  StartCardShop();
  // At time scale 0 the slide can only advance on unscaled time.
  world.SetTimeScale(0);
  ui->ShowCards(cardFlow->CurrentCards());
  Step();
  Step();
  RectTransform* first = Card(0).object().GetComponent<RectTransform>();
  RectTransform* last = Card(2).object().GetComponent<RectTransform>();
  // BasePos is the card's place in the layout. The slide has to start from it and not from the
  // current position, or a restart would sink the card further with every quick reroll.
  const Vec2 rest = Card(0).BasePos();
  EXPECT_LT(first->anchoredPosition().y, rest.y);
  EXPECT_EQ(last->anchoredPosition(), Card(2).BasePos());  // still waiting its turn
  // Shown again mid-slide (a quick reroll), the cards start over from their places, not lower.
  ui->ShowCards(cardFlow->CurrentCards());
  Step();
  Step();
  EXPECT_EQ(Card(0).BasePos(), rest);
  Settle();
  EXPECT_EQ(first->anchoredPosition(), rest);
  EXPECT_EQ(last->anchoredPosition(), Card(2).BasePos());
  EXPECT_FLOAT_EQ(Card(2).object().localScale().x, 1);
}

TEST_F(CardShopTest, KillsOpenAPointsOrGoldChoiceThatPaysWhenPicked) {
  GameFlow& flow = StartCardShop();
  KillRewardSystem& choice = MakeKillRewards();
  choice.bossKillOnly = false;
  flow.killRewardSystem = Ref<KillRewardSystem>(&choice);
  // The reward system was attached after the flow had started, so the game is started again with
  // it in place.
  flow.StartGame();
  flow.StartNextWave();
  // Ten kills meet the first goal. The wave's own kill counter stops at 3, but the reward count
  // goes on.
  for (int i = 0; i < 10; ++i) flow.OnEnemyKilled();
  ASSERT_TRUE(choice.IsSelecting());
  EXPECT_TRUE(flow.IsKillRewardPaused());
  EXPECT_EQ(world.clock().timeScale, 0);
  int points = -1;
  for (int i = 0; i < 3; ++i) {
    const KillRewardType kind = choice.CurrentChoices()[static_cast<size_t>(i)];
    // This mode may offer only the two kinds it can pay out. The loop also remembers the first
    // points offer for the pick.
    EXPECT_TRUE(kind == KillRewardType::GivePoints || kind == KillRewardType::GiveGold);
    if (kind == KillRewardType::GivePoints && points < 0) points = i;
  }
  ASSERT_GE(points, 0);
  choice.OnPickReward(points);
  // The run's 10 points plus a reward of 10 to 25.
  EXPECT_GE(flow.Points(), 20);
  EXPECT_LE(flow.Points(), 35);
  EXPECT_FALSE(flow.IsKillRewardPaused());
  EXPECT_EQ(world.clock().timeScale, 1);
}

}  // namespace
}  // namespace keg::test
