// Navigating a loaded document: names, types and values of each kind of node, children and siblings,
// parents, and attributes with their text children.

#include "dom_test_support.h"

using dom_test::DomTest;
using dom_test::narrow;
using dom_test::text;

namespace {

// The newlines and indentation between nodes are white space only and are dropped on load. That
// leaves the root four children: field, ns:empty, blank and the pi. blank's three spaces leave it
// childless, and note="" is an empty attribute.
constexpr char16_t kNodeKindsDocument[] =
    u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    u"<!-- head -->\n"
    u"<ns:root xmlns:ns=\"urn:test\" id=\"r\">\n"
    u"  <field id=\"F1\" type=\"text\" note=\"\">\n"
    u"    <caption>First</caption>\n"
    u"    <metadata type=\"enum\"/>\n"
    u"  </field>\n"
    u"  <ns:empty/>\n"
    u"  <blank>   </blank>\n"
    u"  <?pi data?>\n"
    u"</ns:root>\n";

// Loads the document before each test; a failed load stops the test in SetUp.
class Navigation : public DomTest {
 protected:
  void SetUp() override {
    DomTest::SetUp();
    root_ = load(kNodeKindsDocument);
    ASSERT_TRUE(root_);
  }

  // Names of the nodes of a list, in order.
  static std::string names(const IXMLDOMNodeListPtr& list) {
    // For example, the root's children give "field ns:empty blank pi".
    return dom_test::described(list, [](const IXMLDOMNodePtr& node) { return narrow(node->GetnodeName()); });
  }

