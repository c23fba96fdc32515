#include "finishing/fold_templates_msxml_node.h"

#include <memory>
#include <vector>

#include "entry/trace_text.h"
#include "finishing/fold_program_settings.h"
#include "parser/doctype_cut.h"
#include "settings/debug_trace.h"

namespace {

std::u16string TextOf(const _bstr_t& text) {
  const WCHAR* characters = text;
  return characters != nullptr ? std::u16string(characters, text.length()) : std::u16string();
}

bool HasLocalName(IXMLDOMNode* node, std::u16string_view name) { return TextOf(node->GetbaseName()) == name; }

// The node's value as text; empty for a node without one (an element).
std::u16string ValueText(IXMLDOMNode* node) {
  const _variant_t value = node->GetnodeValue();
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) return {};
  return TextOf(_bstr_t(value));
}

bool EqualsIgnoringAsciiCase(std::u16string_view text, std::u16string_view word) {
  if (text.size() != word.size()) return false;
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != lower(word[i])) return false;
  }
  return true;
}

// Writes the line of the COM error or other exception being handled (call only inside a catch).
void TraceCaughtFailure(const char* comErrorLine, const char* otherLine) noexcept {
  try {
    try {
      throw;
    } catch (const _com_error& error) {
      DebugTrace(comErrorLine, TraceText(TextOf(error.Description())).c_str());
    } catch (...) {
      DebugTrace("%s", otherLine);
    }
  } catch (...) {
    // Nothing can be told when even the line cannot be made.
  }
}

}  // namespace

CFoldTemplatesMSXMLNode::CFoldTemplatesMSXMLNode(std::u16string_view text) : text_(text) {}

CFoldTemplatesMSXMLNode::~CFoldTemplatesMSXMLNode() { ReleaseParser(); }

void CFoldTemplatesMSXMLNode::ReadTemplates(IFoldTemplates* templates) {
  if (InitParser() == 1 && templates != nullptr) {
    try {
      ReadFoldPrograms(templates);
    } catch (...) {
      // A document the DOM cannot walk counts as one without programs.
      TraceCaughtFailure("CFoldTemplatesMSXMLNode::ReadTemplates: Exception with error: %s",
                         "CFoldTemplatesMSXMLNode::ReadTemplates: Exception");
    }
  }
  ReleaseParser();
}

int CFoldTemplatesMSXMLNode::InitParser() {
  // A thread already in the other apartment refuses; then there is no initialisation of ours to give back.
  if (!comInitialized_) comInitialized_ = SUCCEEDED(CoInitialize(nullptr));
  try {
    document_ = nullptr;
    if (FAILED(document_.CreateInstance(u"Msxml2.DOMDocument", nullptr, CLSCTX_SERVER))) return 0;
    document_->PutresolveExternals(VARIANT_FALSE);
    document_->PutvalidateOnParse(VARIANT_FALSE);
    document_->Putasync(VARIANT_FALSE);
    // The cut copies the text; most answers carry no declaration, and the text may be large.
    const bool declared = text_.find(u"<!DOCTYPE") != std::u16string::npos;
    const _bstr_t loaded(declared ? CutDoctype(text_).c_str() : text_.c_str());
    return document_->loadXML(loaded) == VARIANT_TRUE ? 1 : 0;
  } catch (...) {
    TraceCaughtFailure("CXMLParser::InitParser: Exception with error: %s", "CXMLParser::InitParser: Exception");
    return 0;
  }
}

void CFoldTemplatesMSXMLNode::ReleaseParser() {
  try {
    document_ = nullptr;
  } catch (...) {
    TraceCaughtFailure("XMLParser::ReleaseParser: exception", "XMLParser::ReleaseParser: exception");
  }
  if (comInitialized_) {
    comInitialized_ = false;
    CoUninitialize();
  }
}

IXMLDOMNodePtr CFoldTemplatesMSXMLNode::FindFoldPrograms(IXMLDOMNodePtr node) {
  if (!node) return nullptr;
  if (HasLocalName(node, u"foldPrograms")) return node;
  for (IXMLDOMNodePtr child = node->GetfirstChild(); child; child = child->GetnextSibling()) {
    if (IXMLDOMNodePtr found = FindFoldPrograms(child)) return found;
  }
  return nullptr;
}

