/*
 * Feeds links to LinkOpener with a spawn function that records the command instead of running it,
 * so the tests can see what would have been started. The function returns an empty string for
 * success and otherwise the reason it failed. Web links are judged by scheme, host and stray
 * characters; file links by the pages folder given to the opener and by where the path really
 * ends.
 */
#include "platform/links.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/captured_log.h"
#include "support/temp_folder.h"

namespace keg {
namespace {

using test::CapturedLog;

TEST(Links, OnlyWebLinksWithAHostAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1#top", true},
      {"HTTPS://Example.com", true},
      {"https://127.0.0.1:8080/", true},
      {"https://example.com/맥주", true},
      {"", false},
      {"example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com", false},
      {"https://", false},
      {"http:///etc/passwd", false},
      {"https://?q=1", false},
      {"https:example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n--help", false},
      {" https://example.com", false},
  };
  for (const auto& c : cases) {
    // New for each case, as is the log, so the counts below belong to one link alone.
    std::vector<std::vector<std::string>> spawned;
    LinkOpener links([&](const std::vector<std::string>& argv) {
      spawned.push_back(argv);
      return std::string();
    });
    CapturedLog log;
    EXPECT_EQ(links.Open(c.url), c.opened) << c.url;
    if (c.opened) {
      ASSERT_EQ(spawned.size(), 1u) << c.url;
      // The link is one argument of its own, with no shell to read it.
      EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", c.url}));
    } else {
      EXPECT_TRUE(spawned.empty()) << c.url;
      EXPECT_EQ(log.Count(LogLevel::Warning, "refused"), 1) << c.url;
    }
  }
}

// The game's own pages open by file link; no other file does, however the link is spelt.
TEST(Links, FileLinksOpenOnlyTheGamesOwnPages) {
  test::TempFolder root;
  // The space makes FileLink write the folder as pages%201, so the opener has to decode a link
  // before it can compare paths.
  const auto pages = root / "pages 1";
  std::filesystem::create_directories(pages);
  std::filesystem::create_directories(root / "pages 1-other");
  for (const char* file : {"pages 1/guide.html", "pages 1/notes.txt", "pages 1-other/x.html", "secret.html"})
    std::ofstream(root / file) << "<p>hi</p>";
  // The link lies inside the folder and its target outside, so a check of the path as written
  // would let it through.
  std::filesystem::create_symlink(root / "secret.html", pages / "link.html");
  const std::string inside = FileLink(pages / "guide.html");
  ASSERT_NE(inside.find("pages%201/guide.html"), std::string::npos) << inside;
  const std::string base = FileLink(root.path());

  struct Case {
    std::string url;
    bool opened;
  };
  // What counts is where a path ends: the one that leaves the folder through .. and comes back is
  // opened. %00 decodes to a zero byte, at which a C string would end as guide.html, and a lone %
  // is an unfinished escape.
  const Case cases[] = {
      {inside, true},
      {base + "/pages%201/../pages%201/guide.html", true},
      {base + "/pages%201/notes.txt", false},       // not a page
      {base + "/pages%201/missing.html", false},    // no such file
      {base + "/pages%201-other/x.html", false},    // a folder that only starts alike
      {base + "/pages%201/../secret.html", false},  // climbs out
      {base + "/pages%201/link.html", false},       // points out
      {base + "/pages%201/guide.html%00.txt", false},
      {base + "/pages%201/guide.htm%", false},
      {"file://pages/guide.html", false},  // relative
  };
  for (const auto& c : cases) {
    std::vector<std::string> spawned;
    LinkOpener links(
        [&](const std::vector<std::string>& argv) {
          spawned.push_back(argv.back());
          return std::string();
        },
        pages);
    CapturedLog log;
    EXPECT_EQ(links.Open(c.url), c.opened) << c.url;
    EXPECT_EQ(spawned.size(), c.opened ? 1u : 0u) << c.url;
  }
  // The same link opened above, so only the absent folder can be the reason for the refusal.
  EXPECT_FALSE(LinkOpener([](const auto&) { return std::string(); }).Open(inside))
      << "no pages folder, no files";
}

TEST(Links, AnOpenerThatCannotStartIsLogged) {
  // The link is a good one; the returned text alone makes Open report failure.
  LinkOpener links([](const std::vector<std::string>&) { return std::string("No such file or directory"); });
  CapturedLog log;
  EXPECT_FALSE(links.Open("https://example.com"));
  EXPECT_EQ(log.Count(LogLevel::Error, "No such file or directory"), 1) << log.Text();
}

}  // namespace
}  // namespace keg
