/*
 * Builds small scenes in code and reads back the text and active state that two UI components
 * leave on their widgets. The first fixture inherits a fake cloud and save store, so a name
 * travels from the cloud's answer or a rename through the store to the label. The second wires a
 * popup to its own labels, image and button, then feeds it unit definitions and null. In both, the
 * component's fields are filled inside the BuildDormant callback.
 */
#include "account/account_fixture.h"
#include "battle/units/unit_def.h"
#include "engine/widgets/button.h"
#include "engine/widgets/image.h"
#include "ui/player_name_text_ui.h"
#include "ui/unit_spec_popup_ui.h"

namespace keg::test {
namespace {

class NameLabelTest : public AccountTest {
 protected:
  PlayerNameTextUI& MakeLabel(const std::string& format = "{0}") {
    PlayerNameTextUI* made = nullptr;
    world.BuildDormant([&] {
      SceneObject* o = SceneObject::Create("Name");
      label = &o->AddComponent<Label>();
      made = &o->AddComponent<PlayerNameTextUI>();
      made->format = format;
    });
    return *made;
  }
  Label* label = nullptr;
};

TEST_F(NameLabelTest, ItWaitsForTheSaveThenFollowsRenames) {
  // Set before the store is made, so the load stays unanswered and the label has to fall back to
  // "Player" inside its format.
  cloud->holdLoads = true;
  SaveManager& store = MakeStore();
  PlayerNameTextUI& name = MakeLabel("바이킹 {0} 님");
  Step(3);
  EXPECT_EQ(label->text(), "바이킹 Player 님");
  EXPECT_FALSE(name.bound());

  SaveData record = ReturningPlayer();
  cloud->AnswerLoad(SaveLoad::Found(ToJson(record, true)));
  Settle();
  ASSERT_TRUE(store.IsLoaded());
  EXPECT_EQ(label->text(), "바이킹 Ragnar 님");
  std::string refused;
  ASSERT_TRUE(store.TrySetPlayerName("Bjorn", refused)) << refused;
  Settle();
  EXPECT_EQ(label->text(), "바이킹 Bjorn 님");

  name.object().SetActive(false);
  ASSERT_TRUE(store.TrySetPlayerName("Leif", refused));
  Settle();
  EXPECT_EQ(label->text(), "바이킹 Bjorn 님") << "unbound while disabled";
  // No Settle follows: the label has to fetch the current name within SetActive itself, because
  // the rename to Leif came while it was unbound.
  name.object().SetActive(true);
  EXPECT_EQ(label->text(), "바이킹 Leif 님");
}

TEST_F(NameLabelTest, ABlankNameShowsTheEmptyText) {
  PlayerNameTextUI& name = MakeLabel();
  // Three spaces count as blank, and with the format "{0}" the label holds the fallback alone.
  name.SetText("   ");
  EXPECT_EQ(label->text(), "Player");
}

class UnitCardTest : public ::testing::Test {
 protected:
  UnitCardTest() {
    world.BuildDormant([&] {
      SceneObject* o = SceneObject::Create("UnitSpec");
      // Makes a named child of the popup's object and returns the Label on it.
      auto text = [&](const char* n) { return &SceneObject::Create(n, o)->AddComponent<Label>(); };
      popup = &o->AddComponent<UnitSpecPopupUI>();
      popup->iconImage = &SceneObject::Create("Icon", o)->AddComponent<Image>();
      popup->titleText = text("Title");
      popup->rareText = text("Rare");
      popup->roleText = text("Role");
      popup->typeText = text("Type");
      popup->priceText = text("Price");
      popup->descText = text("Desc");
      popup->closeButton = &SceneObject::Create("Close", o)->AddComponent<Button>();
    });
  }
  World world;
  UnitSpecPopupUI* popup = nullptr;
};

TEST_F(UnitCardTest, ItShowsTheUnitsEntryAndClosesByItsButton) {
  EXPECT_FALSE(popup->object().activeSelf());
  UnitDef archer;
  archer.title = "궁수";
  archer.su = UnitDef::Rare::hero;
  archer.role = UnitDef::Role::Ranged;
  archer.type = UnitDef::UnitType::Economy;
  archer.buyPrice = 15;
  archer.description = "멀리서 쏜다";
  archer.icon = "units/archer/icon";
  archer.fusionIcon = "units/archer/fusion";
  popup->Show(&archer);
  EXPECT_TRUE(popup->object().activeSelf());
  EXPECT_EQ(popup->titleText->text(), "궁수");
  EXPECT_EQ(popup->rareText->text(), "등급 : Hero");
  EXPECT_EQ(popup->roleText->text(), "역할 : Ranged");
  EXPECT_EQ(popup->typeText->text(), "타입 : Economy");
  EXPECT_EQ(popup->priceText->text(), "가격 : 15");
  EXPECT_EQ(popup->descText->text(), "멀리서 쏜다");
  EXPECT_TRUE(popup->iconImage->enabled());

  popup->closeButton->Press();
  EXPECT_FALSE(popup->object().activeSelf());

  UnitDef bare;
  // The archer left this same image enabled, so Show has to switch it off for a unit without
  // icons, not merely skip setting it.
  popup->Show(&bare);
  EXPECT_FALSE(popup->iconImage->enabled()) << "a unit without icons shows no picture";
  // Closed first, so the check after Show(nullptr) proves that null does not open the popup.
  popup->Close();
  popup->Show(nullptr);
  EXPECT_FALSE(popup->object().activeSelf());
  // A rarity without a name comes back as its digits.
  EXPECT_EQ(RarityName(9), "9");
}

}  // namespace
}  // namespace keg::test
