// Saving: UTF-8 without a mark whatever the declaration said, read back as the same document; failures with
// their results, a folder that refuses writes giving E_ACCESSDENIED even to root.

#include <fstream>
#include <iterator>

#include "base/files.h"
#include "base/seams.h"
#include "dom_test_support.h"

using dom_test::dump;
using dom_test::DomTest;
using dom_test::text;

namespace {

// The declaration names ISO-8859-1, but the save must still write UTF-8. The text mixes Latin,
// euro, CJK and U+1F600, which lies outside the BMP: it is a surrogate pair here and four bytes in
// UTF-8. It also holds escaped quotes and ampersands in attributes, CDATA and a processing
// instruction.
constexpr char16_t kRoundTripDocument[] =
    u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>"
    u"<!-- gr\u00FC\u00DFe -->"
    u"<ledvin xml:lang=\"de\">"
    u"<field id=\"F&amp;1\" note=\"&lt;&quot;quoted&quot; &amp; 'single'&gt;\" value=\"\">"
    u"<caption>Stra\u00DFe \u20AC \u65E5\u672C \U0001F600 &lt;&amp;&gt;</caption>"
    u"<![CDATA[<kept> & raw]]><?pi data?>"
    u"</field></ledvin>";

class Saving : public DomTest {
 protected:
  // Binary mode keeps the bytes exactly as written, with no line-end translation. A file that
  // cannot be opened reads as an empty string.
  std::string saved_bytes(const char* relative) {
    std::ifstream in(root() / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
};

TEST_F(Saving, WritesUtf8ThatLoadsBackAsTheSameDocument) {
  ASSERT_TRUE(load(kRoundTripDocument));
  // Windows paths map under root(): C:\Cache is root()/c/Cache, as the relative paths below show.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Cache", nullptr));
  // Replaces what the file held, however long.
  write_root_file("c/Cache/definition.xml", std::string(10000, 'x'));
  // The path differs in case from the existing file, so the save must reach definition.xml
  // case-insensitively. It must also cut the 10000-byte old content down to the document.
  EXPECT_EQ(document_->save(_variant_t(u"C:\\cache\\DEFINITION.xml")), S_OK);

  const std::string bytes = saved_bytes("c/Cache/definition.xml");
  // This is a starts-with test. Offset 0 proves that no byte-order mark precedes the declaration
  // and that the encoding was rewritten to UTF-8.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0), 0u) << bytes;
  EXPECT_TRUE(winplat::from_utf8_strict(bytes));
  // The literal is split in two because "\x9Fe" would be read as one hex escape that swallows the
  // 'e'.
  EXPECT_NE(bytes.find("Stra\xC3\x9F" "e \xE2\x82\xAC"), std::string::npos);

  IXMLDOMDocumentPtr reloaded;
  ASSERT_EQ(reloaded.CreateInstance(u"Msxml2.DOMDocument"), S_OK);
  ASSERT_EQ(reloaded->load(_variant_t(u"C:\\Cache\\definition.xml")), VARIANT_TRUE);
  const IXMLDOMNodeListPtr before = document_->GetchildNodes();
  const IXMLDOMNodeListPtr after = reloaded->GetchildNodes();
  ASSERT_EQ(after->Getlength(), before->Getlength());
  // Item 0 is the declaration, whose encoding changed, so it is compared on its own below and
  // skipped here.
  for (long i = 1; i < before->Getlength(); ++i) EXPECT_EQ(dump(after->Getitem(i)), dump(before->Getitem(i)));
  EXPECT_EQ(text(_bstr_t(after->Getitem(0)->GetnodeValue())),
            u"version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"");
}

// Every node of a document, in order, as dump() shows them.
std::string dump_document(const IXMLDOMDocumentPtr& document) {
  return dom_test::described(document->GetchildNodes(), dump);
}

// Documents at the edges of what XML allows either load, save and load again as the same document, saved the
// same again, or are refused at their first load.
TEST_F(Saving, WhatLoadsSavesAndLoadsAgainUnchanged) {
  // Expected bytes show the rules. A carriage return given by reference stays a reference, because
  // a raw one would become a line feed on reload. Raw line ends in text, comments, CDATA and PIs
  // become "\n". Raw CR, LF and tab in attributes become spaces, while a referenced tab is written
  // "&#09;".
  struct TrickyDocument {
    const char* name;
    std::u16string text;
    const char* saved;  // what the first save writes; null when the document must not load
  } documents[] = {
      {"carriage returns in text", u"<r>a&#13;b&#xD;&#10;c</r>", "<r>a&#13;b&#13;\nc</r>"},
      {"carriage return, line feed and tab in attributes",
       u"<r value=\"a&#13;b&#10;c&#9;d\" note=\"raw\r\nline\tend\"/>",
       "<r value=\"a&#13;b&#10;c&#09;d\" note=\"raw line end\"/>"},
      {"raw line ends in text", u"<r>a\r\nb\rc</r>", "<r>a\nb\nc</r>"},
      {"line ends in a processing instruction", u"<r><?pi a\r\nb\rc?></r>", "<r><?pi a\nb\nc?></r>"},
      {"line ends in a comment and CDATA", u"<r><!-- a\r\nb --><![CDATA[c\rd]]></r>",
       "<r><!-- a\nb --><![CDATA[c\nd]]></r>"},
      {"entities", u"<r value=\"&lt;&amp;&gt;&quot;&apos;\">&lt;&amp;&gt;&quot;&apos;&amp;lt;]]&gt;</r>",
       "<r value=\"&lt;&amp;>&quot;'\">&lt;&amp;&gt;\"'&amp;lt;]]&gt;</r>"},
      {"comments with single dashes", u"<!--a-b--><r><!-- - --></r>", "<!--a-b--><r><!-- - --></r>"},
      {"a declaration", u"<?xml version=\"1.0\" standalone=\"no\"?><r/>",
       "<?xml version=\"1.0\" standalone=\"no\"?><r/>"},
      {"a raw control character", u"<r>a\u0001</r>", nullptr},
      {"a raw control character in an attribute", u"<r value=\"\u001E\"/>", nullptr},
      {"a control character's reference", u"<r value=\"&#30;\"/>", nullptr},
      {"\"--\" in a comment", u"<r><!--a--b--></r>", nullptr},
      {"a comment ending in \"-\"", u"<r><!--a---></r>", nullptr},
      {"a quote in the declaration", u"<?xml version='1\"0'?><r/>", nullptr},
  };
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Cache", nullptr));
  for (const TrickyDocument& d : documents) {
    // A refused document is only checked to fail its first load; nothing is saved for it.
    if (!d.saved) {
      EXPECT_FALSE(load(d.text)) << d.name;
      continue;
    }
    ASSERT_TRUE(load(d.text)) << d.name;
    // Every case reuses first.xml and again.xml; each save replaces what the file held.
    ASSERT_EQ(document_->save(_variant_t(u"C:\\Cache\\first.xml")), S_OK) << d.name;
    const std::string first = saved_bytes("c/Cache/first.xml");
    EXPECT_EQ(first, d.saved) << d.name;

    IXMLDOMDocumentPtr reloaded;
    ASSERT_EQ(reloaded.CreateInstance(u"Msxml2.DOMDocument"), S_OK);
    ASSERT_EQ(reloaded->load(_variant_t(u"C:\\Cache\\first.xml")), VARIANT_TRUE) << d.name << ": " << first;
    // The reloaded tree must match the loaded one node for node, as dump() shows them.
    EXPECT_EQ(dump_document(reloaded), dump_document(document_)) << d.name;
    ASSERT_EQ(reloaded->save(_variant_t(u"C:\\Cache\\again.xml")), S_OK) << d.name;
    // Saving the reloaded document must give the same bytes again, so one save is already stable.
    EXPECT_EQ(saved_bytes("c/Cache/again.xml"), first) << d.name;
  }
}

TEST_F(Saving, ADocumentWithoutDeclarationStaysWithoutOne) {
  ASSERT_TRUE(load(u"<r>\u00E9</r>"));
  EXPECT_EQ(document_->save(_variant_t(u"C:\\plain.xml")), S_OK);
  EXPECT_EQ(saved_bytes("c/plain.xml"), "<r>\xC3\xA9</r>");
}

TEST_F(Saving, AFolderThatRefusesWritesGivesAccessDenied) {
  ASSERT_TRUE(load(u"<r>new</r>"));
  write_root_file("c/Locked/cache.xml", "<r>old</r>");
  // The seam makes the folder refuse writes.
  winplat::seams::set_folder_refuses_writes(u"C:\\Locked", true);
  for (const char16_t* path : {u"C:\\Locked\\cache.xml", u"C:\\Locked\\new.xml"}) {
    // raw_save returns the HRESULT, and save throws it as a _com_error. Both are checked for an
    // existing file and for a new one.
    EXPECT_EQ(document_->raw_save(_variant_t(path)), E_ACCESSDENIED) << winplat::to_utf8(path);
    try {
      document_->save(_variant_t(path));
      ADD_FAILURE() << "no exception";
    } catch (const _com_error& error) {
      EXPECT_EQ(error.Error(), E_ACCESSDENIED);
      EXPECT_NE(text(error.Description()).find(u"Access is denied."), std::u16string::npos);
    }
  }
  // A refused save leaves the old content and creates no file.
  EXPECT_EQ(saved_bytes("c/Locked/cache.xml"), "<r>old</r>");
  EXPECT_FALSE(std::filesystem::exists(root() / "c/Locked/new.xml"));

  // With the seam off the same save succeeds, so the refusal came only from the seam.
  winplat::seams::set_folder_refuses_writes(u"C:\\Locked", false);
  EXPECT_EQ(document_->save(_variant_t(u"C:\\Locked\\cache.xml")), S_OK);
  EXPECT_EQ(saved_bytes("c/Locked/cache.xml"), "<r>new</r>");
}

TEST_F(Saving, OtherFailuresKeepTheirOwnResult) {
  ASSERT_TRUE(load(u"<r/>"));
  // A missing folder keeps its own path-not-found result instead of becoming access denied.
  EXPECT_EQ(document_->raw_save(_variant_t(u"C:\\Missing\\Folder\\cache.xml")),
            HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  // A boolean variant is no destination.
  EXPECT_EQ(document_->raw_save(_variant_t(true)), E_INVALIDARG);
  // This clears the thread's error object left by the failing raw_save calls.
  SetErrorInfo(0, nullptr);
}

}  // namespace
