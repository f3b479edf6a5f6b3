// The embedded backend's file. What it answers is in backend_contract_test.cpp.
#include "platform/embedded_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/scene/world.h"
#include "support/captured_log.h"
#include "support/temp_folder.h"

namespace keg {
namespace {

constexpr float kFrame = 1.0f / 60;

std::unique_ptr<EmbeddedBackend> OpenOrFail(const std::filesystem::path& file) {
  std::string error;
  auto backend = EmbeddedBackend::Open(file, NoServiceFaults(), error);
  EXPECT_TRUE(backend) << error;
  return backend;
}

int FilesMovedAside(const std::filesystem::path& folder) {
  int count = 0;
  // Each comparison adds 1 for a name that holds the mark and 0 otherwise; the name may carry any
  // other text around it.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    count += entry.path().filename().string().find(".damaged-") != std::string::npos;
  return count;
}

TEST(EmbeddedBackend, ItsFileIsTheOwnersOnly) {
  test::TempFolder folder;
  std::filesystem::path file = EmbeddedBackendFile(folder.path());
  // An empty file is a valid empty SQLite database, so this one can be opened in place and only
  // its mode has to change.
  std::ofstream(file).close();
  chmod(file.c_str(), 0644);  // as an older build may have left it
  auto backend = OpenOrFail(file);
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(EmbeddedBackend, ADamagedFileIsMovedAsideAndTheBackendStartsEmpty) {
  test::TempFolder folder;
  std::filesystem::path file = EmbeddedBackendFile(folder.path());
  std::ofstream(file) << "this is not a database, but it may be all that is left of a save";
  test::CapturedLog log;
  auto backend = OpenOrFail(file);
  ASSERT_TRUE(backend);
  EXPECT_EQ(FilesMovedAside(folder.path()), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 1);

  World world;
  // The login finishes as the world steps, so the backend has to be attached before the frame
  // below runs.
  backend->AttachTo(world);
  Task<BackendResult<LoginInfo>> login = backend->LoginWithCustomId("device", true);
  world.Step(kFrame);
  ASSERT_TRUE(login.done());
  // A new account for this id shows that the backend started without any earlier one.
  EXPECT_TRUE(login.result().value().newlyCreated);
}

TEST(EmbeddedBackend, AFolderThatCannotHoldTheFileIsAnError) {
  test::TempFolder folder;
  std::string error;
  // The parent folder is missing. Open does not make it; it returns no backend and fills in the
  // error.
  EXPECT_FALSE(EmbeddedBackend::Open(folder / "missing" / "backend.db", NoServiceFaults(), error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace keg
