// The accounting help file of each language, and English for an index outside the language table.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/files.h"
#include "frame/help_file_path.h"
#include "testing/machine_root_fixture.h"

namespace {

// Each case pairs a language index with the help file expected in the x64 version-3 driver folder
// under the Windows directory.
class HelpFilePath : public winplat::testing::MachineRootTest {};

TEST_F(HelpFilePath, NamesTheLanguagesHelpFileInTheDriverFolder) {
  std::array<WCHAR, 200> windows{};
  ASSERT_GT(GetWindowsDirectoryW(windows.data(), 200), 0u);
  const std::u16string folder = std::u16string(windows.data()) + u"\\system32\\spool\\drivers\\x64\\3\\";
  // Indexes -1 and 1000000 test the fall-back to English; indexes 0 and 21 also name the English
  // file.
  const struct {
    int index;
    const char16_t* file;
  } cases[] = {
      {0, u"jivfyk_en.chm"},  {1, u"jivfyk_fr.chm"}, {3, u"jivfyk_de.chm"},  {13, u"jivfyk_cz.chm"},
      {20, u"jivfyk_ko.chm"}, {21, u"jivfyk_en.chm"}, {-1, u"jivfyk_en.chm"}, {1000000, u"jivfyk_en.chm"},
  };
  // The index is streamed into each failure message, so a failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(GetHelpFilePath(c.index), folder + c.file) << c.index;
}

}  // namespace
