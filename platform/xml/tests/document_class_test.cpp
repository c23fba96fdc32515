// The document class as the product creates it: through COM in a fresh machine root, its interfaces, its
// settings, and an empty document.

#include "dom_test_support.h"

using dom_test::DomTest;
using dom_test::text;

namespace {

// Only COM is set up here, with no document, so each test creates the class itself instead of
// taking DomTest's prepared document.
class DocumentClass : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override { CoUninitialize(); }
};

// Follows the product's creation path: ProgID to CLSID, CoCreateInstance for IUnknown, OleRun,
// then the two interfaces a document answers for.
TEST_F(DocumentClass, IsCreatedRunAndQueriedAsInAnyFreshRoot) {
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Msxml2.DOMDocument", &clsid), S_OK);
  EXPECT_TRUE(IsEqualCLSID(clsid, CLSID_DOMDocument));
  IUnknown* unknown = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  EXPECT_EQ(OleRun(unknown), S_OK);
  IXMLDOMDocument* document = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_IXMLDOMDocument, reinterpret_cast<void**>(&document)), S_OK);
  IXMLDOMNode* node = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(&node)), S_OK);
  // Seeded with a non-null value so the check below proves that the refused QueryInterface writes
  // null rather than leaving the output untouched.
  void* element = reinterpret_cast<void*>(1);
  EXPECT_EQ(unknown->QueryInterface(IID_IXMLDOMElement, &element), E_NOINTERFACE);
  EXPECT_EQ(element, nullptr);
  // Three references are held here (unknown, document, node); after two are released, the
  // document's own Release must return 0, so no other reference remains.
  node->Release();
  unknown->Release();
  EXPECT_EQ(document->Release(), 0u);
}

// Each setting starts true and reads back false once put, which is what lets DomTest's puts in
// SetUp take effect.
TEST_F(DocumentClass, KeepsItsSettings) {
  IXMLDOMDocumentPtr document;
  ASSERT_EQ(document.CreateInstance(CLSID_DOMDocument), S_OK);
  EXPECT_EQ(document->Getasync(), VARIANT_TRUE);
  EXPECT_EQ(document->GetvalidateOnParse(), VARIANT_TRUE);
  EXPECT_EQ(document->GetresolveExternals(), VARIANT_TRUE);
  document->Putasync(VARIANT_FALSE);
  document->PutvalidateOnParse(VARIANT_FALSE);
  document->PutresolveExternals(VARIANT_FALSE);
  EXPECT_EQ(document->Getasync(), VARIANT_FALSE);
  EXPECT_EQ(document->GetvalidateOnParse(), VARIANT_FALSE);
  EXPECT_EQ(document->GetresolveExternals(), VARIANT_FALSE);
}

using EmptyDocument = DomTest;

TEST_F(EmptyDocument, HasNoElementAndIsTheDocumentNode) {
  // Seeded as above: an empty document answers S_FALSE with a null element rather than an error.
  IXMLDOMElement* root = reinterpret_cast<IXMLDOMElement*>(1);
  EXPECT_EQ(document_->get_documentElement(&root), S_FALSE);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(text(document_->GetnodeName()), u"#document");
  EXPECT_EQ(document_->GetnodeType(), NODE_DOCUMENT);
  EXPECT_EQ(document_->GetnodeValue().vt, VT_NULL);
  EXPECT_FALSE(document_->GetparentNode());
  EXPECT_FALSE(document_->Getattributes());
  EXPECT_FALSE(document_->GetfirstChild());
  EXPECT_EQ(document_->GetchildNodes()->Getlength(), 0);
  // A pattern over an empty document yields no node and does not throw.
  EXPECT_FALSE(document_->selectSingleNode(u"//anything"));
}

TEST_F(EmptyDocument, OnlyElementsAnswerForTheElementInterface) {
  const IXMLDOMElementPtr root = load(u"<r>text</r>");
  ASSERT_TRUE(root);
  const IXMLDOMNodePtr child = root->GetfirstChild();
  // Constructing an element pointer from a node queries for the element interface; for the text
  // child it must come out null.
  const IXMLDOMElementPtr not_an_element(child);
  EXPECT_FALSE(not_an_element);
  const IXMLDOMElementPtr element{IXMLDOMNodePtr(root)};
  EXPECT_TRUE(element);
}

}  // namespace
