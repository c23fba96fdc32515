// The shell's folders and its link object: a system class of every fresh root whose saved file tells its
// target, arguments and description.

#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "base/seams.h"
#include "base/winplat.h"
#include "com/shell_link_file.h"
#include "com/shlobj.h"
#include "testing/machine_root_fixture.h"

namespace {

class ShellLinkTest : public winplat::testing::MachineRootTest {
 protected:
  // COM must be initialised on the test thread before CoCreateInstance can run. ASSERT_EQ stops
  // the test at once if it is not, and TearDown balances the call.
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override { CoUninitialize(); }

  // Returns the shell folder's current path. A failed call records a non-fatal failure and returns
  // what the zero-filled buffer holds, which is empty.
  static std::u16string folder(int csidl) {
    WCHAR path[MAX_PATH] = {};
    EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path), S_OK);
    return path;
  }
};

TEST_F(ShellLinkTest, TheShellsFoldersExistAndFollowTheWindowsVersion) {
  struct Case {
    DWORD major;
    int csidl;
    const char* expected;
  };
  // One folder id maps to different paths by major version. Program files stays the same, while
  // the common programs folder takes the newer layout under 6 and the older one under 5.
  // CSIDL_FLAG_CREATE must not change the path returned.
  const Case cases[] = {
      {6, CSIDL_PROGRAM_FILES, "C:\\Program Files"},
      {5, CSIDL_PROGRAM_FILES, "C:\\Program Files"},
      {6, CSIDL_COMMON_PROGRAMS, "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs"},
      {5, CSIDL_COMMON_PROGRAMS | CSIDL_FLAG_CREATE, "C:\\Documents and Settings\\All Users\\Start Menu\\Programs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    // Only the major version is set in the profile before each lookup, so each answer follows the
    // version just set.
    winplat::seams::OsProfile profile;
    profile.major = c.major;
    winplat::seams::set_os_profile(profile);
    const std::u16string path = folder(c.csidl);
    EXPECT_EQ(winplat::to_utf8(path), c.expected);
    // The folder must exist as a directory, not merely be named.
    EXPECT_NE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  }
  // The buffer starts with a non-null character so the test can see that a failing call empties
  // it.
  WCHAR path[MAX_PATH] = {u'x'};
  EXPECT_EQ(SHGetFolderPathW(nullptr, 0x0005, nullptr, SHGFP_TYPE_CURRENT, path), E_INVALIDARG) << "another folder";
  EXPECT_EQ(path[0], u'\0');
}

TEST_F(ShellLinkTest, ALinkSavesItsTargetArgumentsAndDescription) {
  IShellLinkW* link = nullptr;
  ASSERT_EQ(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                             reinterpret_cast<void**>(&link)),
            S_OK);
  // The quotes and braces are stored as given; the read-back below expects the target unchanged.
  EXPECT_EQ(link->SetPath(u"\"C:\\Program Files\\Jiv\\{1234}\\Dorvan.exe\""), S_OK);
  EXPECT_EQ(link->SetArguments(u" /cmd \"-Gr\""), S_OK);
  // The tab, the percent sign and the line break must all survive saving and parsing.
  EXPECT_EQ(link->SetDescription(u"Removes the setup\twith 100% care\r\n"), S_OK);
  // A null path is refused with E_INVALIDARG and does not disturb the target set before it, as the
  // read-back shows.
  EXPECT_EQ(link->SetPath(nullptr), E_INVALIDARG);
  IPersistFile* file = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)), S_OK);
  CLSID class_id{};
  EXPECT_EQ(file->GetClassID(&class_id), S_OK);
  EXPECT_TRUE(IsEqualCLSID(class_id, CLSID_ShellLink));
  // Changes not yet saved make IsDirty return S_OK; after a successful Save it returns S_FALSE.
  EXPECT_EQ(file->IsDirty(), S_OK);

  const std::u16string programs = folder(CSIDL_COMMON_PROGRAMS);
  const std::u16string saved = programs + u"\\Uninstall.lnk";
  // Passing TRUE makes this the remembered file, which a later Save with a null name writes to
  // again.
  EXPECT_EQ(file->Save(saved.c_str(), TRUE), S_OK);
  EXPECT_EQ(file->IsDirty(), S_FALSE);
  // read_shell_link parses the file on disk, apart from the link object, so what is checked is
  // what was saved.
  const auto read = winplat::com::read_shell_link(saved);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->target, u"\"C:\\Program Files\\Jiv\\{1234}\\Dorvan.exe\"");
  EXPECT_EQ(read->arguments, u" /cmd \"-Gr\"");
  EXPECT_EQ(read->description, u"Removes the setup\twith 100% care\r\n");

  // A null name saves to the remembered file again.
  EXPECT_EQ(link->SetArguments(u""), S_OK);
  EXPECT_EQ(file->Save(nullptr, FALSE), S_OK);
  EXPECT_EQ(winplat::com::read_shell_link(saved)->arguments, u"");

  const std::u16string missing = programs + u"\\No Such Folder\\user manual.pdf.lnk";
  // A missing parent folder is not created: Save fails with the Win32 path-not-found code as an
  // HRESULT, and no file appears.
  EXPECT_EQ(file->Save(missing.c_str(), FALSE), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  EXPECT_FALSE(winplat::com::read_shell_link(missing).has_value());
  file->Release();
  link->Release();

  // A file that is not a link gives an empty optional, not an error.
  EXPECT_FALSE(winplat::com::read_shell_link(u"C:\\windows\\explorer.exe").has_value()) << "no link file";
}

}  // namespace
