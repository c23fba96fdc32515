#include "browser_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/trace.h"
#include "settings/tests/recording_browser.h"
#include "testing/machine_root_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kFallback[] = u"C:\\windows\\system32\\dllcache\\iexplore.exe";

struct LaunchCase {
  std::u16string command;
  std::u16string url;
  std::u16string application;
  std::u16string commandLine;
};

class BrowserStartTest : public winplat::testing::MachineRootTest {};

TEST(BrowsableUrlTest, AcceptsPlainHostsAndAddressLiterals) {
  const std::vector<std::pair<std::u16string, std::u16string>> accepted = {
      {u"http://example.com", u"http://example.com"},
      {u" http://printer-7.lan/home.jsp", u"http://printer-7.lan/home.jsp"},
      {u"HTTPS://Example.COM:8443/a?b=c&d=e#f", u"HTTPS://Example.COM:8443/a?b=c&d=e#f"},
      {u"http://192.168.1.20/MediaManager/index.jsp", u"http://192.168.1.20/MediaManager/index.jsp"},
      {u" http://[FE80::1%4]/home.jsp?openPB=a%20b", u"http://[FE80::1%4]/home.jsp?openPB=a%20b"},
      {u"http://[2001:db8::7]:80/", u"http://[2001:db8::7]:80/"},
      {u"http://[::ffff:10.0.0.1]", u"http://[::ffff:10.0.0.1]"},
      {u"http://host_name?q", u"http://host_name?q"},
      {u"https://example.com/page?a=1&b=2 x", u"https://example.com/page?a=1&b=2 x"},
  };
  for (const auto& [url, browsable] : accepted) {
    const std::optional<std::u16string_view> answer = BrowsableUrl(url);
    ASSERT_TRUE(answer.has_value()) << std::string(url.begin(), url.end());
    EXPECT_EQ(*answer, browsable);
  }
}

TEST(BrowsableUrlTest, RefusesOtherSchemesAndHostsThatAreNotPlain) {
  const std::vector<std::u16string> refused = {
      u"file:///C:/Windows/system32/calc.exe",
      u"javascript:alert(1)",
      u"C:\\Windows\\notepad.exe",
      u"ftp://example.com/",
      u"httpx://example.com",
      u"\thttp://example.com",
      u"   ",
      u"",
      u"http://",
      u"http:///path",
      u"http://example.com/\" & calc",
      u"http://example.com/\r\nx",
      u"http://exa mple.com/",
      u"http://exa\"mple.com/",
      u"http://a&calc/",
      u"http://user:secret@example.com/",
      u"http://example.com@evil.com/",
      u"http://example.com:/",
      u"http://example.com:8o/",
      u"http://ex%61mple.com/",
      u"http://[FE80::1%eth0]/",
      u"http://[FE80::1%]/",
      u"http://[FE80::1%4/",
      u"http://[FE80::1]x/",
      u"http://[example.com]/",
      u"http://\u00E9xample.com/",
      u"http://example.com\\@evil/",
      u"http://./",
      u"http://../",
      u"http://-/",
      u"http://_:80/",
      u"http://.-_.",
  };
  for (const std::u16string& url : refused) {
    EXPECT_FALSE(BrowsableUrl(url).has_value()) << std::string(url.begin(), url.end());
    EXPECT_FALSE(BrowserLaunchFor(u"C:\\Web\\web.exe %1", url).has_value());
    EXPECT_FALSE(SetupBrowserLaunchFor(u"C:\\Web\\web.exe %1", url).has_value());
  }
}

TEST_F(BrowserStartTest, PrinterInterfaceHandsTheUrlToTheCommandsProgramAsOneArgument) {
  const std::vector<LaunchCase> cases = {
      {u"\"C:\\Program Files\\Web\\web.exe\" -nohome -url \"%1\"", u"http://example.com/a",
       u"C:\\Program Files\\Web\\web.exe", u"\"C:\\Program Files\\Web\\web.exe\" \"http://example.com/a\""},
      {u"C:\\Web\\WEB.EXE %1", u"  https://example.com/?q=a&b=c", u"C:\\Web\\WEB.EXE",
       u"\"C:\\Web\\WEB.EXE\" \"https://example.com/?q=a&b=c\""},
      {u"C:\\Web\\web.exe", u"HTTP://example.com/dir\\", u"C:\\Web\\web.exe",
       u"\"C:\\Web\\web.exe\" \"HTTP://example.com/dir\\\\\""},
      {u"", u"http://example.com", kFallback, std::u16string(u"\"") + kFallback + u"\" \"http://example.com\""},
      {u"browser %1", u"http://example.com", kFallback, std::u16string(u"\"") + kFallback + u"\" \"http://example.com\""},
  };
  for (const LaunchCase& c : cases) {
    const std::optional<BrowserLaunch> launch = BrowserLaunchFor(c.command, c.url);
    ASSERT_TRUE(launch.has_value());
    EXPECT_EQ(launch->application, c.application);
    EXPECT_EQ(launch->commandLine, c.commandLine);
  }
}

