#include "app/services.h"

#include <gtest/gtest.h>

#include <fstream>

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
  EXPECT_FALSE(Services::Open(InFolder(folder.path()), error));
  EXPECT_NE(error.find("already running"), std::string::npos) << error;

  // Another folder is another game.
  EXPECT_TRUE(Services::Open(InFolder(folder / "other"), error)) << error;
}

TEST(Services, AnUnusableDataFolderIsAMessageNotACrash) {
  TempFolder folder;
  std::ofstream(folder / "file") << "x";
  std::string error;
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
    services->storage().SetInt("crash", 1);
  }
  auto services = Services::Open(InFolder(folder.path()), error);
  ASSERT_TRUE(services) << error;
  EXPECT_FALSE(services->storage().Has("crash"));
}

}  // namespace
}  // namespace keg
