// The reward mailbox: the stored list, claim keys and times, claims, claim-all and the reset.
#include "meta/mail/mailbox_panel_ui.h"

#include <gtest/gtest.h>

#include "meta_fixture.h"

namespace keg::test {
namespace {

// Posts mails, claims them and moves a test clock, then checks the panel's rows, the balances in
// SaveManager and the raw keys in storage. A mail reaches the panel either from its own
// rewardMails list or from the stored list that the static AddPersistentMail writes. A paid claim
// leaves a key named after the mail id, and that key, not the mail, carries the claimed state from
// one refresh to the next. Claims need a loaded save, so the tests that expect a payment load one
// first.
RewardMailData GoldMail(std::string id, int gold) {
  return {std::move(id), "보상", true, 10, {{QuestRewardType::Gold, gold, ""}}};
}

class MailboxTest : public MetaTest {
 protected:
  // Captures box by reference, so the pointer set inside the BuildDormant callback is still there
  // for the return. The row template and the result panel are held by address and belong to the
  // fixture.
  MailboxPanelUI& MakeMailbox() {
    MailboxPanelUI* box = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Mailbox", nullptr);
      box = &holder.AddComponent<MailboxPanelUI>();
      SceneObject& root = UiNode("Panel", &holder);
      box->panelRoot = Ref<SceneObject>(&root);
      box->contentRoot = Ref<RectTransform>(UiNode("Rows", &root).GetComponent<RectTransform>());
      box->rewardMailItemPrefab = &mailRowTemplate;
      box->claimAllButton = Ref<Button>(&UiNode("ClaimAll", &root).AddComponent<Button>());
      box->activeWhenAnyMailClaimable.emplace_back(&UiNode("Badge", &holder));
      box->rewardResultCanvas = Ref<RewardResultCanvasUI>(&result);
    });
    return *box;
  }
  // Folds the claim state into the id, so one vector comparison checks which mails are listed,
  // their order and their claims. It reads the rows as they stand and does not refresh, so a match
  // right after a post or a reset shows that the panel updated itself.
  std::vector<std::string> Listed(const MailboxPanelUI& box) {
    std::vector<std::string> ids;
    for (const RewardMailViewModel& row : box.rows())
      ids.push_back(row.mailId + (row.claimed ? " claimed" : ""));
    return ids;
  }

  // Initialised after the MetaTest base is complete, which MakeResultPanel relies on because it
  // takes the address of cellTemplate.
  RewardResultCanvasUI& result = MakeResultPanel();
};

TEST_F(MailboxTest, TheStoredListIsWrittenAsItsRecordAndARepostReplacesAtTheEnd) {
  MailboxPanelUI::AddPersistentMail(GoldMail("a", 100));
  MailboxPanelUI::AddPersistentMail(
      {"b", "젬", true, 3, {{QuestRewardType::Gem, 5, ""}, {QuestRewardType::UnitShard, 2, "oak"}}});
  // The same id as the first post with a new amount: the old entry goes and the new one is
  // appended, so a, b, a leaves b and then a with 200 gold.
  MailboxPanelUI::AddPersistentMail(GoldMail("a", 200));
  // The whole text is compared, which fixes the field order and the stored numbers of the reward
  // types: gold 0, gem 1, unit shard 2. Renumbering the enum would change what an already stored
  // list means.
  EXPECT_EQ(
      storage.saved().at("reward_mail_runtime_json"),
      StorageValue(std::string(
          R"({"list":[{"mailId":"b","title":"젬","enabledMail":true,"expiresInDays":3,"rewards":[{"rewardType":1,"amount":5,"unitId":""},)"
          R"({"rewardType":2,"amount":2,"unitId":"oak"}]},{"mailId":"a","title":"보상","enabledMail":true,"expiresInDays":10,)"
          R"("rewards":[{"rewardType":0,"amount":200,"unitId":""}]}]})")));

  RewardMailData unnamed = GoldMail("", 1);
  MailboxPanelUI::AddPersistentMail(unnamed);
  EXPECT_TRUE(unnamed.mailId.empty());  // the caller's mail is never stored or changed
  // Posts go to the end, so back() is the unnamed mail, and the id it was given exists in the
  // stored copy alone.
  EXPECT_EQ(MailStore::LoadRuntimeMailsFromPrefs().back().mailId.size(), 36u);
}

