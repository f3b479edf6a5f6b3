// MailboxPanelUI: the lobby's mailbox. It lists the scene's own mails, then the stored ones, one
// row each; a claim grants the mail's rewards into the save and shows them on the result panel,
// and claim-all does that for every claimable row on one panel. Listing works before the save has
// loaded; a claim then is refused. The badges are on while any row is claimable.
//
//   MailboxPanelUI::AddPersistentMail(mail);   // from anywhere, with or without a mailbox
//   mailButton.onClick.AddAuthored(mailbox, &MailboxPanelUI::Open);
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "account/reward_result_data.h"
#include "engine/scene/component.h"
#include "engine/scene/signal.h"
#include "meta/mail/reward_mail.h"

namespace keg {

class Button;
class FloatingTextUI;
class RectTransform;
class RewardMailItemUI;
class RewardResultCanvasUI;
class SceneObject;
class Template;
class UIJuice;

class MailboxPanelUI : public Component {
 public:
  static inline Ref<MailboxPanelUI> I;

  std::vector<RewardMailData> rewardMails;  // the scene's own mails
  Ref<RectTransform> contentRoot;
  const Template* rewardMailItemPrefab = nullptr;  // its root carries a RewardMailItemUI
  Ref<SceneObject> emptyStateObject;
  Ref<SceneObject> panelRoot;  // this object when unset
  bool hideOnStart = true;
  Ref<Button> claimAllButton;
  std::string noClaimableMailMessage = "받을 수 있는 메일이 없습니다.";
  Ref<UIJuice> juice;
  Ref<RectTransform> juiceTarget;  // this object's rectangle when unset
  bool playJuiceOnOpen = true;
  bool waitOneFrameBeforeJuice = true;
  Ref<RewardResultCanvasUI> rewardResultCanvas;
  Ref<SceneObject> rewardResultCanvasObject;
  Ref<FloatingTextUI> floatingTextUI;
  Ref<SceneObject> floatingTextObject;
  std::vector<Ref<SceneObject>> activeWhenAnyMailClaimable;
  std::string alreadyClaimedMessage = "이미 받은 보상입니다.";
  std::string unavailableMessage = "지금은 보상을 받을 수 없습니다.";

  static void AddPersistentMail(const RewardMailData& mail) { MailStore::AddPersistentMail(mail); }
  // The account reset's part: every claim key and the stored list go; scene mails are new again.
  static void ClearPersistentMailState();

  void Open();
  void Close();
  void Toggle();
  void ClaimMail(const std::string& mailId);
  void ClaimAllMails();
  void RefreshUI();
  void ReloadRuntimeMails();
  bool HasAnyClaimableMail() const;
  bool GetPanelVisible() const;
  void SetPanelVisible(bool visible);
  const RewardMailData* FindMail(std::string_view mailId) const;
  // Grants the rewards into the save; the cards of what was granted, in reward order.
  std::vector<RewardResultData> GrantRewards(const std::vector<QuestReward>& rewards);
  void ShowClaimRewardResults(const std::vector<RewardResultData>& results);

  const std::vector<RewardMailViewModel>& rows() const { return _rows; }
  const std::vector<RewardMailData>& runtimeMails() const { return _runtimeMails; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  SceneObject& PanelRoot() const;
  RectTransform* JuiceTarget() const;
  std::vector<RewardMailViewModel> BuildRows() const;
  void ShowToast(const std::string& message);
  RewardResultCanvasUI* ResultCanvas();
  void PlayOpenJuice();

  std::vector<Ref<RewardMailItemUI>> _items;
  std::vector<RewardMailData> _runtimeMails;
  std::vector<RewardMailViewModel> _rows;
  RoutineHandle _juiceCo;
  ListenerId _claimAllListener = 0;
};

}  // namespace keg
