// The print-time services of the graphics DLL: quoted ticket texts, the accounting block, the stamp text
// and the backchannel values.

#include <gtest/gtest.h>

#include <vector>

#include "entry/print_services.h"
#include "settings/registry_operations.h"
#include "settings/tests/plot_devmode_test_support.h"
#include "settings/xml_string.h"

namespace {

std::u16string Repeated(std::u16string_view piece, int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(PrepareKavoString, EscapesQuotesAndBackslashesOrRefusesWhatDoesNotFit) {
  const struct {
    std::u16string in;
    int result;
    std::u16string out;
  } cases[] = {
      {u"a\"b\\c", 0, u"a\\\"b\\\\c"},
      {u"plain", 0, u"plain"},
      {u"", 0, u""},
      {std::u16string(41, u'x'), 0, std::u16string(41, u'x')},
      {std::u16string(42, u'x'), 1, u""},
      {std::u16string(20, u'"') + u"x", 0, Repeated(u"\\\"", 20) + u"x"},
      {std::u16string(21, u'\\'), 1, u""},
  };
  for (const auto& c : cases) {
    std::vector<char16_t> out(kKavoChars + 8, u'#');
    EXPECT_EQ(PrepareKavoString(out.data(), c.in.c_str()), c.result) << winplat::to_utf8(c.in);
    EXPECT_EQ(std::u16string(out.data()), c.out) << winplat::to_utf8(c.in);
    EXPECT_EQ(out[kKavoChars], u'#') << "written past 42 characters";
  }
}

TEST(PrepareKavoString, TakesAStringIdInPlaceOfTheText) {
  std::vector<char16_t> out(kKavoChars, u'#');
  EXPECT_EQ(PrepareKavoString(out.data(), reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(3058))), 0);
  EXPECT_EQ(std::u16string(out.data()), u"mm");
}

TEST(StampText, PlaceholdersLoseTheirClosingPercentAndTheTicketQuotingIsApplied) {
  const struct {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"Plot %Date% by %User%", u"Plot %Date by %User"},
      {u"%Date%%Date%", u"%Date%Date"},
      {u"%Time% %DocPath% %DocFile%", u"%Time %DocPath %DocFile"},
      {u"%date% stays", u"%date% stays"},
      {u"a\\\"b", u"a\\\\\\\"b"},
      {u"100%", u"100%"},
      // A stamp typed on several lines stays on the stamp's line.
      {u"Plan by %User%\r\n*JivJobData\r\nEndTicket\r\nCopies 99", u"Plan by %User*JivJobDataEndTicketCopies 99"},
      {u"\"x\"\n\\", u"\\\"x\\\"\\\\"},
      {u"%Us\r\ner% on %Da\nte%", u"%User on %Date"},
  };
  for (const auto& c : cases) EXPECT_EQ(StampTextForPrinter(c.in), c.out) << winplat::to_utf8(c.in);
}

TEST(AccountingBlock, PasswordItemsAreRemoved) {
  const struct {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"\r\n+ \"<A>1</A>\"\r\n+ \"<_PWD>secret</_PWD>\"\r\n+ \"<B>2</B>\"", u"\r\n+ \"<A>1</A>\"\r\n+ \"<B>2</B>\""},
      {u"\r\n+ \"<_PWD>s</_PWD>\"", u""},
      {u"\r\n+ \"<A>1</A>\"\r\n+ \"<_PWD>open\r\n+ \"<B>2</B>\"", u"\r\n+ \"<A>1</A>\"\r\n+ \"<B>2</B>\""},
      {u"\r\n+ \"<A>1</A>\"\r\n+ \"<_PWD>open", u"\r\n+ \"<A>1</A>\""},
      {u"\r\n+ \"<_PWD>a</_PWD>\"\r\n+ \"<_PWD>b</_PWD>\"\r\n+ \"<C>3</C>\"", u"\r\n+ \"<C>3</C>\""},
  };
  for (const auto& c : cases) EXPECT_EQ(RemovePasswordItems(c.in), c.out) << winplat::to_utf8(c.in);
}

class PrinterServicesTest : public devmode_test::FixturePrinterTest {
 protected:
  void SetUp() override {
    devmode_test::FixturePrinterTest::SetUp();
    printer_ = PrinterFor("colour_model.def");
    ASSERT_NE(printer_, nullptr);
    CRegistryOperations(printer_).DefinePrinterInReg();
  }
  std::u16string Block(int withUser, const char16_t* values) {
    std::vector<char16_t> out(kTicketBlockChars + 4, u'#');
    GetAccInfoReadyForTicket(printer_, withUser, values, out.data());
    EXPECT_EQ(out[kTicketBlockChars], u'#');
    return out.data();
  }
  HANDLE printer_ = nullptr;
};

TEST_F(PrinterServicesTest, AccountingBlockWithoutUser) {
  EXPECT_EQ(Block(0, u"\r\n+ \"<A>1</A>\""),
            u"\r\n+ \"<info><ledvin>\"\r\n+ \"<A>1</A>\"\r\n+ \"</ledvin></info>\"");
}

