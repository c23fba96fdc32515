// Saving: the DOM's save with its three answers, the definition cache with its path and time recorded or
// error 1018, the folder choice of SaveAs, and a saved definition read back as the same document.

#include <optional>

#include "base/files.h"
#include "base/seams.h"
#include "entry_test_support.h"
#include "parser_test_support.h"
#include "registry/registry.h"
#include "store/accounting_store.h"
#include "store/definition_cache.h"

namespace {

using parser_test::FixtureText;
using parser_test::kFieldsFixture;
using parser_test::LoadedParser;
using parser_test::ParserTest;
using parser_test::Utf8;
using store_test::kStoreName;

// Makes three folders, and C:\Locked refuses writes through the seam until TearDown lifts the
// refusal again.
class Saving : public ParserTest {
 protected:
  void SetUp() override {
    ParserTest::SetUp();
    for (const char16_t* folder : {u"C:\\Cache", u"C:\\Locked", u"C:\\Data"}) ASSERT_TRUE(CreateDirectoryW(folder, nullptr));
    winplat::seams::set_folder_refuses_writes(u"C:\\Locked", true);
  }
  void TearDown() override {
    winplat::seams::set_folder_refuses_writes(u"C:\\Locked", false);
    ParserTest::TearDown();
  }

  // A read error and an empty stored path both give nullopt, so the tests compare the result with
  // an optional directly.
  static std::optional<std::u16string> StoredCachePath(HANDLE printer) {
    std::u16string path;
    if (ReadCachePath(printer, path) != ERROR_SUCCESS || path.empty()) return std::nullopt;
    return path;
  }
  static bool FileExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
};

// The answers are 400 when saved, 300 when the folder refuses writes, and 2 for no document or a
// missing folder; the file exists only for 400.
TEST_F(Saving, WriteXMLOnDiskAnswers) {
  const struct {
    const char* name;
    bool loaded;
    std::u16string path;
    int result;
  } cases[] = {
      {"no document", false, u"C:\\Cache\\empty.xml", 2},
      {"saved", true, u"C:\\Cache\\definition.xml", 400},
      {"a folder that refuses writes", true, u"C:\\Locked\\definition.xml", 300},
      {"a folder that does not exist", true, u"C:\\Missing\\Folder\\definition.xml", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // "<ledvin>" is not well-formed, so this parser holds no document.
    LoadedParser parser(c.loaded ? FixtureText(kFieldsFixture) : u"<ledvin>");
    parser->savePath = c.path;
    EXPECT_EQ(parser->WriteXMLOnDisk(), c.result);
    EXPECT_EQ(FileExists(c.path), c.result == 400);
  }
}

TEST_F(Saving, SaveToCacheRecordsThePathAndTimeOrShowsError1018) {
  entry_test::RecordingDialogs dialogs;
  LoadedParser parser(kFieldsFixture);
  parser->printer = printer_;
  parser->language = 3;

  // No stored path: the temporary folder and the store name.
  std::u16string defaultPath;
  // The default path is taken before saving, to compare with the path the save records.
  GetDefaultCachePath(defaultPath, printer_);
  ASSERT_FALSE(defaultPath.empty());
  EXPECT_EQ(parser->SaveToCache(), 1);
  EXPECT_TRUE(FileExists(defaultPath));
  EXPECT_EQ(StoredCachePath(printer_), defaultPath);
  const auto stamp = Stored(u"13A44");
  ASSERT_TRUE(stamp);
  // The recorded time is stored as 18 UTF-16 code units.
  EXPECT_EQ(stamp->bytes.size(), 18 * sizeof(char16_t));

  // A stored path in a folder that refuses writes.
  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kStorePath), ERROR_SUCCESS);
  ASSERT_EQ(WriteCachePath(u"C:\\Locked\\definition.xml", printer_), 0);
  EXPECT_EQ(parser->SaveToCache(), 0);
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].errorCode, 1018);
  EXPECT_EQ(dialogs.errors[0].languageIndex, 3);
  EXPECT_EQ(dialogs.errors[0].printer, printer_);
  EXPECT_EQ(dialogs.errors[0].parent, nullptr);
  EXPECT_EQ(StoredCachePath(printer_), u"C:\\Locked\\definition.xml");
  EXPECT_FALSE(Stored(u"13A44"));

  // A stored path whose folder is missing: not saved, nothing shown.
  ASSERT_EQ(WriteCachePath(u"C:\\Missing\\definition.xml", printer_), 0);
  // A missing folder fails without a dialog: the count stays at the one from the locked folder.
  EXPECT_EQ(parser->SaveToCache(), 0);
  EXPECT_EQ(dialogs.errors.size(), 1u);

  // A printer without store has no cache path.
  parser->printer = bare_;
  // The bare printer has no store, so there is no cache path, no save and no dialog.
  EXPECT_EQ(parser->SaveToCache(), 0);
  EXPECT_EQ(dialogs.errors.size(), 1u);
}

