#include "base/sysinfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "base/seams.h"
#include "base/winplat.h"
#include "spawned_peer.h"
#include "testing/machine_root_fixture.h"

namespace {

class SystemInfo : public winplat::testing::MachineRootTest {};

TEST_F(SystemInfo, UserNameFromTheSeamWithItsSizeRules) {
  WCHAR buffer[UNLEN + 1];
  DWORD size = UNLEN + 1;
  ASSERT_TRUE(GetUserNameW(buffer, &size));
  EXPECT_GT(size, 1u) << "the login name";
  EXPECT_EQ(size, std::char_traits<char16_t>::length(buffer) + 1) << "the size counts the terminator";

  winplat::seams::set_user_name(u"Ramona");
  size = 6;
  EXPECT_FALSE(GetUserNameW(buffer, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, 7u);
  ASSERT_TRUE(GetUserNameW(buffer, &size));
  EXPECT_EQ(std::u16string(buffer), u"Ramona");
  EXPECT_EQ(size, 7u);
}

TEST_F(SystemInfo, ComputerNameSizeRules) {
  const std::u16string name = winplat::computer_name();
  WCHAR buffer[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = 1;
  EXPECT_FALSE(GetComputerNameW(buffer, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
  EXPECT_EQ(size, name.size() + 1);
  ASSERT_TRUE(GetComputerNameW(buffer, &size));
  EXPECT_EQ(size, name.size()) << "on success the size leaves the terminator out";
  EXPECT_EQ(std::u16string(buffer), name);
}

TEST_F(SystemInfo, VersionFromTheOsProfile) {
  OSVERSIONINFOEXW ex{};
  ex.dwOSVersionInfoSize = sizeof ex;
  ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
  EXPECT_EQ(ex.dwMajorVersion, 6u);
  EXPECT_EQ(ex.dwMinorVersion, 1u);
  EXPECT_EQ(ex.dwBuildNumber, 7601u);
  EXPECT_EQ(ex.dwPlatformId, VER_PLATFORM_WIN32_NT);
  EXPECT_EQ(std::u16string(ex.szCSDVersion), u"Service Pack 1");
  EXPECT_EQ(ex.wServicePackMajor, 1);
  EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);

  winplat::seams::OsProfile xp;
  xp.major = 5;
  xp.minor = 1;
  xp.build = 2600;
  xp.service_pack_major = 2;
  xp.service_pack = u"Service Pack 2";
  winplat::seams::set_os_profile(xp);
  OSVERSIONINFOA ansi{};
  ansi.dwOSVersionInfoSize = sizeof ansi;
  ASSERT_TRUE(GetVersionExA(&ansi));
  EXPECT_EQ(ansi.dwMajorVersion, 5u);
  EXPECT_EQ(ansi.dwBuildNumber, 2600u);
  EXPECT_EQ(std::string(ansi.szCSDVersion), "Service Pack 2");

  OSVERSIONINFOW wrong{};
  wrong.dwOSVersionInfoSize = 100;
  EXPECT_FALSE(GetVersionExW(&wrong));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// The profile a fresh root has, and a 32-bit Windows Server 2003 R2 set in it: what this process and a second
// process of the root are told.
TEST_F(SystemInfo, TheMachineProfileIsWhatEveryProcessOfTheRootSees) {
  winplat::seams::OsProfile r2_x86;
  r2_x86.major = 5;
  r2_x86.minor = 2;
  r2_x86.build = 3790;
  r2_x86.service_pack_major = 2;
  r2_x86.service_pack = u"Service Pack 2";
  r2_x86.suite_mask = 0;
  r2_x86.product_type = VER_NT_SERVER;
  r2_x86.server_r2 = true;
  r2_x86.processor_architecture = PROCESSOR_ARCHITECTURE_INTEL;
  struct Case {
    const char* what;
    const winplat::seams::OsProfile* set;  // null: the fresh root's
    std::map<std::string, std::string> seen;
    DWORD processor_type;
    std::uintptr_t highest_address;
  };
  const Case cases[] = {
      {"fresh root", nullptr,
       {{"version", "6.1.7601"}, {"service_pack", "1"}, {"product_type", "1"}, {"processor", "9"}, {"wow64", "0"},
        {"server_r2", "0"}},
       PROCESSOR_AMD_X8664, 0x7FFFFFFEFFFF},
      {"server 2003 R2 on x86", &r2_x86,
       {{"version", "5.2.3790"}, {"service_pack", "2"}, {"product_type", "3"}, {"processor", "0"}, {"wow64", "0"},
        {"server_r2", "1"}},
       PROCESSOR_INTEL_PENTIUM, 0x7FFEFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.set) winplat::seams::set_os_profile(*c.set);
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    EXPECT_EQ(std::to_string(info.wProcessorArchitecture), c.seen.at("processor"));
    EXPECT_EQ(info.dwProcessorType, c.processor_type);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(info.lpMaximumApplicationAddress), c.highest_address);

    winplat::testing::SpawnedPeer peer("locale_peer_report", {});
    std::map<std::string, std::string> seen;
    while (const auto line = peer.read_line()) {
      const auto space = line->find(' ');
      if (c.seen.count(line->substr(0, space))) seen[line->substr(0, space)] = line->substr(space + 1);
    }
    EXPECT_EQ(peer.wait(), 0);
    EXPECT_EQ(seen, c.seen);
  }
}

TEST_F(SystemInfo, ProcessorAndWow64) {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  EXPECT_EQ(info.dwPageSize, 4096u);
  EXPECT_GE(info.dwNumberOfProcessors, 1u);
  EXPECT_EQ(info.dwAllocationGranularity, 65536u);
  BOOL wow64 = TRUE;
  ASSERT_TRUE(IsWow64Process(nullptr, &wow64));
  EXPECT_FALSE(wow64);
}

}  // namespace
