// The cached field definition: the cache file through the one decoder, the raw copy beside it byte for byte,
// and the default cache path.

#include <gtest/gtest.h>

#include <string>

#include "base/files.h"
#include "entry/tests/entry_test_support.h"
#include "store/accounting_store.h"
#include "store/definition_cache.h"
#include "store/definition_text.h"
#include "store/tests/store_test_support.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kCachePath[] = u"C:\\cache\\defs.xml";

class DefinitionCache : public store_test::StorePrinterTest {
 protected:
  fs::path CacheFile() const { return root() / "c" / "cache" / "defs.xml"; }
  fs::path RawCopy() const { return root() / "c" / "cache" / "defs.xml1"; }
};

std::string Utf16LeBytes(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

// A caption whose "é" straddles byte 4096: its first byte is the file's 4096th.
std::string StraddlingUtf8() {
  return std::string(4095, 'a') + "\xC3\xA9" + "<field caption=\"Gr\xC3\xB6\xC3\x9F\x65 \xE2\x80\x94 \xE6\x97\xA5\"/>";
}
std::u16string StraddlingText() { return std::u16string(4095, u'a') + u"é<field caption=\"Größe — 日\"/>"; }

TEST_F(DefinitionCache, TheCacheFileIsReadThroughOneDecoder) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"UTF-8 with a character across byte 4096", StraddlingUtf8(), StraddlingText()},
      {"UTF-8 mark", "\xEF\xBB\xBF<a caption=\"caf\xC3\xA9\"/>", u"<a caption=\"café\"/>"},
      {"UTF-16LE mark", "\xFF\xFE" + Utf16LeBytes(u"<a caption=\"Größe 日本\"/>"), u"<a caption=\"Größe 日本\"/>"},
      {"Windows-1252", "<a caption=\"Caf\xE9 \x80 \x93q\x94\"/>", u"<a caption=\"Café € “q”\"/>"},
      {"one trailing CR LF dropped", "<a/>\r\n\r\n", u"<a/>\r\n"},
      {"10000 bytes", std::string(10000, 'x'), std::u16string(10000, u'x')},
      {"10000 bytes ending in CR LF", std::string(9998, 'x') + "\r\n", std::u16string(9998, u'x')},
      {"empty", "", u""},
  };
  ASSERT_EQ(WriteCachePath(kCachePath, printer_), 0);
  for (const auto& c : cases) {
    store_test::WriteFileBytes(CacheFile(), c.bytes);
    std::u16string text = u"old";
    EXPECT_TRUE(ReadDefinitionCache(printer_, text)) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(DecodeDefinitionText(c.bytes).substr(0, c.text.size()), c.text) << c.name;
  }
}

TEST_F(DefinitionCache, WithoutAStoredPathTheDefaultCacheFileIsRead) {
  std::u16string path;
  GetDefaultCachePath(path, printer_);
  WCHAR temp[301] = {};
  ASSERT_GT(GetTempPathW(300, temp), 0u);
  EXPECT_EQ(path, std::u16string(temp) + store_test::kStoreName);
  const auto file = winplat::map_path(path);
  ASSERT_TRUE(file);
  store_test::WriteFileBytes(*file, "<fields/>");
  std::u16string text;
  EXPECT_TRUE(ReadDefinitionCache(printer_, text));
  EXPECT_EQ(text, u"<fields/>");

  fs::remove(*file);
  EXPECT_FALSE(ReadDefinitionCache(printer_, text));
  GetDefaultCachePath(path, bare_);
  EXPECT_EQ(path, u"");
  EXPECT_FALSE(ReadDefinitionCache(bare_, text));
  GetDefaultCachePath(path, nullptr);
  EXPECT_EQ(path, u"");
}

TEST_F(DefinitionCache, TheRawCopyIsUtf16WithoutMarkOrTerminatorAndReadsBack) {
  ASSERT_EQ(WriteCachePath(kCachePath, printer_), 0);
  fs::create_directories(CacheFile().parent_path());
  entry_test::RecordingDialogs dialogs;
  const std::u16string download = u"<?xml version=\"1.0\"?><fields caption=\"Größe 日本\"/>\r\n";
  EXPECT_TRUE(WriteRawDefinitionCopy(printer_, download, 3));
  EXPECT_EQ(store_test::FileBytes(RawCopy()), Utf16LeBytes(download));
  std::u16string text;
  EXPECT_TRUE(ReadRawDefinitionCopy(printer_, text));
  EXPECT_EQ(text, download);
  EXPECT_FALSE(fs::exists(CacheFile())) << "the cache file is not the raw copy";

  store_test::WriteFileBytes(RawCopy(), Utf16LeBytes(u"odd") + "!");
  EXPECT_TRUE(ReadRawDefinitionCopy(printer_, text));
  EXPECT_EQ(text, u"odd") << "an odd last byte is ignored";
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(DefinitionCache, ARawCopyThatCannotBeCreatedShowsTheWindowsErrorAndWritesNothing) {
  ASSERT_EQ(WriteCachePath(u"C:\\missing\\defs.xml", printer_), 0);
  entry_test::RecordingDialogs dialogs;
  EXPECT_FALSE(WriteRawDefinitionCopy(printer_, u"<fields/>", 4));
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_EQ(dialogs.errors[0].errorCode, static_cast<int>(ERROR_PATH_NOT_FOUND << 16));
  EXPECT_EQ(dialogs.errors[0].languageIndex, 4);
  EXPECT_EQ(dialogs.errors[0].printer, printer_);
  EXPECT_EQ(dialogs.errors[0].parent, nullptr);
  EXPECT_FALSE(fs::exists(root() / "c" / "missing"));
}

TEST_F(DefinitionCache, WithoutAStoredCachePathTheRawCopyIsLeftAlone) {
  entry_test::RecordingDialogs dialogs;
  std::u16string path;
  GetDefaultCachePath(path, printer_);
  const auto defaultFile = winplat::map_path(path + u"1");
  ASSERT_TRUE(defaultFile);
  store_test::WriteFileBytes(*defaultFile, Utf16LeBytes(u"kept"));
  EXPECT_FALSE(WriteRawDefinitionCopy(printer_, u"<fields/>", 0));
  std::u16string text = u"old";
  EXPECT_FALSE(ReadRawDefinitionCopy(printer_, text));
  EXPECT_EQ(text, u"old");
  EXPECT_EQ(store_test::FileBytes(*defaultFile), Utf16LeBytes(u"kept"));
  EXPECT_FALSE(WriteRawDefinitionCopy(bare_, u"<fields/>", 0));
  EXPECT_TRUE(dialogs.errors.empty());
}

}  // namespace