// An empty path or a refused write opens the folder choice, and the chosen folder joined to the
// store name becomes the cache path, with a trailing backslash not doubled; cancelling answers 0
// and records nothing, and other outcomes answer 1 with no choice offered.
TEST_F(Saving, SaveAsOffersTheFolderChoiceWhenItCannotWrite) {
  const std::u16string store = kStoreName;
  const struct {
    const char* name;
    std::u16string path;
    std::optional<std::u16string> choice;  // nothing: no folder choice offered
    int result;
    std::optional<std::u16string> cachePath;
  } cases[] = {
      {"no path: a folder", u"", u"C:\\Data", 1, u"C:\\Data\\" + store},
      {"no path: a drive root", u"", u"C:\\", 1, u"C:\\" + store},
      {"no path: a folder ending in a backslash", u"", u"C:\\Data\\", 1, u"C:\\Data\\" + store},
      {"no path: cancelled", u"", u"", 0, std::nullopt},
      {"access denied: a folder", u"C:\\Locked\\definition.xml", u"C:\\Data", 1, u"C:\\Data\\" + store},
      {"access denied: cancelled", u"C:\\Locked\\definition.xml", u"", 0, std::nullopt},
      {"written", u"C:\\Cache\\saved.xml", std::nullopt, 1, std::nullopt},
      {"another failure", u"C:\\Missing\\saved.xml", std::nullopt, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The result is ignored because the key may not exist yet.
    RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kStorePath);
    driver().reset();
    if (c.choice) driver().expect_choice(*c.choice);
    LoadedParser parser(kFieldsFixture);
    parser->printer = printer_;
    EXPECT_EQ(parser->SaveAs(c.path), c.result);
    EXPECT_EQ(StoredCachePath(printer_), c.cachePath);
    const auto calls = driver().shell_calls();
    ASSERT_EQ(calls.size(), c.choice ? 1u : 0u);
    if (c.choice) {
      EXPECT_EQ(calls[0].call, "SHBrowseForFolderW");
      EXPECT_EQ(Utf8(calls[0].title), "Save XML file");
    }
    // The choice writes nothing: the next SaveToCache does.
    EXPECT_FALSE(FileExists(u"C:\\Data\\" + store));
    // Only the written case leaves a file at its path.
    EXPECT_EQ(FileExists(c.path), c.path == u"C:\\Cache\\saved.xml");
    // Any unexpected call the driver saw fails the case.
    for (const std::string& error : driver().errors()) ADD_FAILURE() << error;
  }
}

TEST_F(Saving, ASavedDefinitionHasNoDoctypeAndReadsBackAsTheSameDocument) {
  std::u16string text = FixtureText(kFieldsFixture);
  // The DOCTYPE is put in so the saved copy can be checked for its absence.
  text.insert(text.find(u"<ledvin>"), u"<!DOCTYPE ledvin SYSTEM \"ledvin.dtd\">\r\n");
  LoadedParser original(text);
  ASSERT_EQ(original.loaded(), 1);
  original->printer = printer_;
  ASSERT_EQ(original->SaveToCache(), 1);

  std::u16string cached;
  ASSERT_TRUE(ReadDefinitionCache(printer_, cached));
  EXPECT_EQ(cached.find(u"DOCTYPE"), std::u16string::npos);
  EXPECT_NE(cached.find(u"Kostenstelle Stra\u00DFe \u20AC \u65E5\u672C"), std::u16string::npos);

  // Read back from the text and from the file itself, each saves what the original saves.
  LoadedParser fromText(cached);
  ASSERT_EQ(fromText.loaded(), 1);
  CXMLParser fromFile;
  // The same cache read as a file by its path rather than as text.
  ASSERT_EQ(fromFile.InitParser(CacheFilePath(printer_)), 1);
  original->savePath = u"C:\\Cache\\original.xml";
  fromText->savePath = u"C:\\Cache\\text.xml";
  fromFile.savePath = u"C:\\Cache\\file.xml";
  ASSERT_EQ(original->WriteXMLOnDisk(), 400);
  ASSERT_EQ(fromText->WriteXMLOnDisk(), 400);
  ASSERT_EQ(fromFile.WriteXMLOnDisk(), 400);
  // All three saves must match byte for byte.
  const std::string saved = store_test::FileBytes(root() / "c/Cache/original.xml");
  EXPECT_EQ(store_test::FileBytes(root() / "c/Cache/text.xml"), saved);
  EXPECT_EQ(store_test::FileBytes(root() / "c/Cache/file.xml"), saved);
  std::u16string id;
  // The reloaded text still finds the non-ASCII caption and its parent's id.
  EXPECT_EQ(fromText->GetParentIDByCaption(u"Kostenstelle Stra\u00DFe \u20AC \u65E5\u672C", id), 1);
  EXPECT_EQ(Utf8(id), "cost");
  fromFile.ReleaseParser();
}

}  // namespace
