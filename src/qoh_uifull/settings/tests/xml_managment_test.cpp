#include "settings/xml_managment.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

#include "testing/machine_root_fixture.h"

namespace {

class XmlManagmentTest : public winplat::testing::MachineRootTest {};

std::u16string Element(std::u16string_view tag, std::u16string_view value) {
  const std::u16string t(tag);
  return u"<" + t + u">" + std::u16string(value) + u"</" + t + u">";
}

TEST_F(XmlManagmentTest, AddDoubleWritesFixedSixDecimalsWithoutTrailingZeros) {
  struct Case {
    double value;
    std::u16string text;
  };
  const Case cases[] = {
      {2.0, u"2."},        {0.25, u"0.25"},  {0.0, u"0."},  {1.5, u"1.5"},
      {-3.125, u"-3.125"}, {100.0, u"100."}, {1e-7, u"0."}, {0.1234567, u"0.123457"},
  };
  for (const auto& c : cases) {
    CXMLManagment store;
    store.AddDouble(u"T", c.value);
    EXPECT_EQ(store.GetText(), Element(u"T", c.text)) << c.value;
  }
}

TEST_F(XmlManagmentTest, AddDoubleKeepsEveryDigitOfHugeValues) {
  CXMLManagment store;
  store.AddDouble(u"Big", 1e300);
  store.AddDouble(u"Max", -DBL_MAX);
  std::u16string big, max;
  ASSERT_EQ(store.GetValue(u"Big", big), TRUE);
  ASSERT_EQ(store.GetValue(u"Max", max), TRUE);
  EXPECT_EQ(big.size(), 302u);
  EXPECT_EQ(big.substr(0, 20), u"10000000000000000525");
  EXPECT_EQ(big.back(), u'.');
  EXPECT_EQ(max.size(), 311u);
  EXPECT_EQ(store.GetDouble(u"Big"), 1e300);
  EXPECT_EQ(store.GetDouble(u"Max"), -DBL_MAX);
}

TEST_F(XmlManagmentTest, DoublesReadBack) {
  CXMLManagment store;
  store.AddDouble(u"Two", 2.0);
  store.AddDouble(u"Quarter", 0.25);
  EXPECT_EQ(store.GetDouble(u"Two"), 2.0);
  EXPECT_EQ(store.GetDouble(u"Quarter"), 0.25);
}

TEST_F(XmlManagmentTest, AddIntWritesSignedDecimal) {
  CXMLManagment store;
  store.AddInt(u"T", -5);
  store.AddInt(u"U", std::uint32_t{0xFFFFFFFF});
  store.AddInt(u"M", std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetText(), Element(u"T", u"-5") + Element(u"U", u"-1") + Element(u"M", u"-2147483648"));
  EXPECT_EQ(CXMLManagment::IntToString(42), u"42");
}

TEST_F(XmlManagmentTest, GetIntConvertsByTheCRules) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::u16string valueText;
    std::int32_t value;
  };
  const Case cases[] = {
      {u" 12abc", 12},
      {u"abc", 0},
      {u"", 0},
      {u"\t-42", -42},
      {u"&#xA;5", 5},  // unescaped to a line feed, which is white space
      {u"+7", 7},
      {u"2147483647", kMax},
      {u"2147483648", kMax},
      {u"-99999999999", kMin},
      {u"99999999999999999999999999999", kMax},
      {u"000000000000000000000000000123", 123},  // longer than a 24-character buffer: the whole text counts
      {u"\u00A012", 0},                          // no-break space is no C white space
      {u"1\u00BD", 1},
  };
  for (const auto& c : cases) {
    CXMLManagment store;
    store.AddElement(u"N", c.valueText);
    std::int32_t value = 77;
    EXPECT_EQ(store.GetInt(u"N", value), TRUE);
    EXPECT_EQ(value, c.value) << "case " << (&c - cases);
    EXPECT_EQ(store.GetIntValue(u"N"), c.value);
  }
}

