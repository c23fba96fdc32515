// DrvPrtEvent on a real printer of the spooler stand-in: initialisation and deletion.

#include "entry/printer_event.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "entry_test_support.h"
#include "printer_events_support.h"
#include "registry/registry.h"
#include "settings/printer_description.h"
#include "spooler/winddiui.h"

namespace printer_events_test {
namespace {

// These are nation values passed to SetLocale; the Filter and default units written on initialize
// depend on them.
constexpr std::int32_t kGermany = 94;
constexpr std::int32_t kUnitedStates = 244;

// The offset comes from offsetof on PrinterDescription, so the stored bytes are read as laid out
// by that struct. memcpy copies the four bytes without relying on the offset's alignment.
std::int32_t DescriptionInt32(const std::vector<BYTE>& description, std::size_t offset) {
  std::int32_t value = 0;
  std::memcpy(&value, description.data() + offset, sizeof value);
  return value;
}

class PrinterInitializeTest : public PrinterEventsTest {
 protected:
  // The host the printer query remembered (printer data "DF5A4"), "none" when no query ran.
  std::string QueriedHost() {
    const auto bytes = PrinterData(u"DF5A4");
    if (!bytes) return "none";
    // The value is raw UTF-16. An odd trailing byte is dropped by the division, and the text is
    // cut at its first NUL so a stored terminator does not appear. An empty stored host gives two
    // quotes, which is distinct from none.
    std::u16string text(bytes->size() / sizeof(WCHAR), u'\0');
    std::memcpy(text.data(), bytes->data(), text.size() * sizeof(WCHAR));
    return "\"" + winplat::to_utf8(text.substr(0, text.find(u'\0'))) + "\"";
  }

