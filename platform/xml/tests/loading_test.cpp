// Loading: text from memory and files in their encodings, malformed text, and a DOCTYPE whose DTD and
// entities name a file of the machine root and a loopback URL that must never be opened.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "dom_test_support.h"
#include "testing/open_watch.h"

using dom_test::dump;
using dom_test::DomTest;

namespace {

using Loading = DomTest;
using winplat::testing::OpenWatch;

// Each text goes through loadXML, and expected is the dump() of the document element, where an
// element always shows "()" for its attributes, so "<r/>" dumps as r()[].
TEST_F(Loading, TextFromMemory) {
  struct Case {
    const char* name;
    std::u16string text;
    const char* expected;  // the document element, or null when the text must not load
  } cases[] = {
      {"a declaration naming another encoding",
       u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>gr\u00FC\u00DF \u20AC</r>",
       "r()[\"gr\u00FC\u00DF \u20AC\"]"},
      {"a leading byte order mark", u"\uFEFF<r/>", "r()[]"},
      {"predefined entities and character references",
       u"<r value=\"&lt;&amp;&quot;&#9;\">&lt;&gt;&amp;&apos;&quot;&#65;&#x42;&#x1F600;</r>",
       "r(value=\"<&\"\t\" )[\"<>&'\"AB\U0001F600\"]"},
      {"white-space-only text dropped", u"<r>\n  <a> </a>\n  <b> x </b>\n</r>", "r()[a()[] b()[\" x \"]]"},
      {"comments, processing instructions and CDATA kept", u"<r><!-- c --><?pi some data?><![CDATA[<raw>]]></r>",
       "r()[<!-- c --> <?pi some data?> \"<raw>\"]"},
      {"mismatched tags", u"<r><a></b></r>", nullptr},
      {"an unclosed element", u"<r><a></a>", nullptr},
      {"two root elements", u"<r/><s/>", nullptr},
      {"text before the root", u"text<r/>", nullptr},
      {"text after the root", u"<r/>text", nullptr},
      {"a repeated attribute", u"<r id=\"1\" id=\"2\"/>", nullptr},
      {"an undeclared entity", u"<r>&nbsp;</r>", nullptr},
      {"an entity of the internal subset", u"<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", nullptr},
      {"an entity in an attribute", u"<r value=\"&e;\"/>", nullptr},
      {"a bare ampersand", u"<r>a & b</r>", nullptr},
      {"a reference to a character XML forbids", u"<r>&#1;</r>", nullptr},
      {"a reference to a control character in an attribute", u"<r value=\"&#x1F;\"/>", nullptr},
      {"a reference to U+FFFE", u"<r>&#xFFFE;</r>", nullptr},
      {"a raw control character in text", u"<r>a\u0001b</r>", nullptr},
      {"a raw control character in an attribute", u"<r value=\"\u001E\"/>", nullptr},
      {"a raw control character in a comment", u"<r><!-- \u001F --></r>", nullptr},
      {"a raw control character in a processing instruction", u"<r><?pi \u0008?></r>", nullptr},
      {"a raw control character in CDATA", u"<r><![CDATA[\u000B]]></r>", nullptr},
      {"a raw control character in the doctype", u"<!DOCTYPE r [\u000C]><r/>", nullptr},
      {"a raw U+FFFF", u"<r>\uFFFF</r>", nullptr},
      {"tab, line feed and carriage return as they are", u"<r>a\tb\r\nc\rd</r>", "r()[\"a\tb\nc\nd\"]"},
      {"a comment with single dashes", u"<r><!--a - b-c--></r>", "r()[<!--a - b-c-->]"},
      {"\"--\" inside a comment", u"<r><!-- a -- b --></r>", nullptr},
      {"a comment ending in \"-\"", u"<r><!-- a ---></r>", nullptr},
      {"a comment of one \"-\"", u"<r><!-----></r>", nullptr},
      {"a declaration with every value", u"<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><r/>", "r()[]"},
      {"a declaration's version with a quote", u"<?xml version='1\"0'?><r/>", nullptr},
      {"a declaration without a version", u"<?xml encoding=\"UTF-8\"?><r/>", nullptr},
      {"a declaration's encoding of no name", u"<?xml version=\"1.0\" encoding=\"&amp;\"?><r/>", nullptr},
      {"a declaration's standalone other than yes or no", u"<?xml version=\"1.0\" standalone=\"maybe\"?><r/>", nullptr},
      {"a declaration's values out of order", u"<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><r/>",
       nullptr},
      {"'<' in an attribute", u"<r value=\"a<b\"/>", nullptr},
      {"a declaration after the root", u"<r/><?xml version=\"1.0\"?>", nullptr},
      {"a character outside the basic plane", u"<r value=\"\U0001F600\">\U0001F600</r>",
       "r(value=\"\U0001F600\" )[\"\U0001F600\"]"},
      {"a broken surrogate pair", std::u16string(u"<r>") + char16_t(0xD800) + u"</r>", nullptr},
      {"a low surrogate first", std::u16string(u"<r>") + char16_t(0xDC00) + char16_t(0xD800) + u"</r>", nullptr},
      {"a high surrogate ending the text", std::u16string(u"<r/>") + char16_t(0xD83D), nullptr},
      {"no element", u"<!-- only -->", nullptr},
      {"empty text", u"", nullptr},
  };
  for (const Case& c : cases) {
    // Loading a document first makes each failing case show that a failed load clears what the
    // document already held, not merely that it stays empty.
    load(u"<previous/>");
    const IXMLDOMElementPtr root = load(c.text);
    // For the white-space case, <a> </a> dumps as a()[] because its only text was blank, while b
    // keeps " x " with its spaces.
    if (c.expected) {
      ASSERT_TRUE(root) << c.name;
      EXPECT_EQ(dump(root), c.expected) << c.name;
    } else {
      EXPECT_FALSE(root) << c.name;
      // A failed load leaves the document empty.
      EXPECT_FALSE(document_->GetdocumentElement()) << c.name;
    }
  }
}

// One element with a great many attributes loads in time linear in its size (pairwise comparison would take
// minutes here), and a name repeated at its far end is still found.
TEST_F(Loading, AnElementWithManyAttributes) {
  constexpr int kManyAttributes = 100000;
  std::u16string attributes;
  // Names run from a0 to a99999 in order, so a99999 is the last attribute of the element.
  for (int i = 0; i < kManyAttributes; ++i) attributes += u" a" + winplat::from_utf8(std::to_string(i)) + u"=\"v\"";
  const IXMLDOMElementPtr root = load(u"<r" + attributes + u"/>");
  ASSERT_TRUE(root);
  const IXMLDOMNodePtr last = root->Getattributes()->getNamedItem(u"a99999");
  ASSERT_TRUE(last);
  EXPECT_EQ(dom_test::narrow(_bstr_t(last->GetnodeValue())), "v");
  // A duplicate of the first name and a duplicate of the last name, each appended after all the
  // others, must both make the load fail.
  EXPECT_FALSE(load(u"<r" + attributes + u" a0=\"again\"/>"));
  EXPECT_FALSE(load(u"<r" + attributes + u" a99999=\"again\"/>"));
}

// Long texts are checked for broken surrogates a run at a time: a pair, or a broken one, at every place
// across a few runs is judged as in a short text.
TEST_F(Loading, SurrogatesAnywhereInALongText) {
  // pair holds two UTF-16 units: pair[0] is the high surrogate and pair[1] the low one.
  const std::u16string pair = u"\U0001F600";
  // Shifting by 0 to 199 characters places the pair at every offset across a long text.
  for (std::size_t before = 0; before < 200; ++before) {
    const std::u16string head = u"<r>" + std::u16string(before, u'x');
    // At each offset the whole pair loads, while a high surrogate followed by y, a low surrogate
    // before a high one, and a high surrogate ending the text after trailing blanks all fail.
    EXPECT_TRUE(load(head + pair + u"</r>")) << before;
    EXPECT_FALSE(load(head + pair[0] + u"y</r>")) << before;
    EXPECT_FALSE(load(head + pair[1] + pair[0] + u"</r>")) << before;
    EXPECT_FALSE(load(u"<r/>" + std::u16string(before, u' ') + pair[0])) << before;
  }
}

// Writes a byte order mark, then each UTF-16 unit in the chosen byte order; for example, 'r'
// (0x0072) becomes 72 00 little-endian and 00 72 big-endian, and a character outside the basic
// plane goes out as its two surrogate units.
std::string utf16_bytes(std::u16string_view text, bool big_endian) {
  std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
  for (const char16_t c : text) {
    const char high = static_cast<char>(c >> 8);
    const char low = static_cast<char>(c & 0xFF);
    bytes += big_endian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

TEST_F(Loading, FilesInTheirDeclaredEncodings) {
  // Declares UTF-16 so that the byte-order cases agree with it; its three characters take two,
  // three and four bytes in UTF-8, and the last needs a surrogate pair in UTF-16.
  const std::u16string utf16 = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>\u00E9\u20AC\U0001F600</r>";
  struct Case {
    const char* name;
    std::string bytes;
    const char* expected;
  } cases[] = {
      {"UTF-8 without declaration", "<r>\xC3\xA9</r>", "r()[\"\u00E9\"]"},
      {"UTF-8 with mark and declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><r>\xE2\x82\xAC</r>",
       "r()[\"\u20AC\"]"},
      {"UTF-16 little-endian with mark", utf16_bytes(utf16, false), "r()[\"\u00E9\u20AC\U0001F600\"]"},
      {"UTF-16 big-endian with mark", utf16_bytes(utf16, true), "r()[\"\u00E9\u20AC\U0001F600\"]"},
      {"ISO-8859-1", "<?xml version='1.0' encoding='ISO-8859-1'?><r>\xE9\xFF</r>", "r()[\"\u00E9\u00FF\"]"},
      {"Windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?><r>\x80\xE9</r>", "r()[\"\u20AC\u00E9\"]"},
      {"US-ASCII", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>plain &#233;</r>", "r()[\"plain \u00E9\"]"},
      {"US-ASCII with a byte above 127", "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>\xE9</r>", nullptr},
      {"an encoding not supported", "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r/>", nullptr},
      {"UTF-16 without mark", utf16_bytes(utf16, false).substr(2), nullptr},
      {"UTF-8 declared, Latin-1 bytes", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xE9</r>", nullptr},
      {"a UTF-16 mark contradicted by the declaration",
       utf16_bytes(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><r/>", false), nullptr},
      {"a UTF-8 mark contradicted by the declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r/>", nullptr},
  };
  for (const Case& c : cases) {
    // Every case rewrites the same file, so each load reads only that case's bytes.
    write_root_file("c/Data/Doc.xml", c.bytes);
    // Any case of the Windows path reaches the file.
    const bool loaded = document_->load(_variant_t(u"c:\\DATA\\doc.XML")) == VARIANT_TRUE;
    EXPECT_EQ(loaded, c.expected != nullptr) << c.name;
    // The dump is compared only when the load succeeded as expected, so a wrongly failing load
    // gives one failure rather than a dereference of a null element.
    if (loaded && c.expected) {
      EXPECT_EQ(dump(document_->GetdocumentElement()), c.expected) << c.name;
    }
  }
  // A missing file is a plain failed load (VARIANT_FALSE), but a number where a path belongs is
  // refused: the wrapper turns E_INVALIDARG into a _com_error, which must carry a description.
  EXPECT_EQ(document_->load(_variant_t(u"C:\\Data\\missing.xml")), VARIANT_FALSE);
  try {
    document_->load(_variant_t(7));
    ADD_FAILURE() << "no exception";
  } catch (const _com_error& error) {
    EXPECT_EQ(error.Error(), E_INVALIDARG);
    EXPECT_GT(error.Description().length(), 0u);
  }
}

// A listener on an ephemeral loopback port that no one may connect to.
class SilentListener {
 public:
  SilentListener() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd_, 4);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~SilentListener() { close(fd_); }
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;

  std::u16string url(const char* path) const {
    return winplat::from_utf8(dom_test::joined({"http://127.0.0.1:", std::to_string(port_), path}));
  }
  // The socket is non-blocking, so accept returns at once: a pending connection means something
  // connected during the test, and it is closed and reported; otherwise accept fails and false is
  // returned.
  bool was_connected() const {
    const int peer = accept(fd_, nullptr, nullptr);
    if (peer >= 0) close(peer);
    return peer >= 0;
  }

 private:
  int fd_;
  int port_ = 0;
};

// Each DOCTYPE points at something the loader could reach: the DTD file through a Windows path of
// the root or a file URL, or the listener over HTTP. The test passes only if none of them is
// touched.
TEST_F(Loading, ADoctypeIsNeitherProcessedNorFollowed) {
  write_root_file("c/dtd/external.dtd", "<!ENTITY e \"expanded\">");
  const std::filesystem::path dtd = root() / "c/dtd/external.dtd";
  // A file URL built from the DTD's host path, so the same file is also named a second way besides
  // the Windows path.
  const std::u16string dtd_url = winplat::from_utf8(dom_test::joined({"file://", dtd.string()}));
  SilentListener listener;
  // The watch is placed on the DTD file before any load, and its record is read only after all
  // cases have run.
  OpenWatch watch(dtd);

  // The DTD cases load with the DOCTYPE ignored. Referencing external entities fails the load, as
  // any entity beyond the predefined ones does in TextFromMemory. A parameter entity reference in
  // the internal subset still lets the document load.
  struct Case {
    const char* name;
    std::u16string text;
    const char* expected;
  } cases[] = {
      {"a DTD in the machine root", u"<!DOCTYPE r SYSTEM \"C:\\dtd\\external.dtd\"><r>text</r>", "r()[\"text\"]"},
      {"a DTD by file URL", u"<!DOCTYPE r SYSTEM \"" + dtd_url + u"\"><r>text</r>", "r()[\"text\"]"},
      {"a DTD at a loopback URL",
       u"<?xml version=\"1.0\"?><!DOCTYPE r PUBLIC \"-//W//X\" \"" + listener.url("/r.dtd") + u"\"><r/>", "r()[]"},
      {"external entities used",
       u"<!DOCTYPE r [<!ENTITY file SYSTEM \"" + dtd_url + u"\"><!ENTITY web SYSTEM \"" + listener.url("/e") +
           u"\">]><r>&file;&web;</r>",
       nullptr},
      {"a parameter entity of the internal subset",
       u"<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + listener.url("/p") + u"\"> %p;]><r/>", "r()[]"},
  };
  for (const Case& c : cases) {
    const IXMLDOMElementPtr root_element = load(c.text);
    EXPECT_EQ(static_cast<bool>(root_element), c.expected != nullptr) << c.name;
    if (root_element && c.expected) {
      EXPECT_EQ(dump(root_element), c.expected) << c.name;
    }
    // The same text from a file of the root.
    write_root_file("c/docs/doctype.xml", winplat::to_utf8(c.text));
    // The file load must agree with the memory load of the same text, so both paths treat the
    // DOCTYPE alike.
    EXPECT_EQ(document_->load(_variant_t(u"C:\\docs\\doctype.xml")) == VARIANT_TRUE, c.expected != nullptr) << c.name;
  }
  // Checked once, after both loads of every case, so an open or a connection by any of them fails
  // the test.
  EXPECT_FALSE(watch.was_opened());
  EXPECT_FALSE(listener.was_connected());
}

}  // namespace
