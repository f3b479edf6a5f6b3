/*
 * Puts a gear button on the given screen and a modal that it opens, whose rows run test commands
 * against the save, attendance and quest managers. Managers that are absent are created during the
 * build, ahead of their buttons. Each command table pairs a label with a function, and one loop
 * per table turns it into a grid of buttons. The attendance and quest buttons look their manager
 * up again at every click, while most other commands live in small components attached to the
 * panel's own objects.
 */
#include "scenes/workshop/test_tools.h"

#include <array>
#include <utility>

#include "account/save_manager.h"
#include "meta/attendance/attendance_reward_manager.h"
#include "meta/home/gold_ui.h"
#include "meta/home/test_buttons.h"
#include "meta/mail/beginner_package_mail_tester.h"
#include "meta/quests/daily_quest_manager.h"
#include "meta/units/debug_level_buttons.h"
#include "scenes/account/account_screens.h"
#include "scenes/kit/button.h"
#include "scenes/kit/modal.h"
#include "scenes/kit/pieces.h"
#include "scenes/store/ad_objects.h"

namespace keg {
namespace {

using namespace kit;
using theme::Tone;

constexpr Vec2 kWindow{900, 1620};
constexpr Vec2 kLevelButton{230, 104};
constexpr Vec2 kDebugButton{390, 104};
constexpr Vec2 kToolButton{520, theme::kButtonHeight};
constexpr float kOpener = 112;
constexpr float kOpenerFromTop = 250;

using AttendanceCommand = void (AttendanceRewardManager::*)();

// The attendance calendar's inspector commands, under their inspector labels.
constexpr std::array<std::pair<const char*, AttendanceCommand>, 7> kAttendanceCommands{{
    {"Debug Refresh Attendance", &AttendanceRewardManager::DebugRefreshAttendance},
    {"Debug Clear Today Claim", &AttendanceRewardManager::DebugClearTodayClaim},
    {"Debug Force Next Day", &AttendanceRewardManager::DebugForceNextDay},
    {"Debug Reset Attendance", &AttendanceRewardManager::DebugResetAttendance},
    {"Fill Default Weekly Rewards", &AttendanceRewardManager::FillDefaultWeeklyRewards},
    {"Sort Weekly Rewards", &AttendanceRewardManager::SortWeeklyRewards},
    {"Clear Weekly Rewards", &AttendanceRewardManager::ClearWeeklyRewards},
}};

// A command button of the test tools' grids, its label in small type.
ThemedButton& CommandButton(Widget grid, const char* name, const char* label, Tone tone) {
  ThemedButton& button = ActionButton(grid, name, label, tone, kDebugButton);
  ButtonLabel(button).layout.size = theme::kSmall;
  return button;
}

void BuildAttendanceCommands(SceneObject& parent) {
  // Only a manager created here has its daily opening turned off; one that is already present
  // keeps its setting.
  if (!AttendanceRewardManager::I)
    SceneObject::Create("AttendanceRewardManager")
        ->AddComponent<AttendanceRewardManager>()
        .autoOpenOncePerDay = false;
  Widget grid = Grid(parent, "Attendance", kDebugButton, {16, 16}, 2);
  // Seven commands in two columns need four rows: 4 * 104 plus three gaps of 16 makes 464 high,
  // and 2 * 390 + 16 makes 796 wide. An eighth command still fits, a ninth needs another row in
  // this sum.
  grid.Size({2 * kDebugButton.x + 16, 4 * kDebugButton.y + 48});
  for (const auto& [label, command] : kAttendanceCommands) {
    // The label also names the button's object. The capture copies the member pointer, so the
    // listener keeps no reference into the loop.
    CommandButton(grid, label, label, Tone::Purple).onClick.AddAuthored([command = command] {
      // The manager may be gone by the time of the click; the button then does nothing.
      if (AttendanceRewardManager* manager = AttendanceRewardManager::I.get()) (manager->*command)();
    });
  }
}

using QuestCommand = void (*)(DailyQuestManager&);

// The quest record's inspector commands, under their inspector labels.
constexpr std::array<std::pair<const char*, QuestCommand>, 4> kQuestCommands{{
    {"Reset Saved Quest Data", [](DailyQuestManager& quests) { quests.ResetSavedQuestData(); }},
    {"Force Pick New Quests (Today KST)",
     [](DailyQuestManager& quests) { quests.ForcePickNewQuestsToday(); }},
    {"Reset And Refresh UI", [](DailyQuestManager& quests) { quests.ResetAndRefreshUI(); }},
    {"Log Current Quests", [](DailyQuestManager& quests) { quests.LogCurrentQuests(); }},
}};

// The quest commands, and the beginner package posted to the mailbox.
void BuildQuestAndMailCommands(SceneObject& parent) {
  // Placed now because a click never creates a manager, it only uses the one it finds.
  if (!DailyQuestManager::I) SceneObject::Create("DailyQuestManager")->AddComponent<DailyQuestManager>();
  Widget grid = Grid(parent, "QuestsAndMail", kDebugButton, {16, 16}, 2);
  // Four quest commands and the mail button make five cells, hence three rows: 3 * 104 + 2 * 16 =
  // 344 high.
  grid.Size({2 * kDebugButton.x + 16, 3 * kDebugButton.y + 32});
  for (const auto& [label, command] : kQuestCommands) {
    CommandButton(grid, label, label, Tone::Blue).onClick.AddAuthored([command = command] {
      if (DailyQuestManager* manager = DailyQuestManager::I.get()) command(*manager);
    });
  }
  ThemedButton& mail = CommandButton(grid, "BeginnerPackageMail", "초보자 패키지 우편", Tone::Green);
  // The tester sits on the button's own object, so the click's target lasts as long as the button
  // does.
  auto& tester = mail.object().AddComponent<BeginnerPackageMailTester>();
  mail.onClick.AddAuthored(tester, &BeginnerPackageMailTester::SendBeginnerPackageMail);
}

// Every owned unit's upgrade level at once: 1, 4 or 6.
void BuildLevelButtons(SceneObject& parent) {
  Widget row = Row(parent, "OwnedLevels", 16);
  // Three buttons of 230 and two gaps of 16 make the row 722 wide.
  row.Size({3 * kLevelButton.x + 32, kLevelButton.y});
  auto& tool = row.object().AddComponent<DebugLevelButtons>();
  // These three get no listener here; the tool is handed the buttons through its fields instead.
  tool.setAllLevel1Button = &ActionButton(row, "SetAllLevel1", "전체 Lv1", Tone::Purple, kLevelButton);
  tool.setAllLevel4Button = &ActionButton(row, "SetAllLevel4", "전체 Lv4", Tone::Purple, kLevelButton);
  tool.setAllLevel6Button = &ActionButton(row, "SetAllLevel6", "전체 Lv6", Tone::Purple, kLevelButton);
}

}  // namespace

void BuildTestTools(Widget screen) {
  // Has to come before the rows below, whose counters and commands work on the save.
  if (!SaveManager::I) BuildAccountServices();

  // The opener first, so that the panel covers it.
  ThemedButton& opener = IconButton(screen, "TestToolsButton", "ui/icons/gear", Tone::Blue, kOpener);
  // Both anchors sit on the screen's top right corner, so the offsets count inwards from there: x
  // is -40 - 56 = -96 and y is -250.
  Widget(opener.object())
      .Anchor({1, 1}, {1, 1})
      .rect()
      .SetAnchoredPosition({-40 - kOpener / 2, -kOpenerFromTop});
  Modal& modal = MakeModal(screen, "TestTools", "테스트 도구", kWindow);
  opener.onClick.AddAuthored(modal, &Modal::Show);
  Widget body = Column(modal.body(), "Rows", 12, Alignment::MiddleCenter);
  body.Fill();
  Widget counters = Row(body, "Counters", 24);
  counters.Size({720, 100});
  Counter gold = AmountPill(counters, "gold", "ui/icons/coin", "0", 300);
  Counter gem = AmountPill(counters, "gem", "ui/icons/gem", "0", 240);
  auto& counter = counters.object().AddComponent<GoldUI>();
  // The counter is given the labels inside the pills; their "0" stands until something writes to
  // them.
  counter.goldText = &gold.amount;
  counter.gemText = &gem.amount;

  ThemedButton& addGold = ActionButton(body, "TestAddGold", "골드 +100000", Tone::Gold, kToolButton);
  auto& goldTool = addGold.object().AddComponent<TestAddGoldButton>();
  addGold.onClick.AddAuthored(goldTool, &TestAddGoldButton::AddGold);
  ThemedButton& grant = ActionButton(body, "TestGrantUnits", "기본 유닛 지급", Tone::Green, kToolButton);
  auto& unitsTool = grant.object().AddComponent<TestGrantUnitsButton>();
  grant.onClick.AddAuthored(unitsTool, &TestGrantUnitsButton::GrantAll);
  ThemedButton& adLog = ActionButton(body, "TestAdLog", "광고 로그", Tone::Blue, kToolButton);
  // A plain listener is enough here: the command is a free function, with no component on the
  // button to call.
  adLog.onClick.AddListener([] { ToggleAdDebugOverlay(); });
  BuildLevelButtons(body);
  BuildAttendanceCommands(body);
  BuildQuestAndMailCommands(body);
}

}  // namespace keg
