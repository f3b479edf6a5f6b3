/*
 * Checks how the data folder is chosen from two environment values, made with owner-only rights,
 * and guarded so that one running instance holds it. DefaultDataFolder is given the values as
 * arguments, so no test changes the environment. PrepareDataFolder returns its problem as text,
 * empty when the folder is ready, while InstanceLock answers through held() and problem().
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/instance_lock.h"
#include "support/temp_folder.h"

namespace keg {
namespace {

using test::TempFolder;

TEST(DataFolder, DefaultFollowsTheXdgRules) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data", "/home/erik", "/data/kegkeeper"},
      {nullptr, "/home/erik", "/home/erik/.local/share/kegkeeper"},
      {"", "/home/erik", "/home/erik/.local/share/kegkeeper"},
      // Relative paths are to be ignored.
      {"relative/data", "/home/erik", "/home/erik/.local/share/kegkeeper"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DefaultDataFolder(c.xdgDataHome, c.home), std::filesystem::path(c.expected))
        << (c.xdgDataHome ? c.xdgDataHome : "(unset)") << " " << (c.home ? c.home : "(unset)");
  }
}

TEST(DataFolder, PrepareMakesAnOwnerOnlyFolder) {
  TempFolder temp;
  // Neither level exists yet, so both have to be made.
  auto folder = temp / "a" / "b";
  EXPECT_EQ(PrepareDataFolder(folder), "");
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // Nothing is left behind by the check that the folder is writable.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_EQ(PrepareDataFolder(folder), "");
}

TEST(DataFolder, AnUnusableFolderGivesOneSentence) {
  TempFolder temp;
  std::ofstream(temp / "file") << "x";
  // Paths through a file fail even for root, whom permission bits do not stop.
  for (auto folder : {temp / "file", temp / "file" / "below", std::filesystem::path()}) {
    std::string problem = PrepareDataFolder(folder);
    EXPECT_FALSE(problem.empty()) << folder;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  }
}

TEST(InstanceLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
  TempFolder folder;
  auto first = std::make_unique<InstanceLock>(folder.path());
  ASSERT_TRUE(first->held()) << first->problem();

  InstanceLock second(folder.path());
  // Both locks are in this process, so the lock has to refuse a second holder even there, and the
  // process id it names is the test's own.
  EXPECT_FALSE(second.held());
  EXPECT_NE(second.problem().find("already running"), std::string::npos) << second.problem();
  EXPECT_NE(second.problem().find(folder.path().string()), std::string::npos) << second.problem();
  EXPECT_NE(second.problem().find(std::to_string(getpid())), std::string::npos) << second.problem();

  first.reset();
  // The refused second lock is still alive here but holds nothing, so it does not stand in the way
  // of the third.
  InstanceLock third(folder.path());
  EXPECT_TRUE(third.held()) << third.problem();
}

}  // namespace
}  // namespace keg
