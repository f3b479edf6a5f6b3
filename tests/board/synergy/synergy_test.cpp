/*
 * Checks the two synergy systems, one driven by unit ids and levels and one by scores per unit
 * type, along with the texts that describe a synergy. The rule tests call pure functions on plain
 * unit lists. The board tests install a manager and then place or remove units, since a board
 * change makes the manager work out which synergies hold and rewrite the stats and granted skills
 * of their targets. The link effects write to the same attack percentage, so one test checks that
 * both contributions add up and stay stable when repeated.
 */
#include "board/synergy/synergy_manager.h"

#include "board/board_kit.h"
#include "board/links/board_effects.h"
#include "board/slots/build_slot_ui.h"
#include "board/synergy/type_synergy_manager.h"

namespace keg::test {
namespace {

// Only the conditions are filled in. Bonus, skills and targets keep their defaults, and the tests
// add what they need.
SynergyDefinition Synergy(std::string id, std::vector<SynergyDefinition::Requirement> needs) {
  SynergyDefinition s;
  s.synergyId = id;
  s.synergyName = id;
  s.requirements = std::move(needs);
  return s;
}

TEST(SynergyRules, RequirementsCountUnitsOfAnIdAtALevelEachOnItsOwn) {
  // A requirement reads as id, lowest level and count.
  const std::vector<SynergyUnit> board = {{"viking", 1}, {"viking", 2}, {"archer", 1}};
  struct Case {
    const char* what;
    std::vector<SynergyDefinition::Requirement> needs;
    bool active;
  };
  // Units are not used up by a requirement. The viking at level 2 meets the first need and also
  // counts towards the second, so the two needs do not require three vikings.
  const Case cases[] = {
      {"no requirement", {}, false},
      {"zero count and level mean one at any level", {{"viking", 0, 0}}, true},
      {"two vikings, and one, from the same two units", {{"viking", 1, 2}, {"viking", 1, 1}}, true},
      {"only one at level 2", {{"viking", 2, 2}}, false},
      {"ids are trimmed", {{" archer ", 1, 1}}, true},
      {"a blank id fails the synergy", {{"viking", 1, 1}, {" ", 1, 1}}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSynergyActive(Synergy("s", c.needs), board), c.active) << c.what;
}

TEST(SynergyRules, DetailTextsListRequirementsAndNonZeroBonusesInKorean) {
  SynergyDefinition s = Synergy("s", {{"NormalViking", 0, 2}});
  // With all bonuses at zero there is nothing to list, and a dash stands in for the empty text.
  EXPECT_EQ(SynergyBonusText(&s), "-");
  s.bonus.atkPct = 0.125f;
  s.bonus.flatHp = 50;
  s.bonus.flatAtk = -5;
  // The level of 0 is shown as 1, in line with how the rule check reads it.
  EXPECT_EQ(SynergyRequirementText(&s), "• NormalViking Lv1 이상 x2");
  // Flat attack comes before percent attack and health, whatever order they were set in. The 12.5
  // percent is shown as 12.
  EXPECT_EQ(SynergyBonusText(&s), "• 공격력 +-5\n• 공격력 +12%\n• 체력 +50");
  EXPECT_EQ(SynergyRequirementText(nullptr), "-");
}

class SynergyBoardTest : public BoardKitTest {
 protected:
  SynergyBoardTest() : flow(MakeLiveController(GamePhase::Shop)), board(MakeBoard()) {
    auto rules = std::make_shared<SynergyDatabase>();
    // Two vikings of any level give all placed units 10 percent attack, 200 health and a skill,
    // because no target mode is set.
    SynergyDefinition pair = Synergy("pair", {{"viking", 1, 2}});
    pair.bonus.atkPct = 0.1f;
    pair.bonus.flatHp = 200;
    pair.grantedSkills.push_back(
        {NamedRef<UnitSkillDef>{"war", std::make_shared<UnitSkillDef>(Skill("war"))}, 1, true});
    SynergyDefinition archers = Synergy("archers", {{"archer", 1, 1}});
    // This one is limited to archers, so an archer can receive both attack bonuses while a viking
    // receives one.
    archers.targetMode = SynergyDefinition::TargetMode::MatchingUnitIds;
    archers.targetUnitIds = {"archer"};
    archers.bonus.atkPct = 0.1f;
    rules->synergies = {pair, archers};
    // The databases are assigned before the manager wakes, so it never runs without its rules.
    world.BuildDormant([&] {
      SynergyManager& m = SceneObject::Create("Synergies")->AddComponent<SynergyManager>();
      m.unitDatabase = database;
      m.synergyDatabase = rules;
      manager = &m;
    });
    Step();
  }

  static UnitSkillDef Skill(std::string id) {
    UnitSkillDef skill;
    skill.skillId = std::move(id);
    return skill;
  }

  FakeRunController& flow;
  UnitPlacer& board;
  SynergyManager* manager = nullptr;
};

TEST_F(SynergyBoardTest, ActiveSynergiesBuffTheirTargetsAndGrantSkillsAtEachBoardChange) {
  SceneObject* first = Place(board, 0, "viking");
  SceneObject* archer = Place(board, 1, "archer");
  // One viking is half of the pair, so only the archers' synergy holds at this point.
  EXPECT_EQ(manager->ActiveSynergies().size(), 1u);
  EXPECT_TRUE(manager->HasActiveSynergy(" archers "));
  Place(board, 2, "viking");
  EXPECT_TRUE(manager->HasActiveSynergy("pair"));

  UnitStats& archerStats = *archer->GetComponent<UnitStats>();
  EXPECT_FLOAT_EQ(archerStats.synergyAtkPct, 0.2f) << "two synergies add up on one unit";
  EXPECT_EQ(archerStats.synergyHpFlat, 200);
  EXPECT_FLOAT_EQ(first->GetComponent<UnitStats>()->synergyAtkPct, 0.1f);
  // A granted skill is listed with the synergy that gave it, which lets it be taken away again
  // when that synergy ends.
  EXPECT_EQ(SynergySkills(*first), (std::vector<std::string>{"war@pair"}));

  // A full unit stays full when a later change keeps its buff: the maximum is never lowered first.
  Unit& unit = *first->GetComponent<Unit>();
  const int buffedMax = unit.MaxHP();
  unit.SetHp(buffedMax);
  // The shield changes neither synergy. It only causes another recalculation while the buff stays
  // in force.
  Place(board, 5, "shield");
  EXPECT_EQ(unit.hp(), buffedMax);

  // The cell gives up the viking at the end of the frame. The explicit notice then has the manager
  // count a board with one viking left.
  world.Destroy(*board.SlotAt(2)->OccupiedUnit());
  Step();
  board.NotifyBoardStateChangedExternally();
  EXPECT_FALSE(manager->HasActiveSynergy("pair"));
  EXPECT_TRUE(SynergySkills(*first).empty());
  EXPECT_FLOAT_EQ(first->GetComponent<UnitStats>()->synergyAtkPct, 0);
}

// The link effects add the team attack skills to the synergies' percent instead of replacing it.
TEST_F(SynergyBoardTest, TeamAttackSkillsAddToTheSynergyPercentAndDoNotAccumulate) {
  // One archer and one viking: the archers' 10 percent applies and the pair does not, so the
  // viking has no synergy percent of its own.
  SceneObject* archer = Place(board, 1, "archer");
  SceneObject* horn = Place(board, 2, "viking");
  UnitSkillDef team;
  team.skillId = "horn_team";
  team.effectType = SkillEffectType::TeamAttackPowerBuff;
  team.teamAttackPowerBuff.baseEffectPercent = 0.05f;
  // With no growth per level, the skill gives a flat 5 percent whatever the unit's level.
  team.teamAttackPowerBuff.effectPercentPerLevel = 0;
  horn->GetComponent<UnitSkillTrigger>()->AddExternalSkill(&team, "test");
  BoardEffectSystem& links = SceneObject::Create("Links")->AddComponent<BoardEffectSystem>();
  // The second run shows that the share is not added again: the archer stays at 0.10 plus 0.05,
  // where piling up would give 0.20.
  links.RecalculateAndApply();
  links.RecalculateAndApply();
  EXPECT_FLOAT_EQ(archer->GetComponent<UnitStats>()->synergyAtkPct, 0.15f);
  EXPECT_FLOAT_EQ(horn->GetComponent<UnitStats>()->synergyAtkPct, 0.05f);
}

// Fixture for scores per type, where reaching a tier's score grants that tier's skill.
class TypeSynergyTest : public BoardKitTest {
 protected:
  TypeSynergyTest() : flow(MakeLiveController(GamePhase::Shop)), board(MakeBoard()) {
    // Shield is moved to the Survival type in a copy of the catalogue. The board and the manager
    // must both get this copy, or they would disagree about the shield's type.
    auto typed = std::make_shared<UnitDatabase>(*database);
    for (UnitDef& row : typed->units)
      if (row.id == "shield") row.type = UnitType::Survival;
    database = typed;
    board.unitDatabase = typed;
    world.BuildDormant([&] {
      TypeSynergyManager& m = SceneObject::Create("Types")->AddComponent<TypeSynergyManager>();
      m.unitDatabase = database;
      // The Single tiers are listed out of order on purpose. A rule's place in this list, not its
      // sorted rank, becomes part of the key of the skill it grants.
      m.rules = {Rule(UnitType::Single, 9), Rule(UnitType::Single, 3), Rule(UnitType::Single, 6),
                 Rule(UnitType::Survival, 1, TypeSynergyManager::TargetMode::AllPlacedUnits)};
      manager = &m;
    });
    Step();
  }

  TypeSynergyManager::Rule Rule(
      UnitType type, int score,
      TypeSynergyManager::TargetMode mode = TypeSynergyManager::TargetMode::MatchingTypeUnits) {
    TypeSynergyManager::Rule rule;
    rule.type = type;
    rule.requiredScore = score;
    rule.targetMode = mode;
    UnitSkillDef skill;
    // The skill id carries the score, so "t3" in a result points straight to the tier that granted
    // it.
    skill.skillId = "t" + std::to_string(score);
    rule.skillDef = {skill.skillId, std::make_shared<UnitSkillDef>(skill)};
    return rule;
  }

  FakeRunController& flow;
  UnitPlacer& board;
  TypeSynergyManager* manager = nullptr;
};

TEST_F(TypeSynergyTest, ReachedTiersGrantTheirSkillsUnderTheirOwnKeys) {
  // viking normal 1 + archer rare 2 + two more vikings: Single scores 4 (legends add nothing).
  SceneObject* viking = Place(board, 0, "viking");
  Place(board, 1, "archer");
  Place(board, 2, "viking");
  Place(board, 3, "hero");
  // A score of 4 lies between the tiers 3 and 6. Past the top tier, or for a type without rules,
  // the answer is 0.
  EXPECT_EQ(manager->GetNextRequiredScore(UnitType::Single, 4), 6);
  EXPECT_EQ(manager->GetNextRequiredScore(UnitType::Single, 9), 0);
  EXPECT_EQ(manager->GetTopRequiredScore(UnitType::Single), 9);
  EXPECT_EQ(manager->GetTopRequiredScore(UnitType::Economy), 0);
  std::vector<int> order;
  for (const auto& state : manager->States()) order.push_back(state.requiredScore);
  // States are grouped by type and rise by score within it, so Survival's 1 comes after Single's
  // 9.
  EXPECT_EQ(order, (std::vector<int>{3, 6, 9, 1}));
  // The tier for 3 sits at index 1 of the rule list, hence the 1 in its key.
  EXPECT_EQ(ExternalSkills(*viking), (std::vector<std::string>{"t3@TypeSynergyRule:1"}));

  SceneObject* shield = Place(board, 4, "shield");  // Survival 1: every placed unit gets its tier
  EXPECT_EQ(ExternalSkills(*viking),
            (std::vector<std::string>{"t3@TypeSynergyRule:1", "t1@TypeSynergyRule:3"}));
  // The shield is not of type Single, so it gets the Survival tier that goes to all units but not
  // the tier the vikings hold.
  EXPECT_EQ(ExternalSkills(*shield), (std::vector<std::string>{"t1@TypeSynergyRule:3"}));
  EXPECT_EQ(TypeSynergyManager::GetTypeDisplayName(UnitType::Explosion), "폭발");
}

}  // namespace
}  // namespace keg::test
