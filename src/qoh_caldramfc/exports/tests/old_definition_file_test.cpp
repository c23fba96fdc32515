// DeleteOldXMLFile: the cache file goes unless it is empty; the raw copy beside it stays; anything missing
// ends the call quietly.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "jivfykxml_exports.h"
#include "store/accounting_store.h"
#include "store/definition_cache.h"
#include "store/tests/store_test_support.h"

namespace {

namespace fs = std::filesystem;

// Each case rebuilds its files and store from scratch. DefaultCacheFile maps the printer's default
// cache path to a real path, and a path that cannot be mapped fails the test.
class OldDefinitionFile : public store_test::StorePrinterTest {
 protected:
  fs::path DefaultCacheFile() const {
    std::u16string path;
    GetDefaultCachePath(path, printer_);
    const std::optional<fs::path> file = winplat::map_path(path);
    EXPECT_TRUE(file);
    return file.value_or(fs::path());
  }
};

TEST_F(OldDefinitionFile, TheCacheFileGoesAndEverythingElseStays) {
  // The stored path "C:\cache\defs.xml" lands at root()/c/cache/defs.xml. The raw copy has the
  // same name with "1" appended, and it must survive every case.
  const fs::path stored = root() / "c" / "cache" / "defs.xml";
  const fs::path raw = root() / "c" / "cache" / "defs.xml1";
  // With a path in "C532", only that file is considered and the default file stays, even when the
  // stored file is empty or missing. Without a path, the default file goes.
  const struct {
    const char* name;
    const char16_t* cachePath;  // "C532"; none when null
    std::string storedBytes;    // the file at "C532"; none when empty and `storedFile` is false
    bool storedFile;
    std::string defaultBytes;  // the file of the default cache path; none when empty
    bool storedGoes;
    bool defaultGoes;
  } cases[] = {
      {"stored path", u"C:\\cache\\defs.xml", "<fields/>", true, "<old/>", true, false},
      {"empty file at the stored path", u"C:\\cache\\defs.xml", "", true, "<old/>", false, false},
      {"no file at the stored path", u"C:\\cache\\defs.xml", "", false, "<old/>", false, false},
      {"stored path in a missing folder", u"C:\\gone\\defs.xml", "", false, "<old/>", false, false},
      {"default path", nullptr, "", false, "<old/>", false, true},
      {"no file at all", nullptr, "", false, "", false, false},
  };
  // Clearing the cache folder, the default file and the whole store key keeps a path or file left
  // by an earlier case from deciding this one.
  for (const auto& c : cases) {
    fs::remove_all(root() / "c" / "cache");
    fs::remove(DefaultCacheFile());
    RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kStoreRoot);
    if (c.cachePath) {
      ASSERT_EQ(WriteCachePath(c.cachePath, printer_), 0);
    }
    store_test::WriteFileBytes(raw, "raw");
    if (c.storedFile) store_test::WriteFileBytes(stored, c.storedBytes);
    if (!c.defaultBytes.empty()) store_test::WriteFileBytes(DefaultCacheFile(), c.defaultBytes);

    DeleteOldXMLFile(printer_);
    // For "stored path", storedFile is true and storedGoes is true, so the file is expected to be
    // gone. For the empty file, it is expected to stay.
    EXPECT_EQ(fs::exists(stored), c.storedFile && !c.storedGoes) << c.name;
    EXPECT_EQ(fs::exists(DefaultCacheFile()), !c.defaultBytes.empty() && !c.defaultGoes) << c.name;
    EXPECT_EQ(store_test::FileBytes(raw), "raw") << c.name << ": the raw copy stays";
  }
}

// A printer without a store and a null handle both end before any file is touched, so the default
// file still exists afterwards.
TEST_F(OldDefinitionFile, APrinterWithoutStoreEndsTheCallQuietly) {
  store_test::WriteFileBytes(DefaultCacheFile(), "<old/>");
  DeleteOldXMLFile(bare_);
  DeleteOldXMLFile(nullptr);
  EXPECT_TRUE(fs::exists(DefaultCacheFile()));
}

}  // namespace
