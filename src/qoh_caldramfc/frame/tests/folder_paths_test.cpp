/*
 * Tests GetFolderOfPath on paths with and without backslashes. It also tests BrowseForFolder
 * through the UI test driver, which supplies the user's choice and records the shell calls made.
 */
#include <gtest/gtest.h>

#include <string>

#include "frame/folder_paths.h"
#include "ui/commdlg.h"
#include "ui_test_support.h"

namespace {

TEST(FolderOfPathTest, TextBeforeTheLastBackslash) {
  // A trailing backslash drops only itself, a leading one leaves an empty folder, and a path
  // without any backslash comes back whole.
  const struct {
    const char16_t* path;
    const char16_t* folder;
  } cases[] = {
      {u"C:\\Users\\plot\\AppData\\Local\\Temp\\store.xml", u"C:\\Users\\plot\\AppData\\Local\\Temp"},
      {u"C:\\exports\\", u"C:\\exports"},
      {u"C:\\file.xml", u"C:"},
      {u"\\file.xml", u""},
      {u"store.xml", u"store.xml"},
      {u"C:/exports/store.xml", u"C:/exports/store.xml"},  // only a backslash separates
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetFolderOfPath(c.path), c.folder) << winplat::to_utf8(c.path);
}

class BrowseForFolderTest : public UiTest {};

TEST_F(BrowseForFolderTest, ChosenFolderWithTheTitleAndAnEditBox) {
  driver().expect_choice(u"C:\\exports\\accounting");
  std::u16string folder = u"C:\\before";
  EXPECT_EQ(BrowseForFolder(u"Where to save the definition", folder, nullptr), TRUE);
  EXPECT_EQ(folder, u"C:\\exports\\accounting");
  const auto calls = driver().shell_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].call, "SHBrowseForFolderW");
  EXPECT_EQ(calls[0].title, u"Where to save the definition");
  // The flags must be exactly the edit box, with no other browse option.
  EXPECT_EQ(calls[0].flags, static_cast<DWORD>(BIF_EDITBOX));
}

TEST_F(BrowseForFolderTest, CancelledLeavesTheFolderAlone) {
  // An empty choice cancels the browser, so the FALSE result leaves the earlier text in place.
  driver().expect_choice(u"");
  std::u16string folder = u"C:\\before";
  EXPECT_EQ(BrowseForFolder(u"Where to save the definition", folder, nullptr), FALSE);
  EXPECT_EQ(folder, u"C:\\before");
  EXPECT_EQ(driver().shell_calls().size(), 1u);
}

}  // namespace
