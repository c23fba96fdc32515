// Publishing INF files with their catalogs as oemN.inf, finding an equal publication, removing one, and the
// setupapi.dll and kernel32.dll modules the platform provides.

#include <gtest/gtest.h>

#include "base/modules.h"
#include "base/process.h"
#include "base/sysinfo.h"
#include "inf_test_support.h"
#include "registry/user_rights.h"
#include "testing/machine_root_fixture.h"

namespace {

using setup_tests::exists;
using setup_tests::kVersionHead;
using setup_tests::read_file;
using setup_tests::write_file;

class OemInfTest : public winplat::testing::MachineRootTest {
 protected:
  // Puts administrator rights back on, because two tests below drop them with
  // set_user_is_administrator(false) to check ERROR_ACCESS_DENIED.
  void TearDown() override { winplat::set_user_is_administrator(true); }

  // The folder ends in a backslash, so a published name can be appended directly (inf_folder() +
  // u"oem0.inf") and compared as a prefix of the destination path in publish.
  std::u16string inf_folder() const { return winplat::windows_folder() + u"\\inf\\"; }

  // A package folder with its INF (naming `catalog_entries`) and the catalog files given.
  std::u16string package(std::u16string_view folder, std::string_view catalog_entries,
                         std::vector<std::pair<std::u16string, std::string>> catalogs, std::string_view extra = "") {
    // The catalogs are written first. The returned path is the INF's own, which write_file
    // answers.
    for (const auto& [name, bytes] : catalogs) write_file(std::u16string(folder) + u"\\" + name, bytes);
    return write_file(std::u16string(folder) + u"\\oemsetup.inf", std::string(kVersionHead) + "Class=Printer\r\n" +
                                                                    std::string(catalog_entries) + std::string(extra));
  }

  // Publishes; answers the name (the text after the last backslash) or the error.
  std::u16string publish(const std::u16string& inf, DWORD style = SP_COPY_NOOVERWRITE) {
    char16_t buffer[MAX_PATH] = {};
    DWORD required = 0;
    PWSTR component = nullptr;
    const BOOL done =
        SetupCopyOEMInfW(inf.c_str(), nullptr, SPOST_NONE, style, buffer, MAX_PATH, &required, &component);
    // The error is saved at once so tests can read it from last_error_ after the checks below have
    // run.
    last_error_ = GetLastError();
    // A FALSE result with ERROR_FILE_EXISTS is the equal-set case under SP_COPY_NOOVERWRITE. The
    // buffer still receives the existing publication's path, so the checks below run for it too.
    // Every other failure gives u"error".
    if (!done && last_error_ != ERROR_FILE_EXISTS) return u"error";
    // The required size counts the terminator. The destination is the INF folder followed by the
    // name, and `component` must point at that name inside `buffer`.
    EXPECT_EQ(required, winplat::wide_length(buffer) + 1);
    EXPECT_EQ(std::u16string_view(buffer).substr(0, inf_folder().size()), inf_folder());
    EXPECT_EQ(component, buffer + inf_folder().size());
    // For example, an equal set already published as oem0.inf gives u"oem0.inf exists".
    return std::u16string(component) + (done ? u"" : u" exists");
  }

