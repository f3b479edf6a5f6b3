#include "platform/links.h"

#include <gtest/gtest.h>

#include "support/captured_log.h"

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

TEST(Links, AnOpenerThatCannotStartIsLogged) {
  LinkOpener links([](const std::vector<std::string>&) { return std::string("No such file or directory"); });
  CapturedLog log;
  EXPECT_FALSE(links.Open("https://example.com"));
  EXPECT_EQ(log.Count(LogLevel::Error, "No such file or directory"), 1) << log.Text();
}

}  // namespace
}  // namespace keg
