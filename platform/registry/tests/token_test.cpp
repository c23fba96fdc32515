// The caller's token as the identity seams describe the user: groups, elevation and privileges per
// Windows version, privilege adjustment, and the security identifiers the installer compares.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/process.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "registry/securitybaseapi.h"
#include "registry/user_rights.h"
#include "testing/machine_root_fixture.h"

namespace {

class Token : public winplat::testing::MachineRootTest {
 protected:
  static void set_windows(DWORD major, DWORD minor) {
    winplat::seams::OsProfile profile;
    profile.major = major;
    profile.minor = minor;
    winplat::seams::set_os_profile(profile);
  }

  static HANDLE open_token(DWORD access) {
    HANDLE token = nullptr;
    EXPECT_TRUE(OpenProcessToken(GetCurrentProcess(), access, &token));
    return token;
  }

  // The attributes of the Administrators group in the token; nothing when the group is not listed.
  static std::optional<DWORD> administrators_group(HANDLE token) {
    DWORD size = 0;
    EXPECT_FALSE(GetTokenInformation(token, TokenGroups, nullptr, 0, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    std::vector<BYTE> buffer(size);
    EXPECT_TRUE(GetTokenInformation(token, TokenGroups, buffer.data(), size, &size));
    const auto* groups = reinterpret_cast<const TOKEN_GROUPS*>(buffer.data());
    SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    EXPECT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                         0, &administrators));
    std::optional<DWORD> found;
    for (DWORD i = 0; i < groups->GroupCount; ++i) {
      if (EqualSid(groups->Groups[i].Sid, administrators)) found = groups->Groups[i].Attributes;
    }
    FreeSid(administrators);
    return found;
  }

  static DWORD privilege_attributes(HANDLE token, const char16_t* name) {
    LUID luid{};
    EXPECT_TRUE(LookupPrivilegeValueW(nullptr, name, &luid));
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    EXPECT_TRUE(GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size));
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    for (DWORD i = 0; i < privileges->PrivilegeCount; ++i) {
      if (privileges->Privileges[i].Luid.LowPart == luid.LowPart) {
        return privileges->Privileges[i].Attributes | 0x80000000u;  // the top bit: held
      }
    }
    return 0;
  }
};

TEST_F(Token, GroupsElevationAndPrivilegesFollowTheIdentityAndTheWindowsVersion) {
  constexpr DWORD kHeld = 0x80000000u;
  constexpr DWORD kNoElevationClass = 0xFFFFFFFFu;  // GetTokenInformation(TokenElevation) fails
  struct Case {
    const char* what;
    DWORD major, minor;
    bool administrator, elevated;
    std::optional<DWORD> administrators;  // the group's attributes
    DWORD elevation;
    bool holds_debug;
  };
  constexpr DWORD kOwnerGroup = SE_GROUP_MANDATORY | SE_GROUP_ENABLED_BY_DEFAULT | SE_GROUP_ENABLED | SE_GROUP_OWNER;
  const Case cases[] = {
      {"administrator on 5.1", 5, 1, true, false, kOwnerGroup, kNoElevationClass, true},
      {"standard user on 5.1", 5, 1, false, true, std::nullopt, kNoElevationClass, false},
      {"elevated administrator on 6.1", 6, 1, true, true, kOwnerGroup, 1, true},
      {"administrator not elevated on 6.0", 6, 0, true, false, SE_GROUP_USE_FOR_DENY_ONLY, 0, false},
      {"standard user on 6.2", 6, 2, false, false, std::nullopt, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    set_windows(c.major, c.minor);
    winplat::set_user_is_administrator(c.administrator);
    winplat::set_user_is_elevated(c.elevated);
    const HANDLE token = open_token(TOKEN_QUERY);
    EXPECT_EQ(administrators_group(token), c.administrators);

    TOKEN_ELEVATION elevation{7};
    DWORD size = 0;
    const BOOL read = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size);
    if (c.elevation == kNoElevationClass) {
      EXPECT_FALSE(read);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    } else {
      EXPECT_TRUE(read);
      EXPECT_EQ(size, sizeof elevation);
      EXPECT_EQ(elevation.TokenIsElevated, c.elevation);
    }
    EXPECT_EQ(privilege_attributes(token, SE_SHUTDOWN_NAME), kHeld) << "held by everybody, not enabled";
    EXPECT_EQ(privilege_attributes(token, SE_CHANGE_NOTIFY_NAME),
              kHeld | SE_PRIVILEGE_ENABLED | SE_PRIVILEGE_ENABLED_BY_DEFAULT);
    EXPECT_EQ(privilege_attributes(token, SE_DEBUG_NAME) != 0, c.holds_debug);
    CloseHandle(token);
  }
}

