// The system's parameters as the machine profile, the locale and the identity of the root describe them:
// each Windows version branch, the architectures, the language indexes, the East Asian language groups and
// the caller's credentials.

#include <gtest/gtest.h>

#include <string>

#include "base/journal.h"
#include "base/seams.h"
#include "registry/user_rights.h"
#include "system/system_services.h"
#include "testing/machine_root_fixture.h"

namespace {

class SystemParametersTest : public winplat::testing::MachineRootTest {
 protected:
  // Only the version, product type and suite mask are set; unless a case passes its own, every
  // case uses product type 1 and suite 0x0100.
  static winplat::seams::OsProfile Windows(DWORD major, DWORD minor, BYTE productType = 1, WORD suite = 0x0100) {
    winplat::seams::OsProfile profile;
    profile.major = major;
    profile.minor = minor;
    profile.product_type = productType;
    profile.suite_mask = suite;
    return profile;
  }

  // The parameters read now; all -99 when the call failed, with its error in `error`.
  SystemParameters Read(std::int32_t& error) {
    ISystemInfo* info = services_.GetSystemParameters();
    error = services_.GetLastError();
    // -99 in every field marks a value that was never read; no expected answer below uses -99, so
    // a failed call shows in each comparison.
    SystemParameters parameters{-99, -99, -99, -99, -99, -99, -99};
    // On failure GetSystemParameters hands out null, and the error has already been captured
    // above.
    if (!info) return parameters;
    // These values fill SystemParameters by position, so their order must match its member order;
    // the tests then read the fields by name.
    parameters = {info->GetOsVersion(),     info->GetArchitecture(),      info->GetServicePack(),
                  info->GetProductClass(),  info->GetEdition(),           info->GetUiLanguageIndex(),
                  info->GetMeasurementSystem()};
    // The ISystemInfo is released once its values are copied.
    info->Release();
    return parameters;
  }
  SystemParameters ReadWithLocale(const winplat::seams::LocaleProfile& locale) {
    winplat::seams::set_locale(locale);
    std::int32_t error = 0;
    return Read(error);
  }

  CSystemServices services_;
};

TEST_F(SystemParametersTest, EachVersionBranchGivesItsCodeAndProductClass) {
  struct Case {
    const char* what;
    winplat::seams::OsProfile profile;
    bool serverR2;
    std::int32_t osVersion;     // 0: not supported
    std::int32_t productClass;
  };
  // The expected codes follow major * 1000 + minor * 10, with 1 added for a 6.0 server and for
  // server_r2: a 5.2 server gives 5020, or 5021 with R2, and a 5.2 workstation gives 5010, like
  // 5.1. The product class is 1 for product type 1, 3 with suite bit 0x0010, and 2 otherwise.
  const Case cases[] = {
      {"2000", Windows(5, 0), false, 5000, 1},
      {"2000 server", Windows(5, 0, 3, 0x0000), false, 5000, 2},
      {"XP", Windows(5, 1), false, 5010, 1},
      {"XP x64 (5.2 workstation)", Windows(5, 2), false, 5010, 1},
      {"Server 2003", Windows(5, 2, 3, 0x0000), false, 5020, 2},
      {"Server 2003 terminal server", Windows(5, 2, 3, 0x0010), false, 5020, 3},
      {"Server 2003 R2", Windows(5, 2, 3, 0x0000), true, 5021, 2},
      {"Vista", Windows(6, 0), false, 6000, 1},
      {"Server 2008", Windows(6, 0, 2, 0x0000), false, 6001, 2},
      {"7", Windows(6, 1), false, 6010, 1},
      {"Server 2008 R2", Windows(6, 1, 3, 0x0010), false, 6011, 3},
      {"8", Windows(6, 2), false, 6020, 1},
      {"Server 2012", Windows(6, 2, 3, 0x0000), false, 0, 0},
      {"8.1", Windows(6, 3), false, 0, 0},
      {"10", Windows(10, 0), false, 0, 0},
      {"NT 4", Windows(4, 0), false, 0, 0},
  };
  // The loop takes each case by value because server_r2 is set on the copy before it reaches the
  // seam.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    c.profile.server_r2 = c.serverR2;
    winplat::seams::set_os_profile(c.profile);
    std::int32_t error = 0;
    const SystemParameters parameters = Read(error);
    // An unsupported version leaves every field unread, at -99, and reports
    // kSystemVersionNotSupported.
    if (c.osVersion == 0) {
      EXPECT_EQ(parameters.osVersion, -99);
      EXPECT_EQ(error, kSystemVersionNotSupported);
      continue;
    }
    EXPECT_EQ(error, kSystemNoError);
    EXPECT_EQ(parameters.osVersion, c.osVersion);
    EXPECT_EQ(parameters.productClass, c.productClass);
  }
}

