#include "base/environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include "base/winplat.h"
#include "scoped_host_variable.h"
#include "testing/machine_root_fixture.h"

namespace {

class Environment : public winplat::testing::MachineRootTest {
 protected:
  static std::u16string get(const char16_t* name) {
    WCHAR buffer[512];
    const DWORD length = GetEnvironmentVariableW(name, buffer, 512);
    return std::u16string(buffer, length < 512 ? length : 0);
  }
};

TEST_F(Environment, SizeRulesOfGetEnvironmentVariable) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"Jiv_Setup_Adv_Log", u"abc"));
  WCHAR buffer[8] = u"#######";
  EXPECT_EQ(GetEnvironmentVariableW(u"JIV_SETUP_ADV_LOG", nullptr, 0), 4u) << "the size with the terminator";
  EXPECT_EQ(GetEnvironmentVariableW(u"JIV_SETUP_ADV_LOG", buffer, 3), 4u) << "no room for the terminator";
  EXPECT_EQ(GetEnvironmentVariableW(u"jiv_setup_adv_log", buffer, 4), 3u);
  EXPECT_EQ(std::u16string(buffer), u"abc");

  SetLastError(0);
  EXPECT_EQ(GetEnvironmentVariableW(u"JIV_NOT_THERE", buffer, 8), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  ASSERT_TRUE(SetEnvironmentVariableW(u"JIV_EMPTY", u""));
  SetLastError(ERROR_GEN_FAILURE);
  EXPECT_EQ(GetEnvironmentVariableW(u"JIV_EMPTY", buffer, 8), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "empty is not missing";

  ASSERT_TRUE(SetEnvironmentVariableW(u"JIV_SETUP_ADV_LOG", nullptr));
  EXPECT_EQ(GetEnvironmentVariableW(u"Jiv_Setup_Adv_Log", buffer, 8), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
  EXPECT_FALSE(SetEnvironmentVariableW(u"A=B", u"x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(Environment, AnsiFormAndTheHostEnvironment) {
  winplat::testing::ScopedHostVariable mode("BKD_FYKMODE", "ON");
  winplat::testing::ScopedHostVariable dbg("DBG_STDERR", nullptr);
  char buffer[8];
  EXPECT_EQ(GetEnvironmentVariableA("bkd_fykmode", buffer, sizeof buffer), 2u);
  EXPECT_EQ(std::string(buffer), "ON");
  EXPECT_EQ(GetEnvironmentVariableA("BKD_FYKMODE", buffer, 2), 3u);
  // Changes reach the host environment, which child processes inherit.
  ASSERT_TRUE(SetEnvironmentVariableW(u"DBG_STDERR", u"off"));
  ASSERT_NE(std::getenv("DBG_STDERR"), nullptr);
  EXPECT_EQ(std::string(std::getenv("DBG_STDERR")), "off");
}

TEST_F(Environment, StandardWindowsVariablesPointIntoTheMachine) {
  winplat::testing::ScopedHostVariable temp("TEMP", "/tmp");
  EXPECT_EQ(get(u"TEMP"), u"C:\\windows\\temp") << "a host path is replaced";
  EXPECT_EQ(get(u"SystemRoot"), u"C:\\windows");
  EXPECT_EQ(get(u"WINDIR"), u"C:\\windows");
  EXPECT_EQ(get(u"COMPUTERNAME"), winplat::computer_name());
  ASSERT_TRUE(SetEnvironmentVariableW(u"TEMP", u"C:\\Users\\Me\\Temp"));
  EXPECT_EQ(get(u"temp"), u"C:\\Users\\Me\\Temp") << "a Windows path stands";
}

TEST_F(Environment, ExpandEnvironmentStrings) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"JIV_DIR", u"Jiv"));
  const std::u16string source = u"%SystemRoot%\\%jiv_dir%;%NOT_SET%;100%";
  const std::u16string expected = u"C:\\windows\\Jiv;%NOT_SET%;100%";
  const auto needed = static_cast<DWORD>(expected.size() + 1);
  EXPECT_EQ(ExpandEnvironmentStringsW(source.c_str(), nullptr, 0), needed);
  WCHAR buffer[64];
  EXPECT_EQ(ExpandEnvironmentStringsW(source.c_str(), buffer, 64), needed);
  EXPECT_EQ(std::u16string(buffer), expected);
}

TEST_F(Environment, EnvironmentBlock) {
  ASSERT_TRUE(SetEnvironmentVariableW(u"JIV_BLOCK", u"1"));
  LPWCH block = GetEnvironmentStringsW();
  ASSERT_NE(block, nullptr);
  bool found_own = false;
  bool found_windir = false;
  for (const WCHAR* entry = block; *entry; entry += std::char_traits<char16_t>::length(entry) + 1) {
    found_own = found_own || std::u16string(entry) == u"JIV_BLOCK=1";
    found_windir = found_windir || std::u16string(entry) == u"windir=C:\\windows";
  }
  EXPECT_TRUE(found_own);
  EXPECT_TRUE(found_windir);
  EXPECT_TRUE(FreeEnvironmentStringsW(block));
}

TEST_F(Environment, ReadsAndWritesFromSeveralThreadsAtOnce) {
  // One thread keeps setting variables (growing and shrinking the host's table) while others read one that
  // stays: every read finds it whole.
  const winplat::testing::ScopedHostVariable kept("JIV_KEPT_PORT", "65200");
  const winplat::testing::ScopedHostVariable changing("JIV_CHANGING", nullptr);
  std::list<winplat::testing::ScopedHostVariable> extra;
  for (int i = 0; i < 8; ++i) extra.emplace_back(("JIV_EXTRA_" + std::to_string(i)).c_str(), nullptr);
  std::atomic<bool> stop = false;
  std::atomic<int> wrong = 0;
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop)
        if (get(u"JIV_KEPT_PORT") != u"65200") ++wrong;
    });
  }
  for (int round = 0; round < 2000; ++round) {
    SetEnvironmentVariableW(u"JIV_CHANGING", round % 2 ? u"off" : u"on");
    const std::u16string name = u"JIV_EXTRA_" + std::u16string(1, static_cast<char16_t>(u'0' + round % 8));
    SetEnvironmentVariableW(name.c_str(), round % 3 ? u"value" : nullptr);
  }
  stop = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(get(u"JIV_CHANGING"), u"off");
}

}  // namespace