void CFoldTemplatesMSXMLNode::ReadFoldPrograms(IFoldTemplates* templates) {
  const IXMLDOMNodePtr foldPrograms = FindFoldPrograms(IXMLDOMNodePtr(document_->GetdocumentElement()));
  if (!foldPrograms) return;
  const IXMLDOMNodeListPtr children = foldPrograms->GetchildNodes();
  if (!children || children->Getlength() == 0) return;
  std::vector<std::unique_ptr<IFoldTemplate>> read;
  for (IXMLDOMNodePtr child = foldPrograms->GetfirstChild(); child; child = child->GetnextSibling()) {
    if (!HasLocalName(child, u"foldProgram")) continue;
    read.emplace_back(CreateFoldTemplate());
    ReadFoldProgram(child, read.back().get());
  }
  if (read.empty()) return;
  std::vector<IFoldTemplate*> array;
  for (const auto& program : read) array.push_back(program.get());
  templates->SetTemplates(array.data(), static_cast<int>(array.size()));
}

void CFoldTemplatesMSXMLNode::ReadFoldProgram(IXMLDOMNodePtr program, IFoldTemplate* foldTemplate) {
  for (IXMLDOMNodePtr child = program->GetfirstChild(); child; child = child->GetnextSibling()) {
    if (HasLocalName(child, u"foldProgramName")) {
      const std::string element = TraceText(TextOf(child->GetnodeName()));
      const IXMLDOMNodePtr first = child->GetfirstChild();
      if (!first) {
        DebugTrace("%s -> <no name found>", element.c_str());
        continue;
      }
      foldTemplate->SetName(ValueText(first));
      DebugTrace("%s -> %s", element.c_str(), TraceText(foldTemplate->GetName()).c_str());
    } else if (HasLocalName(child, u"foldProgramDirectives")) {
      ReadFoldProgramDirectives(child, foldTemplate);
    }
  }
}

void CFoldTemplatesMSXMLNode::ReadFoldProgramDirectives(IXMLDOMNodePtr directives, IFoldTemplate* foldTemplate) {
  for (IXMLDOMNodePtr child = directives->GetfirstChild(); child; child = child->GetnextSibling()) {
    if (!HasLocalName(child, u"setting")) continue;
    const IXMLDOMNamedNodeMapPtr attributes = child->Getattributes();
    if (!attributes) return;
    const IXMLDOMNodePtr nameAttribute = attributes->getNamedItem(u"name");
    const IXMLDOMNodePtr valueAttribute = attributes->getNamedItem(u"value");
    // An incomplete setting ends the program's settings; what was read stays.
    if (!nameAttribute || !valueAttribute) return;
    const std::u16string name = ValueText(nameAttribute);
    const std::u16string value = ValueText(valueAttribute);
    const int number = FoldValueTextToInt(value, false);
    DebugTrace("%s -> %s", TraceText(name).c_str(), TraceText(value).c_str());
    if (name == u"FoldOperation") {
      foldTemplate->SetFoldOperation(FoldOperationFromText(value, kFoldUnset));
    } else if (name == u"FoldMethod") {
      foldTemplate->SetFoldMethod(FoldMethodFromText(value, kFoldUnset));
    } else if (name == u"FoldOption") {
      foldTemplate->SetFoldOption(FoldOptionFromText(value, kFoldUnset));
    } else if (name == u"FoldPackageWidth") {
      foldTemplate->SetFoldPackageWidth(number);
    } else if (name == u"FoldPackageHeight") {
      foldTemplate->SetFoldPackageHeight(number);
    } else if (name == u"FoldBindingStripWidth") {
      foldTemplate->SetFoldBindingStripWidth(number);
    }
  }
}

int CFoldTemplatesMSXMLNode::FoldOperationFromText(std::u16string_view text, int other) {
  if (text == u"FanFold") return 0;
  if (text == u"CrossFold") return 1;
  return other;
}

int CFoldTemplatesMSXMLNode::FoldMethodFromText(std::u16string_view text, int other) {
  if (text == u"CompactFold") return 0;
  if (text == u"BackPanelCovered") return 1;
  if (text == u"WithBindingStrip") return 2;
  return other;
}

int CFoldTemplatesMSXMLNode::FoldOptionFromText(std::u16string_view text, int other) {
  if (text == u"None") return 0;
  if (EqualsIgnoringAsciiCase(text, u"AddReinforcementStrip")) return 1;
  return other;
}
