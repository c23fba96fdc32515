// Security descriptors from SDDL text and the files created under them.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "base/files.h"
#include "base/memory.h"
#include "base/sddl.h"
#include "base/winerror.h"
#include "base/winplat.h"
#include "testing/machine_root_fixture.h"

namespace {

struct DescriptorCase {
  const char16_t* text;
  DWORD revision;
  BOOL result;
  DWORD error;
  bool owner_only;
};

TEST(SecurityDescriptor, FromDaclText) {
  const DescriptorCase cases[] = {
      {u"D:P(A;;FA;;;OW)", SDDL_REVISION_1, TRUE, 0, true},
      {u"D:P(A;;GR;;;OW)(A;;GW;;;OW)", SDDL_REVISION_1, TRUE, 0, true},
      {u"D:(A;;FA;;;OW)", SDDL_REVISION_1, TRUE, 0, false},
      {u"D:P(A;;FA;;;OW)(A;;GR;;;WD)", SDDL_REVISION_1, TRUE, 0, false},
      {u"D:P(D;;FA;;;OW)", SDDL_REVISION_1, TRUE, 0, false},
      {u"D:P", SDDL_REVISION_1, TRUE, 0, false},
      {u"D:P(A;;FA;;OW)", SDDL_REVISION_1, FALSE, ERROR_INVALID_PARAMETER, false},
      {u"D:P(A;;FA;;;OW", SDDL_REVISION_1, FALSE, ERROR_INVALID_PARAMETER, false},
      {u"O:BAD:P(A;;FA;;;OW)", SDDL_REVISION_1, FALSE, ERROR_INVALID_PARAMETER, false},
      {u"", SDDL_REVISION_1, FALSE, ERROR_INVALID_PARAMETER, false},
      {u"D:P(A;;FA;;;OW)", 2, FALSE, ERROR_UNKNOWN_REVISION, false},
  };
  for (const DescriptorCase& c : cases) {
    PSECURITY_DESCRIPTOR descriptor = reinterpret_cast<PSECURITY_DESCRIPTOR>(1);
    ULONG size = 0;
    SetLastError(0);
    EXPECT_EQ(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.text, c.revision, &descriptor, &size), c.result)
        << winplat::to_utf8(c.text);
    if (c.result) {
      EXPECT_GT(size, 0u);
      EXPECT_EQ(winplat::grants_owner_only(descriptor), c.owner_only) << winplat::to_utf8(c.text);
      LocalFree(descriptor);
    } else {
      EXPECT_EQ(descriptor, nullptr);
      EXPECT_EQ(GetLastError(), c.error) << winplat::to_utf8(c.text);
    }
  }
  EXPECT_FALSE(ConvertStringSecurityDescriptorToSecurityDescriptorW(nullptr, SDDL_REVISION_1, nullptr, nullptr));
  EXPECT_FALSE(winplat::grants_owner_only(nullptr));
}

class OwnerOnlyFiles : public winplat::testing::MachineRootTest {
 protected:
  static mode_t ModeOf(const char16_t* path) {
    struct stat status {};
    EXPECT_EQ(::stat(winplat::map_path(path)->c_str(), &status), 0);
    return status.st_mode & 0777;
  }
  static HANDLE Create(const char16_t* path, const char16_t* sddl, DWORD disposition) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    EXPECT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, &attributes, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    LocalFree(descriptor);
    return file;
  }
};

TEST_F(OwnerOnlyFiles, NewFileUnderAnOwnerOnlyDaclIsTheOwnersAlone) {
  const HANDLE file = Create(u"C:\\own.bin", u"D:P(A;;FA;;;OW)", CREATE_NEW);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_EQ(ModeOf(u"C:\\own.bin"), 0600u);
  const HANDLE shared = Create(u"C:\\shared.bin", u"D:(A;;FA;;;WD)", CREATE_NEW);
  ASSERT_NE(shared, INVALID_HANDLE_VALUE);
  CloseHandle(shared);
  EXPECT_NE(ModeOf(u"C:\\shared.bin") & 0044u, 0u);
}

TEST_F(OwnerOnlyFiles, AnExistingFileKeepsItsAccess) {
  const HANDLE first = CreateFileW(u"C:\\kept.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(first, INVALID_HANDLE_VALUE);
  CloseHandle(first);
  const mode_t before = ModeOf(u"C:\\kept.bin");
  const HANDLE again = Create(u"C:\\kept.bin", u"D:P(A;;FA;;;OW)", CREATE_ALWAYS);
  ASSERT_NE(again, INVALID_HANDLE_VALUE);
  CloseHandle(again);
  EXPECT_EQ(ModeOf(u"C:\\kept.bin"), before);
}

}  // namespace