  IXMLDOMElementPtr root_;
};

// The declaration is a processing instruction named xml whose value is the text after its target.
// The base name drops a prefix, so ns:root gives root and xmlns:ns gives ns. Comment and text
// nodes have empty base names.
TEST_F(Navigation, EachKindOfNodeHasItsNameTypeAndValue) {
  const IXMLDOMNodeListPtr top = document_->GetchildNodes();
  const IXMLDOMNodePtr field = root_->GetfirstChild();
  const IXMLDOMNodePtr caption_text = field->GetfirstChild()->GetfirstChild();
  struct Case {
    const char* name;
    IXMLDOMNodePtr node;
    const char16_t* node_name;
    const char16_t* base_name;
    DOMNodeType type;
    const char16_t* value;  // null: VT_NULL
  } cases[] = {
      {"declaration", top->Getitem(0), u"xml", u"xml", NODE_PROCESSING_INSTRUCTION,
       u"version=\"1.0\" encoding=\"UTF-8\""},
      {"comment", top->Getitem(1), u"#comment", u"", NODE_COMMENT, u" head "},
      {"prefixed element", root_, u"ns:root", u"root", NODE_ELEMENT, nullptr},
      {"element", field, u"field", u"field", NODE_ELEMENT, nullptr},
      {"text", caption_text, u"#text", u"", NODE_TEXT, u"First"},
      {"attribute", root_->Getattributes()->getNamedItem(u"id"), u"id", u"id", NODE_ATTRIBUTE, u"r"},
      {"prefixed attribute", root_->Getattributes()->getNamedItem(u"xmlns:ns"), u"xmlns:ns", u"ns", NODE_ATTRIBUTE,
       u"urn:test"},
      {"processing instruction", root_->selectSingleNode(u"//blank")->GetnextSibling(), u"pi", u"pi",
       NODE_PROCESSING_INSTRUCTION, u"data"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.node) << c.name;
    EXPECT_EQ(text(c.node->GetnodeName()), c.node_name) << c.name;
    EXPECT_EQ(text(c.node->GetbaseName()), c.base_name) << c.name;
    EXPECT_EQ(c.node->GetnodeType(), c.type) << c.name;
    // Elements have no value at all (VT_NULL), which is distinct from an empty string.
    const _variant_t value = c.node->GetnodeValue();
    if (c.value) {
      ASSERT_EQ(value.vt, VT_BSTR) << c.name;
      EXPECT_EQ(text(_bstr_t(value)), c.value) << c.name;
    } else {
      EXPECT_EQ(value.vt, VT_NULL) << c.name;
    }
  }
}

TEST_F(Navigation, ChildrenAndSiblingsSkipWhiteSpace) {
  // The document's own children keep the declaration and the comment but not the newlines between
  // them.
  EXPECT_EQ(names(document_->GetchildNodes()), "xml #comment ns:root");
  EXPECT_EQ(names(root_->GetchildNodes()), "field ns:empty blank pi");
  std::string chain;
  // Walking firstChild and nextSibling must give the same order as childNodes; joined skips the
  // separator while chain is empty, so no leading blank appears.
  for (IXMLDOMNodePtr child = root_->GetfirstChild(); child; child = child->GetnextSibling())
    chain = dom_test::joined({chain, narrow(child->GetnodeName())}, " ");
  EXPECT_EQ(chain, "field ns:empty blank pi");

  const IXMLDOMNodeListPtr children = root_->GetchildNodes();
  EXPECT_EQ(children->Getlength(), 4);
  // Before the first item, one past the last (4), and far out: each answers S_FALSE with a null
  // item rather than an error.
  for (const long outside : {-1L, 4L, 1000L}) {
    IXMLDOMNode* item = reinterpret_cast<IXMLDOMNode*>(1);
    EXPECT_EQ(children->get_item(outside, &item), S_FALSE) << outside;
    EXPECT_EQ(item, nullptr) << outside;
  }
  // An element that held only white space has no children, so no text.
  const IXMLDOMNodePtr blank = children->Getitem(2);
  EXPECT_FALSE(blank->GetfirstChild());
  EXPECT_EQ(blank->GetchildNodes()->Getlength(), 0);
  // The pi is the root's last child, so it has no next sibling.
  EXPECT_FALSE(children->Getitem(3)->GetnextSibling());
}

TEST_F(Navigation, ParentsLeadToTheDocument) {
  const IXMLDOMNodePtr caption = root_->GetfirstChild()->GetfirstChild();
  EXPECT_EQ(text(caption->GetparentNode()->GetnodeName()), u"field");
  EXPECT_EQ(text(caption->GetparentNode()->GetparentNode()->GetnodeName()), u"ns:root");
  // The root element's parent is the document node, which itself has no parent.
  const IXMLDOMNodePtr document_node = root_->GetparentNode();
  EXPECT_EQ(document_node->GetnodeType(), NODE_DOCUMENT);
  EXPECT_FALSE(document_node->GetparentNode());
}

// field's type="text" is an attribute whose value also comes back as a single text child, and that
// child's parent is the attribute.
TEST_F(Navigation, AnAttributeHasOneTextChildWithItsValueAndNoneWhenEmpty) {
  const IXMLDOMNamedNodeMapPtr attributes = root_->GetfirstChild()->Getattributes();
  const IXMLDOMNodePtr type = attributes->getNamedItem(u"type");
  ASSERT_TRUE(type);
  const IXMLDOMNodePtr value = type->GetfirstChild();
  ASSERT_TRUE(value);
  EXPECT_EQ(value->GetnodeType(), NODE_TEXT);
  EXPECT_EQ(text(_bstr_t(value->GetnodeValue())), u"text");
  EXPECT_EQ(type->GetchildNodes()->Getlength(), 1);
  EXPECT_FALSE(value->GetnextSibling());
  EXPECT_FALSE(value->GetfirstChild());
  EXPECT_EQ(text(value->GetparentNode()->GetnodeName()), u"type");
  // Attributes stand outside the tree: no parent, no siblings.
  EXPECT_FALSE(type->GetparentNode());
  EXPECT_FALSE(type->GetnextSibling());
  // An attribute has no attribute map of its own.
  EXPECT_FALSE(type->Getattributes());

  // note="" has an empty string value but, unlike type, no text child.
  const IXMLDOMNodePtr empty = attributes->getNamedItem(u"note");
  ASSERT_TRUE(empty);
  EXPECT_EQ(text(_bstr_t(empty->GetnodeValue())), u"");
  EXPECT_FALSE(empty->GetfirstChild());
  EXPECT_EQ(empty->GetchildNodes()->Getlength(), 0);

  // Names match exactly.
  IXMLDOMNode* missing = reinterpret_cast<IXMLDOMNode*>(1);
  // The attribute was declared as lower-case id, so "ID" finds nothing: the call returns S_FALSE
  // with a null out pointer.
  EXPECT_EQ(attributes->raw_getNamedItem(_bstr_t(u"ID"), &missing), S_FALSE);
  EXPECT_EQ(missing, nullptr);
  // A text node (the text inside field's caption) has no attribute map.
  EXPECT_FALSE(root_->GetfirstChild()->GetfirstChild()->GetfirstChild()->Getattributes());
}

}  // namespace
