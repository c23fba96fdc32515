/*
 * Small helpers read the MSXML DOM by walking children with fixed names; only Anywhere builds a
 * selection pattern. The visitor helpers nest, and each stops at the first visit that answers
 * true: AnyEntry runs AnyChildElement three levels deep, and FirstChildElement uses the stop to
 * keep its first match. Texts cross from BSTR to std::u16string through TextOf.
 */
#include "parser/dom_reading.h"

namespace dom_reading {

std::u16string TextOf(const _bstr_t& text) {
  const WCHAR* units = text;
  // A null BSTR becomes an empty text; the explicit length keeps any embedded zeros.
  return units ? std::u16string(units, text.length()) : std::u16string();
}

_bstr_t Anywhere(std::u16string_view pattern) { return _bstr_t((u"//" + std::u16string(pattern)).c_str()); }

bool ReadNodeText(IXMLDOMNode* node, std::u16string& text) {
  const IXMLDOMNodePtr child = node->GetfirstChild();
  if (!child) return false;
  const _variant_t value = child->GetnodeValue();
  // A first child whose value is not a BSTR, such as an element's null value, still answers true,
  // with an empty text.
  text = value.vt == VT_BSTR ? TextOf(_bstr_t(value)) : std::u16string();
  return true;
}

bool NodeTextIs(IXMLDOMNode* node, std::u16string_view text) {
  std::u16string own;
  return ReadNodeText(node, own) && own == text;
}

IXMLDOMNodePtr FirstChildElement(IXMLDOMNode* node, std::u16string_view name) {
  IXMLDOMNodePtr found;
  AnyChildElement(node, name, [&found](IXMLDOMNode* child) {
    found = child;
    return true;
  });
  return found;
}

bool AnyChildElement(IXMLDOMNode* node, std::u16string_view name, const std::function<bool(IXMLDOMNode*)>& visit) {
  for (IXMLDOMNodePtr child = node->GetfirstChild(); child; child = child->GetnextSibling()) {
    // Only element children count, and names compare exactly, prefix and case included; text and
    // comment nodes are skipped.
    if (child->GetnodeType() == NODE_ELEMENT && TextOf(child->GetnodeName()) == name && visit(child)) return true;
  }
  return false;
}

bool AnyEntry(IXMLDOMNode* field, const std::function<bool(IXMLDOMNode*)>& visit) {
  return AnyChildElement(field, u"metadata", [&visit](IXMLDOMNode* metadata) {
    return AnyChildElement(metadata, u"enumeration", [&visit](IXMLDOMNode* enumeration) {
      return AnyChildElement(enumeration, u"enumvalue", visit);
    });
  });
}

bool HasCaptionChild(IXMLDOMNode* node, std::u16string_view caption) {
  return AnyChildElement(node, u"caption", [caption](IXMLDOMNode* child) { return NodeTextIs(child, caption); });
}

IXMLDOMNodePtr AttributeNode(IXMLDOMNode* element, std::u16string_view name) {
  const IXMLDOMNamedNodeMapPtr attributes = element->Getattributes();
  if (!attributes) return nullptr;
  // getNamedItem answers null when the attribute is missing, which callers treat as "no
  // attribute".
  return attributes->getNamedItem(_bstr_t(std::u16string(name).c_str()));
}

bool ReadAttributeValue(IXMLDOMNode* element, std::u16string_view name, std::u16string& value) {
  const IXMLDOMNodePtr attribute = AttributeNode(element, name);
  if (!attribute) return false;
  value = TextOf(_bstr_t(attribute->GetnodeValue()));
  return true;
}

bool AnyOf(IXMLDOMNodeList* list, const std::function<bool(IXMLDOMNode*)>& visit) {
  // The length is read once; nodes are fetched by index, and null items are skipped, not visited.
  const long length = list->Getlength();
  for (long i = 0; i < length; ++i) {
    const IXMLDOMNodePtr node = list->Getitem(i);
    if (node && visit(node)) return true;
  }
  return false;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Only A to Z are folded; other letters compare as they are, so "Ä" differs from "ä".
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace dom_reading
