#include "finishing/fold_templates_msxml_node.h"

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/trace.h"
#include "entry/trace_text.h"
#include "finishing/fold_program_settings.h"
#include "parser/doctype_cut.h"
#include "settings/debug_trace.h"

using namespace std::string_view_literals;

namespace {

// The characters of a text the caller keeps.
std::u16string_view ViewOf(const _bstr_t& text) {
  const WCHAR* characters = text;
  return characters != nullptr ? std::u16string_view(characters, text.length()) : std::u16string_view();
}

std::u16string TextOf(const _bstr_t& text) { return std::u16string(ViewOf(text)); }

bool HasLocalName(IXMLDOMNode* node, std::u16string_view name) {
  const _bstr_t baseName = node->GetbaseName();
  return ViewOf(baseName) == name;
}

// The first position at or after `from` of either unit, eight units a step; npos when neither is there.
std::size_t FindEither(std::u16string_view text, char16_t first, char16_t second, std::size_t from) {
  std::size_t at = from;
#if defined(__SSE2__)
  const __m128i firsts = _mm_set1_epi16(static_cast<short>(first));
  const __m128i seconds = _mm_set1_epi16(static_cast<short>(second));
  for (; at + 8 <= text.size(); at += 8) {
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, firsts), _mm_cmpeq_epi16(units, seconds)));
    if (mask != 0) return at + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
  }
#endif
  for (; at < text.size(); ++at) {
    if (text[at] == first || text[at] == second) return at;
  }
  return std::u16string_view::npos;
}

// What loading must know of a text, found in one pass (the text may be large): whether it holds a DOCTYPE
// declaration, and whether it holds a zero, where the document ends.
struct TextMarks {
  bool declared = false;
  bool zero = false;
};

TextMarks MarksOf(std::u16string_view text) {
  constexpr std::u16string_view kDeclaration = u"<!DOCTYPE"sv;
  TextMarks marks;
  // Found by its "!", rarer in a document than "<".
  for (std::size_t at = FindEither(text, u'!', u'\0', 0);
       at != std::u16string_view::npos && !(marks.declared && marks.zero); at = FindEither(text, u'!', u'\0', at + 1)) {
    if (text[at] == u'\0') marks.zero = true;
    else if (at > 0 && text.substr(at - 1, kDeclaration.size()) == kDeclaration) marks.declared = true;
  }
  return marks;
}

// A node's value as the DOM handed it out, read where it lies; empty for a node without one (an element).
class NodeValue {
 public:
  explicit NodeValue(IXMLDOMNode* node) : value_(node->GetnodeValue()) {
    if (value_.vt != VT_NULL && value_.vt != VT_EMPTY && value_.vt != VT_BSTR) value_.ChangeType(VT_BSTR);
  }
  std::u16string_view view() const {
    if (value_.vt != VT_BSTR || value_.bstrVal == nullptr) return {};
    return {value_.bstrVal, SysStringLen(value_.bstrVal)};
  }

 private:
  _variant_t value_;
};

// One line of what was read. Called only when tracing: making the lines would cost more than the reading.
void TraceRead(std::u16string_view what, std::u16string_view value) {
  DebugTrace("%s -> %s", TraceText(what).c_str(), TraceText(value).c_str());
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

// Kept as a BSTR, the form the document loads, so that the text is copied once.
CFoldTemplatesMSXMLNode::CFoldTemplatesMSXMLNode(std::u16string_view text)
    : text_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size())), false) {
  if (!text_ && !text.empty()) throw std::bad_alloc();
}

CFoldTemplatesMSXMLNode::~CFoldTemplatesMSXMLNode() { ReleaseParser(); }

