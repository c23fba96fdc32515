#include "profiles/settings_file_transfer.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/winerror.h"
#include "entry/dialog_requests.h"
#include "profiles/tests/recorded_errors.h"
#include "settings/decrypt_encrypt.h"
#include "testing/machine_root_fixture.h"
#include "ui/commdlg.h"
#include "ui/modal_driver.h"

namespace {

using winplat::ui::ModalDriver;

class SettingsFileTransferTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    ModalDriver::instance().reset();
    previous_ = InstallDialogs(&errors_);
    std::filesystem::create_directories(root() / "c" / "out");
  }
  void TearDown() override {
    InstallDialogs(previous_);
    for (const std::string& error : ModalDriver::instance().errors()) ADD_FAILURE() << error;
    ModalDriver::instance().reset();
  }
  std::filesystem::path Host(std::string_view name) const { return root() / "c" / "out" / name; }
  static std::u16string Windows(std::u16string_view name) { return u"C:\\out\\" + std::u16string(name); }
  static std::vector<BYTE> HostBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  RecordedErrors errors_;
  DialogRequests* previous_ = nullptr;
  TransferFileOwner owner_{};
};

// The filter's pieces, split at its NULs, up to the list's closing double NUL.
std::vector<std::u16string> FilterPieces(const TransferFilter& filter) {
  std::vector<std::u16string> pieces;
  std::size_t at = 0;
  while (at < kTransferFilterChars && filter[at] != u'\0') {
    pieces.emplace_back(filter + at);
    at += pieces.back().size() + 1;
  }
  return pieces;
}

TEST(TransferFilterTest, TextsAreCutSoThatTheListFitsTheBuffer) {
  const std::u16string long90(90, u'k');
  const std::u16string long200(200, u'a');
  struct Case {
    std::u16string kind;
    std::u16string allFiles;
    std::u16string keptKind;
    std::u16string keptAllFiles;
  };
  // "*.cpsz" (6), "*.*" (3) and five NULs leave 86 characters for the two texts.
  const Case cases[] = {
      {u"Custom page size Files", u"All Files", u"Custom page size Files", u"All Files"},
      {std::u16string(77, u'k'), u"All Files", std::u16string(77, u'k'), u"All Files"},
      {long90, u"All Files", std::u16string(77, u'k'), u"All Files"},
      {long90, long200, u"", std::u16string(86, u'a')},
      {u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    TransferFilter filter;
    std::fill(std::begin(filter), std::end(filter), u'x');
    BuildTransferFilter(c.kind, u"*.cpsz", c.allFiles, filter);
    const std::u16string expected = c.keptKind + u'\0' + u"*.cpsz" + u'\0' + c.keptAllFiles + u'\0' + u"*.*";
    EXPECT_EQ(std::u16string(filter, expected.size()), expected);
    EXPECT_TRUE(std::all_of(filter + expected.size(), std::end(filter), [](WCHAR c) { return c == u'\0'; }));
  }
}

TEST(TransferFilterTest, OwnerTextsComeFromTheCatalogue) {
  TransferFilter filter;
  BuildTransferFilter(TransferFileOwner{}, kProfileFileKind, filter);
  EXPECT_EQ(FilterPieces(filter), (std::vector<std::u16string>{u"Template Files", u"*.cnf", u"All Files", u"*.*"}));
}

TEST(TransferPathTest, ExtensionIsAddedWhenTheFileNameHasNone) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"C:\\out\\sizes", u"C:\\out\\sizes.cpsz"},
      {u"C:\\out.d\\sizes", u"C:\\out.d\\sizes.cpsz"},
      {u"C:\\out\\sizes.txt", u"C:\\out\\sizes.txt"},
      {u"C:\\out\\sizes.", u"C:\\out\\sizes."},
      {u"/home/a.b/sizes", u"/home/a.b/sizes.cpsz"},
      {u"sizes", u"sizes.cpsz"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(WithTransferExtension(path, kCustomSizeFileKind), expected);
}

TEST(TransferPathTest, TitleIsTheFileNameWithoutFolderAndExtension) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"C:\\a.b\\Poster.cnf", u"Poster"},
      {u"C:\\a\\Jiv Config.x.cnf", u"Jiv Config.x"},
      {u"C:\\a.b\\NoExtension", u"NoExtension"},
      {u"plain.cnf", u"plain"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(TransferFileTitle(path), expected);
}

