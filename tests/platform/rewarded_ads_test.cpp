/*
 * Takes rewarded ads from loading to closing with a world stepped by hand and a placeholder that
 * records what it is asked to show. Load delivers an ad, Show hands the placeholder a report
 * function, and the tests send Watched and Closed through it. What the ad raises is gathered as
 * text in one list, so that order can be compared as well as content. Events come while the world
 * steps, so a test runs frames before it reads the list, and initialisation must finish before a
 * load can succeed.
 */
#include "platform/rewarded_ads.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/scene/world.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;
constexpr const char* kUnit = "test-rewarded-unit";

// A placeholder that keeps the player's report for the test to send.
class HeldPlaceholder final : public AdPlaceholder {
 public:
  void Show(const AdPlaceholderContent& content, std::function<void(AdViewEvent)> report) override {
    shown.push_back(content);
    reports.push_back(std::move(report));
  }
  // Speaks for the latest show, so a show must have reached the placeholder first: back() on an
  // empty vector is undefined. The functions are kept after use, which lets tests send reports
  // that come late.
  void Report(AdViewEvent event) { reports.back()(event); }

  std::vector<AdPlaceholderContent> shown;
  std::vector<std::function<void(AdViewEvent)>> reports;
};

class RewardedAdsTest : public ::testing::Test {
 protected:
  RewardedAdsTest() {
    ads = std::make_unique<RewardedAds>(faults);
    ads->AttachTo(world);
    ads->SetPlaceholder(&placeholder);
  }

  // Gives callbacks that wait for a later frame the chance to run. With a count of 0 the caller
  // sees only what happened inside the call itself.
  void Frames(int count = 2) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }

  void Initialized() {
    bool done = false;
    ads->Initialize([&] { done = true; });
    EXPECT_FALSE(done) << "completed inside the call";
    Frames();
    ASSERT_TRUE(done);
    ASSERT_TRUE(ads->initialized());
  }

  // The flag tells silence from failure: a load that never answers leaves it false, with no ad and
  // no error.
  struct Loaded {
    bool answered = false;
    std::shared_ptr<RewardedAd> ad;
    std::optional<AdError> error;
  };
  Loaded Load(std::string unit = kUnit, int frames = 2) {
    // Shared with the callback, which may still run after this method has returned; a local
    // captured by reference would be gone by then. The caller gets a copy as it stood after the
    // given frames.
    auto loaded = std::make_shared<Loaded>();
    ads->Load(std::move(unit), [loaded](std::shared_ptr<RewardedAd> ad, const AdError* error) {
      loaded->answered = true;
      loaded->ad = std::move(ad);
      // The pointer is null on success. The error is copied so that it can be read after the
      // callback has ended.
      if (error) loaded->error = *error;
    });
    Frames(frames);
    return *loaded;
  }

  // Loads an ad whose every event and reward is written to `lines`.
  std::shared_ptr<RewardedAd> Watched() {
    std::shared_ptr<RewardedAd> ad = Load().ad;
    if (!ad) throw std::logic_error("no ad loaded");
    ad->opened.Connect([this] { lines.push_back("opened"); });
    ad->paid.Connect(
        [this](const AdValue& value) { lines.push_back("paid " + std::to_string(value.valueMicros)); });
    ad->closed.Connect([this] { lines.push_back("closed"); });
    ad->failedToShow.Connect([this](const AdError& error) {
      lines.push_back("failed " + std::string(AdErrorCodeName(error.code)));
    });
    return ad;
  }
  void Show(RewardedAd& ad) {
    ad.Show([this](const AdReward&) { lines.push_back("earned"); });
  }
  // Empties the list too, so each comparison sees only what was raised since the one before.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

  // The faults, the world and the placeholder are declared before the ads and so outlive them; the
  // ads hold a plain pointer to the placeholder.
  ServiceFaults faults;
  World world;
  HeldPlaceholder placeholder;
  std::unique_ptr<RewardedAds> ads;
  std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

TEST_F(RewardedAdsTest, AShowRaisesOpenedPaidAndEarnedBeforeClosedOnLaterFrames) {
  Initialized();
  std::shared_ptr<RewardedAd> ad = Watched();
  ASSERT_TRUE(ad->CanShowAd());
  Show(*ad);
  ASSERT_EQ(placeholder.shown.size(), 1u);
  EXPECT_EQ(placeholder.shown[0].adUnitId, kUnit);
  EXPECT_EQ(placeholder.shown[0].seconds, RewardedAds::kPlaceholderSeconds);
  EXPECT_TRUE(lines.empty()) << "raised inside the call";
  Frames();
  EXPECT_EQ(Take(), Lines{"opened"});

  // The countdown ran out and the player closed the ad in the same frame.
  placeholder.Report(AdViewEvent::Watched);
  placeholder.Report(AdViewEvent::Closed);
  placeholder.Report(AdViewEvent::Watched);  // late reports change nothing
  placeholder.Report(AdViewEvent::Closed);
  EXPECT_TRUE(lines.empty());
  Frames();
  // Both reports came before any frame ran, yet the reward still precedes the close, and the
  // repeated pair adds no second set.
  EXPECT_EQ(Take(), (Lines{"paid 0", "earned", "closed"}));
}