TEST_F(SystemParametersTest, ServicePackEditionAndArchitectureFollowTheProfile) {
  struct Case {
    WORD servicePack;
    WORD suite;
    WORD processor;
    std::int32_t servicePackAnswer;
    std::int32_t edition;
    std::int32_t architecture;  // 0: processor not supported
  };
  // Service packs 0 to 4 answer as themselves and 5 answers -1. The edition is 1 only for suite
  // 0x0200 exactly; 0x0300, which also has that bit, gives 2. Processor 0 gives architecture 1 and
  // processor 9 gives 2.
  const Case cases[] = {
      {0, 0x0200, 0, 0, 1, 1},   {1, 0x0100, 9, 1, 2, 2},  {2, 0x0000, 9, 2, 2, 2},
      {3, 0x0300, 0, 3, 2, 1},   {4, 0x0200, 9, 4, 1, 2},  {5, 0x0100, 0, -1, 2, 1},
      {1, 0x0100, 6, 0, 0, 0},   // Itanium
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "service pack " << c.servicePack << ", processor " << c.processor);
    // Every case runs on version 5.1 with product type 1, so only the suite, service pack and
    // processor vary.
    winplat::seams::OsProfile profile = Windows(5, 1, 1, c.suite);
    profile.service_pack_major = c.servicePack;
    profile.processor_architecture = c.processor;
    winplat::seams::set_os_profile(profile);
    std::int32_t error = 0;
    const SystemParameters parameters = Read(error);
    // An unsupported processor fails the whole read with kSystemProcessorNotSupported, so the
    // other fields are not compared.
    if (c.architecture == 0) {
      EXPECT_EQ(error, kSystemProcessorNotSupported);
      EXPECT_EQ(parameters.architecture, -99);
      continue;
    }
    EXPECT_EQ(parameters.servicePack, c.servicePackAnswer);
    EXPECT_EQ(parameters.edition, c.edition);
    EXPECT_EQ(parameters.architecture, c.architecture);
  }
}

TEST_F(SystemParametersTest, TheUserInterfaceLanguageGivesTheSetupLanguageIndex) {
  struct Case {
    LANGID language;
    std::int32_t index;
  };
  // Several languages share an index, for example 0x0C0A and 0x040A both give 5. A language
  // outside the table gives 0 rather than an error.
  const Case cases[] = {
      {0x0405, 1},  {0x0406, 2},  {0x0407, 3},  {0x0809, 4},  {0x0C0A, 5},  {0x040A, 5},  {0x040C, 6},
      {0x040B, 7},  {0x040E, 8},  {0x0410, 9},  {0x0411, 10}, {0x0412, 11}, {0x0413, 12}, {0x0414, 13},
      {0x0415, 14}, {0x0416, 15}, {0x0816, 15}, {0x0419, 16}, {0x041D, 17}, {0x0409, 18}, {0x0C09, 18},
      {0x0804, 19}, {0x0404, 20}, {0x0C04, 20}, {0x0408, 0},  {0x041F, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "language 0x" << std::hex << c.language);
    // The designated initialiser sets one field of LocaleProfile, and the others keep their
    // defaults.
    EXPECT_EQ(ReadWithLocale({.user_ui_language = c.language}).uiLanguageIndex, c.index);
  }
}

TEST_F(SystemParametersTest, TheUserLocaleGivesTheMeasurementSystem) {
  struct Case {
    LCID locale;
    std::int32_t system;
  };
  // Of these three locales, only 0x0409 gives 2; the other two give 1.
  for (const Case& c : {Case{0x0409, 2}, Case{0x0407, 1}, Case{0x0809, 1}}) {
    SCOPED_TRACE(testing::Message() << "locale 0x" << std::hex << c.locale);
    EXPECT_EQ(ReadWithLocale({.user_locale = c.locale}).measurementSystem, c.system);
  }
}

