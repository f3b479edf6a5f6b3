/*
 * Opens Services on temporary data folders and checks what comes back: an object when the folder
 * and settings will do, otherwise nothing and a message in the error string. A data folder is held
 * for as long as its Services lives, so a test that opens the same folder again closes the earlier
 * one first by ending its scope. Values pass from one opening to the next only through the folder,
 * which is how the tests tell saved storage from storage held in memory.
 */
#include "app/services.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/embedded_backend.h"
#include "platform/http_backend.h"
#include "support/temp_folder.h"

namespace keg {
namespace {

using test::TempFolder;

LaunchOptions InFolder(const std::filesystem::path& folder) {
  LaunchOptions options;
  options.dataDir = folder;
  return options;
}

TEST(Services, ASecondCopyOnTheSameFolderIsRefused) {
  TempFolder folder;
  std::string error;
  auto first = Services::Open(InFolder(folder.path()), error);
  ASSERT_TRUE(first) << error;
  // The first Services must still be held in a variable here. Had its result been dropped, the
  // folder would be free again and this opening would succeed.
  EXPECT_FALSE(Services::Open(InFolder(folder.path()), error));
  EXPECT_NE(error.find("already running"), std::string::npos) << error;

  // Another folder is another game.
  EXPECT_TRUE(Services::Open(InFolder(folder / "other"), error)) << error;
}

TEST(Services, AnUnusableDataFolderIsAMessageNotACrash) {
  TempFolder folder;
  std::ofstream(folder / "file") << "x";
  std::string error;
  // A folder cannot be made beneath a regular file, so this fails whatever rights the user running
  // the test has.
  EXPECT_FALSE(Services::Open(InFolder(folder / "file" / "data"), error));
  EXPECT_NE(error.find("data folder"), std::string::npos) << error;
}

TEST(Services, QuitSavesStorageAndACrashDoesNot) {
  TempFolder folder;
  std::string error;
  {
    auto services = Services::Open(InFolder(folder.path()), error);
    ASSERT_TRUE(services) << error;
    services->storage().SetInt("quit", 1);
    services->Quit();
  }
  {
    auto services = Services::Open(InFolder(folder.path()), error);
    ASSERT_TRUE(services) << error;
    EXPECT_EQ(services->storage().GetInt("quit"), 1);
    // The scope ends without Quit, which stands for the crash: destroying Services must not write
    // storage, so this value is lost with it.
    services->storage().SetInt("crash", 1);
  }
  auto services = Services::Open(InFolder(folder.path()), error);
  ASSERT_TRUE(services) << error;
  EXPECT_FALSE(services->storage().Has("crash"));
}

TEST(Services, TheBackendIsEmbeddedUnlessATitleIsSet) {
  TempFolder folder;
  std::string error;
  {
    auto services = Services::Open(InFolder(folder.path()), error);
    ASSERT_TRUE(services) << error;
    EXPECT_TRUE(dynamic_cast<EmbeddedBackend*>(&services->backend()));
    EXPECT_TRUE(std::filesystem::exists(EmbeddedBackendFile(folder.path())));
  }
  LaunchOptions hosted = InFolder(folder.path());
  hosted.settings.backendTitleId = "K3G";
  // Plain http is accepted for the loopback address, while the same scheme with a named host is
  // refused further down with a message that mentions https.
  hosted.settings.backendUrl = "http://127.0.0.1:9";
  {
    auto services = Services::Open(hosted, error);
    ASSERT_TRUE(services) << error;
    auto* http = dynamic_cast<HttpBackend*>(&services->backend());
    ASSERT_TRUE(http);
    EXPECT_EQ(http->origin(), "http://127.0.0.1:9");
  }
  hosted.settings.backendUrl = "http://backend.example.org";
  EXPECT_FALSE(Services::Open(hosted, error));
  EXPECT_NE(error.find("https"), std::string::npos) << error;
}

}  // namespace
}  // namespace keg
