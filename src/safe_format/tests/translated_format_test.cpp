#include "translated_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/winplat.h"

namespace {

struct FormatCase {
  const char16_t* text;
  std::vector<TextInsert> inserts;
  const char16_t* expected;
};

TEST(TranslatedFormatTest, FillsOnlyTheNamedConversions) {
  const FormatCase cases[] = {
      {u"Information retrieval from %s failed.", {u"plotter1"}, u"Information retrieval from plotter1 failed."},
      {u"%s is not a %s printer model.", {u"plotter1", u"Nimbel"}, u"plotter1 is not a Nimbel printer model."},
      // A conversion with no value left stays as it stands.
      {u"%s is not a %s printer model.", {u"plotter1"}, u"plotter1 is not a %s printer model."},
      {u"Cannot save file: %s.", {}, u"Cannot save file: %s."},
      // Texts fill "%s" and numbers "%d", each kind in its own order.
      {u"%d of %s, %d left", {u"host", 3, -12}, u"3 of host, -12 left"},
      {u"%s and %s", {7}, u"%s and %s"},
      {u"%d pages", {u"text"}, u"%d pages"},
      // Every other "%" is written as it stands: nothing of printf reaches the text.
      {u"100% %x %n %08d %ls %S %%s %", {u"A", 5}, u"100% %x %n %08d %ls %S %A %"},
      {u"%s%s%s", {u"%s", u"%d"}, u"%s%d%s"},  // an insert is never read as a format
      {u"", {u"unused"}, u""},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatTranslatedText(c.text, c.inserts), c.expected) << winplat::to_utf8(c.text);
  }
}

TEST(TranslatedFormatTest, EmptyInsertFillsWithNothing) {
  EXPECT_EQ(FormatTranslatedText(u"The file %s cannot be loaded.", {u""}), u"The file  cannot be loaded.");
}

}  // namespace
