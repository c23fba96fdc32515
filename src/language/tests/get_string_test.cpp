/*
 * Checks the language DLLs' GetString export by loading each DLL with LoadLibraryW and calling the
 * export through LanguageDll. The fixture DLL from the test binary directory covers the buffer
 * rules: the whole buffer cleared, 0 with the buffer untouched for ids without text, tiny or
 * invalid counts, and the 31-character cut for the short-name id ranges. The built language DLLs
 * in the output directory are then checked for the shared language names and English texts. The
 * Spanish DLL's version resource is also checked for its translation pair and original file name.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/modules.h"
#include "base/version.h"
#include "base/winplat.h"
#include "entry/language_table.h"
#include "testing/machine_root_fixture.h"

namespace {

using GetStringFn = int(WINAPI*)(UINT id, WCHAR* buffer, int count);

// Gives the Windows form of a path as the UTF-16 string that LoadLibraryW and GetFileVersionInfoW
// take.
std::u16string WindowsPath(const std::filesystem::path& path) { return winplat::to_windows_path(path); }

// Owns one loaded module: it loads in the constructor and frees in the destructor. Copying is
// deleted so FreeLibrary runs once per load.
class LanguageDll {
 public:
  explicit LanguageDll(const std::filesystem::path& path) : path_(WindowsPath(path)) {
    module_ = LoadLibraryW(path_.c_str());
    if (module_) getString_ = reinterpret_cast<GetStringFn>(GetProcAddress(module_, "GetString"));
  }
  ~LanguageDll() {
    if (module_) FreeLibrary(module_);
  }
  LanguageDll(const LanguageDll&) = delete;
  LanguageDll& operator=(const LanguageDll&) = delete;

  // True only when the GetString export was found; a failed load also leaves getString_ null.
  bool loaded() const { return getString_ != nullptr; }
  const std::u16string& path() const { return path_; }
  // Calls through the export pointer without a check, so each test asserts loaded() before using
  // it.
  int Get(UINT id, WCHAR* buffer, int count) const { return getString_(id, buffer, count); }
  // The text of an id through a zeroed 500-character buffer, as the user-interface DLL asks.
  std::u16string Text(UINT id) const {
    std::array<WCHAR, 500> buffer{};
    return Get(id, buffer.data(), 500) ? std::u16string(buffer.data()) : u"<none>";
  }

 private:
  std::u16string path_;
  HMODULE module_ = nullptr;
  GetStringFn getString_ = nullptr;
};

class GetStringTest : public winplat::testing::MachineRootTest {
 protected:
  // A member, so every test loads its own copy of the fixture DLL and frees it when the test ends.
  LanguageDll fixture_{winplat::testing::test_bin_dir() / "language_fixture.dll"};
};

TEST_F(GetStringTest, WholeTextAndTerminator) {
  ASSERT_TRUE(fixture_.loaded());
  std::array<WCHAR, 500> buffer;
  // The '#' fill shows what GetString writes: buffer[499] can only be zero if all 500 characters
  // were cleared, not just the one after the text.
  buffer.fill(u'#');
  EXPECT_NE(fixture_.Get(3001, buffer.data(), 500), 0);
  EXPECT_EQ(std::u16string(buffer.data()), u"Whole text of 3001");
  EXPECT_EQ(buffer[499], u'\0');  // the whole buffer is cleared first
}

TEST_F(GetStringTest, UnknownIdLeavesTheBufferAndAnswersZero) {
  ASSERT_TRUE(fixture_.loaded());
  // The fixture holds no text for any of these ids. The 8-character compare uses an explicit
  // length because an untouched buffer has no terminator.
  for (const UINT id : {5000u, 0u, 3003u, 65535u}) {
    std::array<WCHAR, 8> buffer;
    buffer.fill(u'#');
    EXPECT_EQ(fixture_.Get(id, buffer.data(), 8), 0) << id;
    EXPECT_EQ(std::u16string(buffer.data(), 8), u"########") << id;
  }
}

TEST_F(GetStringTest, ShortNameRangesAreCutTo31Characters) {
  ASSERT_TRUE(fixture_.loaded());
  const struct {
    UINT id;
    bool shortName;
  } cases[] = {{3002, false}, {6035, true}, {6084, true}, {6085, false}, {7000, true}, {7042, true}, {7043, false},
               {7549, false}, {7550, true}, {7573, true}, {7574, false}, {7575, true}, {7598, true}, {7599, false}};
  for (const auto& c : cases) {
    const std::u16string text = fixture_.Text(c.id);
    // The texts at these ids are longer than 31 characters, so a size of exactly 31 shows the cut.
    // Each range is tried at both ends and at the neighbour just outside it.
    ASSERT_GT(text.size(), 31u - (c.shortName ? 1 : 0)) << c.id;
    EXPECT_EQ(text.size() == 31, c.shortName) << c.id;
  }
}

TEST_F(GetStringTest, SmallBuffersGetWhatFits) {
  ASSERT_TRUE(fixture_.loaded());
  const struct {
    int count;
    int answer_nonzero;
    const char16_t* text;
  } cases[] = {{1, 1, u""}, {2, 1, u"W"}, {6, 1, u"Whole"}, {0, 0, u"@@@@@@@@"}, {-1, 0, u"@@@@@@@@"}};
  for (const auto& c : cases) {
    std::array<WCHAR, 9> buffer;
    buffer.fill(u'@');
    // The fixed terminator lets an untouched buffer read as "@@@@@@@@".
    buffer[8] = u'\0';
    const int answer = fixture_.Get(3001, buffer.data(), c.count);
    EXPECT_EQ(answer != 0, c.answer_nonzero != 0) << c.count;
    EXPECT_EQ(std::u16string(buffer.data()), c.text) << c.count;
  }
  // A null buffer answers 0 even with a large count.
  EXPECT_EQ(fixture_.Get(3001, nullptr, 500), 0);
}

TEST_F(GetStringTest, EveryLanguageDllNamesEveryLanguage) {
  for (int index = 0; index < kLanguageCount; ++index) {
    const std::u16string code(LanguageCode(index));
    // Each language code names one DLL, "jivfykl" + code + ".dll".
    const LanguageDll dll(winplat::testing::output_dir() / ("jivfykl" + winplat::to_utf8(code) + ".dll"));
    ASSERT_TRUE(dll.loaded()) << winplat::to_utf8(code);
    // Every DLL, whatever its language, must give the language names in their own scripts and text
    // 7067.
    EXPECT_EQ(dll.Text(6142), u"English (UK)");
    EXPECT_EQ(dll.Text(6151), u"Español");
    EXPECT_EQ(dll.Text(6157), u"中文 (简体)");
    EXPECT_EQ(dll.Text(6162), u"한국어");
    EXPECT_EQ(dll.Text(7067), u"Draft Paper");  // stands only in the language DLLs
  }
}

TEST_F(GetStringTest, EnglishDllsHoldTheEnglishTexts) {
  for (const char* code : {"en", "us"}) {
    const LanguageDll dll(winplat::testing::output_dir() / (std::string("jivfykl") + code + ".dll"));
    ASSERT_TRUE(dll.loaded());
    EXPECT_EQ(dll.Text(3058), u"mm");
    // 6069 lies in a short-name range but its text is under 31 characters, so it comes back whole.
    EXPECT_EQ(dll.Text(6069), u"Jiv 15 \" 15x21 in");
    EXPECT_EQ(dll.Text(7080), u"Paper  64gr");
  }
  const LanguageDll german(winplat::testing::output_dir() / "jivfyklde.dll");
  EXPECT_EQ(german.Text(3058), u"<none>");  // left to the user-interface DLL's own table
}

TEST_F(GetStringTest, SpanishVersionBlock) {
  const std::u16string path = WindowsPath(winplat::testing::output_dir() / "jivfykles.dll");
  DWORD handle = 0;
  // The size call comes first so the byte block can hold the whole version resource.
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  ASSERT_GT(size, 0u);
  std::string block(size, '\0');
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\VarFileInfo\\Translation", &value, &length));
  // Four bytes are exactly one pair of WORDs, a language id and a code page.
  ASSERT_EQ(length, 4u);
  const auto* words = static_cast<const WORD*>(value);
  EXPECT_EQ(words[0], 0x040A);
  EXPECT_EQ(words[1], 1252);
  // The string-table key is the same pair in hex: 040A and 04E4, which is 1252.
  ASSERT_TRUE(VerQueryValueW(block.data(), u"\\StringFileInfo\\040A04E4\\OriginalFilename", &value, &length));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(value)), u"jivfykles.dll");
}

}  // namespace