TEST_F(Token, AdjustingPrivilegesReportsThePreviousStateAndWhatTheUserDoesNotHold) {
  winplat::set_user_is_administrator(false);
  const HANDLE token = open_token(TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY);
  struct {
    DWORD count;
    LUID_AND_ATTRIBUTES privileges[2];
  } asked{};
  asked.count = 2;
  ASSERT_TRUE(LookupPrivilegeValueW(nullptr, u"seshutdownprivilege", &asked.privileges[0].Luid));
  ASSERT_TRUE(LookupPrivilegeValueW(u"", SE_DEBUG_NAME, &asked.privileges[1].Luid));
  asked.privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  asked.privileges[1].Attributes = SE_PRIVILEGE_ENABLED;

  // The previous state needs room first; nothing changes meanwhile.
  TOKEN_PRIVILEGES previous{};
  DWORD size = 0;
  EXPECT_FALSE(AdjustTokenPrivileges(token, FALSE, reinterpret_cast<PTOKEN_PRIVILEGES>(&asked), 0, &previous, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, sizeof(TOKEN_PRIVILEGES));
  EXPECT_EQ(privilege_attributes(token, SE_SHUTDOWN_NAME) & SE_PRIVILEGE_ENABLED, 0u);

  SetLastError(12345);
  EXPECT_TRUE(AdjustTokenPrivileges(token, FALSE, reinterpret_cast<PTOKEN_PRIVILEGES>(&asked), sizeof previous,
                                    &previous, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED)) << "a standard user holds no debug privilege";
  ASSERT_EQ(previous.PrivilegeCount, 1u);
  EXPECT_EQ(previous.Privileges[0].Luid.LowPart, asked.privileges[0].Luid.LowPart);
  EXPECT_EQ(previous.Privileges[0].Attributes, 0u);
  EXPECT_NE(privilege_attributes(token, SE_SHUTDOWN_NAME) & SE_PRIVILEGE_ENABLED, 0u);

  // A second token of the process sees the change; the shutdown privilege alone assigns cleanly.
  const HANDLE second = open_token(TOKEN_ADJUST_PRIVILEGES);
  asked.count = 1;
  asked.privileges[0].Attributes = 0;
  EXPECT_TRUE(AdjustTokenPrivileges(second, FALSE, reinterpret_cast<PTOKEN_PRIVILEGES>(&asked), 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(privilege_attributes(token, SE_SHUTDOWN_NAME) & SE_PRIVILEGE_ENABLED, 0u);
  CloseHandle(second);
  CloseHandle(token);
}

TEST_F(Token, HandlesAllowOnlyWhatTheyWereOpenedFor) {
  const HANDLE adjust_only = open_token(TOKEN_ADJUST_PRIVILEGES);
  DWORD size = 0;
  EXPECT_FALSE(GetTokenInformation(adjust_only, TokenGroups, nullptr, 0, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  const HANDLE query_only = open_token(TOKEN_QUERY);
  TOKEN_PRIVILEGES none{};
  EXPECT_FALSE(AdjustTokenPrivileges(query_only, TRUE, nullptr, 0, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(AdjustTokenPrivileges(adjust_only, TRUE, nullptr, sizeof none, &none, &size))
      << "the previous state needs query access";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  TOKEN_ELEVATION elevation{};
  EXPECT_FALSE(GetTokenInformation(query_only, TokenElevation, &elevation, 2, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_LENGTH));
  EXPECT_EQ(size, sizeof elevation);
  CloseHandle(adjust_only);
  CloseHandle(query_only);

  HANDLE token = nullptr;
  EXPECT_FALSE(GetTokenInformation(nullptr, TokenGroups, nullptr, 0, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(OpenProcessToken(nullptr, TOKEN_QUERY, &token)) << "only the caller's own token";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(Token, SidsAndPrivilegeNames) {
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  PSID administrators = nullptr;
  PSID power_users = nullptr;
  PSID everyone = nullptr;
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0,
                                       &administrators));
  ASSERT_TRUE(AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_POWER_USERS, 0, 0, 0, 0,
                                       0, 0, &power_users));
  ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
  const auto* sid = static_cast<const SID*>(administrators);
  EXPECT_EQ(sid->Revision, SID_REVISION);
  EXPECT_EQ(sid->SubAuthorityCount, 2);
  EXPECT_EQ(sid->IdentifierAuthority.Value[5], 5);
  EXPECT_TRUE(EqualSid(administrators, administrators));
  EXPECT_FALSE(EqualSid(administrators, power_users));
  EXPECT_FALSE(EqualSid(administrators, everyone));
  PSID too_long = nullptr;
  EXPECT_FALSE(AllocateAndInitializeSid(&nt, 9, 1, 2, 3, 4, 5, 6, 7, 8, &too_long));
  EXPECT_EQ(FreeSid(administrators), nullptr);
  FreeSid(power_users);
  FreeSid(everyone);

  struct Name {
    const char16_t* system;
    const char16_t* name;
    bool found;
    DWORD id;
  };
  const Name names[] = {{nullptr, SE_SHUTDOWN_NAME, true, 19},
                        {nullptr, u"SEDEBUGPRIVILEGE", true, 20},
                        {nullptr, u"SeNoSuchPrivilege", false, 0},
                        {u"\\\\ELSEWHERE", SE_SHUTDOWN_NAME, false, 0}};
  for (const Name& n : names) {
    SCOPED_TRACE(winplat::to_utf8(n.name));
    LUID luid{};
    EXPECT_EQ(LookupPrivilegeValueW(n.system, n.name, &luid) != FALSE, n.found);
    if (n.found) {
      EXPECT_EQ(luid.LowPart, n.id);
      EXPECT_EQ(luid.HighPart, 0);
    } else {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));
    }
  }
}

}  // namespace
