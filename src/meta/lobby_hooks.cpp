/*
 * Assigns three lambdas to the shared AccountHooks. None of their work happens until a hook is
 * called, and the quest manager, the active world and its result panel are looked up at that
 * moment, so they need not exist at install.
 */
#include "meta/lobby_hooks.h"

#include "account/account_hooks.h"
#include "engine/scene/world.h"
#include "meta/attendance/attendance_reward_manager.h"
#include "meta/mail/mailbox_panel_ui.h"
#include "meta/profile/coupon_manager.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/rewards/reward_result_canvas_ui.h"

namespace keg {

void InstallLobbyHooks() {
  AccountHooks& hooks = Hooks();
  hooks.goldSpent = [](int gold) {
    if (DailyQuestManager::I) DailyQuestManager::I->AddProgress(DailyQuestType::SpendGold, gold);
  };
  // False tells the caller that no card was shown, as when there is no world or no panel in it.
  hooks.showRewardResults = [](const std::vector<RewardResultData>& cards) {
    World* world = World::CurrentOrNull();
    RewardResultCanvasUI* panel = world ? world->FindObjectOfType<RewardResultCanvasUI>() : nullptr;
    if (!panel) return false;
    panel->ShowRewardResults(cards);
    return true;
  };
  hooks.clearLobbyProgress = [] {
    AttendanceRewardManager::ClearLocalAttendanceFlagsForReset();
    MailboxPanelUI::ClearPersistentMailState();
    CouponManager::ClearUsedCouponFlagsInScene();
  };
}

}  // namespace keg
