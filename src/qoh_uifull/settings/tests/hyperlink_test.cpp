#include "settings/hyperlink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "base/files.h"
#include "base/trace.h"
#include "settings/tests/recording_browser.h"
#include "testing/machine_root_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(UrlEncodeTextTest, KeepsUnreservedAndEscapesTheRestAsUtf8) {
  const std::vector<std::pair<std::u16string, std::u16string>> cases = {
      {u"AZaz09-._~", u"AZaz09-._~"},
      {u"a b", u"a%20b"},
      {u"\u00E9", u"%c3%a9"},
      {u"\n", u"%0a"},
      {u"/?&=", u"%2f%3f%26%3d"},
      {u"\u20AC", u"%e2%82%ac"},
      {std::u16string(1, u'\xD800'), u"%ef%bf%bd"},
      {u"\U0001F600", u"%f0%9f%98%80"},
      {u"", u""},
  };
  for (const auto& [text, encoded] : cases) EXPECT_EQ(UrlEncodeText(text), encoded);
}

class HyperlinkTest : public winplat::testing::MachineRootTest {};

TEST_F(HyperlinkTest, BrowserGetsTheUrlAsOneArgumentWithoutTheCommandsOptions) {
  struct LaunchCase {
    std::u16string command;
    std::u16string url;
    std::u16string application;
    std::u16string commandLine;
  };
  const std::vector<LaunchCase> cases = {
      {u"\"C:\\Program Files\\Web\\web.exe\" -nohome -url \"%1\"", u"http://example.com/a",
       u"C:\\Program Files\\Web\\web.exe", u"\"C:\\Program Files\\Web\\web.exe\" \"http://example.com/a\""},
      {u"C:\\Web\\WEB.EXE %1", u"  https://example.com/?q=a&b=c", u"C:\\Web\\WEB.EXE",
       u"\"C:\\Web\\WEB.EXE\" \"https://example.com/?q=a&b=c\""},
      {u"C:\\Web\\web.exe", u"HTTP://example.com/dir\\", u"C:\\Web\\web.exe",
       u"\"C:\\Web\\web.exe\" \"HTTP://example.com/dir\\\\\""},
      {u"", u"http://example.com", u"C:\\windows\\system32\\dllcache\\iexplore.exe",
       u"\"C:\\windows\\system32\\dllcache\\iexplore.exe\" \"http://example.com\""},
      {u"browser %1", u"http://example.com", u"C:\\windows\\system32\\dllcache\\iexplore.exe",
       u"\"C:\\windows\\system32\\dllcache\\iexplore.exe\" \"http://example.com\""},
  };
  for (const LaunchCase& c : cases) {
    const std::optional<BrowserLaunch> launch = BrowserLaunchFor(c.command, c.url);
    ASSERT_TRUE(launch.has_value());
    EXPECT_EQ(launch->application, c.application);
    EXPECT_EQ(launch->commandLine, c.commandLine);
  }
}

TEST_F(HyperlinkTest, OnlyPlainHttpAndHttpsLinksAreStarted) {
  const std::vector<std::u16string> refused = {u"file:///C:/Windows/system32/calc.exe",
                                               u"javascript:alert(1)",
                                               u"C:\\Windows\\notepad.exe",
                                               u"http://example.com/\" & calc",
                                               u"http://example.com/\r\nx",
                                               u"   ",
                                               u"",
                                               u"httpx://example.com",
                                               u"\thttp://example.com"};
  for (const std::u16string& url : refused) EXPECT_FALSE(BrowserLaunchFor(u"C:\\Web\\web.exe %1", url).has_value());
}

TEST_F(HyperlinkTest, StartsTheRegisteredBrowserWithTheUrl) {
  winplat::trace::enable(true);
  const fs::path record = recording_browser::Register(root(), u"-osint ");

  StartHyperLink(u" https://example.com/page?a=1&b=2 x");
  EXPECT_EQ(recording_browser::TakeRecord(record), "https://example.com/page?a=1&b=2 x\n");
  const std::vector<std::u16string> trace = winplat::trace::read_all();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), u"----->CommonFunction_fyk: StartHyperLink call");
}

}  // namespace
