#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

struct UrlCase {
  const char* url;
  bool accepted;
};

void PrintTo(const UrlCase& c, std::ostream* os) { *os << '"' << c.url << '"'; }

class OpenableUrl : public ::testing::TestWithParam<UrlCase> {};

// Records what would have been started, so no browser opens in tests.
class LauncherRecorder {
 public:
  explicit LauncherRecorder(bool succeed = true) {
    _previous = Application::SetURLLauncher([this, succeed](const std::vector<std::string>& argv, std::string& error) {
      calls.push_back(argv);
      if (!succeed) error = "No such file or directory";
      return succeed;
    });
  }
  ~LauncherRecorder() { Application::SetURLLauncher(std::move(_previous)); }
  std::vector<std::vector<std::string>> calls;

 private:
  Application::Launcher _previous;
};

}  // namespace

TEST_P(OpenableUrl, OnlyPlainHttpAndHttpsAddressesWithAHostPass) {
  std::string why;
  EXPECT_EQ(Application::IsOpenableURL(GetParam().url, &why), GetParam().accepted) << GetParam().url << ": " << why;
  if (!GetParam().accepted) {
    EXPECT_FALSE(why.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenableUrl,
    ::testing::Values(UrlCase{"https://example.com/privacy", true}, UrlCase{"http://example.com", true},
                      UrlCase{"HTTPS://Example.COM/a?b=c&d=e#top", true}, UrlCase{"https://example.com:8443/x", true},
                      UrlCase{"http://[::1]:8080/", true}, UrlCase{"https://sub.example.co.uk/a%20b", true},
                      UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                      UrlCase{"javascript://example.com/%0Aalert(1)", false}, UrlCase{"ftp://example.com/", false},
                      UrlCase{"example.com", false}, UrlCase{"", false}, UrlCase{"https://", false},
                      UrlCase{"http:///etc/passwd", false}, UrlCase{"https://exa mple.com/", false},
                      UrlCase{"https://example.com/a b", false}, UrlCase{"https://example.com/\"onload", false},
                      UrlCase{"https://example.com/it's", false}, UrlCase{"https://example.com/\n--new-window", false},
                      UrlCase{"https://example.com/\x7f", false}, UrlCase{"https://example.com\\@evil.test", false},
                      UrlCase{"https://user:secret@example.com/", false}, UrlCase{"https://example.com:0/", false},
                      UrlCase{"https://example.com:65536/", false}, UrlCase{"https://example.com:/", false},
                      UrlCase{"https://-example.com/", false}, UrlCase{"https://example..com/", false},
                      UrlCase{"https://exa_mple.com/", false}, UrlCase{"https://example.com/%zz", false},
                      UrlCase{"https://example.com/%4", false}, UrlCase{"https://[::1/", false},
                      UrlCase{"https://[]/", false}, UrlCase{"https://[::1]x/", false}),
    [](const auto& info) { return (info.param.accepted ? "accepted" : "refused") + std::to_string(info.index); });

TEST(OpenURL, StartsTheBrowserWithTheAddressAsOneArgument) {
  LogCapture log;
  LauncherRecorder launcher;
  EXPECT_TRUE(Application::OpenURL("https://example.com/privacy?lang=en"));
  ASSERT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(launcher.calls[0], (std::vector<std::string>{"xdg-open", "https://example.com/privacy?lang=en"}));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(OpenURL, RefusesWithAWarningAndStartsNothing) {
  LogCapture log;
  LauncherRecorder launcher;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(document.cookie)", "https://example.com/a b",
                          "https://example.com/\"; rm -rf ~"}) {
    EXPECT_FALSE(Application::OpenURL(url)) << url;
  }
  EXPECT_TRUE(launcher.calls.empty());
  EXPECT_EQ(log.Count(LogLevel::Warning, "OpenURL: refused"), 4);
  // The refused address is shown, but control characters never reach the log as they are.
  Application::OpenURL("https://example.com/\x1b[2J");
  EXPECT_FALSE(log.entries().back().message.find('\x1b') != std::string::npos);
}

TEST(OpenURL, ABrowserThatCannotStartIsAWarningNotASuccess) {
  LogCapture log;
  LauncherRecorder launcher(false);
  EXPECT_FALSE(Application::OpenURL("https://example.com/"));
  EXPECT_EQ(launcher.calls.size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning, "could not start the browser"), 1);
}

TEST(Haptics, ALightImpactOnADesktopIsALogLine) {
  LogCapture log;
  Haptics::LightImpact();
  EXPECT_EQ(log.Count(LogLevel::Info, "Haptics: light impact"), 1);
}
