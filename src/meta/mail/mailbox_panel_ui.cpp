/*
 * Turns two mail lists into rows, and claims into grants. rewardMails belongs to the scene and
 * _runtimeMails is read from device storage; BuildRows joins them with the stored claim flags, and
 * RefreshUI binds the result to reused row objects whose callbacks lead back to ClaimMail by mail
 * id. A claim grants into SaveManager, marks the key, refreshes and then shows the cards. The rows
 * point into the two lists, so after a change to either list RefreshUI has to run before _rows is
 * used again.
 */
#include "meta/mail/mailbox_panel_ui.h"

#include "account/save_manager.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/widgets/button.h"
#include "engine/widgets/rect_transform.h"
#include "meta/mail/reward_mail_item_ui.h"
#include "meta/rewards/reward_result_canvas_ui.h"
#include "platform/device_storage.h"
#include "platform/platform_services.h"
#include "ui/floating_text_ui.h"
#include "ui/ui_juice.h"

namespace keg {
namespace {

bool SaveReady() {
  return SaveManager::I && SaveManager::I->IsLoaded();
}

}  // namespace

void MailboxPanelUI::Awake() {
  I = Ref<MailboxPanelUI>(this);
  ReloadRuntimeMails();
  if (Button* button = claimAllButton.get())
    _claimAllListener = button->onClick.AddListener(*this, [this] { ClaimAllMails(); });
}

void MailboxPanelUI::Start() {
  // With panelRoot unset this switches off the component's own object.
  if (hideOnStart) SetPanelVisible(false);
  RefreshUI();
}

void MailboxPanelUI::OnEnable() {
  ReloadRuntimeMails();
  RefreshUI();
  // PanelRoot may be a separate object that is still hidden while this one is enabled; then no pop
  // is played.
  if (PanelRoot().activeSelf()) PlayOpenJuice();
}

void MailboxPanelUI::OnDisable() {
  if (_juiceCo.running()) StopRoutine(_juiceCo);
}

void MailboxPanelUI::OnDestroy() {
  if (Button* button = claimAllButton.get()) button->onClick.RemoveListener(_claimAllListener);
  if (I.get() == this) I = nullptr;
}

SceneObject& MailboxPanelUI::PanelRoot() const {
  return panelRoot ? *panelRoot : object();
}

RectTransform* MailboxPanelUI::JuiceTarget() const {
  return juiceTarget ? juiceTarget.get() : object().GetComponent<RectTransform>();
}

void MailboxPanelUI::ReloadRuntimeMails() {
  _runtimeMails = MailStore::LoadRuntimeMailsFromPrefs();
}

void MailboxPanelUI::ClearPersistentMailState() {
  // The claim keys go before the list: their names are built from the ids in it, so once the list
  // is deleted they could no longer be found.
  MailStore::DeleteClaimStateKeys(MailStore::LoadRuntimeMailsFromPrefs());
  if (World* world = World::CurrentOrNull())
    for (MailboxPanelUI* panel : world->FindObjectsOfType<MailboxPanelUI>(true)) {
      MailStore::DeleteClaimStateKeys(panel->rewardMails);
      panel->_runtimeMails.clear();
      panel->RefreshUI();
    }
  // This Save also flushes the key deletions above, since DeleteClaimStateKeys does not save by
  // itself.
  if (DeviceStorage* storage = Platform().storage) {
    storage->Delete(MailStore::RuntimeMailsKey);
    storage->Save();
  }
}

std::vector<RewardMailViewModel> MailboxPanelUI::BuildRows() const {
  std::vector<RewardMailViewModel> rows;
  const int64_t now = GameWallClock().UtcNowTicks();
  auto add = [&](const RewardMailData& mail) {
    if (!mail.IsVisible()) return;
    const std::string key = MailStore::GetClaimedKey(&mail);
    if (MailStore::IsClaimExpired(key, now)) return;
    RewardMailViewModel row;
    row.mailId = MailStore::GetMailId(&mail);
    row.title = IsBlank(mail.title) ? row.mailId : mail.title;
    row.remainingTimeText = mail.GetRemainingTimeText();
    row.claimed = MailStore::IsClaimed(key);
    // A mail without a single valid reward is still listed, but it cannot be claimed and does not
    // light the badges.
    row.canClaim = !row.claimed && MailStore::HasAnyReward(mail.rewards);
    row.rewards = &mail.rewards;
    rows.push_back(std::move(row));
  };
  for (const RewardMailData& mail : rewardMails) add(mail);
  for (const RewardMailData& mail : _runtimeMails) add(mail);
  return rows;
}

void MailboxPanelUI::RefreshUI() {
  RectTransform* content = contentRoot.get();
  if (!content || !rewardMailItemPrefab) {
    LogWarning("[MailboxPanelUI] contentRoot or rewardMailItemPrefab is missing.");
    if (SceneObject* empty = emptyStateObject.get()) empty->SetActive(false);
    return;
  }
  _rows = BuildRows();
  EraseDead(_items);
  // Row objects are added only when there are too few and are kept when the list shrinks: with 5
  // objects and 3 rows, the last 2 are switched off below.
  while (_items.size() < _rows.size()) {
    SceneObject* row = rewardMailItemPrefab->Instantiate(&content->object());
    auto* item = row ? row->GetComponent<RewardMailItemUI>() : nullptr;
    // A template that yields no RewardMailItemUI would never fill the gap, so the loop ends here
    // and the refresh goes on with the rows it has.
    if (!item) break;
    _items.emplace_back(item);
  }
  bool anyClaimable = false;
  for (size_t i = 0; i < _items.size(); ++i) {
    RewardMailItemUI& item = *_items[i];
    const bool used = i < _rows.size();
    item.object().SetActive(used);
    if (!used) continue;
    const std::string mailId = _rows[i].mailId;
    Ref<MailboxPanelUI> self(this);
    // The callback holds its own copy of the id because _rows is replaced at the next refresh,
    // which a claim itself triggers, and a Ref so that a press after the panel is gone does
    // nothing.
    item.Bind(_rows[i], [self, mailId] {
      if (self) self->ClaimMail(mailId);
    });
    anyClaimable = anyClaimable || _rows[i].canClaim;
  }
  if (SceneObject* empty = emptyStateObject.get()) empty->SetActive(_rows.empty());
  if (Button* button = claimAllButton.get()) button->SetInteractable(anyClaimable);
  for (const Ref<SceneObject>& badge : activeWhenAnyMailClaimable)
    if (badge) badge->SetActive(anyClaimable);
}

// Answers from freshly built rows rather than _rows, so claim flags changed since the last refresh
// are counted. Stored mails are taken as last loaded.
bool MailboxPanelUI::HasAnyClaimableMail() const {
  for (const RewardMailViewModel& row : BuildRows())
    if (row.canClaim) return true;
  return false;
}

// Scene mails are searched first, so one of them wins over a stored mail with the same effective
// id.
const RewardMailData* MailboxPanelUI::FindMail(std::string_view mailId) const {
  if (mailId.empty()) return nullptr;
  if (const RewardMailData* mail = MailStore::FindMailInList(mailId, rewardMails)) return mail;
  return MailStore::FindMailInList(mailId, _runtimeMails);
}

std::vector<RewardResultData> MailboxPanelUI::GrantRewards(const std::vector<QuestReward>& rewards) {
  std::vector<RewardResultData> results;
  SaveManager* save = SaveManager::I.get();
  // Without a save the result is empty, which both claim methods take as nothing granted, leaving
  // the mail unmarked.
  if (!save) return results;
  for (const QuestReward& reward : rewards) {
    if (reward.amount <= 0) continue;
    switch (reward.rewardType) {
      case QuestRewardType::UnitShard: {
        if (IsBlank(reward.unitId)) break;
        // Asked before AddShards, so the card's new flag tells whether the unit was owned before
        // this grant.
        const bool owned = save->HasUnit(reward.unitId);
        save->AddShards(reward.unitId, reward.amount);
        results.push_back(RewardResultData::UnitShard(reward.unitId, reward.amount, !owned));
        break;
      }
      case QuestRewardType::Gem:
        save->AddGemInstant(reward.amount);
        results.push_back(RewardResultData::Gem(reward.amount));
        break;
      case QuestRewardType::Gold:
        save->AddGoldInstant(reward.amount);
        results.push_back(RewardResultData::Gold(reward.amount));
        break;
    }
  }
  return results;
}

void MailboxPanelUI::ClaimMail(const std::string& mailId) {
  const RewardMailData* found = FindMail(mailId);
  if (!found) return;
  // The list may be reloaded below; work on a copy.
  const RewardMailData mail = *found;
  const std::string key = MailStore::GetClaimedKey(&mail);
  if (MailStore::IsClaimed(key)) {
    ShowToast(alreadyClaimedMessage);
    RefreshUI();
    return;
  }
  if (SaveReady() && MailStore::HasAnyReward(mail.rewards)) {
    std::vector<RewardResultData> results = GrantRewards(mail.rewards);
    if (!results.empty()) {
      // Marked only after a grant that produced a card, so a refused claim stays open for another
      // try. The mark precedes RefreshUI so that the row is rebuilt as claimed.
      MailStore::MarkClaimed(key);
      RefreshUI();
      ShowClaimRewardResults(results);
      return;
    }
  }
  ShowToast(unavailableMessage);
  RefreshUI();
}

void MailboxPanelUI::ClaimAllMails() {
  ReloadRuntimeMails();
  const std::vector<RewardMailViewModel> rows = BuildRows();
  if (!SaveReady()) {
    ShowToast(unavailableMessage);
    RefreshUI();
    return;
  }
  std::vector<RewardResultData> combined;
  int claimedCount = 0;
  for (const RewardMailViewModel& row : rows) {
    if (!row.canClaim) continue;
    const RewardMailData* mail = FindMail(row.mailId);
    if (!mail) continue;
    const std::string key = MailStore::GetClaimedKey(mail);
    // The rows were built before the loop, so two rows with the same id can both say canClaim. The
    // first one marks the shared key, and this check then skips the second instead of granting
    // again.
    if (MailStore::IsClaimed(key) || !MailStore::HasAnyReward(mail->rewards)) continue;
    std::vector<RewardResultData> results = GrantRewards(mail->rewards);
    if (results.empty()) continue;
    MailStore::MarkClaimed(key);
    combined.insert(combined.end(), results.begin(), results.end());
    ++claimedCount;
  }
  RefreshUI();
  if (claimedCount > 0 && !combined.empty()) {
    ShowClaimRewardResults(combined);
    return;
  }
  ShowToast(noClaimableMailMessage);
}

// Tries the assigned panel, then the children of the holder object, then the whole world, and
// keeps what it finds for the next call. Null when all three fail; the claim then stands without
// cards.
RewardResultCanvasUI* MailboxPanelUI::ResultCanvas() {
  if (rewardResultCanvas) return rewardResultCanvas.get();
  if (SceneObject* holder = rewardResultCanvasObject.get())
    rewardResultCanvas =
        Ref<RewardResultCanvasUI>(holder->GetComponentInChildren<RewardResultCanvasUI>(true));
  if (!rewardResultCanvas)
    rewardResultCanvas = Ref<RewardResultCanvasUI>(World::Current().FindObjectOfType<RewardResultCanvasUI>());
  return rewardResultCanvas.get();
}

void MailboxPanelUI::ShowClaimRewardResults(const std::vector<RewardResultData>& results) {
  if (results.empty()) return;
  if (RewardResultCanvasUI* panel = ResultCanvas()) panel->ShowRewardResults(results);
}

void MailboxPanelUI::ShowToast(const std::string& message) {
  if (message.empty()) return;
  FloatingTextUI* toast = floatingTextUI.get();
  // A toast found under the holder object is kept in floatingTextUI; the shared instance is only a
  // fallback and is asked for anew at each message.
  if (!toast && floatingTextObject) {
    toast = floatingTextObject->GetComponentInChildren<FloatingTextUI>(true);
    if (toast) floatingTextUI = Ref<FloatingTextUI>(toast);
  }
  if (!toast) toast = FloatingTextUI::I.get();
  if (toast) toast->Show(message);
}

bool MailboxPanelUI::GetPanelVisible() const {
  return PanelRoot().activeSelf();
}

void MailboxPanelUI::SetPanelVisible(bool visible) {
  PanelRoot().SetActive(visible);
  // Back to full size at each show, so a scale left on the target earlier does not carry over.
  if (visible)
    if (RectTransform* target = JuiceTarget()) target->object().SetLocalScale(1);
}

// The panel is switched on first because PlayOpenJuice does nothing while this object is inactive
// in the hierarchy.
void MailboxPanelUI::Open() {
  SetPanelVisible(true);
  RefreshUI();
  PlayOpenJuice();
}

void MailboxPanelUI::Close() {
  SetPanelVisible(false);
}

void MailboxPanelUI::Toggle() {
  if (GetPanelVisible()) {
    Close();
    return;
  }
  Open();
}

void MailboxPanelUI::PlayOpenJuice() {
  if (!playJuiceOnOpen || !juice || !object().activeInHierarchy()) return;
  // One opening can come here twice, from OnEnable and then from Open, when the panel is this
  // object; stopping the first pop leaves a single one running.
  if (_juiceCo.running()) StopRoutine(_juiceCo);
  _juiceCo = StartRoutine(PopOpened(juice, JuiceTarget(), waitOneFrameBeforeJuice));
}

}  // namespace keg
