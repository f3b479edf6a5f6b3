/*
 * Buys levels of one hero grade by pressing its button, then compares the run's points, the
 * labels, the attack bonus and the number of refusals. The fixture wires that grade inside a
 * dormant build and steps the world once; the tests set the start points and start the run before
 * calling it. The last test needs no world and formats the bonus of bare grades.
 */
#include "run/upgrade_po.h"

#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "run/board_widgets/upgrade_gain_text.h"
#include "run/run_fixture.h"

namespace keg::test {
namespace {

class UpgradePoTest : public RunTest {
 protected:
  // The grades with a button and texts for the hero grade only.
  UpgradePo& MakeGrades() {
    world.BuildDormant([&] {
      grades = &SceneObject::Create("Grades")->AddComponent<UpgradePo>();
      grades->hero.rarity = UnitRare::hero;
      SceneObject* buttonObject = SceneObject::Create("Buy");
      buttonObject->AddComponent<RectTransform>();
      grades->hero.button = &buttonObject->AddComponent<Button>();
      grades->hero.costText = &Text("Cost");
      grades->hero.levelText = &Text("Level");
      grades->onNotEnoughPoint.Connect([this] { ++refusals; });
    });
    Step();
    return *grades;
  }

  static Label& Text(const std::string& name) {
    SceneObject* object = SceneObject::Create(name);
    object->AddComponent<RectTransform>();
    return object->AddComponent<Label>();
  }

  UpgradePo* grades = nullptr;
  int refusals = 0;
};

TEST_F(UpgradePoTest, AGradeSellsLevelsForPointsUpToItsTopAndRefusesWhatThePointsCannotPay) {
  waves->startPoints = 12;
  SlotMachineFlow& run = StartRun();
  UpgradePo& po = MakeGrades();
  UpgradePo::GradeUpgrade& hero = po.hero;
  EXPECT_EQ(hero.levelText->text(), "LV: 0");
  EXPECT_EQ(hero.costText->text(), "COST: 5");

  hero.button->Press();
  EXPECT_EQ(run.Points(), 7);
  EXPECT_EQ(hero.levelText->text(), "LV: 1");
  EXPECT_EQ(hero.costText->text(), "COST: 10");
  EXPECT_FALSE(hero.button->interactable()) << "7 points cannot pay 10";
  EXPECT_FLOAT_EQ(po.GetGradeAtkPct(UnitRare::hero), 0.05f);
  EXPECT_FLOAT_EQ(po.GetGradeAtkPct(UnitRare::normal), 0) << "the normal grade was not bought";

  // Press still reaches the shop while the button is not interactable, and that is how a refusal
  // is raised here.
  hero.button->Press();
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(run.Points(), 7);
  EXPECT_EQ(hero.level, 1);

  // Writing the level directly skips the purchases in between. The last level costs 50, so 43
  // points are added to the 7 left, and the Step lets the button notice the change.
  hero.level = 9;
  run.AddPoints(50 - run.Points());
  Step();
  EXPECT_TRUE(hero.button->interactable()) << "the points are seen without a click";
  hero.button->Press();
  EXPECT_EQ(run.Points(), 0);
  EXPECT_EQ(hero.costText->text(), "MAX");
  EXPECT_FALSE(hero.button->interactable());
  EXPECT_FLOAT_EQ(po.GetGradeAtkPct(UnitRare::hero), 1.6f);
  run.AddPoints(100);
  hero.button->Press();
  EXPECT_EQ(refusals, 2) << "the top level sells nothing";
  EXPECT_EQ(run.Points(), 100);
}

TEST_F(UpgradePoTest, OutsideTheShopTheGradesHideAndTakeNoPurchase) {
  waves->startPoints = 50;
  SlotMachineFlow& run = StartRun();
  UpgradePo& po = MakeGrades();
  StartWave();
  EXPECT_FALSE(po.hero.button->object().activeSelf());
  EXPECT_FALSE(po.hero.levelText->object().activeSelf());
  // Called directly because the button is hidden. 50 points would pay the first price of 5, yet
  // nothing is sold and no refusal is signalled.
  po.TryBuy(po.hero);
  EXPECT_EQ(po.hero.level, 0);
  EXPECT_EQ(run.Points(), 50);
  EXPECT_EQ(refusals, 0);
}

TEST(UpgradeGainTextTest, SaysTheBonusNowAndAfterTheNextLevel) {
  struct Case {
    int level;
    const char* expected;
  };
  // The gain is not linear: going from level 4 to 5 adds 10, from 9 to 10 it adds 40. Level 10 has
  // no next level, so the one-value format is used.
  const Case cases[] = {
      {0, "공격력 +0% → +5%"}, {4, "공격력 +20% → +30%"}, {9, "공격력 +120% → +160%"}, {10, "공격력 +160%"}};
  for (const Case& c : cases) {
    UpgradePo::GradeUpgrade grade;
    grade.level = c.level;
    EXPECT_EQ(UpgradeGainText::Describe(grade, "공격력 +{0}%", "공격력 +{0}% → +{1}%"), c.expected)
        << c.level;
  }
}

}  // namespace
}  // namespace keg::test
