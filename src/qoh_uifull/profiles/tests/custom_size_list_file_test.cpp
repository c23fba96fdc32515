// The custom size list file's text: the writer's exact form, names that come back exactly whatever they hold,
// and the reader's tolerance of what files hold (no root, no name, trailing letters, long numbers, older
// unescaped names), and its refusal of texts cut short or of more sizes than the list takes.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "base/winplat.h"
#include "profiles/custom_size_list_file.h"
#include "custom_size_file_test_support.h"

namespace {

using custom_size_file_test::Record;
using custom_size_file_test::SameRecord;

// Builds one element as opening tag, value and closing tag with no escaping, so the reader tests
// can write exactly the raw text a file could hold.
std::u16string Element(std::u16string_view tag, std::u16string_view value) {
  return u"<" + std::u16string(tag) + u">" + std::u16string(value) + u"</" + std::u16string(tag) + u">";
}

// With nothing around the size element, the text has neither declaration nor root.
std::u16string SizeElement(std::u16string_view body) { return Element(u"CustomPaper", body); }

// Record takes length, width, length in inches, width in inches and units, yet each element lists
// width first, so Poster's 9000 and 6000 come out as LengthMm 9000 and WidthMm 6000; the shared
// list is written before the local one.
TEST(CustomSizeListFileTest, ExportTextIsTheDeclarationAndOneElementPerSizeSharedFirst) {
  const CustomSizeRecord shared[] = {Record(u"Poster", 9000, 6000, 3543, 2362, 0)};
  const CustomSizeRecord local[] = {Record(u"Sheet", 2969, 2101, 1169, 827, 1)};
  EXPECT_EQ(BuildCustomSizeExportText(shared, local),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><CustomSizeList>"
            u"<CustomPaper><PaperName>Poster</PaperName><WidthMm>6000</WidthMm><LengthMm>9000</LengthMm>"
            u"<WidthInc>2362</WidthInc><LengthInc>3543</LengthInc><iUnits>0</iUnits></CustomPaper>"
            u"<CustomPaper><PaperName>Sheet</PaperName><WidthMm>2101</WidthMm><LengthMm>2969</LengthMm>"
            u"<WidthInc>827</WidthInc><LengthInc>1169</LengthInc><iUnits>1</iUnits></CustomPaper>"
            u"</CustomSizeList>");
  // With both lists empty the text is still the declaration and an empty root, which the reader
  // refuses as holding no size.
  EXPECT_EQ(BuildCustomSizeExportText({}, {}),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><CustomSizeList></CustomSizeList>");
}

TEST(CustomSizeListFileTest, EveryNameComesBackExactly) {
  // Each name holds something the writer and reader must keep apart: markup characters, text that
  // already looks like an entity or an escaped one, backslashes, a percent sign, a closing size
  // tag, a line break, and 31 characters, the longest the reader keeps uncut.
  const std::u16string names[] = {
      u"Plain",      u"A & B",      u"<small>",       u"a > b",       u"&lt;",        u"&amp;lt;",
      u"C:\\size",   u"\\\\two",    u"50%",           u"\\%",         u"it's \"big\"", u"</CustomPaper>",
      u"line\nend",  u"&#xA;",      u"31 characters long name 1234567",
  };
  std::vector<CustomSizeRecord> sizes;
  for (const std::u16string& name : names) sizes.push_back(Record(name, 2970, 2100, 1169, 826, 0));
  CustomSizeImportList import;
  // The round trip goes through the writer's own text, so whatever it escapes the reader must undo
  // exactly once; "&amp;lt;" must come back as written, not unescaped twice.
  ASSERT_TRUE(ParseCustomSizeImportText(BuildCustomSizeExportText(sizes, {}), import));
  ASSERT_EQ(import.count, static_cast<std::int32_t>(sizes.size()));
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(winplat::to_utf8(names[i]));
    EXPECT_TRUE(SameRecord(import.entries[i].record, sizes[i]));
    EXPECT_EQ(import.entries[i].status, ImportStatus::Accepted);
  }
}

TEST(CustomSizeListFileTest, ReaderTakesWhatFilesHold) {
  struct Case {
    const char* what;
    std::u16string text;
    CustomSizeRecord expected;
  };
  // Leading spaces and a sign are read, and digits end at the first other character, so "210abc"
  // gives 210; values past 32 bits clamp to INT_MAX or INT_MIN; a missing element leaves zero or
  // an empty name; "A&amp;B" gives A&B and a doubled backslash gives one.
  const Case cases[] = {
      {"no declaration nor root, elements in any order",
       SizeElement(u"<iUnits>1</iUnits><LengthMm>2970</LengthMm><PaperName>A</PaperName><WidthMm>2100</WidthMm>"
                   u"<LengthInc>1169</LengthInc><WidthInc>826</WidthInc>"),
       Record(u"A", 2970, 2100, 1169, 826, 1)},
      {"no name", SizeElement(Element(u"WidthMm", u"2100") + Element(u"LengthMm", u"2970")),
       Record(u"", 2970, 2100)},
      {"digits followed by letters", SizeElement(Element(u"WidthMm", u"210abc") + Element(u"LengthMm", u" -5")),
       Record(u"", -5, 210)},
      {"numbers beyond 32 bits and of any length",
       SizeElement(Element(u"WidthMm", u"99999999999999999999999999999999") +
                   Element(u"LengthMm", u"-99999999999")),
       Record(u"", INT_MIN, INT_MAX)},
      {"a name longer than 31 characters is cut",
       SizeElement(Element(u"PaperName", u"0123456789012345678901234567890123456789")),
       Record(u"0123456789012345678901234567890", 0, 0)},
      {"an older file's unescaped entity", SizeElement(Element(u"PaperName", u"A&amp;B")), Record(u"A&B", 0, 0)},
      {"an older file's backslash", SizeElement(Element(u"PaperName", u"C:\\\\x")), Record(u"C:\\x", 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CustomSizeImportList import;
    // Each case is one complete size element, so exactly one entry is expected whatever was
    // tolerated inside it.
    ASSERT_TRUE(ParseCustomSizeImportText(c.text, import));
    ASSERT_EQ(import.count, 1);
    EXPECT_TRUE(SameRecord(import.entries[0].record, c.expected));
  }
}

TEST(CustomSizeListFileTest, TextsWithoutACompleteSizeElementHoldNone) {
  // No complete size element in any of these: none at all, an empty root, an element never closed,
  // a tag in other letter case, or a space before the tag's end, so tag matching is exact.
  const std::u16string texts[] = {
      u"",
      u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><CustomSizeList></CustomSizeList>",
      u"<CustomPaper><PaperName>A</PaperName>",
      u"<custompaper><PaperName>A</PaperName></custompaper>",
      u"<CustomPaper ><PaperName>A</PaperName></CustomPaper>",
  };
  for (const std::u16string& text : texts) {
    CustomSizeImportList import;
    // A refused text must also leave count at zero, so a caller never sees a partial list.
    EXPECT_FALSE(ParseCustomSizeImportText(text, import)) << winplat::to_utf8(text);
    EXPECT_EQ(import.count, 0);
  }
}

// Two full lists are the most an export holds: a text of more sizes is not taken in part.
TEST(CustomSizeListFileTest, TextOfMoreSizesThanTwoFullListsIsRefused) {
  std::u16string text;
  // Names S0, S1 and so on keep the elements distinct while filling the list to exactly
  // kImportedCustomSizeCapacity.
  for (int i = 0; i < kImportedCustomSizeCapacity; ++i) {
    text += SizeElement(Element(u"PaperName", u"S" + winplat::from_utf8(std::to_string(i))));
  }
  CustomSizeImportList full;
  EXPECT_TRUE(ParseCustomSizeImportText(text, full));
  EXPECT_EQ(full.count, kImportedCustomSizeCapacity);
  CustomSizeImportList beyond;
  // One element past the capacity fails the whole parse instead of keeping the first
  // kImportedCustomSizeCapacity.
  EXPECT_FALSE(ParseCustomSizeImportText(text + SizeElement(Element(u"PaperName", u"S200")), beyond));
}

// An exported text cut anywhere, inside a size or between two, is refused, not read up to the cut.
TEST(CustomSizeListFileTest, ExportedTextCutAnywhereIsRefused) {
  const CustomSizeRecord shared[] = {Record(u"Poster", 9000, 6000, 3543, 2362, 0)};
  const CustomSizeRecord local[] = {Record(u"Sheet", 2969, 2101, 1169, 827, 1), Record(u"Roll", 9000, 9000)};
  const std::u16string text = BuildCustomSizeExportText(shared, local);
  CustomSizeImportList whole;
  ASSERT_TRUE(ParseCustomSizeImportText(text, whole));
  // Every prefix, from the empty text to one character short of the closing root tag, must be
  // refused; only the whole text is read.
  for (std::size_t length = 0; length < text.size(); ++length) {
    CustomSizeImportList import;
    EXPECT_FALSE(ParseCustomSizeImportText(text.substr(0, length), import)) << length;
  }
}

}  // namespace
