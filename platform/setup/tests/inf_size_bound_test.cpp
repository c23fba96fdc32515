// INF files are read whole into memory, so a file over the bound does not open and is not published; one of
// exactly the bound's size still does.

#include <gtest/gtest.h>

#include "inf_test_support.h"
#include "setup/inf_file.h"
#include "testing/machine_root_fixture.h"

namespace {

using setup_tests::kVersionHead;
using setup_tests::write_file;

class InfSizeBoundTest : public winplat::testing::MachineRootTest {
 protected:
  // A valid printer INF padded with comment lines to exactly `size` bytes.
  static std::string InfOfSize(std::size_t size) {
    std::string text = std::string(kVersionHead) + "Class=Printer\r\n";
    const std::string comment = ";" + std::string(1021, 'x') + "\r\n";  // 1024 bytes a line
    while (text.size() + comment.size() <= size) text += comment;
    text += std::string(size - text.size(), ' ');
    return text;
  }
};

TEST_F(InfSizeBoundTest, AFileOverTheBoundDoesNotOpen) {
  struct Case {
    std::size_t size;
    DWORD error;  // NO_ERROR: it opens
  };
  for (const Case& c : {Case{winplat::inf::kMaxFileBytes, NO_ERROR},
                        Case{winplat::inf::kMaxFileBytes + 1, static_cast<DWORD>(ERROR_FILE_TOO_LARGE)}}) {
    SCOPED_TRACE(c.size);
    const std::u16string path = write_file(u"C:\\pkg\\large.inf", InfOfSize(c.size));
    UINT error_line = 99;
    SetLastError(NO_ERROR);
    HINF inf = SetupOpenInfFileW(path.c_str(), nullptr, INF_STYLE_WIN4, &error_line);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(error_line, 0u);
    if (c.error == NO_ERROR) {
      ASSERT_NE(inf, INVALID_HANDLE_VALUE);
      INFCONTEXT context{};
      EXPECT_TRUE(SetupFindFirstLineW(inf, u"version", u"class", &context));
      SetupCloseInfFile(inf);
    } else {
      EXPECT_EQ(inf, INVALID_HANDLE_VALUE);
    }
  }
}

TEST_F(InfSizeBoundTest, AFileOverTheBoundIsNotPublished) {
  const std::u16string path = write_file(u"C:\\pkg\\large.inf", InfOfSize(winplat::inf::kMaxFileBytes + 1));
  char16_t published[MAX_PATH] = {};
  EXPECT_FALSE(SetupCopyOEMInfW(path.c_str(), nullptr, SPOST_NONE, SP_COPY_NOOVERWRITE, published, MAX_PATH, nullptr,
                                nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  EXPECT_FALSE(setup_tests::exists(winplat::windows_folder() + u"\\inf\\oem0.inf"));
}

}  // namespace