void CFoldTemplatesMSXMLNode::ReadTemplates(IFoldTemplates* templates) {
  tracing_ = winplat::trace::enabled();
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
    // The document ends at the text's first zero. The cut copies the text; most answers carry no declaration
    // and no zero, and go to the document as they are.
    const std::u16string_view text = ViewOf(text_);
    const auto load = [&](const _bstr_t& document) { return document_->loadXML(document) == VARIANT_TRUE ? 1 : 0; };
    const TextMarks marks = MarksOf(text);
    if (marks.declared) return load(_bstr_t(CutDoctype(text).c_str()));
    if (marks.zero) return load(_bstr_t(text.data()));
    return load(text_);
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

// Walked without recursion: the printer's answer may nest far deeper than a thread's stack allows frames.
IXMLDOMNodePtr CFoldTemplatesMSXMLNode::FindFoldPrograms(const IXMLDOMNodePtr& node) {
  IXMLDOMNodePtr at = node;
  std::size_t depth = 0;  // below `node`; the walk never leaves it for its siblings or parent
  while (at) {
    if (HasLocalName(at, u"foldPrograms"sv)) return at;
    if (IXMLDOMNodePtr child = at->GetfirstChild()) {
      at = child;
      ++depth;
      continue;
    }
    IXMLDOMNodePtr next;
    for (; depth > 0 && !(next = at->GetnextSibling()); --depth) at = at->GetparentNode();
    at = next;
  }
  return nullptr;
}

void CFoldTemplatesMSXMLNode::ReadFoldPrograms(IFoldTemplates* templates) {
  const IXMLDOMNodePtr foldPrograms = FindFoldPrograms(IXMLDOMNodePtr(document_->GetdocumentElement()));
  if (!foldPrograms) return;
  std::vector<std::unique_ptr<IFoldTemplate>> read;
  for (IXMLDOMNodePtr child = foldPrograms->GetfirstChild(); child; child = child->GetnextSibling()) {
    if (!HasLocalName(child, u"foldProgram"sv)) continue;
    read.emplace_back(CreateFoldTemplate());
    ReadFoldProgram(child, read.back().get());
  }
  if (read.empty()) return;
  std::vector<IFoldTemplate*> array;
  for (const auto& program : read) array.push_back(program.get());
  templates->SetTemplates(array.data(), static_cast<int>(array.size()));
}

void CFoldTemplatesMSXMLNode::ReadFoldProgram(const IXMLDOMNodePtr& program, IFoldTemplate* foldTemplate) const {
  for (IXMLDOMNodePtr child = program->GetfirstChild(); child; child = child->GetnextSibling()) {
    const _bstr_t baseName = child->GetbaseName();
    if (ViewOf(baseName) == u"foldProgramName"sv) {
      const IXMLDOMNodePtr first = child->GetfirstChild();
      if (first) foldTemplate->SetName(std::u16string(NodeValue(first).view()));
      // The element's name is asked for the trace line only.
      if (tracing_) TraceRead(TextOf(child->GetnodeName()), first ? foldTemplate->GetName() : u"<no name found>");
    } else if (ViewOf(baseName) == u"foldProgramDirectives"sv) {
      ReadFoldProgramDirectives(child, foldTemplate);
    }
  }
}

void CFoldTemplatesMSXMLNode::ReadFoldProgramDirectives(const IXMLDOMNodePtr& directives,
                                                        IFoldTemplate* foldTemplate) const {
  const _bstr_t nameKey(u"name");
  const _bstr_t valueKey(u"value");
  for (IXMLDOMNodePtr child = directives->GetfirstChild(); child; child = child->GetnextSibling()) {
    if (!HasLocalName(child, u"setting"sv)) continue;
    const IXMLDOMNamedNodeMapPtr attributes = child->Getattributes();
    if (!attributes) return;
    const IXMLDOMNodePtr nameAttribute = attributes->getNamedItem(nameKey);
    const IXMLDOMNodePtr valueAttribute = attributes->getNamedItem(valueKey);
    // An incomplete setting ends the program's settings; what was read stays.
    if (!nameAttribute || !valueAttribute) return;
    const NodeValue nameValue(nameAttribute);
    const NodeValue valueValue(valueAttribute);
    const std::u16string_view name = nameValue.view();
    const std::u16string_view value = valueValue.view();
    const auto number = [&] { return FoldValueTextToInt(value, false); };
    if (tracing_) TraceRead(name, value);
    if (name == u"FoldOperation"sv) {
      foldTemplate->SetFoldOperation(FoldOperationFromText(value, kFoldUnset));
    } else if (name == u"FoldMethod"sv) {
      foldTemplate->SetFoldMethod(FoldMethodFromText(value, kFoldUnset));
    } else if (name == u"FoldOption"sv) {
      foldTemplate->SetFoldOption(FoldOptionFromText(value, kFoldUnset));
    } else if (name == u"FoldPackageWidth"sv) {
      foldTemplate->SetFoldPackageWidth(number());
    } else if (name == u"FoldPackageHeight"sv) {
      foldTemplate->SetFoldPackageHeight(number());
    } else if (name == u"FoldBindingStripWidth"sv) {
      foldTemplate->SetFoldBindingStripWidth(number());
    }
  }
}

int CFoldTemplatesMSXMLNode::FoldOperationFromText(std::u16string_view text, int other) {
  if (text == u"FanFold"sv) return 0;
  if (text == u"CrossFold"sv) return 1;
  return other;
}

int CFoldTemplatesMSXMLNode::FoldMethodFromText(std::u16string_view text, int other) {
  if (text == u"CompactFold"sv) return 0;
  if (text == u"BackPanelCovered"sv) return 1;
  if (text == u"WithBindingStrip"sv) return 2;
  return other;
}

int CFoldTemplatesMSXMLNode::FoldOptionFromText(std::u16string_view text, int other) {
  if (text == u"None"sv) return 0;
  if (EqualsIgnoringAsciiCase(text, u"AddReinforcementStrip"sv)) return 1;
  return other;
}
