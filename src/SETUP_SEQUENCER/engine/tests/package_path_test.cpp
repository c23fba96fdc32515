// The published package paths as the setup program's buffer of 260 characters receives them.
#include "engine/package_path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

TEST(CopyPackagePathTest, CopiesAPathThatFitsAndCutsNone) {
  const struct {
    std::size_t length;
    std::int32_t answer;
    std::size_t copied;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {258, 0, 258}, {259, 0, 259}, {260, ERANGE, 0}, {400, ERANGE, 0}};
  for (const auto& c : cases) {
    std::u16string path(c.length, u'p');
    if (!path.empty()) path.back() = u'z';  // the last character, to see a cut
    WCHAR buffer[kPackagePathBufferLength + 1];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(CopyPackagePath(path, buffer), c.answer) << c.length;
    EXPECT_EQ(std::u16string(buffer), path.substr(0, c.copied)) << c.length;
    EXPECT_EQ(buffer[kPackagePathBufferLength], u'#') << "written past the buffer for " << c.length;
  }
}

TEST(CopyPackagePathTest, WithoutABufferNothingIsCopied) { EXPECT_EQ(CopyPackagePath(u"C:\\x.inf", nullptr), EINVAL); }

}  // namespace
