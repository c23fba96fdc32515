// The tags the printer services put into a new queue's comment and location for the driver, byte for byte.

#include "printers/printer_tag_text.h"

#include <gtest/gtest.h>

#include <string>

#include "base/winplat.h"

namespace {

// Checks BuildDriverTagText against exact expected strings, comparing both sides as UTF-8 so that
// a mismatch prints readably. The language tag always comes first, and its hex value is looked up
// by index: 1 through 20 each give a different value, while 0, 21 and -1 give 0. A hostname tag
// follows only for a non-empty host, and a null host gives the same text as an empty one.
TEST(PrinterTagText, LanguageValueAndHostByteForByte) {
  // One row of the table: the language index passed in, the host (which may be null), and the
  // whole text expected back.
  struct Case {
    std::int32_t language;
    const char16_t* host;
    const char16_t* text;
  };
  // The hosts that carry text are a dotted IPv4 address, a name with a hyphen and an IPv6 literal
  // with colons, and each is copied unchanged after "HOSTNAME=".
  const Case cases[] = {
      {18, u"10.1.2.3",
       u"<JIVFYK_LANGUAGE>LANGUAGE=0x4</JIVFYK_LANGUAGE><JIVFYK_HOSTNAME>HOSTNAME=10.1.2.3</JIVFYK_HOSTNAME>"},
      {18, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x4</JIVFYK_LANGUAGE>"},
      {18, nullptr, u"<JIVFYK_LANGUAGE>LANGUAGE=0x4</JIVFYK_LANGUAGE>"},
      {1, u"Plotter-Hall",
       u"<JIVFYK_LANGUAGE>LANGUAGE=0x2000</JIVFYK_LANGUAGE><JIVFYK_HOSTNAME>HOSTNAME=Plotter-Hall"
       u"</JIVFYK_HOSTNAME>"},
      {2, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x80</JIVFYK_LANGUAGE>"},
      {3, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x8</JIVFYK_LANGUAGE>"},
      {4, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x1</JIVFYK_LANGUAGE>"},
      {5, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x200</JIVFYK_LANGUAGE>"},
      {6, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x2</JIVFYK_LANGUAGE>"},
      {7, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x800</JIVFYK_LANGUAGE>"},
      {8, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x4000</JIVFYK_LANGUAGE>"},
      {9, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x20</JIVFYK_LANGUAGE>"},
      {10, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x20000</JIVFYK_LANGUAGE>"},
      {11, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x100000</JIVFYK_LANGUAGE>"},
      {12, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x10</JIVFYK_LANGUAGE>"},
      {13, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x400</JIVFYK_LANGUAGE>"},
      {14, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x1000</JIVFYK_LANGUAGE>"},
      {15, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x40</JIVFYK_LANGUAGE>"},
      {16, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x80000</JIVFYK_LANGUAGE>"},
      {17, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x100</JIVFYK_LANGUAGE>"},
      {19, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0x8000</JIVFYK_LANGUAGE>"},
      {20, u"fe80::1",
       u"<JIVFYK_LANGUAGE>LANGUAGE=0x10000</JIVFYK_LANGUAGE><JIVFYK_HOSTNAME>HOSTNAME=fe80::1"
       u"</JIVFYK_HOSTNAME>"},
      // An index the table does not know writes 0, which "%#lx" writes without its prefix.
      {0, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0</JIVFYK_LANGUAGE>"},
      {21, u"h", u"<JIVFYK_LANGUAGE>LANGUAGE=0</JIVFYK_LANGUAGE><JIVFYK_HOSTNAME>HOSTNAME=h</JIVFYK_HOSTNAME>"},
      {-1, u"", u"<JIVFYK_LANGUAGE>LANGUAGE=0</JIVFYK_LANGUAGE>"},
  };
  // EXPECT rather than ASSERT, so every row runs after a failure, and the streamed index names the
  // row that failed.
  for (const Case& c : cases) {
    EXPECT_EQ(winplat::to_utf8(BuildDriverTagText(c.host, c.language)), winplat::to_utf8(c.text)) << c.language;
  }
}

}  // namespace
