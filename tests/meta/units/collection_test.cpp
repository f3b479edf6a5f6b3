// The collection grid, the deck strip and the deck replace popup.
#include <gtest/gtest.h>

#include "support/captured_log.h"
#include "units_fixture.h"

namespace keg::test {
namespace {

// Checks three views of one save: the collection grid, the deck strip and the popup that puts a
// unit into a deck slot. The fixture builds a grid and turns its cards into short lines, so that
// order, level and marks are compared together. Tests change the save or tap a choice and then
// look at the views again, since a change may replace the spawned objects. ReplacePopupTest adds a
// popup with two kinds of choice template, one with a slot view and one with only a card.
class CollectionTest : public UnitsTest {
 protected:
  OwnedUnitIconPanel& MakeGrid() {
    OwnedUnitIconPanel* grid = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Grid", nullptr);
      grid = &holder.AddComponent<OwnedUnitIconPanel>();
      grid->unitDatabase = catalogue;
      grid->cardPrefab = &cardTemplate;
      grid->ownedRoot = UiNode("Owned", &holder).GetComponent<RectTransform>();
      grid->unownedRoot = UiNode("Unowned", &holder).GetComponent<RectTransform>();
    });
    return *grid;
  }
  // "id Lv.n [up] [deck]" for each card under `root`, in order.
  static std::vector<std::string> Cards(const RectTransform& root) {
    std::vector<std::string> cards;
    for (SceneObject* card : root.object().children()) {
      // Cards that are switched off do not count as shown.
      if (!card->activeSelf()) continue;
      const auto& view = *card->GetComponent<OwnedUnitCardView>();
      std::string line = view.boundUnitId();
      // The level is added only while its label is visible, so a missing unit reads as its bare
      // id.
      if (view.levelText->object().activeSelf()) line += " " + view.levelText->text();
      if (view.upgradeAvailableObject->activeSelf()) line += " up";
      if (view.inBattleDeckObject->activeSelf()) line += " deck";
      cards.push_back(line);
    }
    return cards;
  }
  // Compares ids exactly, because "archer" and "Archer" are different units here. A missing card
  // throws: the function returns a reference and has no null to hand back, and the exception fails
  // the test.
  static SceneObject& CardOf(const RectTransform& root, std::string_view id) {
    for (SceneObject* card : root.object().children())
      if (card->activeSelf() && card->GetComponent<OwnedUnitCardView>()->boundUnitId() == id) return *card;
    throw std::runtime_error("no card " + std::string(id));
  }
};

TEST_F(CollectionTest, TheGridSortsOwnedFromMissingInCatalogueOrder) {
  SaveData record = Player();
  // Owned last but listed third, which shows that the grid follows the catalogue and not the order
  // of ownership. It also differs from "archer" only in case, and the deck mark must not spread to
  // it.
  record.ownedUnits.push_back({"Archer", 1, 0});
  MakeLoadedStore(record);
  // Starts before the grid is built, because the icon warning is written during that build.
  CapturedLog log;
  OwnedUnitIconPanel& grid = MakeGrid();

  // 12 shards of 10 light the mark whatever the gold; "spellattack" is not the hidden id.
  EXPECT_EQ(Cards(*grid.ownedRoot),
            (std::vector<std::string>{"NormalViking Lv.1 deck", "archer Lv.1 up deck", "Archer Lv.1",
                                      "Shaman Lv.4 deck", "dragon Lv.1"}));
  EXPECT_EQ(Cards(*grid.unownedRoot), (std::vector<std::string>{"spellattack"}));
  // The unit without an icon is reported once and appears in neither list.
  EXPECT_EQ(log.Count(LogLevel::Warning, "[OwnedUnitIconPanel] icon null: NoIcon"), 1);

  SceneObject& archer = CardOf(*grid.ownedRoot, "archer");
  // Badge and progress bar write the same count differently, with and without spaces around the
  // slash.
  EXPECT_EQ(archer.GetComponentInChildren<UnitOwnedBadge>()->shardsText->text(), "12 / 10");
  EXPECT_EQ(archer.GetComponent<UnitCardClickOpenPanel>()->unitId, "archer");
  EXPECT_EQ(archer.GetComponent<UnitShardProgressUI>()->shardsText->text(), "12/10");
  SceneObject& top = CardOf(*grid.ownedRoot, "Shaman");  // level 4 has no next level
  // With no next level there is nothing to measure against, so the count stands alone and the
  // slider goes away.
  EXPECT_EQ(top.GetComponent<UnitShardProgressUI>()->shardsText->text(), "3");
  EXPECT_FALSE(top.GetComponent<UnitShardProgressUI>()->slider->object().activeSelf());
  EXPECT_EQ(top.GetComponentInChildren<UnitOwnedBadge>()->shardsText->text(), "3");
  // The badge of a missing unit is hidden, so the search has to include inactive children (the
  // `true`) to find it.
  EXPECT_FALSE(CardOf(*grid.unownedRoot, "spellattack")
                   .GetComponentInChildren<UnitOwnedBadge>(true)
                   ->object()
                   .activeSelf());
}

