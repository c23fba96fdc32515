// Texts hold UTF-8 both ways: characters beyond Latin-1 are read and written back unchanged, as characters
// (not references), and the markup characters are escaped when written.

#include <gtest/gtest.h>

#include <string>

#include "soapH.h"
#include "testing/message_fixtures.h"
#include "testing/test_context.h"

namespace {

using namespace ulvo::messages::testing;

// Both constants are used in the input and in the expected output, so the round trip is compared
// byte for byte.
constexpr char kModel[] = "Plotter \xE2\x82\xAC 9000";                            // "Plotter € 9000"
constexpr char kLocation[] = "\xE6\x9D\xB1\xE4\xBA\xAC\xE6\x9C\xAC\xE7\xA4\xBE";  // "東京本社"

// Reads a printer resource that mixes raw UTF-8, a numeric character reference, escaped markup and
// an empty element, then writes the same list back and checks the bytes.
TEST(Text, Utf8IsReadAndWrittenBackUnchangedAndMarkupIsEscaped) {
  TestContext context;
  // with_service_base fills in the namespace placeholder, so the datRes prefix is bound to the
  // namespace the reader expects.
  context.read_from(with_service_base(
      std::string("<datRes:PrintResources xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                  "xmlns:datRes=\"@ULVO_SERVICE_NAMESPACE_BASE@/sei/api/data/resources\">"
                  "<datRes:resource xsi:type=\"datRes:Printer\"><datRes:resourceId>p</datRes:resourceId>"
                  "<datRes:shortDescription>A&amp;B &lt;C&gt; D&gt;E</datRes:shortDescription>"
                  "<datRes:longDescription>&#x20AC;</datRes:longDescription><datRes:model>") +
      kModel + "</datRes:model><datRes:firmware/><datRes:location>" + kLocation +
      "</datRes:location></datRes:resource></datRes:PrintResources>"));
  datRes__PrintResources list;
  ASSERT_EQ(soap_read_datRes__PrintResources(context, &list), SOAP_OK);
  ASSERT_EQ(list.resource.size(), 1u);
  // The xsi:type on the resource makes the reader build the derived printer, so the cast below
  // depends on this assert.
  ASSERT_EQ(list.resource[0]->soap_type(), SOAP_TYPE_datRes__Printer);
  const auto* printer = static_cast<const datRes__Printer*>(list.resource[0]);
  EXPECT_EQ(printer->model, kModel);
  EXPECT_EQ(printer->location, kLocation);
  // Entity references are decoded on reading, so the stored text holds the plain characters.
  EXPECT_EQ(printer->shortDescription, "A&B <C> D>E");
  EXPECT_EQ(printer->longDescription, "\xE2\x82\xAC");  // a character reference reads as its UTF-8

  // The same context now writes into text; the list read above is still in use for writing.
  context.write_to_text();
  ASSERT_EQ(soap_write_datRes__PrintResources(context, &list), SOAP_OK);
  const std::string written = context.written();
  EXPECT_NE(written.find(std::string("<datRes:model>") + kModel + "</datRes:model>"), std::string::npos) << written;
  EXPECT_NE(written.find(std::string("<datRes:location>") + kLocation + "</datRes:location>"), std::string::npos);
  // Every > is written as &gt;, so the written text equals the input's escaped form exactly.
  EXPECT_NE(written.find("<datRes:shortDescription>A&amp;B &lt;C&gt; D&gt;E</datRes:shortDescription>"),
            std::string::npos);
  // No numeric reference appears, which shows that even the character read from a reference is
  // written back as raw UTF-8 bytes.
  EXPECT_EQ(written.find("&#"), std::string::npos);
}

}  // namespace