TEST_F(BrowserStartTest, SetupCutsTheUpperCasedCommandAfterExeAndQuotesTheUrl) {
  const std::u16string fallbackLine = std::u16string(u"\"") + kFallback + u"\" \"http://h/x\"";
  const std::vector<LaunchCase> cases = {
      // A quoted path keeps its closing quotation mark; the options after it are dropped.
      {u"\"C:\\Program Files\\Web\\web.exe\" -nohome \"%1\"", u" http://h/x", u"C:\\PROGRAM FILES\\WEB\\WEB.EXE",
       u"\"C:\\PROGRAM FILES\\WEB\\WEB.EXE\" \"http://h/x\""},
      // An unquoted path keeps the blank after it.
      {u"c:\\web\\web.exe -osint %1", u" http://h/x", u"C:\\WEB\\WEB.EXE", u"\"C:\\WEB\\WEB.EXE\" \"http://h/x\""},
      {u"c:\\web\\web.exe %1", u"http://[FE80::1%4]/home.jsp", u"C:\\WEB\\WEB.EXE",
       u"\"C:\\WEB\\WEB.EXE\" \"http://[FE80::1%4]/home.jsp\""},
      // A command that ends right after the character following ".EXE", or before it, takes the fallback.
      {u"\"C:\\Web\\web.exe\"", u"http://h/x", kFallback, fallbackLine},
      {u"C:\\Web\\web.exe ", u"http://h/x", kFallback, fallbackLine},
      {u"C:\\Web\\web.exe", u"http://h/x", kFallback, fallbackLine},
      {u"", u"http://h/x", kFallback, fallbackLine},
      {u"browser %1", u"http://h/x", kFallback, fallbackLine},
      // A quoted path whose ".EXE" is not its end names no program of its own.
      {u"\"C:\\a.exe.d\\web.exe\" %1", u"http://h/x", kFallback, fallbackLine},
      // Nor does an unquoted one whose ".EXE" is followed by anything but a blank.
      {u"C:\\a.exe.d\\web.exe %1", u"http://h/x", kFallback, fallbackLine},
      {u"C:\\WEB\\WEB.EXEX %1", u"http://h/x", kFallback, fallbackLine},
      {u"  c:\\web\\web.exe\"%1\"", u"http://h/x", kFallback, fallbackLine},
  };
  for (const LaunchCase& c : cases) {
    const std::optional<BrowserLaunch> launch = SetupBrowserLaunchFor(c.command, c.url);
    ASSERT_TRUE(launch.has_value()) << std::string(c.command.begin(), c.command.end());
    EXPECT_EQ(launch->application, c.application) << std::string(c.command.begin(), c.command.end());
    EXPECT_EQ(launch->commandLine, c.commandLine) << std::string(c.command.begin(), c.command.end());
  }
}

TEST_F(BrowserStartTest, StartHyperLinkStartsTheRegisteredBrowserWithTheUrl) {
  winplat::trace::enable(true);
  const fs::path record = recording_browser::Register(root(), u"-osint ");

  StartHyperLink(u" https://example.com/page?a=1&b=2 x");
  EXPECT_EQ(recording_browser::TakeRecord(record), "https://example.com/page?a=1&b=2 x\n");
  const std::vector<std::u16string> trace = winplat::trace::read_all();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.front(), u"----->CommonFunction_fyk: StartHyperLink call");
}

TEST_F(BrowserStartTest, OpenUrlInBrowserHandsAZonedLinkLocalLinkToTheBrowserAsOneArgument) {
  const fs::path record = recording_browser::Register(root(), u"-osint ");

  OpenUrlInBrowser(u" http://[FE80::1%4]/home.jsp?openPB=a%20b");
  EXPECT_EQ(recording_browser::TakeRecord(record), "http://[FE80::1%4]/home.jsp?openPB=a%20b\n");
  OpenUrlInBrowser(u" http://printer.lan/x & calc");
  EXPECT_EQ(recording_browser::TakeRecord(record), "http://printer.lan/x & calc\n");
}

}  // namespace