TEST_F(CollectionTest, TheGridRebuildsOnEveryUnitChangeWhileEnabled) {
  SaveManager& save = MakeLoadedStore(Player());
  OwnedUnitIconPanel& grid = MakeGrid();
  // Ten shards are the cost of the next level for this unit, so the upgrade mark appears without
  // any call to the grid.
  save.AddShards("NormalViking", 10);
  EXPECT_EQ(Cards(*grid.ownedRoot)[0], "NormalViking Lv.1 up deck");
  save.SetBattleDeckUnit(4, "dragon");
  EXPECT_EQ(Cards(*grid.ownedRoot).back(), "dragon Lv.1 deck");
  // Slot 0 held NormalViking, so giving it to another unit takes the deck mark off that card while
  // the upgrade mark stays.
  save.SetBattleDeckUnit(0, "Archer");
  EXPECT_EQ(Cards(*grid.ownedRoot)[0], "NormalViking Lv.1 up");

  grid.object().SetActive(false);
  // Keeps the spawned set for comparison: if it is unchanged after the save moves on, the disabled
  // grid did not rebuild.
  const SpawnedCards before = grid.spawned();
  save.AddShards("Archer", 1);
  EXPECT_EQ(grid.spawned(), before);
  // Enabling catches up with what was missed: the Archer that gained a shard meanwhile now has its
  // card.
  grid.object().SetActive(true);
  EXPECT_EQ(Cards(*grid.ownedRoot)[2], "Archer Lv.1 deck");
}

TEST_F(CollectionTest, AShardBarShowsProgressTowardTheNextLevel) {
  struct Case {
    int current, need;
    bool owned, hideWhenMax, hideWhenUnowned;
    bool barShown;
    float value;
    std::string text;
  };
  // The bar never looks quite empty: its value is 0.15 plus 0.85 times the fraction, so 5 of 10
  // gives 0.15 + 0.425 = 0.575. The fraction is held between 0 and 1, which puts -3 at 0.15 and 40
  // at 1, though the text still says 40. A need of 0 means no further level: the text drops the
  // need, and the bar is hidden or full depending on the flag.
  const Case cases[] = {
      {0, 10, true, true, false, true, 0.15f, "0/10"},  {5, 10, true, true, false, true, 0.575f, "5/10"},
      {-3, 10, true, true, false, true, 0.15f, "0/10"}, {40, 10, true, true, false, true, 1, "40/10"},
      {12, 0, true, true, false, false, 1, "12"},       {12, 0, true, false, false, true, 1, "12"},
      {0, 10, false, true, false, true, 0.15f, "0/10"},
  };
  // One card goes through every case, so a bar hidden by one case has to come back in the next.
  SceneObject& root = UiNode("Card", nullptr);
  BuildTestCard(root);
  auto& progress = *root.GetComponent<UnitShardProgressUI>();
  for (const Case& c : cases) {
    // Both flags are written in every round, so no case inherits them from the one before.
    progress.hideWhenMaxOrNoCost = c.hideWhenMax;
    progress.hideWhenUnowned = c.hideWhenUnowned;
    progress.SetProgress(c.current, c.need, c.owned);
    EXPECT_EQ(progress.slider->object().activeSelf(), c.barShown) << c.current << "/" << c.need;
    EXPECT_FLOAT_EQ(progress.slider->value(), c.value) << c.current << "/" << c.need;
    EXPECT_EQ(progress.shardsText->text(), c.text);
  }
  // Hiding for an unowned unit takes the text away too, while hiding at the top level removes only
  // the bar.
  progress.hideWhenUnowned = true;
  progress.SetProgress(3, 10, false);
  EXPECT_FALSE(progress.slider->object().activeSelf());
  EXPECT_FALSE(progress.shardsText->object().activeSelf());
}

