/*
 * Drives the test payment sheet and the ad placeholder as a player would, tapping buttons through
 * the event system and reading the texts on screen. OverlayTest sets up the world, the glyphs and
 * a lobby screen beneath, and each derived fixture installs one overlay on its service. Time
 * passes only when a test steps frames, so answers are read after a few of them. The services
 * report through signals, which the fixtures write into strings that the tests compare.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/text/glyph_atlas.h"
#include "engine/render/text/text_fixtures.h"
#include "engine/scene/world.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/event_system.h"
#include "engine/widgets/image.h"
#include "engine/widgets/inspect.h"
#include "engine/widgets/rect_transform.h"
#include "scenes/overlays/ad_placeholder.h"
#include "scenes/overlays/payment_sheet.h"
#include "support/temp_folder.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;

// The game's baked glyphs when the build's assets are at hand, else glyphs drawn as needed.
std::unique_ptr<GlyphAtlas> TestGlyphs() {
  std::string error;
  if (const char* assets = std::getenv("KEG_ASSETS")) {
    // A failed load is not an error here: the message is dropped and the drawn glyphs below are
    // used.
    if (auto baked = LoadGlyphAtlas(std::string(assets) + "/fonts", &error)) return baked;
  }
  return std::make_unique<GlyphAtlas>(testing::GameFonts(), testing::SmallAtlas());
}

// A world on a 1080 x 1920 screen, where screen pixels are layout units, with a screen behind
// the overlays whose button must not be reached while they are up.
class OverlayTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, so the atlas, the world and the camera
  // exist before the event system and this body use them.
  OverlayTest() : camera(1080, 1920), events(world, camera) {
    SetMainGlyphAtlas(glyphs.get());
    Canvas::SetScreen(camera);
    Canvas& screen = AddCanvas("Lobby");
    lobbyButton = SceneObject::Create("ShopButton", &screen.object());
    auto& rt = lobbyButton->AddComponent<RectTransform>();
    // The button fills the whole screen, so a tap that an overlay lets through anywhere would land
    // on it.
    rt.Fill();
    lobbyButton->AddComponent<Image>();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Step(kFrame);
  }
  // The division is cut to a whole number and one frame added, so a quotient of 29.999 still gives
  // 30 frames and not 29.
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame) + 1); }

  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const ShownText& shown : VisibleTexts(world)) texts.push_back(shown.text);
    return texts;
  }
  bool Shows(std::string_view text) {
    std::vector<std::string> texts = Texts();
    // Compares whole texts, so looking for "1" does not match a price such as "₩1,200".
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // Taps the middle of the named button, as a finger would.
  void Tap(std::string_view name) {
    SceneObject* target = world.FindObjectByName(name);
    // A failed ASSERT leaves only this helper, and the calling test goes on with its next line.
    ASSERT_TRUE(target) << name;
    Rect at = target->GetComponent<RectTransform>()->layoutRect();
    Vec2 middle = at.center();
    // Checked before any event is fed, so a covered button is reported as such instead of as a
    // missing answer later.
    ASSERT_TRUE(TapReaches(world, *target, middle)) << name << " is covered";
    for (InputEventType type : {InputEventType::PointerDown, InputEventType::PointerUp}) {
      InputEvent e;
      e.type = type;
      e.position = middle;
      events.Feed(e);
      // Press and release each get a frame of their own, as two separate events of a real tap
      // would.
      Frames(1);
    }
  }
  bool LobbyReachable() { return TapReaches(world, *lobbyButton, {540, 960}); }

  // This body runs before the members are destroyed, so the global lets go of the atlas while it
  // still exists.
  ~OverlayTest() override { SetMainGlyphAtlas(nullptr); }

  std::unique_ptr<GlyphAtlas> glyphs = TestGlyphs();
  World world;
  Camera camera;
  EventSystem events;
  SceneObject* lobbyButton = nullptr;
};

// Takes a billing client through service start, connection and product fetch, stepping two frames
// after each request, so that a test begins with products.at(0) ready to buy.
class PaymentSheetTest : public OverlayTest {
 protected:
  PaymentSheetTest() {
    std::string error;
    billing = BillingClient::Open(BillingFile(folder.path()), NoServiceFaults(), error);
    billing->SetListing({{"gem_100", "젬 100개", 1200, "", true}});
    billing->AttachTo(world);
    sheet = &PaymentSheetOverlay::Install(*billing);
    // The outcome holds the latest answer: "pending" once paid, otherwise the name of the failure
    // reason. Empty means that no answer has come.
    billing->purchasePending.Connect([this](const Order&) { outcome = "pending"; });
    billing->purchaseFailed.Connect([this](const FailedOrder& failed) {
      outcome = std::string(PurchaseFailureReasonName(failed.reason));
    });
    Task<void> services = billing->InitializeServices();
    Frames(2);
    Task<void> connect = billing->Connect();
    Frames(2);
    // Connected before the fetch is asked for, so its answer cannot be missed.
    billing->productsFetched.Connect([this](const std::vector<Product>& fetched) { products = fetched; });
    billing->FetchProducts({{"gem_100", ProductType::Consumable}});
    Frames(2);
  }

  // Declared above the billing client, so the folder outlives the client whose file lies in it.
  test::TempFolder folder;
  std::unique_ptr<BillingClient> billing;
  PaymentSheetOverlay* sheet = nullptr;
  std::vector<Product> products;
  std::string outcome;
};

TEST_F(PaymentSheetTest, ShowsTheProductMarkedAsATestAndPaysOrCancelsByTap) {
  // Both answers run on the same sheet, so the second round also shows that it opens again after
  // closing.
  for (const char* button : {"PayButton", "CancelButton"}) {
    SCOPED_TRACE(button);
    // Cleared so that the first round's answer cannot pass for the second's.
    outcome.clear();
    EXPECT_TRUE(LobbyReachable());
    billing->Purchase(products.at(0));
    ASSERT_TRUE(sheet->showing());
    Seconds(0.5f);
    EXPECT_TRUE(Shows("테스트 결제"));
    EXPECT_TRUE(Shows("젬 100개"));
    EXPECT_TRUE(Shows("₩1,200"));
    EXPECT_FALSE(LobbyReachable()) << "the sheet lets taps through to the screen behind";

    Tap(button);
    Frames(2);
    // Comparing with a std::string compares the characters; two plain char pointers would compare
    // addresses.
    EXPECT_EQ(outcome, button == std::string("PayButton") ? "pending" : "UserCancelled");
    Seconds(0.5f);
    EXPECT_FALSE(sheet->showing());
    EXPECT_FALSE(Shows("테스트 결제")) << "the sheet stays up after the answer";
  }
}

TEST_F(PaymentSheetTest, ASheetThatGoesAwayUnansweredCancelsItsPurchase) {
  billing->Purchase(products.at(0));
  // The overlay dies here with its purchase still open, so the sheet pointer must not be used
  // after this line.
  world.DestroyImmediate(sheet->object());
  Frames(2);
  EXPECT_EQ(outcome, "UserCancelled");
  billing->Purchase(products.at(0));  // no sheet now: refused, not shown on a dead one
  Frames(2);
  EXPECT_EQ(outcome, "StoreUnavailable");
}

// Installs the placeholder on a set of rewarded ads. Earning and closing go into one list, so a
// test checks their order as well as their number.
class AdPlaceholderTest : public OverlayTest {
 protected:
  AdPlaceholderTest() {
    ads.AttachTo(world);
    placeholder = &AdPlaceholderOverlay::Install(ads);
    ads.Initialize({});
    Frames(2);
  }

  // Loads and shows an ad whose events are written to `lines`.
  void ShowAd() {
    ads.Load("test-unit",
             [this](std::shared_ptr<RewardedAd> loaded, const AdError*) { ad = std::move(loaded); });
    Frames(2);
    ASSERT_TRUE(ad);
    // Connected before the ad is shown, so that no closing goes unrecorded.
    ad->closed.Connect([this] { lines.push_back("closed"); });
    ad->Show([this](const AdReward&) { lines.push_back("earned"); });
    ASSERT_TRUE(placeholder->showing());
  }

  RewardedAds ads;
  AdPlaceholderOverlay* placeholder = nullptr;
  std::shared_ptr<RewardedAd> ad;
  std::vector<std::string> lines;
};

TEST_F(AdPlaceholderTest, CountsDownInRealTimeThenEarnsAndCloses) {
  world.SetTimeScale(0);  // an ad plays while the game stands still
  ShowAd();
  Frames(1);
  EXPECT_TRUE(Shows("테스트 광고"));
  EXPECT_TRUE(Shows("5"));
  EXPECT_FALSE(LobbyReachable());
  // Leaves about half a second on the count, which still reads "1" because the seconds shown are
  // rounded up. The 0.6 seconds further down then carry it past the end.
  Seconds(RewardedAds::kPlaceholderSeconds - 0.5f);
  EXPECT_TRUE(lines.empty()) << "earned before the count was out";
  EXPECT_TRUE(Shows("1"));
  Seconds(0.6f);
  EXPECT_EQ(lines, std::vector<std::string>{"earned"});
  EXPECT_EQ(placeholder->secondsLeft(), 0);

  // The end of the count grants the reward but leaves the ad up; only this tap closes it.
  Tap("CloseButton");
  Frames(2);
  EXPECT_EQ(lines, (std::vector<std::string>{"earned", "closed"}));
  EXPECT_FALSE(placeholder->showing());
  EXPECT_FALSE(Shows("테스트 광고"));
  EXPECT_TRUE(LobbyReachable());
}

TEST_F(AdPlaceholderTest, ClosingEarlyEarnsNothing) {
  ShowAd();
  Seconds(2);
  Tap("CloseButton");
  // Waits a full ad's length after closing, so a reward that came late would show up in the list.
  Seconds(RewardedAds::kPlaceholderSeconds);
  EXPECT_EQ(lines, std::vector<std::string>{"closed"});
}

}  // namespace
}  // namespace keg