  entry_test::RecordingDialogs dialogs_;
};

// A language tag wins over the interface language; without one, the interface language decides
// (1049 gives index 19, 1040 gives 5). The user settings get the index and the Language data gets
// the bit, each followed by 1 and 0 under the metric German locale.
TEST_F(PrinterInitializeTest, LanguageFromTheTagElseFromTheInterfaceLanguage) {
  const struct {
    const char16_t* location;
    LANGID uiLanguage;
    std::int32_t index;
    std::uint32_t bit;
  } cases[] = {
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x8</JIVFYK_LANGUAGE>", 1049, 3, 0x8},
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x40000</JIVFYK_LANGUAGE>", 1049, 18, 0x40000},
      {u"Hall 2", 1049, 19, 0x80000},
      {u"", 1040, 5, 0x20},
      {u"<JIVFYK_HOSTNAME>HOSTNAME=plotter.example</JIVFYK_HOSTNAME>", 1031, 3, 0x8},
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x5</JIVFYK_LANGUAGE>", 1049, 5, 0x5},   // an index, not a bit
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x19</JIVFYK_LANGUAGE>", 1049, 0, 0x19}, // 25: no language at all
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x2", 1049, 1, 0x2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.location));
    // One printer is reused across cases, so the locale is reset each time. The user locale and
    // nation stay fixed, and only the interface language varies.
    SetLocale(c.uiLanguage, 0x0407, kGermany);
    SetLocation(c.location);
    EXPECT_TRUE(DrvPrtEvent(kPrinterName, PRINTER_EVENT_INITIALIZE, 0, 0));
    EXPECT_EQ(UserSettings(), (std::vector<std::int32_t>{c.index, 1, 0}));
    EXPECT_EQ(Int32Values(u"Language"), (std::vector<std::int32_t>{static_cast<std::int32_t>(c.bit), 1, 0}));
  }
}

TEST_F(PrinterInitializeTest, StoresFilterLanguageUserSettingsAndDescription) {
  SetLocale(1033, 0x0409, kUnitedStates);  // inches
  SetLocation(u"<JIVFYK_LANGUAGE>LANGUAGE=0x8</JIVFYK_LANGUAGE>");
  {
    CRegistryOperations store(printer_);
    // The store is defined and filled with earlier settings so the test can show which of them
    // initialisation keeps.
    store.DefinePrinterInReg();
    const std::int32_t earlier[3] = {12, 1, 6};
    ASSERT_EQ(store.WriteUserSettings(earlier), ERROR_SUCCESS);
  }
  ASSERT_TRUE(DrvPrtEvent(kPrinterName, PRINTER_EVENT_INITIALIZE, 0, 0));

  // The user's flags stay; the language and units are the new printer's.
  EXPECT_EQ(UserSettings(), (std::vector<std::int32_t>{3, 0, 6}));
  const auto language = PrinterData(u"Language");
  ASSERT_TRUE(language);
  // These are three little-endian int32s, 8, 0 and 6: the tag's bit, then the same second and
  // third values as the user settings.
  EXPECT_EQ(*language, (std::vector<BYTE>{8, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0}));
  // The United States: ANSI and Architectural only.
  EXPECT_EQ(Int32Values(u"Filter"), (std::vector<std::int32_t>{0, 1, 0, 1, 0, 0, 0}));
  const auto description = PrinterData(u"4650F");
  ASSERT_TRUE(description);
  ASSERT_EQ(description->size(), sizeof(PrinterDescription));
  EXPECT_EQ(DescriptionInt32(*description, offsetof(PrinterDescription, DefLang)), 3);
  EXPECT_EQ(DescriptionInt32(*description, offsetof(PrinterDescription, DefUnits)), 0);
  EXPECT_TRUE(PrinterData(u"DefConfig"));
}

TEST_F(PrinterInitializeTest, MetricLocaleAndItsNationsSeries) {
  SetLocale(1031, 0x0407, kGermany);
  SetLocation(u"Hall 2");
  ASSERT_TRUE(DrvPrtEvent(kPrinterName, PRINTER_EVENT_INITIALIZE, 0, 0));
  // The German nation gives a different Filter from the United States case and a DefUnits of 1
  // instead of 0. The language still comes from the interface language 1031, as bit 0x8 and index
  // 3.
  EXPECT_EQ(Int32Values(u"Filter"), (std::vector<std::int32_t>{1, 0, 0, 1, 0, 1, 0}));
  EXPECT_EQ(Int32Values(u"Language"), (std::vector<std::int32_t>{0x8, 1, 0}));
  const auto description = PrinterData(u"4650F");
  ASSERT_TRUE(description);
  EXPECT_EQ(DescriptionInt32(*description, offsetof(PrinterDescription, DefLang)), 3);
  EXPECT_EQ(DescriptionInt32(*description, offsetof(PrinterDescription, DefUnits)), 1);
}

TEST_F(PrinterInitializeTest, WithoutLocationOnlyTheStoreIsSetUp) {
  // Unlike the empty-location case above, SetLocation is never called here, so the printer keeps
  // the location it was created with and neither Language nor Filter is written.
  ASSERT_TRUE(DrvPrtEvent(kPrinterName, PRINTER_EVENT_INITIALIZE, 0, 0));
  EXPECT_TRUE(PrinterData(u"4650F"));
  EXPECT_TRUE(PrinterData(u"DefConfig"));
  EXPECT_FALSE(PrinterData(u"Language"));
  EXPECT_FALSE(PrinterData(u"Filter"));
}

// Null and unknown printer names, and events such as 99 and -1, all return TRUE. Even with a
// language tag set, neither 4650F nor Language is created.
TEST_F(PrinterInitializeTest, UnknownPrinterAndOtherEventsDoNothing) {
  EXPECT_TRUE(DrvPrtEvent(u"No Such Printer", PRINTER_EVENT_INITIALIZE, 0, 0));
  EXPECT_TRUE(DrvPrtEvent(nullptr, PRINTER_EVENT_INITIALIZE, 0, 0));
  SetLocation(u"<JIVFYK_LANGUAGE>LANGUAGE=0x8</JIVFYK_LANGUAGE>");
  for (const int event : {PRINTER_EVENT_ADD_CONNECTION, PRINTER_EVENT_CONFIGURATION_CHANGE,
                          PRINTER_EVENT_CACHE_REFRESH, PRINTER_EVENT_ATTRIBUTES_CHANGED, 99, -1}) {
    EXPECT_TRUE(DrvPrtEvent(kPrinterName, event, 0, 0)) << event;
  }
  EXPECT_FALSE(PrinterData(u"4650F"));
  EXPECT_FALSE(PrinterData(u"Language"));
}

// A tagged printer is queried once, for the host of its tag (none: empty); an untagged one is not. The
// query finds no backchannel component here, so it only remembers the host it was given.
TEST_F(PrinterInitializeTest, TaggedPrintersAreQueriedForTheirHost) {
  const struct {
    const char16_t* location;
    const char* host;
  } cases[] = {
      {u"<JIVFYK_HOSTNAME>HOSTNAME=plotter.example</JIVFYK_HOSTNAME>", "\"plotter.example\""},
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x8</JIVFYK_LANGUAGE>", "\"\""},
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x8</JIVFYK_LANGUAGE><JIVFYK_HOSTNAME>HOSTNAME=10.0.0.7</JIVFYK_HOSTNAME>",
       "\"10.0.0.7\""},
      {u"Hall 2", "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(winplat::to_utf8(c.location));
    // The remembered host is deleted before each case, so a value left by the previous case cannot
    // pass for this one, and the untagged case must leave it absent.
    DeletePrinterDataW(printer_, const_cast<WCHAR*>(u"DF5A4"));
    SetLocation(c.location);
    ASSERT_TRUE(DrvPrtEvent(kPrinterName, PRINTER_EVENT_INITIALIZE, 0, 0));
    EXPECT_EQ(QueriedHost(), c.host);
  }
}

class PrinterDeleteTest : public PrinterEventsTest {
 protected:
  // The per-user key named by a printer-data key-name value.
  std::u16string UserKey(const char16_t* keyNameValue) {
    // ASSERT macros need a void function, so EXPECT_TRUE is used here. The name read into the
    // 100-character buffer is appended to kPerUserRoot.
    WCHAR name[100] = {};
    CRegistryOperations store(printer_);
    EXPECT_TRUE(store.ReadKeyNameInto(keyNameValue, name));
    return std::u16string(kPerUserRoot) + name;
  }
  static bool KeyExists(const std::u16string& path) {
    HKEY key = nullptr;
    // Opening with KEY_READ under HKEY_CURRENT_USER serves as the existence check, and any open
    // error counts as absent.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // A cached accounting file named by the accounting key's "C532".
  std::filesystem::path CacheFile(const std::u16string& windowsPath) {
    const auto file = winplat::map_path(windowsPath);
    EXPECT_TRUE(file);
    // The file is created with placeholder contents, and its Windows path is stored as the REG_SZ
    // value C532 under the accounting key, which is created if needed.
    std::filesystem::create_directories(file->parent_path());
    std::ofstream(*file) << "<fields/>";
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, UserKey(kAccountingKeyValue).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::u16string value = windowsPath;
    EXPECT_EQ(RegSetValueExW(key, u"C532", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                             static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR))),
              ERROR_SUCCESS);
    RegCloseKey(key);
    return *file;
  }
};

