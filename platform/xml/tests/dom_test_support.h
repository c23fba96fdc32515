#pragma once
// The DOM tests' fixture: a fresh machine root, COM on the test's thread and a document set up as the
// product sets it (no externals, no validation, synchronous), and helpers to look at what a document holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/winplat.h"
#include "com/com_frame.h"
#include "testing/machine_root_fixture.h"
#include "xml/msxml2.h"

namespace dom_test {

class DomTest : public winplat::testing::MachineRootTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(document_.CreateInstance(u"Msxml2.DOMDocument"), S_OK);
    document_->PutresolveExternals(VARIANT_FALSE);
    document_->PutvalidateOnParse(VARIANT_FALSE);
    document_->Putasync(VARIANT_FALSE);
  }
  void TearDown() override {
    document_ = nullptr;
    CoUninitialize();
  }

  // Loads UTF-16 text; the document element, or null when the text did not load.
  IXMLDOMElementPtr load(const std::u16string& text) {
    return document_->loadXML(_bstr_t(text.c_str())) == VARIANT_TRUE ? document_->GetdocumentElement() : nullptr;
  }

  // Writes bytes to a file of the machine root by its host path below the root ("c/data/doc.xml").
  void write_root_file(const std::string& relative, const std::string& bytes) {
    const std::filesystem::path file = root() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  IXMLDOMDocumentPtr document_;
};

inline std::u16string text(const _bstr_t& value) { return std::u16string(winplat::com::text_of(value)); }
inline std::string narrow(const _bstr_t& value) { return winplat::to_utf8(text(value)); }

inline std::string joined(std::initializer_list<std::string_view> parts, std::string_view separator = "") {
  std::string out;
  for (const std::string_view part : parts) out.append(out.empty() ? "" : separator).append(part);
  return out;
}

// Items of a list, described one by one and separated by blanks.
template <class Describe>
std::string described(const IXMLDOMNodeListPtr& list, Describe describe) {
  std::string out;
  for (long i = 0; i < list->Getlength(); ++i) {
    if (i) out += ' ';
    out += describe(list->Getitem(i));
  }
  return out;
}

// The attributes the fixtures use; dump() shows these.
inline const char16_t* const kFixtureAttributes[] = {u"id", u"n", u"type", u"name", u"value", u"note", u"xml:lang"};

// A node and everything below it on one line: element(attribute="value" ...)[children], text as "quoted",
// comments as <!--...-->, processing instructions as <?target value?>.
inline std::string dump(IXMLDOMNodePtr node) {
  switch (node->GetnodeType()) {
    case NODE_TEXT:
    case NODE_CDATA_SECTION:
      return joined({"\"", narrow(_bstr_t(node->GetnodeValue())), "\""});
    case NODE_COMMENT:
      return joined({"<!--", narrow(_bstr_t(node->GetnodeValue())), "-->"});
    case NODE_PROCESSING_INSTRUCTION:
      return joined({"<?", narrow(node->GetnodeName()), " ", narrow(_bstr_t(node->GetnodeValue())), "?>"});
    default:
      break;
  }
  std::string out = narrow(node->GetnodeName());
  if (const IXMLDOMNamedNodeMapPtr attributes = node->Getattributes()) {
    out += "(";
    for (const char16_t* name : kFixtureAttributes) {
      if (const IXMLDOMNodePtr attribute = attributes->getNamedItem(name))
        out += joined({winplat::to_utf8(name), "=\"", narrow(_bstr_t(attribute->GetnodeValue())), "\" "});
    }
    out += ")";
  }
  return joined({out, "[", described(node->GetchildNodes(), dump), "]"});
}

}  // namespace dom_test