TEST_F(SystemParametersTest, EastAsianTextNeedsAllFourGroupsBeforeVersion6) {
  // These are bits 7 to 10 of the installed language groups; the case names tie bit 8 to Korean
  // and bit 10 to Simplified Chinese.
  constexpr DWORD kEastAsian = (1u << 7) | (1u << 8) | (1u << 9) | (1u << 10);
  struct Case {
    const char* what;
    DWORD major;
    DWORD installedGroups;
    bool available;
  };
  // Before version 6 all four bits must be set, whatever the other bits: 0x3FFFE includes them,
  // and clearing bit 8 or bit 10 gives false. From version 6 the groups do not matter, so 0x3
  // still gives true.
  const Case cases[] = {
      {"XP with every group", 5, 0x3FFFE, true},
      {"XP with the East Asian groups only", 5, kEastAsian, true},
      {"XP without Korean", 5, 0x3FFFE & ~(1u << 8), false},
      {"XP without Simplified Chinese", 5, 0x3FFFE & ~(1u << 10), false},
      {"XP with Western groups only", 5, 0x3, false},
      {"Vista with Western groups only", 6, 0x3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The minor is 1 for version 5 and 0 for version 6, both versions that the branch test
    // accepts.
    winplat::seams::set_os_profile(Windows(c.major, c.major == 5 ? 1 : 0));
    winplat::seams::set_locale({.installed_language_groups = c.installedGroups});
    EXPECT_EQ(services_.GetAsianFontsAvailability(), c.available);
  }
}

TEST_F(SystemParametersTest, CredentialsFollowAdministratorElevationAndVersion) {
  struct Case {
    const char* what;
    DWORD major;
    bool administrator;
    bool elevated;
    std::int32_t credentials;
  };
  // On version 5 an administrator gets 2 whether elevated or not, and a user gets 1. On version 6
  // an administrator gets 3 only when elevated, and otherwise 1, the same as a user.
  const Case cases[] = {
      {"XP user", 5, false, true, 1},
      {"XP administrator", 5, true, true, 2},
      {"XP administrator, elevation seam off (no elevation there)", 5, true, false, 2},
      {"7 user", 6, false, false, 1},
      {"7 administrator, not elevated", 6, true, false, 1},
      {"7 administrator, elevated", 6, true, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    winplat::seams::set_os_profile(Windows(c.major, 1));
    winplat::set_user_is_administrator(c.administrator);
    winplat::set_user_is_elevated(c.elevated);
    EXPECT_EQ(services_.GetOperatorCredentials(), c.credentials);
    EXPECT_EQ(services_.GetLastError(), kSystemNoError);
  }
  // Version 6.3 is not supported, so credentials answer 0 with kSystemVersionNotSupported whatever
  // the caller's rights.
  winplat::seams::set_os_profile(Windows(6, 3));
  EXPECT_EQ(services_.GetOperatorCredentials(), 0) << "the version cannot be told";
  EXPECT_EQ(services_.GetLastError(), kSystemVersionNotSupported);
}

TEST_F(SystemParametersTest, ARestartIsAskedOfWindowsOnlyForAnAdministrator) {
  winplat::set_user_is_administrator(false);
  EXPECT_FALSE(services_.Reboot());
  EXPECT_EQ(services_.GetLastError(), kSystemNoRights);
  // The journal records the Windows calls made through the seams, so an empty journal shows a
  // refused restart never reached ExitWindowsEx.
  EXPECT_TRUE(winplat::journal::entries().empty()) << "nothing asked";

  winplat::set_user_is_administrator(true);
  EXPECT_TRUE(services_.Reboot());
  EXPECT_EQ(services_.GetLastError(), kSystemNoError);
  const auto entries = winplat::journal::entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].call, "ExitWindowsEx");
  // The flags are logged as eight hex digits and must equal this exact value, with no other bit
  // set.
  EXPECT_EQ(entries[0].details.at("flags"), u"0x00000002") << "EWX_REBOOT";
}

}  // namespace
