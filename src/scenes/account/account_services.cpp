#include "account/account_withdrawal.h"
#include "account/best_wave_ranking.h"
#include "account/save_manager.h"
#include "scenes/account/account_screens.h"
#include "scenes/kit/button.h"
#include "scenes/kit/widget.h"

namespace keg {
namespace {

using namespace kit;

constexpr Vec2 kWithdrawSize{460, theme::kButtonHeight};

}  // namespace

void BuildAccountServices() {
  SceneObject::Create("SaveManager")->AddComponent<SaveManager>();
  SceneObject::Create("PlayFabBestWaveRankingService")->AddComponent<PlayFabBestWaveRankingService>();
}

AccountWithdrawalManager& BuildWithdrawButton(SceneObject& parent) {
  ThemedButton& button =
      ActionButton(parent, "WithdrawButton", "탈퇴(데이터 삭제)", theme::Tone::Red, kWithdrawSize);
  auto& manager = button.object().AddComponent<AccountWithdrawalManager>();
  button.onClick.AddAuthored(manager, &AccountWithdrawalManager::RequestWithdraw);
  return manager;
}

void BuildHiddenReset(SceneObject& control) {
  auto& button = control.AddComponent<Button>();
  // Nothing gives the control away: it keeps its look when pressed.
  button.colors.highlighted = button.colors.pressed = button.colors.selected = button.colors.normal;
  // The scene's own store, if it made one, is gone by now: the one that survived is I.
  button.onClick.AddAuthored([] {
    if (SaveManager::I) SaveManager::I->ResetSaveAndRestart();
  });
}

}  // namespace keg
