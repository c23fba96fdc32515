// A downloaded definition in the printer's cache and in the job-time merge: CacheDefinition's files and store
// values, the definition read back from the cache, MergeStoredValues, and GetCaldraAvailInfo's download.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "download_test_support.h"
#include "jivfykxml_exports.h"
#include "parser/xml_parser.h"
#include "settings/xml_string.h"
#include "store/accounting_store.h"
#include "store/definition_cache.h"

namespace {

using download_test::DownloadTest;
using download_test::Fixture;
using download_test::Reply;

// Every field's parameters as the field model reads them by position, and how each read went.
std::vector<std::u16string> FieldsOf(const std::u16string& definition) {
  // Turns a definition into one string per field, "read" or "not read" followed by the seven
  // parameters joined by "|", so two texts can be compared field by field.
  CXMLParser parser(definition);
  EXPECT_EQ(parser.InitParser(), 1);
  std::vector<std::u16string> fields;
  int count = 0;
  EXPECT_EQ(parser.GetFieldNumbers_3(count, u"field"), 1);
  for (int position = 0; position < count; ++position) {
    // GetFieldParamByNumber_3 fills seven strings, two before the position argument and five after
    // it, in the order this array receives them.
    std::array<std::u16string, 7> parts;
    const int read =
        parser.GetFieldParamByNumber_3(u"field", parts[0], parts[1], position, parts[2], parts[3], parts[4], parts[5], parts[6]);
    // The prefix keeps a failed read apart from a successful one whose parameters happen to be
    // empty.
    std::u16string field = read ? u"read" : u"not read";
    for (const std::u16string& part : parts) field += u"|" + part;
    fields.push_back(field);
  }
  parser.ReleaseParser();
  return fields;
}

// StoreFor takes triples of key, ticket value and display value, builds the two stored strings
// from them and writes them for the test printer; StoredDisplay reads back only the display
// string.
class DefinitionCache : public DownloadTest {
 protected:
  void StoreFor(const std::vector<std::array<std::u16string, 3>>& items) const {
    CXMLString ticket, display;
    for (const auto& item : items) {
      ticket.SetItem(item[0], item[1]);
      display.SetItem(item[0], item[2]);
    }
    // An ASSERT in this helper returns from the helper alone, so a failed write still lets the
    // calling test run on and fail in its later checks.
    ASSERT_EQ(WriteStoredValues(ticket, display, printer_), 0);
  }
  std::u16string StoredDisplay() const {
    std::u16string ticket, display;
    ReadStoredValues(printer_, ticket, display);
    return display;
  }
};

// The body puts a declaration and a DOCTYPE before the fixture's text from its first comment, so
// the cut definition and the uncut raw copy differ.
TEST_F(DefinitionCache, CachingWritesTheFileItsPathTimeAndRawCopy) {
  CSendHTTPRequest request;
  const std::string fixture = Fixture("ledvin_fields.xml");
  const std::string body = "<?xml version=\"1.0\"?>\n<!DOCTYPE ledvin>\n" + fixture.substr(fixture.find("<!--"));
  ASSERT_EQ(DownloadOf(body, request), 0);
  request.CacheDefinition();

  // The stored path has to be the default cache path of the same printer, and the raw copy sits in
  // a file whose name adds "1" to it.
  const auto path = Stored(u"C532");
  ASSERT_TRUE(path);
  const std::u16string cachePath = store_test::TextOfBytes(path->bytes);
  std::u16string expectedPath;
  GetDefaultCachePath(expectedPath, printer_);
  EXPECT_EQ(cachePath, expectedPath);
  const auto stamp = Stored(u"13A44");
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->bytes.size(), 36u);
  const auto cacheFile = winplat::map_path(cachePath);
  ASSERT_TRUE(cacheFile && std::filesystem::exists(*cacheFile));
  const auto rawFile = winplat::map_path(cachePath + u"1");
  ASSERT_TRUE(rawFile);
  EXPECT_EQ(store_test::FileBytes(*rawFile),
            std::string(reinterpret_cast<const char*>(request.GetRawText().data()), request.GetRawText().size() * 2))
      << "the raw copy is the download before the cut, UTF-16 without byte-order mark";

  // Read back through the cache reader, the non-ASCII captions included, the definition has the same fields.
  std::u16string cached;
  ASSERT_TRUE(ReadDefinitionCache(printer_, cached));
  EXPECT_NE(cached.find(u"Kostenstelle Straße € 日本"), std::u16string::npos);
  // The texts are compared through their parsed fields rather than character by character, so the
  // cached text may differ in form as long as every field reads the same.
  EXPECT_EQ(FieldsOf(cached), FieldsOf(request.GetText()));
  std::u16string rawCopy;
  ASSERT_TRUE(ReadRawDefinitionCopy(printer_, rawCopy));
  EXPECT_EQ(rawCopy, request.GetRawText());
}