TEST_F(XmlManagmentTest, GetDoubleConvertsByTheCRules) {
  struct Case {
    std::u16string valueText;
    double value;
  };
  const Case cases[] = {
      {u" 1.5e3x", 1500.0},
      {u"abc", 0.0},
      {u"-0.25", -0.25},
      {u"1,5", 1.0},  // the "C" locale's point, whatever the process locale
      {u"0.1000000000000000000000000000000000001", 0.1},
      {u"2.", 2.0},
  };
  for (const auto& c : cases) {
    CXMLManagment store;
    store.AddElement(u"D", c.valueText);
    double value = 9.0;
    EXPECT_EQ(store.FindDouble(u"D", value), TRUE);
    EXPECT_EQ(value, c.value) << "case " << (&c - cases);
    EXPECT_EQ(store.GetDouble(u"D"), c.value);
  }
}

TEST_F(XmlManagmentTest, MissingElementsGiveZero) {
  CXMLManagment store(u"<A>1</A>");
  std::int32_t intValue = 77;
  EXPECT_EQ(store.GetInt(u"B", intValue), FALSE);
  EXPECT_EQ(intValue, 0);
  EXPECT_EQ(store.GetIntValue(u"B"), 0);
  double doubleValue = 3.5;
  EXPECT_EQ(store.FindDouble(u"B", doubleValue), FALSE);
  EXPECT_EQ(doubleValue, 0.0);
  EXPECT_EQ(store.GetDouble(u"B"), 0.0);
}

TEST_F(XmlManagmentTest, NumberedListReadsUnderTheTagAndItsNumbers) {
  CXMLManagment store(u"<RotNum>3</RotNum><RotVal>90</RotVal><RotVal1>180</RotVal1><RotVal2>270</RotVal2>");
  EXPECT_EQ(store.GetCounter(), 0);
  ASSERT_EQ(store.GetIntValue(u"RotNum"), 3);
  EXPECT_EQ(store.GetFirstIndexedInt(u"RotVal"), 90);
  EXPECT_EQ(store.GetNextIndexedInt(u"RotVal"), 180);
  EXPECT_EQ(store.GetNextIndexedInt(u"RotVal"), 270);
  EXPECT_EQ(store.GetNextIndexedInt(u"RotVal"), 0);
  EXPECT_EQ(store.GetFirstIndexedInt(u"RotVal"), 90) << "a new list starts over";
  EXPECT_EQ(store.GetCounter(), 0);
}

TEST_F(XmlManagmentTest, ConstructedFromTextTheRunningNumberStartsAtZero) {
  CXMLManagment store(u"<V1>11</V1><V2>22</V2>");
  EXPECT_EQ(store.GetText(), u"<V1>11</V1><V2>22</V2>");
  EXPECT_EQ(store.GetNextIndexedInt(u"V"), 11);
}

TEST_F(XmlManagmentTest, PairedListsAdvanceOnceForBothTags) {
  CXMLManagment store;
  store.AddIntPair(u"W", 210, u"L", 297);
  store.AddNextIndexedIntPair(u"W", 297, u"L", 420);
  store.AddNextIndexedIntPair(u"W", 420, u"L", 594);
  EXPECT_EQ(store.GetText(), Element(u"W", u"210") + Element(u"L", u"297") + Element(u"W1", u"297") +
                                 Element(u"L1", u"420") + Element(u"W2", u"420") + Element(u"L2", u"594"));
  std::int32_t length = 0;
  EXPECT_EQ(store.ReadIntPair(u"W", u"L", length), 210);
  EXPECT_EQ(length, 297);
  EXPECT_EQ(store.GetNextIndexedIntPair(u"W", u"L", length), 297);
  EXPECT_EQ(length, 420);
  EXPECT_EQ(store.GetNextIndexedIntPair(u"W", u"L", length), 420);
  EXPECT_EQ(length, 594);
  EXPECT_EQ(store.GetCounter(), 2);
}

TEST_F(XmlManagmentTest, IndexedWritersMirrorTheReaders) {
  CXMLManagment store;
  store.AddFirstIndexedInt(u"RotVal", 90);
  store.AddNextIndexedInt(u"RotVal", 180);
  store.AddNextIndexedInt(u"RotVal", 270);
  EXPECT_EQ(store.GetText(), Element(u"RotVal", u"90") + Element(u"RotVal1", u"180") + Element(u"RotVal2", u"270"));
  store.AddFirstIndexedInt(u"MirVal", 1);
  EXPECT_EQ(store.GetCounter(), 0);
}