  DWORD last_error_ = 0;
};

// The numbering looks for the lowest free N, not one past the highest. After oem1 is removed
// (named in upper case here), b takes oem1 again instead of oem3.
TEST_F(OemInfTest, PublishesTheInfWithItsCatalogUnderTheLowestFreeNumber) {
  const std::u16string a = package(u"C:\\pkg\\a", "CatalogFile=jivfyk.cat\r\n", {{u"jivfyk.cat", "catalog a"}});
  EXPECT_EQ(publish(a), u"oem0.inf");
  EXPECT_EQ(read_file(inf_folder() + u"oem0.inf"), read_file(a));
  // A catalog is published as oemN.<its own name> beside the INF.
  EXPECT_EQ(read_file(inf_folder() + u"oem0.jivfyk.cat"), "catalog a");

  const std::u16string b = package(u"C:\\pkg\\b", "CatalogFile=jivfyk.cat\r\n", {{u"jivfyk.cat", "catalog a"}}, ";b\r\n");
  const std::u16string c = package(u"C:\\pkg\\c", "CatalogFile=jivfyk.cat\r\n", {{u"jivfyk.cat", "catalog c"}});
  EXPECT_EQ(publish(b), u"oem1.inf");  // another INF
  // c's INF text equals a's, but its catalog bytes differ, so it is a separate set and gets a new
  // number.
  EXPECT_EQ(publish(c), u"oem2.inf");  // the same INF with another catalog
  ASSERT_TRUE(SetupUninstallOEMInfW(u"OEM1.INF", SUOI_FORCEDELETE, nullptr));
  EXPECT_EQ(publish(b), u"oem1.inf");
}

TEST_F(OemInfTest, AnEqualPublishedSetIsAnsweredInsteadOfCopiedAgain) {
  const std::u16string a = package(u"C:\\pkg\\a", "CatalogFile=jivfyk.cat\r\n", {{u"jivfyk.cat", "catalog"}});
  ASSERT_EQ(publish(a), u"oem0.inf");
  // The same files elsewhere are the same package.
  const std::u16string copy = package(u"C:\\elsewhere", "CatalogFile=jivfyk.cat\r\n", {{u"jivfyk.cat", "catalog"}});
  // Same INF and catalog bytes in another folder count as equal. SP_COPY_NOOVERWRITE reports the
  // existing oem0.inf with ERROR_FILE_EXISTS.
  EXPECT_EQ(publish(copy), u"oem0.inf exists");
  EXPECT_EQ(last_error_, static_cast<DWORD>(ERROR_FILE_EXISTS));
  // With style 0 the call succeeds and answers oem0.inf, and no second copy is made (oem1.inf
  // stays absent).
  EXPECT_EQ(publish(copy, 0), u"oem0.inf");
  EXPECT_FALSE(exists(inf_folder() + u"oem1.inf"));
}

TEST_F(OemInfTest, PublishesBothCatalogsOfAMultiPlatformPackage) {
  const std::u16string inf = package(u"C:\\pkg\\multi", "CatalogFile.NTx86=fyk86.cat\r\nCatalogFile.NTamd64=fyk64.cat\r\n",
                                     {{u"fyk86.cat", "x86"}, {u"fyk64.cat", "x64"}});
  // Each platform-suffixed CatalogFile entry gets its own oem0.<name> copy, and removal deletes
  // the INF with both.
  EXPECT_EQ(publish(inf), u"oem0.inf");
  EXPECT_EQ(read_file(inf_folder() + u"oem0.fyk86.cat"), "x86");
  EXPECT_EQ(read_file(inf_folder() + u"oem0.fyk64.cat"), "x64");

  ASSERT_TRUE(SetupUninstallOEMInfW(u"oem0.inf", SUOI_FORCEDELETE, nullptr));
  for (const char16_t* name : {u"oem0.inf", u"oem0.fyk86.cat", u"oem0.fyk64.cat"}) {
    EXPECT_FALSE(exists(inf_folder() + name)) << winplat::to_utf8(name);
  }
}

TEST_F(OemInfTest, RefusesWhatCannotBePublishedAndPublishesNothing) {
  const std::u16string missing_catalog =
      package(u"C:\\pkg\\a", "CatalogFile.NTx86=fyk86.cat\r\nCatalogFile.NTamd64=fyk64.cat\r\n", {{u"fyk86.cat", "x86"}});
  EXPECT_EQ(publish(missing_catalog), u"error");
  EXPECT_EQ(last_error_, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  const std::u16string escaping = package(u"C:\\pkg\\up", "CatalogFile=..\\up.cat\r\n", {});
  write_file(u"C:\\pkg\\up.cat", "catalog");
  EXPECT_EQ(publish(escaping), u"error");
  EXPECT_EQ(last_error_, static_cast<DWORD>(ERROR_INVALID_DATA));

  // An unclosed section bracket makes the INF unreadable, so nothing is published.
  const std::u16string malformed = write_file(u"C:\\pkg\\bad\\oemsetup.inf", "[Version\r\n");
  EXPECT_EQ(publish(malformed), u"error");
  EXPECT_EQ(last_error_, static_cast<DWORD>(ERROR_BAD_SECTION_NAME_LINE));

  const std::u16string good = package(u"C:\\pkg\\good", "CatalogFile=jivfyk.cat\r\n", {{u"jivfyk.cat", "catalog"}});
  char16_t short_buffer[8] = {};
  DWORD required = 0;
  EXPECT_FALSE(SetupCopyOEMInfW(good.c_str(), nullptr, SPOST_NONE, SP_COPY_NOOVERWRITE, short_buffer, 8, &required,
                                nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // Every earlier publish in this test failed, so the name would be oem0.inf: 8 characters plus
  // the terminator gives inf_folder().size() + 9. The checks at the end show this short-buffer
  // call copied nothing either.
  EXPECT_EQ(required, inf_folder().size() + 9);

  // Without administrator rights, a publish that would otherwise succeed is denied and leaves
  // neither the INF nor its catalog behind.
  winplat::set_user_is_administrator(false);
  EXPECT_EQ(publish(good), u"error");
  EXPECT_EQ(last_error_, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(exists(inf_folder() + u"oem0.inf"));
  EXPECT_FALSE(exists(inf_folder() + u"oem0.jivfyk.cat"));
}

TEST_F(OemInfTest, RemovesOnlyAPublishedInfNamedWithoutAFolder) {
  // Eleven packages, each made distinct by its tag in both the INF and the catalog, fill oem0
  // through oem10.
  for (int i = 0; i < 11; ++i) {
    const std::string tag = ";" + std::to_string(i) + "\r\n";
    const std::u16string folder = u"C:\\pkg\\p" + winplat::from_utf8(std::to_string(i));
    ASSERT_EQ(publish(package(folder, "CatalogFile=c.cat\r\n", {{u"c.cat", tag}}, tag)),
              u"oem" + winplat::from_utf8(std::to_string(i)) + u".inf");
  }
  struct Refused {
    const char16_t* name;
    DWORD error;
  };
  // oem11 was never published (ERROR_FILE_NOT_FOUND). A name that is not oemN, or one given with a
  // folder, is ERROR_INVALID_PARAMETER.
  for (const Refused& refused : {Refused{u"oem11.inf", ERROR_FILE_NOT_FOUND}, Refused{u"printer.inf", ERROR_INVALID_PARAMETER},
                                 Refused{u"C:\\windows\\inf\\oem1.inf", ERROR_INVALID_PARAMETER}}) {
    EXPECT_FALSE(SetupUninstallOEMInfW(refused.name, SUOI_FORCEDELETE, nullptr)) << winplat::to_utf8(refused.name);
    EXPECT_EQ(GetLastError(), refused.error) << winplat::to_utf8(refused.name);
  }
  // Removal also needs administrator rights. They are restored before the successful removal
  // below.
  winplat::set_user_is_administrator(false);
  EXPECT_FALSE(SetupUninstallOEMInfW(u"oem1.inf", SUOI_FORCEDELETE, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  winplat::set_user_is_administrator(true);

  ASSERT_TRUE(SetupUninstallOEMInfW(u"oem1.inf", SUOI_FORCEDELETE, nullptr));
  EXPECT_FALSE(exists(inf_folder() + u"oem1.inf"));
  EXPECT_FALSE(exists(inf_folder() + u"oem1.c.cat"));
  // Removing oem1 must not touch oem10's files, although their names start with "oem1".
  EXPECT_TRUE(exists(inf_folder() + u"oem10.inf"));
  EXPECT_TRUE(exists(inf_folder() + u"oem10.c.cat"));
}

TEST_F(OemInfTest, TheSystemFoldersSetupapiModuleRemovesAPublishedInf) {
  const std::u16string inf = package(u"C:\\pkg\\a", "CatalogFile=jivfyk.cat\r\n", {{u"jivfyk.cat", "catalog"}});
  ASSERT_EQ(publish(inf), u"oem0.inf");
  // The module is loaded by full path from the system folder; the function it exports must act on
  // the same machine root.
  const std::u16string path = winplat::windows_folder() + u"\\SYSTEM32\\setupapi.dll";
  HMODULE setupapi = LoadLibraryW(path.c_str());
  ASSERT_NE(setupapi, nullptr);
  using Uninstall = BOOL(WINAPI*)(PCWSTR, DWORD, PVOID);
  const auto uninstall = reinterpret_cast<Uninstall>(GetProcAddress(setupapi, "SetupUninstallOEMInfW"));
  ASSERT_NE(uninstall, nullptr);
  EXPECT_TRUE(uninstall(u"oem0.inf", SUOI_FORCEDELETE, nullptr));
  EXPECT_FALSE(exists(inf_folder() + u"oem0.inf"));
  EXPECT_TRUE(FreeLibrary(setupapi));
}

TEST_F(OemInfTest, Kernel32IsAlwaysThereWithIsWow64Process) {
  // The module is found both by GetModuleHandleW without an extension and by LoadLibraryW in upper
  // case. Each handle must export IsWow64Process with the same answer as the direct call.
  for (HMODULE kernel32 : {GetModuleHandleW(u"kernel32"), LoadLibraryW(u"KERNEL32.DLL")}) {
    ASSERT_NE(kernel32, nullptr);
    using IsWow64 = BOOL(WINAPI*)(HANDLE, PBOOL);
    const auto is_wow64 = reinterpret_cast<IsWow64>(GetProcAddress(kernel32, "IsWow64Process"));
    ASSERT_NE(is_wow64, nullptr);
    BOOL wow64 = TRUE;
    EXPECT_TRUE(is_wow64(GetCurrentProcess(), &wow64));
    BOOL expected = TRUE;
    IsWow64Process(GetCurrentProcess(), &expected);
    EXPECT_EQ(wow64, expected);
  }
  // This releases the LoadLibraryW reference taken in the loop. kernel32 stays loaded afterwards.
  EXPECT_TRUE(FreeLibrary(GetModuleHandleW(u"kernel32.dll")));
  EXPECT_NE(GetModuleHandleW(u"kernel32.dll"), nullptr);
}

}  // namespace