TEST(TransferBytesTest, TextIsLittleEndianWithoutMarkOrTerminator) {
  const std::u16string text = u"A\u00e9\u4e2d";
  const std::vector<BYTE> bytes = TextToTransferBytes(text);
  EXPECT_EQ(bytes, (std::vector<BYTE>{0x41, 0x00, 0xE9, 0x00, 0x2D, 0x4E}));
  EXPECT_EQ(TransferBytesToText(bytes), text);
}

TEST(TransferBytesTest, TextEndsAtTheFirstNulOrBeforeAnOddByte) {
  const std::vector<BYTE> withNul{0x41, 0x00, 0x00, 0x00, 0x42, 0x00};
  EXPECT_EQ(TransferBytesToText(withNul), u"A");
  const std::vector<BYTE> odd{0x41, 0x00, 0x42};
  EXPECT_EQ(TransferBytesToText(odd), u"A");
}

TEST(ScrambleFromTest, BlocksCountFromTheOffsetAndTheSecondPassRestores) {
  std::vector<BYTE> original(20 + 2500);
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<BYTE>(i * 7);
  std::vector<BYTE> bytes = original;
  ScrambleFrom(bytes, 20);
  EXPECT_TRUE(std::equal(original.begin(), original.begin() + 20, bytes.begin()));
  // Each 1000-byte block from the offset on is scrambled as a block of its own.
  for (std::size_t block = 20; block < original.size(); block += 1000) {
    const std::size_t length = std::min<std::size_t>(1000, original.size() - block);
    std::vector<BYTE> expected(original.begin() + block, original.begin() + block + length);
    CDecryptEncrypt().XorBlock(expected.data(), static_cast<DWORD>(length));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin() + block)) << block;
  }
  ScrambleFrom(bytes, 20);
  EXPECT_EQ(bytes, original);
}

TEST_F(SettingsFileTransferTest, WrittenFileHoldsTheClearPartThenTheScrambledRest) {
  std::vector<BYTE> bytes(20 + 1500);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i);
  const std::vector<BYTE> kept = bytes;
  ASSERT_EQ(WriteTransferFile(Windows(u"profile.cnf"), bytes, 20), 0u);
  EXPECT_EQ(bytes, kept);
  std::vector<BYTE> expected = bytes;
  ScrambleFrom(expected, 20);
  EXPECT_EQ(HostBytes(Host("profile.cnf")), expected);

  std::vector<BYTE> read;
  ASSERT_EQ(ReadTransferFile(Windows(u"profile.cnf"), read), 0u);
  EXPECT_EQ(read, expected);
}

TEST_F(SettingsFileTransferTest, ExistingFileIsReplaced) {
  std::ofstream(Host("old.cpsz")) << std::string(5000, 'x');
  const std::vector<BYTE> bytes{1, 2, 3, 4};
  ASSERT_TRUE(ExportTransferFile(owner_, Windows(u"old.cpsz"), bytes, 0));
  EXPECT_EQ(HostBytes(Host("old.cpsz")).size(), 4u);
  EXPECT_TRUE(errors_.errors.empty());
}

TEST_F(SettingsFileTransferTest, FailedCreationShowsTheErrorWithThePath) {
  owner_.languageIndex = 3;
  const std::vector<BYTE> bytes{1, 2};
  const std::u16string missingFolder = u"C:\\missing\\sizes.cpsz";
  EXPECT_FALSE(ExportTransferFile(owner_, missingFolder, bytes, 0));
  ASSERT_EQ(errors_.errors.size(), 1u);
  // A missing folder is shown as a refused write.
  EXPECT_EQ(errors_.errors[0].errorCode, ERROR_ACCESS_DENIED << 16);
  EXPECT_EQ(errors_.errors[0].firstInsert, missingFolder);
  EXPECT_EQ(errors_.errors[0].languageIndex, 3);
}

