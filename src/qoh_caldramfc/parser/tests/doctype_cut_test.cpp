/*
 * Checks CutDoctype against a table of texts, each giving an input and the text expected once the
 * DOCTYPE declaration is cut out. The cases fix which declarations count: only an upper-case
 * "<!DOCTYPE" does. They fix how far the cut reaches, and show that quoted text and comments
 * inside an internal subset do not end it. They also show that a declaration which never closes
 * runs to the end of the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"
#include "parser/doctype_cut.h"

namespace {

// When a literal "<ledvin>" or "<merovane>" start tag follows the declaration, everything from
// "<!DOCTYPE" up to that tag goes, comments included. Otherwise only the declaration goes. A
// "<ledvin>" after the declaration is taken over an earlier "<merovane>", even one quoted inside
// the internal subset.
TEST(DoctypeCutTest, DropsTheDeclarationUpToTheRootStartTag) {
  const struct {
    const char* name;
    std::u16string text;
    std::u16string cut;
  } cases[] = {
      {"no declaration: unchanged", u"<?xml version=\"1.0\"?><ledvin><fields/></ledvin>",
       u"<?xml version=\"1.0\"?><ledvin><fields/></ledvin>"},
      {"lower-case doctype is no declaration", u"<!doctype ledvin><ledvin/>", u"<!doctype ledvin><ledvin/>"},
      {"outside DTD before ledvin",
       u"<?xml version=\"1.0\"?>\r\n<!DOCTYPE ledvin SYSTEM \"http://127.0.0.1/ledvin.dtd\">\r\n<ledvin><a/></ledvin>",
       u"<?xml version=\"1.0\"?>\r\n<ledvin><a/></ledvin>"},
      {"outside DTD before merovane", u"<!DOCTYPE merovane SYSTEM \"m.dtd\"><!-- c --><merovane><fields/></merovane>",
       u"<merovane><fields/></merovane>"},
      {"ledvin preferred to an earlier merovane",
       u"<!DOCTYPE x [<!ENTITY e \"<merovane>\">]><ledvin></ledvin>", u"<ledvin></ledvin>"},
      {"an empty root element is no root start tag: the declaration alone",
       u"<!DOCTYPE merovane SYSTEM \"m.dtd\"><!-- c --><merovane />", u"<!-- c --><merovane />"},
      {"root tag with attributes: the declaration alone",
       u"<?xml version=\"1.0\"?><!DOCTYPE ledvin SYSTEM \"l.dtd\"><ledvin version=\"2\"/>",
       u"<?xml version=\"1.0\"?><ledvin version=\"2\"/>"},
      {"internal subset with '>' and ']' in quotes and comments",
       u"<!DOCTYPE r [<!ENTITY a \"x>]y\"><!-- ]> --><!ATTLIST r b CDATA '>'>]>\n<r b=\"1\"/>", u"\n<r b=\"1\"/>"},
      {"a root start tag before the declaration does not count",
       u"<!-- <ledvin> --><!DOCTYPE other SYSTEM \"o.dtd\"><other/>", u"<!-- <ledvin> --><other/>"},
      {"a root start tag before and after: the one after",
       u"<!-- <ledvin> --><!DOCTYPE ledvin><ledvin/>", u"<!-- <ledvin> --><ledvin/>"},
      {"a declaration that never closes: all of it", u"<r/><!DOCTYPE r [<!ENTITY", u"<r/>"},
  };
  // Both sides go through to_utf8 so that a mismatch prints as text, and the case name is streamed
  // after it so the failing row is named.
  for (const auto& c : cases) EXPECT_EQ(winplat::to_utf8(CutDoctype(c.text)), winplat::to_utf8(c.cut)) << c.name;
}

}  // namespace
