// The custom size list file through the Custom size dialog's Export all and Import buttons, on the real store:
// the exported bytes as tools that are not ours read them (the driver's scrambler, iconv, xmllint), an import
// of one's own export that changes nothing, names that travel exactly to another printer's local list, and
// files that are refused.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "entry/dialog_requests.h"
#include "profiles/tests/recorded_errors.h"
#include "profiles/custom_size_list_file.h"
#include "profiles/custom_size_warnings_ids.h"
#include "profiles/settings_file_transfer.h"
#include "custom_full_paper_test_support.h"

namespace {

using custom_size_test::DialogSession;

// Names that XML, the tagged text and its escapes each treat specially.
const std::vector<std::u16string> kSpecialNames = {u"Tom & Jerry", u"<A1>", u"a > b", u"&lt;", u"C:\\plans\\big",
                                                   u"50% \\%"};

// Runs the real dialog on the real store. Files sit on a mapped C: drive, and file choices are
// scripted through the driver.
class CustomSizeListFileDialogTest : public custom_size_test::CustomFullPaperTest {
 protected:
  // Maps a dialog-side path onto the host file system. A path that cannot be mapped fails the test
  // and yields an empty path.
  static std::filesystem::path Host(std::u16string_view path) {
    const auto mapped = winplat::map_path(path);
    EXPECT_TRUE(mapped.has_value());
    return mapped.value_or(std::filesystem::path());
  }
  // Creates the parent folders first, so a test can write a file into a folder that does not exist
  // yet.
  static void Write(std::u16string_view path, const std::vector<BYTE>& bytes) {
    std::filesystem::create_directories(Host(path).parent_path());
    std::ofstream(Host(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  static std::vector<BYTE> Read(std::u16string_view path) {
    std::ifstream file(Host(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }
  // Produces the bytes the way an export writes them: the text as transfer bytes, scrambled from
  // offset 0.
  static std::vector<BYTE> Scrambled(std::u16string_view text) {
    std::vector<BYTE> bytes = TextToTransferBytes(text);
    ScrambleFrom(bytes, 0);
    return bytes;
  }

  // Presses the button and picks the file (empty: cancels the file dialog).
  static void Transfer(DialogSession& s, int button, std::u16string path) {
    // The choice is queued before the click because the file dialog opens inside the click.
    driver().expect_choice(std::move(path));
    s.click(button);
  }

};

// The special names go to the shared list and Poster to the local list, so the export holds sizes
// from both lists.
TEST_F(CustomSizeListFileDialogTest, ExportedFileIsScrambledUtf16XmlThatOtherToolsRead) {
  std::vector<CustomSizeEntry> shared;
  for (const std::u16string& name : kSpecialNames) shared.push_back(custom_size_test::Size(name, 300, 400));
  StoreShared(shared);
  StoreLocal({custom_size_test::Size(u"Poster", 600, 900)});
  // A folder with a point: the extension is still added to the file name.
  const std::u16string chosen = u"C:\\exports.d\\sizes";
  std::filesystem::create_directories(Host(u"C:\\exports.d"));
  RunDialog([&](DialogSession& s) {
    Transfer(s, IDC_CUSTOM_EXPORT_ALL, chosen);
    s.press_key(VK_ESCAPE);
  });
  // The extension is appended even though the folder name already contains a point.
  const std::vector<BYTE> bytes = Read(chosen + u".cpsz");
  ASSERT_FALSE(bytes.empty());

  std::vector<CustomSizeRecord> records;
  for (const CustomSizeEntry& entry : shared) records.push_back(ToCustomSizeRecord(entry));
  // The expected text is built from the same records, shared list first, so the file must hold
  // exactly this text.
  const std::u16string text =
      BuildCustomSizeExportText(records, std::vector{ToCustomSizeRecord(custom_size_test::Size(u"Poster", 600, 900))});
  // No header, mark or terminator: two bytes per character.
  EXPECT_EQ(bytes.size(), 2 * text.size());
  // Unscrambled UTF-16LE XML would begin with the byte '<'.
  EXPECT_NE(bytes[0], '<');

  const std::filesystem::path file = Host(chosen + u".cpsz");
  const std::filesystem::path clear = file.parent_path() / "clear.txt";
  const std::filesystem::path utf8 = file.parent_path() / "sizes.xml";
  // Each tool must exit with 0: the driver's scrambler undoes the scramble, iconv converts
  // UTF-16LE to UTF-8, and xmllint checks that the result is well-formed XML. Paths are
  // single-quoted for the shell.
  ASSERT_EQ(std::system((std::string(DEFSCRAMBLE) + " '" + file.string() + "' '" + clear.string() + "'").c_str()), 0);
  ASSERT_EQ(std::system((std::string(ICONV) + " -f UTF-16LE -t UTF-8 '" + clear.string() + "' > '" + utf8.string() +
                         "'").c_str()),
            0);
  EXPECT_EQ(std::system((std::string(XMLLINT) + " --noout '" + utf8.string() + "'").c_str()), 0);
  std::ifstream xml(utf8);
  const std::string written{std::istreambuf_iterator<char>(xml), std::istreambuf_iterator<char>()};
  // The unscrambled file must equal the built text byte for byte, with the special names escaped
  // exactly as that text escapes them.
  EXPECT_EQ(written, winplat::to_utf8(text));
}

// Importing the file just exported finds every name already present with the same size, so no
// question, box or change follows.
TEST_F(CustomSizeListFileDialogTest, ImportOfOnesOwnExportChangesNothingAndAnotherPrinterGetsItLocally) {
  std::vector<CustomSizeEntry> shared;
  for (const std::u16string& name : kSpecialNames) shared.push_back(custom_size_test::Size(name, 300, 400));
  StoreShared(shared);
  StoreLocal({custom_size_test::Size(u"Poster", 600, 900)});
  const std::u16string file = u"C:\\sizes.cpsz";
  RunDialog([&](DialogSession& s) {
    Transfer(s, IDC_CUSTOM_EXPORT_ALL, file);
    Transfer(s, IDC_CUSTOM_IMPORT, file);
    EXPECT_EQ(Children(s, SharedRoot(s)), kSpecialNames);
    EXPECT_EQ(Children(s, LocalRoot(s)), std::vector<std::u16string>{u"Poster"});
    s.ok();
  });
  EXPECT_FALSE(modified_);
  EXPECT_TRUE(Boxes().empty());

  // Where the lists are empty, every size lands in the local list, its name exactly as it was.
  StoreShared({});
  StoreLocal({});
  RunDialog([&](DialogSession& s) {
    EXPECT_FALSE(s.enabled(IDC_CUSTOM_EXPORT_ALL));
    Transfer(s, IDC_CUSTOM_IMPORT, file);
    EXPECT_TRUE(s.enabled(IDC_CUSTOM_EXPORT_ALL));
    s.ok();
  });
  EXPECT_TRUE(modified_);
  // The shared sizes come first, then the local one, in file order, and all of them go into the
  // local list.
  std::vector<std::u16string> expected = kSpecialNames;
  expected.push_back(u"Poster");
  EXPECT_EQ(Names(StoredLocal()), expected);
  EXPECT_TRUE(StoredShared().empty());
}

// Each case writes the file anew, and each must end with exactly one error box and an empty local
// list.
TEST_F(CustomSizeListFileDialogTest, FilesThatHoldNoWholeListAreRefused) {
  const std::u16string sizeText =
      u"<CustomPaper><PaperName>A</PaperName><WidthMm>3000</WidthMm><LengthMm>4000</LengthMm></CustomPaper>";
  std::vector<BYTE> large = Scrambled(sizeText);
  // Zero bytes pad the scrambled text to one byte past kTransferFileLimit.
  large.resize(kTransferFileLimit + 1, 0);
  const struct {
    const char* what;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"the right text, not scrambled", TextToTransferBytes(sizeText)},
      {"an empty list", Scrambled(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><CustomSizeList></CustomSizeList>")},
      {"an empty file", {}},
      {"a size, but above 1 MiB", large},
      {"an export cut after its first size",
       Scrambled(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><CustomSizeList>" + sizeText + u"<CustomPa")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    driver().reset();
    Write(u"C:\\in\\sizes.cpsz", c.bytes);
    // The box that is expected is answered with OK.
    driver().expect_message_box(IDOK);
    RunDialog([&](DialogSession& s) {
      Transfer(s, IDC_CUSTOM_IMPORT, u"C:\\in\\sizes.cpsz");
      EXPECT_TRUE(Children(s, LocalRoot(s)).empty());
      s.press_key(VK_ESCAPE);
    });
    EXPECT_FALSE(modified_);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Invalid custom page size file.");
    EXPECT_EQ(boxes[0].caption, u"Error");
    // Only the error-icon bit of the box type is checked.
    EXPECT_EQ(boxes[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
  }
}

// An empty choice cancels the file dialog. The third export names a folder that does not exist.
TEST_F(CustomSizeListFileDialogTest, CancelledFileDialogsAndAMissingFolderWriteNothing) {
  StoreLocal({custom_size_test::Size(u"Poster", 600, 900)});
  RecordedErrors errors;
  // Errors are recorded in errors for this run, and the previous handler is put back after the
  // dialog closes.
  DialogRequests* previous = InstallDialogs(&errors);
  RunDialog([&](DialogSession& s) {
    Transfer(s, IDC_CUSTOM_EXPORT_ALL, u"");
    Transfer(s, IDC_CUSTOM_IMPORT, u"");
    Transfer(s, IDC_CUSTOM_EXPORT_ALL, u"C:\\missing\\sizes.cpsz");
    s.press_key(VK_ESCAPE);
  });
  InstallDialogs(previous);
  EXPECT_FALSE(modified_);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(errors.errors.size(), 1u);
  // There is only one error, from the missing folder, because the cancels report nothing. Its code
  // is ERROR_ACCESS_DENIED shifted left by 16 bits, and the chosen path is its insert.
  EXPECT_EQ(errors.errors[0].errorCode, ERROR_ACCESS_DENIED << 16);
  EXPECT_EQ(errors.errors[0].firstInsert, u"C:\\missing\\sizes.cpsz");
  // The export must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(Host(u"C:\\missing")));
}

// The file holds Poster at 600 by 1000 mm as a local size, while the store holds Poster at 600 by
// 900, so the import asks whether to replace it.
TEST_F(CustomSizeListFileDialogTest, AnImportedSizeReplacesALocalOneWhenTheUserSaysSo) {
  const std::u16string file = u"C:\\poster.cpsz";
  Write(file, Scrambled(BuildCustomSizeExportText(
                  {}, std::vector{ToCustomSizeRecord(custom_size_test::Size(u"Poster", 600, 1000))})));
  // Runs once with No and once with Yes, resetting the store to the 900 mm Poster each time.
  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    StoreLocal({custom_size_test::Size(u"Poster", 600, 900)});
    RunDialog([&](DialogSession& s) {
      driver().expect_dialog([&](DialogSession& question) {
        EXPECT_EQ(question.text(IDC_CUSTOM_EXISTS_OLD_SIZE), u"(600x900) mm");
        EXPECT_EQ(question.text(IDC_CUSTOM_EXISTS_NEW_SIZE), u"(600x1000) mm");
        question.click(answer);
      });
      Transfer(s, IDC_CUSTOM_IMPORT, file);
      s.ok();
    });
    EXPECT_EQ(modified_, answer == IDYES);
    const std::vector<CustomSizeEntry> local = StoredLocal();
    ASSERT_EQ(local.size(), 1u);
    // custom_size_test::Size takes width and length in millimetres, and the store keeps tenths, so
    // a length of 900 mm is 9000 and 1000 mm is 10000.
    EXPECT_EQ(local[0].length, answer == IDYES ? 10000 : 9000);
  }
}

}  // namespace