TEST_F(PrinterServicesTest, AccountingBlockWithTheQuotedUserName) {
  CRegistryOperations(printer_).WriteCredentialValue(u"Jo \"JJ\" \\ Doe\r\n", 0);
  WCHAR name[300] = {};
  ASSERT_TRUE(CRegistryOperations(printer_).GetUserName(name));
  ASSERT_EQ(std::u16string(name), u"Jo \"JJ\" \\ Doe\r\n");
  EXPECT_EQ(Block(1, u"\r\n+ \"<_PWD>x</_PWD>\"\r\n+ \"<A>1</A>\""),
            u"\r\n+ \"<info><ledvin>\"\r\n+ \"<A>1</A>\"\r\n+ \"<_USR>Jo \\\"JJ\\\" \\\\ Doe</_USR>\"\r\n+ "
            u"\"</ledvin></info>\"");
}

// Whether every line break of the block starts one of its continuation lines.
bool OnlyContinuationLines(std::u16string_view block) {
  for (std::size_t at = block.find_first_of(u"\r\n"); at != std::u16string_view::npos;
       at = block.find_first_of(u"\r\n", at + 4)) {
    if (block.substr(at, 4) != u"\r\n+ ") return false;
  }
  return true;
}

TEST_F(PrinterServicesTest, AccountingBlockKeepsTheDllsTextsInsideTheirQuotedItems) {
  constexpr std::u16string_view kOpening = u"\r\n+ \"<info><ledvin>\"";
  constexpr std::u16string_view kClosing = u"\r\n+ \"</ledvin></info>\"";
  const struct {
    const char* name;
    std::u16string in;
    std::u16string items;
  } cases[] = {
      {"a key that ends its quotes and starts lines",
       u"\r\n+ \"<Pro\"ject\r\nCopies 99\\>P-1</Pro\"ject\r\nCopies 99\\>\"",
       u"\r\n+ \"<Pro\\\"jectCopies 99\\\\>P-1</Pro\\\"jectCopies 99\\\\>\""},
      {"a value that ends its quotes and starts lines", u"\r\n+ \"<Note>a\"\r\nEndTicket\n\"b</Note>\"",
       u"\r\n+ \"<Note>a&quot;&#xD;&#xA;EndTicket&#xA;&quot;b</Note>\""},
      {"lines in front of and between the items", u"*JivJobData\r\nCopies 99\r\n+ \"<A>1</A>\"\r\nEndTicket",
       u"\r\n+ \"<A>1</A>\""},
      {"a value that escapes its closing quotation mark", u"\r\n+ \"<A>x\\\"\r\n+ \"y</A>\"",
       u"\r\n+ \"<A>x\\\\&quot;&#xD;&#xA;+ &quot;y</A>\""},
      {"a password tag made of two lines", u"\r\n+ \"<_PW\r\nD>secret</_PW\r\nD>\"\r\n+ \"<A>1</A>\"",
       u"\r\n+ \"<A>1</A>\""},
  };
  for (const auto& c : cases) {
    const std::u16string block = Block(0, c.in.c_str());
    EXPECT_EQ(block, std::u16string(kOpening) + c.items + std::u16string(kClosing)) << c.name;
    EXPECT_TRUE(OnlyContinuationLines(block)) << c.name;
  }
}

TEST_F(PrinterServicesTest, AccountingBlockTakesItemsInTheItemFormAsTheyCame) {
  CXMLString values;
  values.SetItem(u"Project", u"P&Q <1> \"a\\b\" 100% it's\r\n");
  values.SetItem(u"Note", std::u16string(300, u'n'));
  EXPECT_EQ(Block(0, values.GetText().c_str()),
            u"\r\n+ \"<info><ledvin>\"" + values.GetText() + u"\r\n+ \"</ledvin></info>\"");
}

TEST_F(PrinterServicesTest, AccountingBlockKeepsWholeItemsWithinItsBuffer) {
  std::u16string values;
  for (int i = 0; i < 200; ++i) values += u"\r\n+ \"<K>" + std::u16string(20, u'v') + u"</K>\"";
  const std::u16string block = Block(0, values.c_str());
  EXPECT_LT(block.size(), kTicketBlockChars);
  EXPECT_EQ(block.substr(0, 20), u"\r\n+ \"<info><ledvin>\"");
  EXPECT_EQ(block.substr(block.size() - 22), u"\r\n+ \"</ledvin></info>\"");
  EXPECT_EQ(block.substr(block.size() - 27, 5), u"</K>\"");
}

TEST_F(PrinterServicesTest, StampTextOfThePrinter) {
  std::vector<char16_t> out(kTicketBlockChars, u'#');
  EXPECT_EQ(GetStampPPText(printer_, out.data()), 0);
  EXPECT_EQ(out[0], u'\0');
  EXPECT_EQ(out[kTicketBlockChars - 1], u'\0');
  ASSERT_TRUE(CRegistryOperations(printer_).WriteStampText(u"Plot %Date% by %User%"));
  EXPECT_EQ(GetStampPPText(printer_, out.data()), 19);
  EXPECT_EQ(std::u16string(out.data()), u"Plot %Date by %User");
}

TEST_F(PrinterServicesTest, BackchannelValuesOfTheDescription) {
  LONG margin = -1, state = -1, flag = -1;
  GetAdditBackChannelDefinedValues(printer_, &margin, &state, &flag);
  EXPECT_EQ(margin, 3);
  EXPECT_EQ(state, 3);
  EXPECT_EQ(flag, 0);
  GetAdditBackChannelDefinedValues(printer_, nullptr, nullptr, nullptr);
  LONG only = -1;
  EXPECT_EQ(GetBackChannelDefinedValues(printer_, &only), 3);
  EXPECT_EQ(only, 3);
}

}  // namespace
