// What the context learns about the machine and the operator, with the lines it logs, and the print-system
// operations it binds.

#include "context_test_support.h"
#include "registry/user_rights.h"
#include "setup/service_seams.h"

namespace context_test {
namespace {

// Builds an OS profile from major and minor version, product type and suite mask; the suite
// defaults to 0x0100 unless a case passes one.
winplat::seams::OsProfile Windows(DWORD major, DWORD minor, BYTE productType, WORD suite = 0x0100) {
  winplat::seams::OsProfile profile;
  profile.major = major;
  profile.minor = minor;
  profile.product_type = productType;
  profile.suite_mask = suite;
  return profile;
}

TEST_F(ContextTest, EachOsCodeGivesItsKindGenerationAndLine) {
  struct Case {
    const char* what;
    winplat::seams::OsProfile profile;
    bool serverR2;
    bool answer;
    std::int32_t versionKind;
    std::int32_t generation;
    std::int32_t flavour;
    const char16_t* line;
  };
  const Case cases[] = {
      {"2000", Windows(5, 0, 1), false, true, 1, 1, 1, u" * OS version is: Windows 2000"},
      {"XP", Windows(5, 1, 1), false, true, 2, 1, 1, u" * OS version is: Windows XP"},
      {"Server 2003", Windows(5, 2, 3, 0), false, true, 3, 1, 2, u" * OS version is: Windows Server 2003"},
      {"Server 2003 R2", Windows(5, 2, 3, 0), true, true, 4, 1, 2, u" * OS version is: Windows Server 2003 R2"},
      {"Vista", Windows(6, 0, 1), false, true, 5, 2, 1, u" * OS version is: Windows Vista"},
      {"Server 2008", Windows(6, 0, 2, 0), false, true, 6, 2, 2, u" * OS version is: Windows Server 2008"},
      {"7", Windows(6, 1, 1), false, true, 7, 2, 1, u" * OS version is: Windows 7"},
      {"Server 2008 R2 terminal server", Windows(6, 1, 3, 0x0010), false, true, 8, 2, 3,
       u" * OS version is: Windows Server 2008 R2 / Windows 7 Server "},
      {"6020, logged as 7", Windows(6, 2, 1), false, true, 9, 2, 1, u" * OS version is: Windows 7"},
      {"not supported", Windows(10, 0, 1), false, false, 0, 0, 0, nullptr},
  };
  // Copied by value because server_r2 is set on the copy; the case array is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    c.profile.server_r2 = c.serverR2;
    winplat::seams::set_os_profile(c.profile);
    ClearLog();
    // The context is made after the profile is set, so each case starts from a fresh context with
    // default fields.
    const auto context = MakeContext();
    EXPECT_EQ(context->AcquireSystemInfo(), c.answer);
    EXPECT_EQ(context->m_eOsVersion, c.versionKind);
    EXPECT_EQ(context->m_eOsGeneration, c.generation);
    EXPECT_EQ(context->m_eOsFlavour, c.flavour);
    const std::vector<std::u16string> lines = LogLines();
    // Counting the lines checks that a supported OS logs exactly one version line and an
    // unsupported one logs none.
    const auto versionLines = std::count_if(
        lines.begin(), lines.end(), [](const std::u16string& line) { return line.starts_with(u" * OS version is: "); });
    EXPECT_EQ(versionLines, c.line ? 1 : 0);
    if (c.line) {
      EXPECT_TRUE(Logged(c.line));
    } else {
      // For version 10.0 the call fails, all three kinds stay 0, and the services' failure line is
      // logged instead.
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::u16string& line) {
        return line.starts_with(u"ISetupServices::GetSystemParameters FAILED with error:");
      }));
    }
  }
}