TEST_F(DefinitionCache, TheMergeOverTheCachedDefinitionKeepsMatchingValues) {
  CSendHTTPRequest download;
  ASSERT_EQ(DownloadOf(Fixture("ledvin_fields.xml"), download), 0);
  download.CacheDefinition();
  // After the merge, dept and cost are expected to keep their display values with quotes and
  // non-ASCII text intact, while gone is expected to be dropped.
  StoreFor({{u"dept", u"D-20", u"Sales \"West\""},
            {u"cost", u"Straße € 日本", u"Straße € 日本"},
            {u"gone", u"x", u"x"}});

  CSendHTTPRequest request;
  Prepare(request);
  // The second request takes its definition from the cache file, not from a download.
  ASSERT_TRUE(ReadDefinitionCache(printer_, request.definitionText));
  EXPECT_EQ(request.MergeStoredValues(), 0) << "the definition has a one-job field";
  CXMLString display;
  display.SetText(StoredDisplay());
  std::u16string value;
  EXPECT_TRUE(display.GetValue(u"dept", value));
  EXPECT_EQ(value, u"Sales \"West\"");
  EXPECT_TRUE(display.GetValue(u"cost", value));
  EXPECT_EQ(value, u"Straße € 日本");
  EXPECT_FALSE(display.GetValue(u"gone", value));
}

// Without stored values, ledvin_plain answers 1 and ledvin_fields answers 0, writing nothing. Only
// when useUserName is set is the merge run, and it stores a display value for _USR.
TEST_F(DefinitionCache, WithoutStoredValuesTheDocumentAloneDecides) {
  const struct {
    const char* name;
    const char* fixture;
    int useUserName;
    int result;
    const char16_t* userAfter;  // the display value of _USR afterwards; null: nothing stored
  } cases[] = {
      {"no field always required (\"Always\" is not the word)", "ledvin_plain.xml", 0, 1, nullptr},
      {"a field always required", "ledvin_fields.xml", 0, 0, nullptr},
      {"the user flag runs the merge first", "ledvin_fields.xml", 1, 0, u"*_EMPTY_*"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store is cleared before each case, so the value the third case writes cannot answer for
    // another case.
    RegDeleteTreeW(HKEY_CURRENT_USER, store_test::kStorePath);
    CSendHTTPRequest request;
    PrepareHolding(request, winplat::from_utf8(Fixture(c.fixture)));
    request.useUserName = c.useUserName;
    request.mergeFlag = 1;
    request.userName = u"alice";
    EXPECT_EQ(request.MergeStoredValues(), c.result);
    if (!c.userAfter) {
      EXPECT_FALSE(KeyExists()) << "nothing is written";
      continue;
    }
    CXMLString display;
    display.SetText(StoredDisplay());
    std::u16string value;
    EXPECT_TRUE(display.GetValue(u"_USR", value));
    EXPECT_EQ(value, c.userAfter);
  }
}

// With a stored value, the plain definition answers 1 and the store afterwards holds four zero
// bytes under the checked name.
TEST_F(DefinitionCache, WithStoredValuesTheMergeAnswers) {
  StoreFor({{u"acct", u"4711", u"4711"}});
  CSendHTTPRequest request;
  PrepareHolding(request, winplat::from_utf8(Fixture("ledvin_plain.xml")));
  EXPECT_EQ(request.MergeStoredValues(), 1);
  const auto flag = Stored(u"8F1B");
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->bytes, (std::vector<BYTE>{0, 0, 0, 0}));
  // The stored values stay in place, so only the text changes between the two calls.
  request.definitionText = u"<ledvin";
  EXPECT_EQ(request.MergeStoredValues(), 0) << "a definition that does not load";
}

// GetCaldraAvailInfo downloads from the loopback host, fills available, required and eight-unit
// time and date, and writes the cache and the raw copy of the served text. The request and
// reserved fields it was given must come back unchanged.
TEST_F(DefinitionCache, AvailInfoDownloadsDecidesAndCaches) {
  Serve(Reply(Fixture("ledvin_fields.xml")));
  CaldraAvailInfo info{};
  info.request = 1;
  info.reserved = 1;
  EXPECT_EQ(GetCaldraAvailInfo(download_test::kWideHost, 0, &info, 0, printer_), 0);
  EXPECT_EQ(info.available, 1);
  EXPECT_EQ(info.required, 1);
  EXPECT_EQ(std::u16string(info.time).size(), 8u);
  EXPECT_EQ(std::u16string(info.date).size(), 8u);
  EXPECT_EQ(info.request, 1);
  EXPECT_EQ(info.reserved, 1);
  EXPECT_TRUE(Stored(u"C532"));
  EXPECT_TRUE(Stored(u"13A44"));
  std::u16string rawCopy;
  EXPECT_TRUE(ReadRawDefinitionCopy(printer_, rawCopy));
  EXPECT_EQ(rawCopy, winplat::from_utf8(Fixture("ledvin_fields.xml")));
}

// A 500 answer for a printer with an empty date gives 1 with available 1, required 0 and the date
// still empty, and caches nothing.
TEST_F(DefinitionCache, AvailInfoAfterAFailedDownloadOfANeverCheckedPrinter) {
  Serve(Reply("", 500));
  CaldraAvailInfo info{};
  EXPECT_EQ(GetCaldraAvailInfo(download_test::kWideHost, 0, &info, 0, printer_), 1);
  EXPECT_EQ(info.available, 1);
  EXPECT_EQ(info.required, 0);
  EXPECT_EQ(std::u16string(info.date), u"");
  EXPECT_FALSE(Stored(u"C532")) << "nothing downloaded, nothing cached";
  // A null info pointer is accepted and gives the same answer 1.
  EXPECT_EQ(GetCaldraAvailInfo(download_test::kWideHost, 0, nullptr, 0, printer_), 1);
}

}  // namespace
