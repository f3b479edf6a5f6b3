// The host calls as the mock host answers them, and their table against the core's routes.
#include "bridge/qrv.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/scene/world.h"
#include "support/captured_log.h"

namespace keg::bridge {
namespace {

using test::CapturedLog;

class QRVMockTest : public ::testing::Test {
 protected:
  template <class T>
  T Await(const Task<T>& task) {
    EXPECT_FALSE(task.done()) << "answered inside the call";
    world.Step(1.0f / 60);
    EXPECT_TRUE(task.done());
    return task.result();
  }

  CapturedLog log;
  World world;
};

TEST(QRVMethods, AreSeventyFiveInTwentyFourCategoriesAndEveryHostTypeIsRouted) {
  auto methods = QRV::Methods();
  ASSERT_EQ(methods.size(), 75u);
  std::set<std::string_view> names, categories;
  int kinds[3] = {};
  for (const auto& method : methods) {
    names.insert(method.name);
    categories.insert(method.category.Category);
    ++kinds[static_cast<int>(method.kind)];
    switch (method.kind) {
      case QRV::Method::Kind::OneShot:
        EXPECT_TRUE(QRVCore::RoutesReplyType(method.hostType)) << method.name << ": " << method.hostType;
        break;
      case QRV::Method::Kind::Event:
        EXPECT_TRUE(QRVCore::RoutesEventType(method.hostType)) << method.name << ": " << method.hostType;
        break;
      case QRV::Method::Kind::Immediate:
        EXPECT_EQ(method.hostType, "") << method.name;
        break;
    }
  }
  EXPECT_EQ(names.size(), 75u);
  EXPECT_EQ(categories,
            (std::set<std::string_view>{
                "Advertising", "Analytics",   "AppEvents", "Authentication", "Certificate", "Clipboard",
                "Device",      "Environment", "Events",    "GameCenter",     "IAP",         "Location",
                "Media",       "Navigation",  "Other",     "Partner",        "Payment",     "Permission",
                "SafeArea",    "Screen",      "Share",     "Storage",        "SystemInfo",  "Visibility"}));
  EXPECT_EQ(kinds[0], 62);
  EXPECT_EQ(kinds[1], 12);
  EXPECT_EQ(kinds[2], 1);
}

TEST_F(QRVMockTest, OneShotCallsLogAtOnceAndAnswerEmptyOnTheNextFrame) {
  Task<std::string> locale = QRV::GetLocale();
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV Mock] GetLocale called"), 1);
  EXPECT_EQ(Await(locale), "");

  auto photos = Await(QRV::FetchAlbumPhotos({}));
  ASSERT_TRUE(photos);  // a list, and empty
  EXPECT_TRUE(photos->empty());
  EXPECT_EQ(Await(QRV::GetNetworkStatus()), NetworkStatus::OFFLINE);
  EXPECT_EQ(Await(QRV::GetPermission({})), PermissionStatus::NotDetermined);
  EXPECT_EQ(Await(QRV::GetServerTime()), std::nullopt);
  EXPECT_EQ(Await(QRV::GetIsZuvoLoginIntegratedService()), std::nullopt);
  EXPECT_FALSE(Await(QRV::GetUserKeyForGame()));
  EXPECT_FALSE(Await(QRV::CheckoutPayment({})));
  EXPECT_FALSE(Await(QRV::IAPCompleteProductGrant({})));
  EXPECT_EQ(Await(QRV::StorageGetItem("")), "");
  EXPECT_FALSE(Await(QRV::SafeAreaInsetsSubscribe({})));  // no cancel action at all

  Task<void> cleared = QRV::StorageClearItems();
  EXPECT_FALSE(cleared.done());
  world.Step(1.0f / 60);
  EXPECT_TRUE(cleared.done());
  EXPECT_FALSE(cleared.faulted());
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV Mock] StorageClearItems called"), 1);
}

TEST_F(QRVMockTest, EventCallsShareOneCancelActionAndNeverCallTheirHandlers) {
  int calls = 0;
  auto onEvent = [&](const LoadFullScreenAdEvent&) { ++calls; };
  auto onError = [&](const QRVException&) { ++calls; };
  CancelAction first = QRV::LoadFullScreenAd("group", onEvent, onError);
  CancelAction second = QRV::LoadFullScreenAd("other", onEvent, onError);
  EXPECT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, QRV::ShowFullScreenAd("group", nullptr, nullptr));
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV Mock] LoadFullScreenAd called"), 2);
  first();
  first();
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV Mock] LoadFullScreenAd cancelled"), 2);

  CancelAction back = QRV::MorvaleEventSubscribeBackEvent([&] { ++calls; }, onError);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV Mock] MorvaleEventSubscribeBackEvent subscribed"), 1);
  back();
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV Mock] MorvaleEventSubscribeBackEvent unsubscribed"), 1);
  world.Step(1.0f / 60);
  EXPECT_EQ(calls, 0);
}

TEST_F(QRVMockTest, ThePixelRatioIsAnsweredAtOnce) {
  EXPECT_EQ(QRV::GetDevicePixelRatio(), 1.0);
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV Mock] GetDevicePixelRatio called, returning 1.0"), 1);
}

TEST(QRVMockWithoutAWorld, ACallThatCannotWaitAFrameFailsItsTask) {
  CapturedLog log;
  Task<std::string> locale = QRV::GetLocale();
  EXPECT_TRUE(locale.faulted());
  EXPECT_EQ(log.Count(LogLevel::Info, "[QRV Mock] GetLocale called"), 1);
}

}  // namespace
}  // namespace keg::bridge
