// The profile's one sound switch, and coupons: exact codes, one mail per coupon and device, and
// the account reset that frees them again.
#include <gtest/gtest.h>

#include "../meta_fixture.h"
#include "engine/widgets/input_field.h"
#include "meta/mail/mailbox_panel_ui.h"
#include "meta/profile/coupon_manager.h"
#include "meta/profile/profile_canvas_ui.h"

namespace keg::test {
namespace {

// Covers two parts of the profile with one fixture each: the sound switch with its texts, and
// coupon entry. The sound tests press the buttons and compare the panel with the SaveManager
// flags. The coupon tests submit codes through the input field, read the answer from the toast and
// then look in the stored mail list, since a coupon pays by posting a mail and not by granting
// directly. A used coupon is remembered under a storage key made from its code.
class ProfileTest : public MetaTest {
 protected:
  ProfileCanvasUI& MakeProfile() {
    ProfileCanvasUI* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Profile", nullptr);
      SceneObject& panel = UiNode("Panel", &holder);
      made = &holder.AddComponent<ProfileCanvasUI>();
      made->panelRoot = &panel;
      made->musicButton = &UiNode("Music", &panel).AddComponent<Button>();
      made->sfxButton = &UiNode("Sfx", &panel).AddComponent<Button>();
      made->musicStateText = &UiNode("MusicState", &panel).AddComponent<Label>();
      made->sfxStateText = &UiNode("SfxState", &panel).AddComponent<Label>();
      made->bestWaveText = &UiNode("Best", &panel).AddComponent<Label>();
      made->playerNameText = &UiNode("Name", &panel).AddComponent<Label>();
    });
    // Frames for the panel to fill its texts from the save, which the tests read at once.
    Step(2);
    return *made;
  }
};

TEST_F(ProfileTest, EitherSoundButtonTurnsBothOnUnlessBothAreOn) {
  SaveData record = ReturningPlayer();
  // One flag off is enough to make the shared state read OFF, whatever the music flag holds.
  record.sfxOn = false;
  record.bestWave = 12;
  MakeLoadedStore(record);
  ProfileCanvasUI& profile = MakeProfile();
  EXPECT_EQ(profile.musicStateText->text(), "OFF");  // one state for the whole sound
  EXPECT_EQ(profile.bestWaveText->text(), "최고 웨이브 12");
  EXPECT_EQ(profile.playerNameText->text(), "Ragnar");

  // Not both are on, so this press turns both on. The next press finds both on and turns both off,
  // although it is the other button.
  profile.sfxButton->Press();
  EXPECT_TRUE(SaveManager::I->IsMusicOn());
  EXPECT_TRUE(SaveManager::I->IsSfxOn());
  EXPECT_EQ(profile.musicStateText->text(), "ON");
  EXPECT_EQ(profile.sfxStateText->color, profile.onColor);

  profile.musicButton->Press();
  EXPECT_FALSE(SaveManager::I->IsMusicOn());
  EXPECT_FALSE(SaveManager::I->IsSfxOn());
  EXPECT_EQ(profile.sfxStateText->text(), "OFF");
  EXPECT_EQ(profile.sfxStateText->color, profile.offColor);
}

TEST_F(ProfileTest, WithoutALoadedSaveTheProfileShowsItsDefaultsAndTheSwitchDoesNothing) {
  cloud->holdLoads = true;
  MakeStore();
  ProfileCanvasUI& profile = MakeProfile();
  EXPECT_EQ(profile.playerNameText->text(), "Player");
  EXPECT_EQ(profile.bestWaveText->text(), "최고 웨이브 0");
  profile.musicButton->Press();
  // ON is the default without a save. A switch that did work would have turned it to OFF.
  EXPECT_EQ(profile.musicStateText->text(), "ON");
}

class CouponTest : public MetaTest {
 protected:
  CouponManager& MakeCoupons() {
    CouponManager* made = nullptr;
    world.BuildDormant([&] {
      SceneObject& holder = UiNode("Coupons", nullptr);
      made = &holder.AddComponent<CouponManager>();
      made->inputField = &UiNode("Code", &holder).AddComponent<InputField>();
      made->floatingTextUI = FloatingTextUI::I;
      // The blank title of KEG makes the mail fall back to a standard title. EMPTY names a unit
      // but has 0 shards and leaves its gold at the default, so it comes to no reward.
      made->coupons = {{.code = "KEG", .title = " ", .unitId = "oak", .shards = 10, .gold = 500},
                       {.code = "EMPTY", .unitId = "oak", .shards = 0}};
    });
    return *made;
  }
  // Returns whatever the toast shows afterwards. A submit that said nothing would return the
  // previous message, so consecutive calls in a test should expect different answers.
  std::string Submit(CouponManager& coupons, std::string code) {
    coupons.inputField->SetText(std::move(code));
    coupons.SubmitCoupon();
    return toast->text();
  }
  void SetUp() override { toast = &MakeToast(); }
  Label* toast = nullptr;
};

TEST_F(CouponTest, ACouponPostsOneMailOncePerDeviceUntilTheReset) {
  CouponManager& coupons = MakeCoupons();
  // Case matters: keg is not KEG.
  EXPECT_EQ(Submit(coupons, "keg"), "유효하지 않은 쿠폰입니다.");
  EXPECT_EQ(Submit(coupons, "EMPTY"), "쿠폰 보상이 설정되지 않았습니다.");
  // A coupon without a reward is not marked as used, so it can still pay once it has been given
  // one.
  EXPECT_EQ(storage.GetInt("coupon_EMPTY"), 0);

  // Spaces around the code are trimmed, and the field is cleared once the coupon is accepted.
  EXPECT_EQ(Submit(coupons, "  KEG "), "쿠폰 보상이 우편함으로 발송되었습니다.");
  EXPECT_EQ(coupons.inputField->text(), "");
  const std::vector<RewardMailData> mails = MailStore::LoadRuntimeMailsFromPrefs();
  ASSERT_EQ(mails.size(), 1u);
  // The id comes from the code, so posting the same coupon again after a reset replaces the mail
  // under the mailbox's re-post rule instead of adding a second one.
  EXPECT_EQ(mails[0].mailId, "coupon_mail_KEG");
  EXPECT_EQ(mails[0].title, "쿠폰 보상");
  EXPECT_EQ(mails[0].rewards, (std::vector<QuestReward>{{QuestRewardType::UnitShard, 10, "oak"},
                                                        {QuestRewardType::Gold, 500, {}}}));

  EXPECT_EQ(Submit(coupons, "KEG"), "이미 사용한 쿠폰입니다.");
  EXPECT_EQ(MailStore::LoadRuntimeMailsFromPrefs().size(), 1u);

  CouponManager::ClearUsedCouponFlagsInScene();
  EXPECT_EQ(Submit(coupons, "KEG"), "쿠폰 보상이 우편함으로 발송되었습니다.");
}

// Reads the real coupon data and needs no scene. The check for an empty list matters because the
// loop would pass without testing anything.
TEST(CouponDataTest, TheShippedCouponsReadAndEachPaysSomething) {
  const std::vector<CouponManager::Coupon> coupons = LoadCoupons();
  ASSERT_FALSE(coupons.empty());
  for (const CouponManager::Coupon& coupon : coupons)
    EXPECT_FALSE(CouponManager::BuildCouponRewards(&coupon).empty()) << coupon.code;
}

}  // namespace
}  // namespace keg::test
