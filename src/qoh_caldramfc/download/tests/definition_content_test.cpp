// What Download makes of a definition it received: the document-type cut and the structure check, by tables of
// texts served by the loopback server.

#include <gtest/gtest.h>

#include <string>

#include "download_test_support.h"

namespace {

using download_test::DownloadTest;
using download_test::Fixture;

// The declaration ends in a newline, and the expected texts below keep it: the cut starts at the
// DOCTYPE, not at the top of the body.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
constexpr char kLedvinBody[] = "<ledvin><ticket/><fields><field id=\"a\"><caption>A</caption></field></fields></ledvin>";
// A body of the second kind, which needs no ticket element.
constexpr char kMerovaneBody[] = "<merovane><fields><field id=\"a\"/></fields></merovane>";

// Per the table, everything from "<!DOCTYPE" up to the root's start tag is removed, comments
// between them included, while the text before the DOCTYPE stays. The raw copy is always the body
// as served.
TEST_F(DownloadTest, TheDocumentTypeDeclarationIsCutBeforeTheRoot) {
  const struct {
    const char* name;
    std::string body;
    std::string definition;  // what remains after the cut
  } cases[] = {
      {"declaration, DOCTYPE, merovane", std::string(kDeclaration) + "<!DOCTYPE merovane SYSTEM \"f.dtd\">\n" + kMerovaneBody,
       std::string(kDeclaration) + kMerovaneBody},
      {"declaration, DOCTYPE, ledvin", std::string(kDeclaration) + "<!DOCTYPE ledvin>\n<!-- c -->\n" + kLedvinBody,
       std::string(kDeclaration) + kLedvinBody},
      {"an internal subset holding a root's name and '>'",
       "<!DOCTYPE ledvin [<!ENTITY gt \">\"><!-- <merovane> -->]>" + std::string(kLedvinBody), kLedvinBody},
      {"no DOCTYPE", std::string(kDeclaration) + kLedvinBody, std::string(kDeclaration) + kLedvinBody},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSendHTTPRequest request;
    const int result = DownloadOf(c.body, request);
    EXPECT_EQ(download_test::Utf8(request.GetText()), c.definition);
    EXPECT_EQ(download_test::Utf8(request.GetRawText()), c.body) << "the raw copy keeps the declaration";
    // The subset case names both roots before the cut; the check looks at what remains.
    EXPECT_EQ(result, 0);
  }
}

// Per the table, a text naming both roots or neither fails with 6, even when one name is only
// caption text. The first kind needs a ticket, and ticket, submission and kavo must each open
// before they close. Fields may be an empty element with no field inside, but a field start with
// attributes needs its own end or must close itself, and the root may carry no attributes.
TEST_F(DownloadTest, TheStructureCheckAcceptsFieldDefinitionsOnly) {
  const struct {
    const char* name;
    std::string body;
    int result;
  } cases[] = {
      {"the fields fixture", Fixture("ledvin_fields.xml"), 0},
      {"first kind without submission and kavo", Fixture("ledvin_plain.xml"), 0},
      {"second kind", Fixture("merovane_empty.xml"), 0},
      {"both root names, one inside a value",
       "<ledvin><ticket/><fields><field id=\"a\"><caption>merovane</caption></field></fields></ledvin>", 6},
      {"neither root name", "<other><ticket/><fields><field/></fields></other>", 6},
      {"first kind without ticket", "<ledvin><fields><field id=\"a\"></field></fields></ledvin>", 6},
      {"ticket only closed", "<ledvin></ticket><fields></fields></ledvin>", 6},
      {"submission opened and never closed", "<ledvin><ticket/><submission><fields></fields></ledvin>", 6},
      {"kavo closed before it opens", "<ledvin><ticket/></kavo><kavo><fields></fields></ledvin>", 6},
      {"no fields", "<ledvin><ticket/></ledvin>", 6},
      {"fields written as empty element", "<merovane><fields/></merovane>", 0},
      {"no field at all", "<merovane><fields></fields></merovane>", 0},
      {"self-closing fields with attributes",
       "<merovane><fields><field id=\"a\" type=\"text\"/><field id=\"b\" /></fields></merovane>", 0},
      {"a field opened with attributes and never closed", "<merovane><fields><field id=\"a\"><x/></fields></merovane>", 6},
      {"a field start with attributes that closes elsewhere",
       "<merovane><fields><field id=\"a\"<x/></fields></merovane>", 6},
      {"a field start whose tag is cut", "<merovane><fields><field id=\"a\"</fields></merovane>", 6},
      {"a field end before its start", "<merovane><fields></field><field id=\"a\"></fields></merovane>", 6},
      {"root with attributes", "<ledvin version=\"2\"><ticket/><fields/></ledvin>", 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CSendHTTPRequest request;
    EXPECT_EQ(DownloadOf(c.body, request), c.result);
  }
  // Rejecting a structure records no error dialog.
  EXPECT_TRUE(ErrorCodes().empty());
}

}  // namespace
