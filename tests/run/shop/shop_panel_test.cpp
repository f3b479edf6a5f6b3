/*
 * Drives the shop panel against a live run and checks what the player would read on it. SetUp
 * starts the run, builds the panel's widgets, hands the panel to the controller and opens the
 * three offer cards. The tests change the run by buying, by pushing points or by writing fields
 * directly, and then look at texts, colours, scales and button states. Some changes show only
 * after a frame or a call of SyncFromFlow, so the Step and sync calls belong to what is tested.
 */
#include <gtest/gtest.h>

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "run/run_fixture.h"
#include "run/shop/slot_machine_ui.h"
#include "run/shop/spin_choice_item_ui.h"

namespace keg::test {
namespace {

// The fixture gives this to the cards as their colour for a price the points do not cover, so
// tests can compare against a known value.
constexpr Color kShort{1, 0, 0, 1};

// A live run with the shop panel wired as the scene wires it, minus the art: the points, the spin
// button and its price, the lack-of-points label, the buffs and three cards with price and stamp.
class ShopPanelTest : public RunTest {
 protected:
  SceneObject* Ui(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->AddComponent<RectTransform>();
    return o;
  }
  Ref<Label> Text(const std::string& name, SceneObject* parent) {
    return Ref<Label>(&Ui(name, parent)->AddComponent<Label>());
  }

  void SetUp() override {
    // The run comes first: the wiring below needs the controller, and by the end of this call the
    // free offers are already rolled.
    StartRun();
    world.BuildDormant([&] {
      SceneObject* root = Ui("Shop");
      ui = &root->AddComponent<SlotMachineUI>();
      ui->pointText = Text("Points", root);
      ui->notEnoughPointText = Text("NotEnough", root);
      ui->spinButton = Ref<Button>(&Ui("Spin", root)->AddComponent<Button>());
      ui->nextWaveAtkBuffButton = Ref<Button>(&Ui("Atk", root)->AddComponent<Button>());
      ui->nextWaveAtkBuffLabelText = Text("AtkLabel", root);
      ui->nextWaveAtkBuffCostText = Text("AtkCost", root);
      ui->nextWaveAtkBuffCountText = Text("AtkCount", root);
      SceneObject* offers = Ui("Offers", root);
      ui->spinChoicePanel = Ref<SceneObject>(offers);
      for (int i = 0; i < 3; ++i) {
        SceneObject* card = Ui("Offer" + std::to_string(i), offers);
        SpinChoiceItemUI& item = card->AddComponent<SpinChoiceItemUI>();
        item.costText = Text("Cost", card);
        item.soldOutText = Text("SoldOut", card);
        item.costInsufficientColor = kShort;
        ui->choiceItems.emplace_back(&item);
      }
    });
    flow->refs.ui = Ref<SlotMachineUI>(ui);
    Step();
    Step();
    // The offers were rolled before the controller had a panel to show them on, so the fixture
    // passes them over itself.
    ui->ShowSpinChoicePanel(flow->CurrentSpinOffers());
  }

  SpinChoiceItemUI& Card(int i) { return *ui->choiceItems[static_cast<size_t>(i)]; }
  // Returns the free, unblocked cell after passing over `skip` others, or null when there are too
  // few. The counter drops only on free cells, because the earlier conditions short-circuit. A
  // unit placed in one call makes the next call return a later cell.
  BuildSlotUI* EmptyCell(int skip = 0) {
    for (const Ref<BuildSlotUI>& cell : board->slots)
      if (!cell->IsOccupied() && !cell->isBlocked && skip-- == 0) return cell.get();
    return nullptr;
  }
  float PointScale() { return ui->pointText->object().localScale().x; }
  // Counts one Step as a sixtieth of a second, so Run(0.5f) is about 30 frames.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) Step();
  }

