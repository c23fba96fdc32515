// The published package paths as the setup program's buffer of 260 characters receives them.
#include "engine/package_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CopyPackagePathTest, CopiesUpTo259CharactersAndTheZero) {
  const struct {
    std::size_t length;
    std::size_t copied;
  } cases[] = {{0, 0}, {1, 1}, {258, 258}, {259, 259}, {260, 259}, {400, 259}};
  for (const auto& c : cases) {
    std::u16string path(c.length, u'p');
    if (!path.empty()) path.back() = u'z';  // the last character, to see a cut
    WCHAR buffer[kPackagePathBufferLength + 1];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(CopyPackagePath(path, buffer), 0) << c.length;
    EXPECT_EQ(std::u16string(buffer), path.substr(0, c.copied)) << c.length;
    EXPECT_EQ(buffer[kPackagePathBufferLength], u'#') << "written past the buffer for " << c.length;
  }
}

TEST(CopyPackagePathTest, WithoutABufferNothingIsCopied) { EXPECT_NE(CopyPackagePath(u"C:\\x.inf", nullptr), 0); }

}  // namespace