TEST_F(CollectionTest, TheDeckStripShowsEverySlotAndAnEmptyFrameWhereNoKnownUnitIs) {
  BattleDeckPanelUI& alone = MakeStrip();  // no save: every slot empty
  for (BattleDeckSlotUI* slot : Views<BattleDeckSlotUI>(alone.spawned())) {
    EXPECT_TRUE(slot->emptyRoot->activeSelf());
    // The card object exists but is switched off, so it is found only by a search that includes
    // inactive children.
    EXPECT_FALSE(slot->object().GetComponentInChildren<OwnedUnitCardView>(true)->object().activeSelf());
  }
  Destroy(alone.object());
  Step();

  MakeLoadedStore(Player());
  BattleDeckPanelUI& strip = MakeStrip();
  // Two more than the deck's eight places, so the last two slots have no entry behind them and
  // must show as empty. The strip is already awake, hence the Refresh.
  strip.slotCount = 10;
  strip.Refresh();
  std::vector<std::string> shown;
  for (BattleDeckSlotUI* slot : Views<BattleDeckSlotUI>(strip.spawned())) {
    auto* card = slot->object().GetComponentInChildren<OwnedUnitCardView>(true);
    // Slots are numbered from 1. "5:empty -" is a slot with its empty frame and no card, while
    // "3:-" holds an id that the catalogue does not know.
    shown.push_back(slot->slotIndexText->text() + ":" + (slot->emptyRoot->activeSelf() ? "empty " : "") +
                    (card->object().activeSelf() ? card->boundUnitId() : "-"));
  }
  // "oak" and the rest are not in this catalogue: their cards hide, with no empty frame.
  EXPECT_EQ(shown, (std::vector<std::string>{"1:NormalViking", "2:archer", "3:-", "4:-", "5:empty -",
                                             "6:Shaman", "7:-", "8:-", "9:empty -", "10:empty -"}));
}

TEST_F(CollectionTest, AStripEnabledBeforeTheSaveLoadsShowsTheDeckOnceItHas) {
  // Holds the answer to the load back, so the strip wakes while the save has no data yet.
  cloud->holdLoads = true;
  MakeStore();
  BattleDeckPanelUI& strip = MakeStrip();
  EXPECT_TRUE(Views<BattleDeckSlotUI>(strip.spawned())[0]->currentUnitId().empty());
  cloud->AnswerLoad(SaveLoad::Found(ToJson(Player())));
  // Lets the answer arrive. The test does not call Refresh, so the strip has to pick up the loaded
  // deck by itself.
  Settle();
  EXPECT_EQ(Views<BattleDeckSlotUI>(strip.spawned())[0]->currentUnitId(), "NormalViking");
}

class ReplacePopupTest : public CollectionTest {
 protected:
  // `strip` may be null, and the popup then works on the save alone. `choice` is kept by address,
  // so it has to outlive the popup; the templates below are fixture members for that reason.
  DeckReplacePopupUI& MakePopup(BattleDeckPanelUI* strip, const Template& choice) {
    DeckReplacePopupUI* popup = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Replace", nullptr);
      popup = &holder.AddComponent<DeckReplacePopupUI>();
      SceneObject& root = UiNode("Root", &holder);
      popup->root = &root;
      popup->slotRoot = UiNode("Slots", &root).GetComponent<RectTransform>();
      popup->slotPrefab = &choice;
      popup->closeButton = &UiNode("Close", &root).AddComponent<Button>();
      popup->unitDatabase = catalogue;
      popup->battleDeckPanelUI = strip;
    });
    return *popup;
  }

  // The button sits on the slot view and not on the card, so an empty slot, whose card is hidden,
  // can still be tapped.
  Template choiceTemplate{"test/replace_slot", [](SceneObject& root) {
                            root.AddComponent<RectTransform>();
                            auto& slot = root.AddComponent<DeckReplaceSlotUI>();
                            slot.button = &root.AddComponent<Button>();
                            slot.emptyRoot = &UiNode("Empty", &root);
                            AddCardView(UiNode("Card", &root));
                          }};
  // A choice without a slot view: only its card takes the tap.
  Template bareCardTemplate{"test/bare_card", [](SceneObject& root) {
                              root.AddComponent<RectTransform>();
                              root.AddComponent<Button>();
                              AddCardView(root);
                            }};
};

