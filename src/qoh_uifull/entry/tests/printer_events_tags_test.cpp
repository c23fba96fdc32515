// The installer's location tags and the language a new printer starts in.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/winplat.h"
#include "entry/printer_event_language.h"
#include "entry/printer_event_location.h"

namespace {

// This distinguishes an absent value from an empty one in EXPECT_EQ output: nullopt gives none,
// and an empty string gives two quotes.
std::string Shown(const std::optional<std::u16string>& value) {
  return value ? "\"" + winplat::to_utf8(*value) + "\"" : "none";
}

// The cases show the scan rules. Only tags beginning "<J" count, and the key is matched
// case-sensitively up to '='. The value ends before the closing tag or at the end of the text.
// When the key appears twice, the later tag's value is returned.
TEST(LocationTagTest, LastTagWithTheKeyWins) {
  const struct {
    const char16_t* location;
    const char16_t* key;
    std::optional<std::u16string> value;
  } cases[] = {
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x8</JIVFYK_LANGUAGE>", kLanguageTagKey, u"0x8"},
      {u"Room 4 <JIVFYK_HOSTNAME>HOSTNAME=plotter.example</JIVFYK_HOSTNAME> east", kHostTagKey, u"plotter.example"},
      {u"<JIVFYK_HOSTNAME>HOSTNAME=plotter</JIVFYK_HOSTNAME>", kLanguageTagKey, std::nullopt},
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x2</JIVFYK_LANGUAGE><JIVFYK_LANGUAGE>LANGUAGE=0x4</JIVFYK_LANGUAGE>",
       kLanguageTagKey, u"0x4"},
      {u"<JIVFYK_LANGUAGE>LANGUAGE=0x8", kLanguageTagKey, u"0x8"},  // the value runs to the end
      {u"<JIVFYK_HOSTNAME>HOSTNAME=</JIVFYK_HOSTNAME>", kHostTagKey, u""},
      {u"<JIVFYK_X>language=0x8</JIVFYK_X>", kLanguageTagKey, std::nullopt},  // the key keeps its case
      {u"<jivfyk_language>LANGUAGE=0x8", kLanguageTagKey, std::nullopt},   // so does the tag letter
      {u"<X>LANGUAGE=0x8", kLanguageTagKey, std::nullopt},                 // only tags starting "<J"
      {u"<JIVFYK_LANGUAGE>LANGUAGE =0x8", kLanguageTagKey, std::nullopt},  // "LANGUAGE " is another key
      {u"", kHostTagKey, std::nullopt},
      {u"<", kHostTagKey, std::nullopt},
      {u"<J", kHostTagKey, std::nullopt},
      // A tag start without ">" or "=" ends the scan at the end of the text.
      {u"<JIVFYK_HOSTNAME HOSTNAME=plotter", kHostTagKey, std::nullopt},
      {u"<JIVFYK_HOSTNAME>HOSTNAME", kHostTagKey, std::nullopt},
      {u"<JIVFYK_HOSTNAME>HOSTNAME=a</JIVFYK_HOSTNAME><J>", kHostTagKey, u"a"},
  };
  // Both sides are compared as rendered strings, and each failure message names the location that
  // was scanned.
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(FindLocationTagValue(c.location, c.key)), Shown(c.value)) << winplat::to_utf8(c.location);
  }
}

TEST(LocationTagTest, ValueIsCutTo299Characters) {
  const std::u16string host(400, u'h');
  // A host of 400 characters comes back as its first 299.
  const auto value = FindLocationTagValue(u"<JIVFYK_HOSTNAME>HOSTNAME=" + host, kHostTagKey);
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, host.substr(0, 299));
}

// The value is read as hex, with or without 0x. A leading space is skipped, parsing stops at the
// first non-hex character, and overflow saturates at 0xFFFFFFFF. A single set bit gives its
// position (0x8 gives 3, 0x100000 gives 20). Any other value up to 20 is the index itself (0x5
// gives 5, 0x14 gives 20). Anything else, such as 0x15 = 21 or 0x25 = 37, falls back to index 0
// and keeps the parsed value as its bit.
TEST(TagLanguageTest, BitsGiveTheirIndexOtherValuesAreIndexesWithinTheTable) {
  const struct {
    const char16_t* value;
    std::int32_t index;
    std::uint32_t bit;
  } cases[] = {
      {u"0x8", 3, 0x8},          {u"0x40000", 18, 0x40000}, {u"0x1", 0, 0x1},
      {u"0X100000", 20, 0x100000}, {u"80000", 19, 0x80000},   {u"0x5", 5, 0x5},
      {u"0x14", 20, 0x14},       {u"0x15", 0, 0x15},        {u"0x19", 0, 0x19},  // 25: outside the table
      {u"25", 0, 0x25},          {u"0x0", 0, 0},            {u"", 0, 0},
      {u"zz", 0, 0},             {u"0x8zz", 3, 0x8},        {u" 0x2", 1, 0x2},
      {u"0x123456789", 0, 0xFFFFFFFF},  // beyond 32 bits: the largest value
      {u"0x00000000000000000008", 0, 0},  // only 19 characters count: "0x" and 17 zeros
  };
  for (const auto& c : cases) {
    const PrinterLanguage language = LanguageForTagValue(c.value);
    EXPECT_EQ(language.index, c.index) << winplat::to_utf8(c.value);
    EXPECT_EQ(language.bit, c.bit) << winplat::to_utf8(c.value);
  }
}

// Each interface LANGID maps to a two-letter code and an index whose bit is 1 << index. LANGIDs
// without an entry, such as 0 and 1055, give "us" and index 2, and 1028 shares "zs" and 15 with
// 2052.
TEST(UiLanguageTest, InterfaceLanguagesByTheirCode) {
  const struct {
    LANGID language;
    const char16_t* code;
    std::int32_t index;
  } cases[] = {
      {1027, u"es", 9},  {21514, u"es", 9}, {2052, u"zs", 15}, {1029, u"cz", 13}, {1030, u"da", 7},
      {5127, u"de", 3},  {1035, u"fi", 11}, {6156, u"fr", 1},  {1038, u"hu", 14}, {2064, u"it", 5},
      {1041, u"ja", 17}, {2066, u"ko", 20}, {2067, u"nl", 4},  {2068, u"no", 10}, {1045, u"pl", 12},
      {2070, u"pt", 6},  {1049, u"ru", 19}, {1157, u"ru", 19}, {2077, u"sv", 8},  {3081, u"en", 0},
      {18441, u"en", 0}, {1033, u"us", 2},  {2057, u"us", 2},  {1028, u"zs", 15}, {0, u"us", 2},
      {1055, u"us", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageCodeForUiLanguage(c.language), c.code) << c.language;
    const PrinterLanguage language = LanguageForUiLanguage(c.language);
    EXPECT_EQ(language.index, c.index) << c.language;
    EXPECT_EQ(language.bit, 1u << c.index) << c.language;
  }
}

}  // namespace