TEST_F(RewardedAdsTest, ClosingEarlyEarnsNothingAndAReportAfterTheCloseIsTooLate) {
  Initialized();
  std::shared_ptr<RewardedAd> ad = Watched();
  Show(*ad);
  // Sent before the first frame, so the opening is still waiting to be raised; it must come out
  // ahead of the close all the same.
  placeholder.Report(AdViewEvent::Closed);
  placeholder.Report(AdViewEvent::Watched);
  Frames();
  EXPECT_EQ(Take(), (Lines{"opened", "closed"}));
}

TEST_F(RewardedAdsTest, ScriptedShowsSkipThePlaceholder) {
  Initialized();
  const std::pair<ScriptedAdView, Lines> cases[] = {
      {ScriptedAdView::WatchOut, {"opened", "paid 0", "earned", "closed"}},
      {ScriptedAdView::CloseEarly, {"opened", "closed"}},
      {ScriptedAdView::FailToShow, {"failed InternalError"}},
  };
  for (const auto& [view, expected] : cases) {
    SCOPED_TRACE(static_cast<int>(view));
    // One entry for the one show of this pass. A view that fails to show raises no opening, only
    // the failure.
    ads->ScriptShows({view});
    std::shared_ptr<RewardedAd> ad = Watched();
    Show(*ad);
    Frames();
    EXPECT_EQ(Take(), expected);
  }
  EXPECT_TRUE(placeholder.shown.empty());
}

TEST_F(RewardedAdsTest, AnAdShowsOnceAndADestroyedOneRaisesNothing) {
  Initialized();
  std::shared_ptr<RewardedAd> ad = Watched();
  Show(*ad);
  // The ad counts as used as soon as Show returns, before any frame has run.
  EXPECT_FALSE(ad->CanShowAd());
  // The second try fails by itself and leaves the first show running, with nothing new sent to the
  // placeholder.
  Show(*ad);
  Frames();
  EXPECT_EQ(Take(), (Lines{"opened", "failed AlreadyUsed"}));
  EXPECT_EQ(placeholder.shown.size(), 1u);

  ad->Destroy();
  placeholder.Report(AdViewEvent::Watched);
  placeholder.Report(AdViewEvent::Closed);
  Frames();
  EXPECT_TRUE(Take().empty());

  std::shared_ptr<RewardedAd> unshown = Watched();
  unshown->Destroy();
  EXPECT_FALSE(unshown->CanShowAd());
}

TEST_F(RewardedAdsTest, LoadsThatFail) {
  Loaded early = Load();
  ASSERT_TRUE(early.error);
  EXPECT_EQ(early.error->code, AdErrorCode::InvalidRequest) << "before initialisation";

  Initialized();
  Loaded empty = Load("");
  ASSERT_TRUE(empty.error);
  EXPECT_EQ(empty.error->code, AdErrorCode::InvalidRequest);
  EXPECT_FALSE(empty.ad);

  faults.ads = ServiceFault::Error;
  Loaded noFill = Load();
  ASSERT_TRUE(noFill.error);
  EXPECT_EQ(noFill.error->code, AdErrorCode::NoFill);

  faults.ads = ServiceFault::Silent;
  // 30 frames are half a second of world time, long enough for an answer that is merely late to
  // show up.
  EXPECT_FALSE(Load(kUnit, 30).answered);

  faults.ads = ServiceFault::Off;
  // No frames are run, so this answer can only have come from inside Load.
  Loaded off = Load(kUnit, 0);
  ASSERT_TRUE(off.answered) << "refused inside the call";
  EXPECT_EQ(off.error->code, AdErrorCode::NotAvailable);
}

TEST_F(RewardedAdsTest, ShowsThatFailFollowTheFaultSwitch) {
  Initialized();
  const std::pair<ServiceFault, Lines> cases[] = {
      {ServiceFault::Error, {"failed InternalError"}},
      {ServiceFault::Silent, {}},
      {ServiceFault::Off, {"failed NotAvailable"}},
  };
  for (const auto& [fault, expected] : cases) {
    SCOPED_TRACE(ServiceFaultName(fault));
    // The ad has to load without a fault, since a load would fail under the same switch. The fault
    // is set only for the show.
    faults.ads = ServiceFault::None;
    std::shared_ptr<RewardedAd> ad = Watched();
    faults.ads = fault;
    Show(*ad);
    Frames(fault == ServiceFault::Silent ? 30 : 2);
    EXPECT_EQ(Take(), expected);
  }
  EXPECT_TRUE(placeholder.shown.empty());

  faults.ads = ServiceFault::None;
  ads->SetPlaceholder(nullptr);
  std::shared_ptr<RewardedAd> ad = Watched();
  Show(*ad);
  Frames();
  EXPECT_EQ(Take(), Lines{"failed InternalError"}) << "nothing here can show an ad";
}

TEST_F(RewardedAdsTest, ReportsAndCallbacksOutliveTheAdsHarmlessly) {
  Initialized();
  std::shared_ptr<RewardedAd> ad = Watched();
  Show(*ad);
  bool loaded = false;
  ads->Load(kUnit, [&](std::shared_ptr<RewardedAd>, const AdError*) { loaded = true; });
  // The ads go while one ad is on show and another is still loading. The shown ad survives through
  // its shared pointer and the report function through the placeholder, so both can still be used,
  // and neither they nor the pending load may raise anything.
  ads.reset();
  placeholder.Report(AdViewEvent::Watched);
  placeholder.Report(AdViewEvent::Closed);
  Show(*ad);
  Frames();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(loaded);
}

}  // namespace
}  // namespace keg
