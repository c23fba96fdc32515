// Values filled into translated texts: only "%s" takes a value, so a text is never a printf format.

#include <gtest/gtest.h>

#include "translator/text_format.h"
#include "translator_test_support.h"

namespace {

using translator_test::Utf8;

TEST(FormatSetupText, FillsOnlyTextConversions) {
  const struct {
    std::u16string text;
    std::initializer_list<std::u16string_view> values;
    std::u16string formatted;
  } cases[] = {
      {u"\"%s\" is now available to print.", {u"Drelm 900"}, u"\"Drelm 900\" is now available to print."},
      {u"Check instances of %s or %s.", {u"Velnor.dll", u"Inno.exe"}, u"Check instances of Velnor.dll or Inno.exe."},
      {u"Printer %s", {u"%s%d%n%x"}, u"Printer %s%d%n%x"},                  // a value is never read as a format
      {u"%s cannot be un-installed yet.", {}, u"%s cannot be un-installed yet."},  // no value: the %s stays
      {u"%s and %s", {u"one"}, u"one and %s"},
      {u"Make sure that the %TEMP% variable is defined.", {u"x"}, u"Make sure that the %TEMP% variable is defined."},
      {u"%d MB and %n %x %p %", {u"x"}, u"%d MB and %n %x %p %"},
      {u"No %s printer", {u""}, u"No  printer"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(FormatSetupText(c.text, c.values)), Utf8(c.formatted)) << Utf8(c.text);
  }
}

}  // namespace