TEST_F(MailboxTest, AnUnreadableListIsEmptyAndTheNextPostOverwritesIt) {
  // The text breaks off inside its first mail, so there is no complete list to parse. The refresh
  // has to survive that and show no rows.
  storage.SetString("reward_mail_runtime_json", "{\"list\":[{\"mailId\":");
  MailboxPanelUI& box = MakeMailbox();
  box.RefreshUI();
  EXPECT_TRUE(box.rows().empty());
  MailboxPanelUI::AddPersistentMail(GoldMail("a", 100));
  EXPECT_EQ(Listed(box), std::vector<std::string>{"a"});  // an open mailbox shows a post at once
}

TEST_F(MailboxTest, ClaimAllPaysEveryClaimableMailOnOnePanelInRowOrder) {
  MakeLoadedStore(ReturningPlayer());
  MailboxPanelUI& box = MakeMailbox();
  // This mail is not in storage. It still takes the first row, ahead of the stored mails.
  box.rewardMails = {GoldMail("scene", 10)};
  // The second reward is gold of 0. It must neither add a card nor keep the mail from being
  // claimed.
  MailboxPanelUI::AddPersistentMail(
      {"gem", "젬", true, 10, {{QuestRewardType::Gem, 5, ""}, {QuestRewardType::Gold, 0, ""}}});
  // The unit id is a single space, which has to count as no unit, just as an empty one would.
  MailboxPanelUI::AddPersistentMail(
      {"blank_shard", "조각", true, 10, {{QuestRewardType::UnitShard, 3, " "}}});
  MailboxPanelUI::AddPersistentMail({"shard", "조각", true, 10, {{QuestRewardType::UnitShard, 4, "oak"}}});
  box.RefreshUI();
  EXPECT_EQ(box.rows()[2].canClaim, false);  // a shard without a unit grants nothing
  EXPECT_TRUE(box.activeWhenAnyMailClaimable[0]->activeSelf());

  box.ClaimAllMails();
  // Gold 10 and gem 5 are exact totals, so the returning player's record has to start with
  // neither.
  EXPECT_EQ(SaveManager::I->GetGold(), 10);
  EXPECT_EQ(SaveManager::I->GetGem(), 5);
  EXPECT_EQ(SaveManager::I->GetOwnedUnitStates().back(), (OwnedUnitState{"oak", 1, 4}));
  std::vector<std::string> labels;
  for (StageSelectRewardItemUI* cell : result.cards())
    labels.push_back(cell->labelText->text() + cell->amountText->text());
  // Five rewards were posted and three cards appear: the gold of 0 and the shards without a unit
  // are left out, and the rest keep the row order.
  EXPECT_EQ(labels, (std::vector<std::string>{"Gold10", "Gem5", "oak4"}));
  EXPECT_TRUE(result.cards()[2]->newTagObject->activeSelf());
  EXPECT_EQ(Listed(box),
            (std::vector<std::string>{"scene claimed", "gem claimed", "blank_shard", "shard claimed"}));
  // blank_shard is still unclaimed here, but it cannot be claimed, so it does not keep the badge
  // lit.
  EXPECT_FALSE(box.activeWhenAnyMailClaimable[0]->activeSelf());
  EXPECT_EQ(storage.saved().at("reward_mail_claimed_gem"), StorageValue(1));

  box.ClaimMail("gem");  // claimed already: nothing more
  EXPECT_EQ(SaveManager::I->GetGem(), 5);
}