TEST_F(PrinterDeleteTest, RemovesTheCachedAccountingFileAndThePerUserKeys) {
  // Both delete events run in turn on the same printer. Each pass initialises first, so the
  // per-user keys and settings exist again before they are removed.
  for (const int event : {PRINTER_EVENT_DELETE, PRINTER_EVENT_DELETE_CONNECTION}) {
    SCOPED_TRACE(event);
    SetLocation(u"Hall 2");
    ASSERT_TRUE(DrvPrtEvent(kPrinterName, PRINTER_EVENT_INITIALIZE, 0, 0));
    ASSERT_FALSE(UserSettings().empty());
    const auto cache = CacheFile(u"C:\\Users\\cache\\fields.xml");
    const std::u16string userKey = UserKey(kUserKeyValue);
    const std::u16string accountingKey = UserKey(kAccountingKeyValue);
    ASSERT_TRUE(KeyExists(userKey) && KeyExists(accountingKey));

    EXPECT_TRUE(DrvPrtEvent(kPrinterName, event, 0, 0));
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_FALSE(KeyExists(userKey));
    EXPECT_FALSE(KeyExists(accountingKey));
    EXPECT_TRUE(UserSettings().empty());
  }
}

TEST_F(PrinterDeleteTest, MissingCacheFileOrPathStillRemovesTheKeys) {
  SetLocation(u"Hall 2");
  ASSERT_TRUE(DrvPrtEvent(kPrinterName, PRINTER_EVENT_INITIALIZE, 0, 0));
  const auto cache = CacheFile(u"C:\\Users\\cache\\gone.xml");
  // The file named by C532 is removed before the event, so deletion must still remove the keys
  // when the file is gone.
  std::filesystem::remove(cache);
  const std::u16string userKey = UserKey(kUserKeyValue);
  EXPECT_TRUE(DrvPrtEvent(kPrinterName, PRINTER_EVENT_DELETE, 0, 0));
  EXPECT_FALSE(KeyExists(userKey));
  // Nothing stored at all: the event still answers TRUE.
  EXPECT_TRUE(DrvPrtEvent(kPrinterName, PRINTER_EVENT_DELETE, 0, 0));
  // An unknown printer also answers TRUE on delete.
  EXPECT_TRUE(DrvPrtEvent(u"No Such Printer", PRINTER_EVENT_DELETE, 0, 0));
}

}  // namespace
}  // namespace printer_events_test