TEST_F(ReplacePopupTest, AChosenSlotTakesTheUnitAndThePopupCloses) {
  SaveManager& save = MakeLoadedStore(Player());
  BattleDeckPanelUI& strip = MakeStrip();
  DeckReplacePopupUI& popup = MakePopup(&strip, choiceTemplate);
  // Hidden from the start, before Open or Hide has been called.
  EXPECT_FALSE(popup.root->activeSelf());
  int changes = 0;
  // Connected after the load and the builds, so that only the replacement is counted.
  save.OnOwnedUnitsChanged.Connect([&] { ++changes; });

  popup.Open("dragon");
  EXPECT_TRUE(popup.root->activeSelf());
  std::vector<DeckReplaceSlotUI*> slots = Views<DeckReplaceSlotUI>(popup.spawned());
  // One choice for each deck place. Stops here on a mismatch, since slot 4 is indexed below.
  ASSERT_EQ(slots.size(), 8u);
  EXPECT_TRUE(slots[4]->emptyRoot->activeSelf());
  slots[4]->button->onClick.Invoke();  // an empty slot with a button can be chosen

  // Exactly one signal for the replacement, so listeners do not rebuild twice for one tap.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Views<BattleDeckSlotUI>(strip.spawned())[4]->currentUnitId(), "dragon");
  EXPECT_FALSE(popup.root->activeSelf());
  // The store is written later than the tap, so the cloud copy is read only after things settle.
  Settle();
  EXPECT_EQ(Parse(cloud->stored).battleDeck[4], "dragon");
}

TEST_F(ReplacePopupTest, WithoutASlotViewOnlyACardCanBeChosenAndNothingHappensWithoutAUnit) {
  SaveManager& save = MakeLoadedStore(Player());
  DeckReplacePopupUI& popup = MakePopup(nullptr, bareCardTemplate);
  // Opening without a unit still lists the cards, but tapping one changes no slot and leaves the
  // popup open.
  popup.Open("");
  std::vector<OwnedUnitCardView*> cards = Views<OwnedUnitCardView>(popup.spawned());
  EXPECT_FALSE(cards[4]->object().activeSelf());  // the empty slot offers nothing
  cards[0]->button->onClick.Invoke();
  EXPECT_EQ(save.GetBattleDeck()[0], "NormalViking");
  EXPECT_TRUE(popup.root->activeSelf());

  // In the fixture's deck archer already stands in slot 1 and Shaman in slot 5. A unit from the
  // deck can therefore be chosen again, and the tapped slot takes it.
  popup.Open("archer");
  Views<OwnedUnitCardView>(popup.spawned())[5]->button->onClick.Invoke();
  EXPECT_EQ(save.GetBattleDeck()[5], "archer");
  EXPECT_FALSE(popup.root->activeSelf());
}

TEST_F(ReplacePopupTest, TheWindowPopsAndSettlesBackToItsScale) {
  MakeLoadedStore(Player());
  DeckReplacePopupUI& popup = MakePopup(nullptr, choiceTemplate);
  // The pop starts at 0.92, overshoots to 1.08 at 0.65 of its course and dips to 0.98 at 0.85
  // before it comes to rest.
  EXPECT_FLOAT_EQ(popup.AttentionPopScale(0), 0.92f);
  EXPECT_FLOAT_EQ(popup.AttentionPopScale(0.65f), 1.08f);
  EXPECT_FLOAT_EQ(popup.AttentionPopScale(0.85f), 0.98f);
  EXPECT_FLOAT_EQ(popup.AttentionPulseScale(0.75f, 0.75f, 0.1), 1);

  popup.Open("archer");
  SceneObject& window = *popup.root;
  Step(3);
  // Makes sure that the animation is running; without this, a window that never moved would pass
  // the check for rest below.
  EXPECT_NE(window.localScale().x, 1);
  StepSeconds(1.2f);
  EXPECT_FALSE(popup.attentionPlaying());
  EXPECT_FLOAT_EQ(window.localScale().x, 1);

  popup.Open("archer");
  Step(3);
  // No frame is stepped between this and the check, so Hide itself has to restore the scale and
  // cannot leave it to the animation.
  popup.Hide();  // put back at once
  EXPECT_FLOAT_EQ(window.localScale().x, 1);

  popup.Open("archer");
  Step(3);
  // The resting scale must not be read from a window in motion: reopened at a scale of 0.95, it
  // would otherwise settle at 0.95.
  popup.Open("archer");  // again mid-pop: it still comes to rest at its own size
  StepSeconds(1.2f);
  EXPECT_FLOAT_EQ(window.localScale().x, 1);
}

}  // namespace
}  // namespace keg::test