TEST_F(ContextTest, ArchitectureServicePackAndSuite) {
  struct Case {
    WORD processor;
    WORD servicePack;
    WORD suite;
    std::int32_t architecture;
    std::int32_t servicePackKind;
    std::int32_t osSuite;
    std::vector<std::u16string> lines;
  };
  const Case cases[] = {
      {PROCESSOR_ARCHITECTURE_INTEL,
       0,
       0x0200,
       1,
       1,
       1,
       {u" * OS Architecture is: x86", u" * OS Service pack is: RTM", u" * OS Suite is: Home"}},
      {PROCESSOR_ARCHITECTURE_AMD64,
       1,
       0x0100,
       2,
       2,
       2,
       {u" * OS Architecture is: x64", u" * OS Service pack is: SP1", u" * OS Suite is: at least Enterprise"}},
      {PROCESSOR_ARCHITECTURE_INTEL, 2, 0x0002, 1, 3, 2, {u" * OS Service pack is: SP2"}},
      {PROCESSOR_ARCHITECTURE_INTEL, 3, 0x0002, 1, 4, 2, {u" * OS Service pack is: SP3"}},
      {PROCESSOR_ARCHITECTURE_INTEL, 4, 0x0002, 1, 5, 2, {u" * OS Service pack is: SP4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.servicePack);
    // Every case is version 5.1 with product type 1; only the processor, the service pack and the
    // suite vary.
    winplat::seams::OsProfile profile = Windows(5, 1, 1, c.suite);
    profile.processor_architecture = c.processor;
    profile.service_pack_major = c.servicePack;
    winplat::seams::set_os_profile(profile);
    ClearLog();
    const auto context = MakeContext();
    ASSERT_TRUE(context->AcquireSystemInfo());
    EXPECT_EQ(context->m_eOsArchitecture, c.architecture);
    EXPECT_EQ(context->m_eServicePack, c.servicePackKind);
    EXPECT_EQ(context->m_eOsSuite, c.osSuite);
    // Only the lines listed in a case are checked; the later cases check just their service pack
    // line.
    for (const std::u16string& line : c.lines) EXPECT_TRUE(Logged(line)) << winplat::to_utf8(line);
  }
}

TEST_F(ContextTest, OperatorCredentials) {
  struct Case {
    bool administrator;
    bool elevated;
    std::int32_t flag;
    const char16_t* line;
  };
  const Case cases[] = {
      {false, true, 0, u"Setup operator has NOT Adminstrator credentials!"},
      {true, true, 1, u"Setup operator has Adminstrator credentials"},
      {true, false, 0, u"Setup operator has NOT Adminstrator credentials!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.line));
    winplat::set_user_is_administrator(c.administrator);
    winplat::set_user_is_elevated(c.elevated);
    ClearLog();
    const auto context = MakeContext();
    // A value that neither result gives is seeded, so a flag of 0 proves the call wrote it rather
    // than leaving a default.
    context->m_nAdministrator = 7;
    EXPECT_TRUE(context->AcquireOperatorCredentials());
    // The flag is 1 only when the operator is both an administrator and elevated.
    EXPECT_EQ(context->m_nAdministrator, c.flag);
    EXPECT_TRUE(Logged(c.line));
  }
}

TEST_F(ContextTest, PrintSystemOperationsWorkOnceTheSystemIsAcquired) {
  const auto context = MakeContext();
  // Before AcquireSystemInfo binds the print-system operations, the status call answers 0.
  EXPECT_EQ(GetSpoolerStatus(), 0) << "not bound yet";
  ASSERT_TRUE(context->AcquireSystemInfo());
  EXPECT_EQ(GetSpoolerStatus(), 1);
  ASSERT_TRUE(winplat::testing::set_spooler_running(false));
  EXPECT_EQ(GetSpoolerStatus(), 2);
  // A stopped spooler reports 2; StartPrintSubSystem returns 1 and brings the status back to 1.
  EXPECT_EQ(StartPrintSubSystem(), 1);
  EXPECT_EQ(GetSpoolerStatus(), 1);
  // The spooler alone, without the services that depend on it, and stopped: the restart starts it.
  winplat::services::declare_service({u"Spooler", u"Print Spooler", {}, false, 0, 0, 0});
  winplat::clock::set_scale(10);  // the restart's waits take a tenth of their time
  // The restart succeeds and leaves the spooler running (status 1) even though it was declared
  // stopped.
  EXPECT_TRUE(RebootPrintSubSystem());
  EXPECT_EQ(GetSpoolerStatus(), 1);
}

}  // namespace
}  // namespace context_test