TEST_F(XmlManagmentTest, NextIndexedTagsJoinTagAndNumber) {
  CXMLManagment store;
  EXPECT_EQ(store.NextIndexedTag(u"MediaFold"), u"MediaFold1");
  EXPECT_EQ(store.NextIndexedTag(u"MediaFold"), u"MediaFold2");
  EXPECT_EQ(store.NextIndexedTag(u"MediaFold"), u"MediaFold3");
  std::u16string second = u"L";
  EXPECT_EQ(store.NextIndexedTagPair(u"W", second), u"W4");
  EXPECT_EQ(second, u"L4");
}

TEST_F(XmlManagmentTest, CopiesCarryTextAndRunningNumber) {
  CXMLManagment store(u"<A>1</A>");
  store.NextIndexedTag(u"A");
  store.NextIndexedTag(u"A");
  const CXMLManagment copy(store);
  EXPECT_EQ(copy.GetText(), u"<A>1</A>");
  EXPECT_EQ(copy.GetCounter(), 2);
}

TEST_F(XmlManagmentTest, ElementsAreWrittenRawAndReadUnescaped) {
  CXMLManagment store;
  store.AddElement(u"Name", u"Smith &amp; Sons");
  EXPECT_EQ(store.GetText(), u"<Name>Smith &amp; Sons</Name>");
  std::u16string value;
  EXPECT_EQ(store.GetValue(u"Name", value), TRUE);
  EXPECT_EQ(value, u"Smith & Sons");
}

TEST_F(XmlManagmentTest, OpenAndCloseElementBuildAnExchangeFile) {
  CXMLManagment store;
  store.OpenElement(u"?xml version=\"1.0\" encoding=\"UTF-16\"?");
  store.OpenElement(u"Profiles");
  store.AddInt(u"Count", 1);
  store.CloseElement(u"Profiles");
  EXPECT_EQ(store.GetText(), u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Profiles><Count>1</Count></Profiles>");
}

TEST_F(XmlManagmentTest, GetAttributeReadsEachAttributeOfAStartTag) {
  const CXMLManagment store(
      u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      u"<Profiles count=\"2\">"
      u"<Profile name=\"Draft A1\" id='7' mode=fast selected units = \"mm\" title=\"a b=c\" b=\"x\"/>"
      u"</Profiles>");
  struct Case {
    std::u16string tag;
    std::u16string attribute;
    BOOL found;
    std::u16string value;
  };
  const Case cases[] = {
      {u"Profile", u"name", TRUE, u"Draft A1"},
      {u"Profile", u"id", TRUE, u"7"},
      {u"Profile", u"mode", TRUE, u"fast"},
      {u"Profile", u"units", TRUE, u"mm"},
      {u"Profile", u"title", TRUE, u"a b=c"},
      {u"Profile", u"b", TRUE, u"x"},
      {u"Profile", u"selected", FALSE, u"unchanged"},
      {u"Profile", u"Profile", FALSE, u"unchanged"},
      {u"Profile", u"nam", FALSE, u"unchanged"},
      {u"Profile", u"ame", FALSE, u"unchanged"},
      {u"Profiles", u"count", TRUE, u"2"},
      {u"?xml", u"version", TRUE, u"1.0"},
      {u"?xml", u"encoding", TRUE, u"UTF-8"},
      {u"Missing", u"name", FALSE, u"unchanged"},
  };
  for (const auto& c : cases) {
    std::u16string value = u"unchanged";
    EXPECT_EQ(store.GetAttribute(c.tag, c.attribute, value), c.found) << "case " << (&c - cases);
    EXPECT_EQ(value, c.value) << "case " << (&c - cases);
  }
}

TEST_F(XmlManagmentTest, GetAttributeWithoutClosingBracketFindsNothing) {
  const CXMLManagment store(u"<Profile name=\"x\"");
  std::u16string value = u"unchanged";
  EXPECT_EQ(store.GetAttribute(u"Profile", u"name", value), FALSE);
  EXPECT_EQ(value, u"unchanged");
}

}  // namespace