TEST_F(MailboxTest, AClaimWaitsForTheSaveAndAClaimedMailLeavesTheList24HoursLater) {
  // Has to be set before MakeStore, so that the store's load stays unanswered and the first claim
  // meets a save that is not there yet.
  cloud->holdLoads = true;
  MakeStore();
  MailboxPanelUI& box = MakeMailbox();
  MailboxPanelUI::AddPersistentMail(GoldMail("a", 100));
  box.ClaimMail("a");
  // If the key were written now, the mail would be used up without its gold ever being paid.
  EXPECT_FALSE(MailStore::IsClaimed("reward_mail_claimed_a"));

  cloud->AnswerLoad(SaveLoad::Found(ToJson(ReturningPlayer())));
  Settle();
  box.ClaimMail("a");
  EXPECT_EQ(SaveManager::I->GetGold(), 100);
  clock.Advance(TimeSpan::FromHours(23));
  box.RefreshUI();
  EXPECT_EQ(Listed(box), std::vector<std::string>{"a claimed"});
  // Together with the 23 hours above this is 24 hours and one second after the claim, just past
  // the limit.
  clock.Advance(TimeSpan::FromHours(1) + TimeSpan::FromSeconds(1));
  box.RefreshUI();
  EXPECT_TRUE(box.rows().empty());

  MailboxPanelUI::AddPersistentMail(GoldMail("a", 100));  // a re-post keeps its claim
  box.ClaimMail("a");
  EXPECT_EQ(SaveManager::I->GetGold(), 100);
}

TEST_F(MailboxTest, AClaimedRowShowsItsMarkInTheClaimButtonsPlace) {
  RewardMailItemUI* row = nullptr;
  world.BuildDormant([&] {
    SceneObject& root = UiNode("Row", nullptr);
    row = &root.AddComponent<RewardMailItemUI>();
    // The button sits on an object of its own here, while mailRowTemplate puts it on the row's
    // root. That lets the test tell the button's active state from the mark's and the row's.
    row->claimButton = &UiNode("Claim", &root).AddComponent<Button>();
    row->claimedStateObject = &UiNode("Claimed", &root);
  });
  // The view models hold a pointer to this vector, so it must outlive the binds below.
  const std::vector<QuestReward> gold{{QuestRewardType::Gold, 100, ""}};
  RewardMailViewModel claimable;
  claimable.canClaim = true;
  claimable.rewards = &gold;
  RewardMailViewModel claimed;
  claimed.claimed = true;
  claimed.rewards = &gold;
  // Four binds on one row, claimed then claimable, twice. The second round starts from a row that
  // last showed the button, so each bind has to set both objects rather than trust their first
  // state.
  for (int pass = 0; pass < 2; ++pass) {  // and back, as a row is reused
    row->Bind(claimed, {});
    EXPECT_TRUE(row->claimedStateObject->activeSelf());
    EXPECT_FALSE(row->claimButton->object().activeSelf());
    row->Bind(claimable, {});
    EXPECT_FALSE(row->claimedStateObject->activeSelf());
    EXPECT_TRUE(row->claimButton->object().activeSelf());
    EXPECT_TRUE(row->claimButton->interactable());
  }
}

TEST_F(MailboxTest, TheResetMakesSceneMailsClaimableAgainAndDropsStoredOnes) {
  MakeLoadedStore(ReturningPlayer());
  MailboxPanelUI& box = MakeMailbox();
  box.rewardMails = {GoldMail("scene", 10)};
  MailboxPanelUI::AddPersistentMail(GoldMail("stored", 20));
  box.ClaimAllMails();
  MailboxPanelUI::ClearPersistentMailState();
  // The plain id without the claimed suffix shows that the scene mail's claim is gone, and the
  // stored mail is no longer listed.
  EXPECT_EQ(Listed(box), std::vector<std::string>{"scene"});
  // The claim key goes together with the mail. Left behind, it would make a later post with the
  // same id arrive already claimed.
  EXPECT_FALSE(storage.saved().contains("reward_mail_claimed_stored"));
  EXPECT_FALSE(storage.saved().contains("reward_mail_runtime_json"));
}

}  // namespace
}  // namespace keg::test