  SlotMachineUI* ui = nullptr;
};

TEST_F(ShopPanelTest, ADropMarksOnlyTheCardThatStillShowsTheOfferDropped) {
  // Enough for all three purchases, so price never decides the outcome here.
  flow->points = 100;
  ASSERT_EQ(flow->CurrentSpinOffers().size(), 3u);
  // Keeps its own handle on the offer, to compare with after the set that held it has been
  // replaced.
  const SpinOffer third = flow->CurrentSpinOffers()[2];
  // The dropped card is marked at once, with a text of its own that differs from the one a later
  // binding writes.
  ui->DropOffer(0, nullptr, EmptyCell());
  EXPECT_FALSE(Card(0).canDrag());
  EXPECT_EQ(Card(0).soldOutText->text(), "사용완료");
  // The next buy binds every card again, and a bound offer that was bought reads as bought.
  ui->DropOffer(1, nullptr, EmptyCell());
  EXPECT_EQ(Card(0).soldOutText->text(), "구매완료");
  // The third purchase replaces the whole set: the card already shows a fresh, unbought offer.
  ui->DropOffer(2, nullptr, EmptyCell());
  EXPECT_NE(Card(2).boundOffer(), third);
  EXPECT_TRUE(Card(2).canDrag());
  EXPECT_FALSE(Card(2).soldOutText->object().activeSelf());
}

TEST_F(ShopPanelTest, ABuyThatLeavesTooFewPointsTurnsTheOtherPricesRed) {
  // Exactly the price, so the buy succeeds and leaves 0, less than any other card costs.
  flow->points = Card(0).boundOffer()->buyPrice;
  ui->DropOffer(0, nullptr, EmptyCell());
  ASSERT_EQ(flow->points, 0);
  // The prices are recoloured in a later frame, not by the drop itself.
  Step();
  EXPECT_EQ(Card(1).costText->color, kShort);
  EXPECT_EQ(Card(2).costText->color, kShort);
}

// The first drop has a cell but no points, the second has neither. A refusal must leave the board
// as it was and the cards draggable, so that the player can try again.
TEST_F(ShopPanelTest, ARefusedDropLeavesTheCardReady) {
  flow->points = 0;
  const int before = OccupiedCells();
  ui->DropOffer(0, nullptr, EmptyCell());
  ui->DropOffer(1, nullptr, nullptr);
  EXPECT_EQ(OccupiedCells(), before);
  EXPECT_TRUE(Card(0).canDrag());
  EXPECT_TRUE(Card(1).canDrag());
}

// The price is affordable when the points equal it: at 3 points a price of 3 keeps the normal
// colour, at 2 it turns red.
TEST_F(ShopPanelTest, APriceTurnsRedOnlyBelowThePoints) {
  const int price = Card(0).boundOffer()->buyPrice;
  flow->points = price;
  Card(0).RefreshCostAffordability();
  EXPECT_EQ(Card(0).costText->color, Card(0).costNormalColor);
  flow->points = price - 1;
  Card(0).RefreshCostAffordability();
  EXPECT_EQ(Card(0).costText->color, kShort);
}

TEST_F(ShopPanelTest, TheSpinButtonNeedsTheWholePrice) {
  flow->points = flow->GetCurrentSpinCost() - 1;
  ui->SyncFromFlow();
  EXPECT_FALSE(ui->spinButton->interactable());
  // One point more reaches the price exactly, and that is already enough.
  flow->points += 1;
  ui->SyncFromFlow();
  EXPECT_TRUE(ui->spinButton->interactable());
}

TEST_F(ShopPanelTest, OnlyPushedRisesPulseThePoints) {
  // Lets anything set off by opening the shop die down, so the scale read later comes from
  // AddPoints alone.
  Run(0.5f);
  flow->AddPoints(5);
  Step();
  EXPECT_GT(PointScale(), 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(PointScale(), 1);
  // The poll sees the change and refreshes the text, but never pulses.
  flow->points += 5;
  Step();
  Step();
  EXPECT_EQ(ui->pointText->text(), std::to_string(flow->points));
  EXPECT_FLOAT_EQ(PointScale(), 1);
  // A spend goes through the controller too, but it is a fall, and only a rise pulses.
  ASSERT_TRUE(flow->TrySpend(3));
  Step();
  EXPECT_FLOAT_EQ(PointScale(), 1);
}

// A pulse cut off halfway leaves the text enlarged, so showing the shop again has to put the scale
// back to 1.
TEST_F(ShopPanelTest, AShopHiddenMidPulseShowsThePointsAtRestAgain) {
  Run(0.5f);
  flow->AddPoints(5);
  Step();
  ASSERT_GT(PointScale(), 1);
  // The wave starts mid-pulse: the hide stops it.
  ui->object().SetActive(false);
  Step();
  ui->object().SetActive(true);
  Step();
  EXPECT_FLOAT_EQ(PointScale(), 1);
}

// Each call interrupts the float of the one before at 0.2 s. The label must start from its stored
// resting place each time; starting from where it happens to be would carry it higher with each
// restart.
TEST_F(ShopPanelTest, TheLackOfPointsLabelFloatsFromTheSamePlaceHoweverOftenItRestarts) {
  RectTransform* label = ui->notEnoughPointText->object().GetComponent<RectTransform>();
  const Vec2 rest = label->anchoredPosition();
  for (int i = 0; i < 4; ++i) {
    ui->ShowNotEnoughPoint();
    Run(0.2f);
  }
  EXPECT_GT(label->anchoredPosition().y, rest.y);
  Run(1);
  EXPECT_EQ(label->anchoredPosition(), rest);
  EXPECT_FALSE(ui->notEnoughPointText->object().activeSelf());
}

TEST_F(ShopPanelTest, ABuffIsBoughtOnceAVisitAndClearedByTheNextShop) {
  // The buff costs 10, so this covers exactly one purchase and leaves 0.
  flow->points = 10;
  ASSERT_TRUE(flow->TryBuyNextWaveAtkBuff());
  EXPECT_EQ(flow->points, 0);
  ui->SyncFromFlow();
  EXPECT_EQ(ui->nextWaveAtkBuffLabelText->text(), "ATK 구매완료");
  EXPECT_EQ(ui->nextWaveAtkBuffCostText->text(), "적용");
  EXPECT_EQ(ui->nextWaveAtkBuffCountText->text(), "2/3");
  EXPECT_FALSE(ui->nextWaveAtkBuffButton->interactable());
  // Points are there again, so the refusal below comes from the limit of one purchase per shop
  // visit.
  flow->points = 10;
  EXPECT_FALSE(flow->TryBuyNextWaveAtkBuff());

  // A whole wave is fought, because entering the next shop is what clears the purchase.
  StartWave();
  KillWave();
  ASSERT_EQ(flow->Phase(), GamePhase::Shop);
  EXPECT_FALSE(flow->HasBoughtNextWaveAtkBuff());
  ui->SyncFromFlow();
  EXPECT_EQ(ui->nextWaveAtkBuffLabelText->text(), "ATK +50%");
  EXPECT_TRUE(ui->nextWaveAtkBuffButton->interactable());
}

// The preview is about the wave to come: at wave 4 it looks at 5 and warns, at wave 5 it looks at
// 6 and does not.
TEST_F(ShopPanelTest, WithoutASpawnerEveryFifthWaveWarnsOfTheBoss) {
  flow->wave = 4;
  EXPECT_TRUE(ui->IsBossWavePreview());
  flow->wave = 5;
  EXPECT_FALSE(ui->IsBossWavePreview());
  // Borrows the points object as the warning root, since the test reads only the flag and the
  // message.
  ui->bossWarningRoot = Ref<SceneObject>(&ui->pointText->object());
  flow->wave = 9;
  ui->SyncFromFlow();
  EXPECT_TRUE(ui->bossWarningPersistentOn());
  EXPECT_EQ(ui->bossWarningPersistentMessage(), "BOSS APPROACHING!");
}

}  // namespace
}  // namespace keg::test