TEST_F(SettingsFileTransferTest, FailedWriteRemovesThePartialFileAndShowsTheError) {
  // In a child process whose files may not grow beyond 100 bytes: creation works, the writes fail part-way.
  const std::vector<BYTE> bytes(3000, 0x41);
  const auto writeWithLimit = [&] {
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    const bool written = ExportTransferFile(owner_, Windows(u"partial.cnf"), bytes, 20);
    const bool removed = !std::filesystem::exists(Host("partial.cnf"));
    const bool told = errors_.errors.size() == 1 && errors_.errors[0].errorCode == (ERROR_WRITE_FAULT << 16) &&
                      errors_.errors[0].firstInsert == Windows(u"partial.cnf");
    return !written && removed && told;
  };
  EXPECT_EXIT(std::_Exit(writeWithLimit() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

// The same failure over an earlier export: that file keeps its bytes, and nothing else is left in the folder.
TEST_F(SettingsFileTransferTest, FailedWriteKeepsTheEarlierFile) {
  const std::string earlier(60, 'e');
  std::ofstream(Host("earlier.cnf")) << earlier;
  const std::vector<BYTE> bytes(3000, 0x41);
  const auto writeWithLimit = [&] {
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    signal(SIGXFSZ, SIG_IGN);
    const bool written = ExportTransferFile(owner_, Windows(u"earlier.cnf"), bytes, 20);
    const std::vector<BYTE> held = HostBytes(Host("earlier.cnf"));
    const bool kept = std::string(held.begin(), held.end()) == earlier;
    const bool alone = std::distance(std::filesystem::directory_iterator(Host("")), {}) == 1;
    return !written && kept && alone && errors_.errors.size() == 1;
  };
  EXPECT_EXIT(std::_Exit(writeWithLimit() ? 0 : 1), ::testing::ExitedWithCode(0), "");
  // And a write that succeeds (left clear) leaves the new file alone under the name.
  ASSERT_TRUE(ExportTransferFile(owner_, Windows(u"earlier.cnf"), bytes, bytes.size()));
  EXPECT_EQ(HostBytes(Host("earlier.cnf")), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Host("")), {}), 1);
}

TEST_F(SettingsFileTransferTest, FileAboveTheLimitIsRefusedBeforeReading) {
  std::filesystem::resize_file((std::ofstream(Host("big.cnf")), Host("big.cnf")), kTransferFileLimit + 1);
  std::vector<BYTE> read{9};
  EXPECT_EQ(ReadTransferFile(Windows(u"big.cnf"), read), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  EXPECT_TRUE(read.empty());
  std::filesystem::resize_file(Host("big.cnf"), kTransferFileLimit);
  EXPECT_EQ(ReadTransferFile(Windows(u"big.cnf"), read), 0u);
  EXPECT_EQ(read.size(), kTransferFileLimit);
}

TEST_F(SettingsFileTransferTest, MissingFileGivesItsError) {
  std::vector<BYTE> read;
  EXPECT_EQ(ReadTransferFile(Windows(u"none.cnf"), read), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(SettingsFileTransferTest, FileDialogsAskAsTheCommandsNeed) {
  TransferFilter filter;
  BuildTransferFilter(owner_, kProfileFileKind, filter);
  ModalDriver::instance().expect_choice(u"C:\\out\\mine");
  EXPECT_EQ(ChooseTransferFile(owner_, kProfileFileKind, true, 3123, filter), u"C:\\out\\mine");
  ModalDriver::instance().expect_choice(u"");
  EXPECT_EQ(ChooseTransferFile(owner_, kCustomSizeFileKind, false, 6471, filter), u"");

  const std::vector<winplat::ui::ShellCall> calls = ModalDriver::instance().shell_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].call, "GetSaveFileNameW");
  EXPECT_EQ(calls[0].title, u"Export template");
  EXPECT_EQ(calls[0].folder, u"c:");
  EXPECT_EQ(calls[0].file, u"*.cnf");
  EXPECT_EQ(calls[0].flags & (OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST), 0u);
  EXPECT_EQ(calls[1].call, "GetOpenFileNameW");
  EXPECT_EQ(calls[1].title, u"Import custom page sizes");
  EXPECT_EQ(calls[1].file, u"*.cpsz");
  EXPECT_EQ(calls[1].flags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
}

}  // namespace
