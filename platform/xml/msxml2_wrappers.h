/*
 * Each wrapper calls its raw method with the result first set to null, zero or false. It passes
 * the HRESULT and the interface's IID to winplat::com::check and returns what came back. A success
 * other than S_OK, such as S_FALSE for a missing node, is no failure, so the wrapper returns an
 * empty smart pointer or the preset value. A failed result throws _com_error with the object's
 * description. Interface and string results are wrapped with false, so the reference or BSTR the
 * raw method returned is taken over rather than copied or added to.
 */
#pragma once
// The throwing wrappers of the XML interfaces (included by xml/msxml2.h, after the interfaces).

inline _bstr_t IXMLDOMNode::GetnodeName() {
  // The result is set to null first, so a failure that writes nothing leaves no stray pointer for
  // the _bstr_t.
  BSTR name = nullptr;
  winplat::com::check(get_nodeName(&name), this, IID_IXMLDOMNode);
  return _bstr_t(name, false);
}

inline _variant_t IXMLDOMNode::GetnodeValue() {
  // The VARIANT is initialized here too, because a raw method may fail before it writes anything.
  VARIANT value;
  VariantInit(&value);
  winplat::com::check(get_nodeValue(&value), this, IID_IXMLDOMNode);
  // The false attaches the VARIANT's BSTR to the _variant_t instead of copying it.
  return _variant_t(value, false);
}

inline DOMNodeType IXMLDOMNode::GetnodeType() {
  DOMNodeType type = NODE_INVALID;
  winplat::com::check(get_nodeType(&type), this, IID_IXMLDOMNode);
  return type;
}

inline IXMLDOMNodePtr IXMLDOMNode::GetparentNode() {
  IXMLDOMNode* parent = nullptr;
  winplat::com::check(get_parentNode(&parent), this, IID_IXMLDOMNode);
  // S_FALSE leaves parent null, giving an empty pointer for a node without a parent, such as the
  // document or an attribute.
  return IXMLDOMNodePtr(parent, false);
}

inline IXMLDOMNodeListPtr IXMLDOMNode::GetchildNodes() {
  IXMLDOMNodeList* children = nullptr;
  winplat::com::check(get_childNodes(&children), this, IID_IXMLDOMNode);
  return IXMLDOMNodeListPtr(children, false);
}

inline IXMLDOMNodePtr IXMLDOMNode::GetfirstChild() {
  IXMLDOMNode* child = nullptr;
  winplat::com::check(get_firstChild(&child), this, IID_IXMLDOMNode);
  return IXMLDOMNodePtr(child, false);
}

inline IXMLDOMNodePtr IXMLDOMNode::GetnextSibling() {
  IXMLDOMNode* sibling = nullptr;
  winplat::com::check(get_nextSibling(&sibling), this, IID_IXMLDOMNode);
  return IXMLDOMNodePtr(sibling, false);
}

inline IXMLDOMNamedNodeMapPtr IXMLDOMNode::Getattributes() {
  IXMLDOMNamedNodeMap* attributes = nullptr;
  winplat::com::check(get_attributes(&attributes), this, IID_IXMLDOMNode);
  return IXMLDOMNamedNodeMapPtr(attributes, false);
}

inline _bstr_t IXMLDOMNode::GetbaseName() {
  BSTR name = nullptr;
  winplat::com::check(get_baseName(&name), this, IID_IXMLDOMNode);
  return _bstr_t(name, false);
}

inline IXMLDOMNodeListPtr IXMLDOMNode::selectNodes(const _bstr_t& queryString) {
  IXMLDOMNodeList* result = nullptr;
  // The const _bstr_t converts to the BSTR it holds, which the raw method only reads.
  winplat::com::check(raw_selectNodes(queryString, &result), this, IID_IXMLDOMNode);
  return IXMLDOMNodeListPtr(result, false);
}

inline IXMLDOMNodePtr IXMLDOMNode::selectSingleNode(const _bstr_t& queryString) {
  IXMLDOMNode* result = nullptr;
  winplat::com::check(raw_selectSingleNode(queryString, &result), this, IID_IXMLDOMNode);
  return IXMLDOMNodePtr(result, false);
}

inline IXMLDOMElementPtr IXMLDOMDocument::GetdocumentElement() {
  IXMLDOMElement* element = nullptr;
  winplat::com::check(get_documentElement(&element), this, IID_IXMLDOMDocument);
  return IXMLDOMElementPtr(element, false);
}

inline VARIANT_BOOL IXMLDOMDocument::Getasync() {
  VARIANT_BOOL value = VARIANT_FALSE;
  winplat::com::check(get_async(&value), this, IID_IXMLDOMDocument);
  return value;
}

inline void IXMLDOMDocument::Putasync(VARIANT_BOOL isAsync) {
  winplat::com::check(put_async(isAsync), this, IID_IXMLDOMDocument);
}

inline VARIANT_BOOL IXMLDOMDocument::GetvalidateOnParse() {
  VARIANT_BOOL value = VARIANT_FALSE;
  winplat::com::check(get_validateOnParse(&value), this, IID_IXMLDOMDocument);
  return value;
}

inline void IXMLDOMDocument::PutvalidateOnParse(VARIANT_BOOL isValidating) {
  winplat::com::check(put_validateOnParse(isValidating), this, IID_IXMLDOMDocument);
}

inline VARIANT_BOOL IXMLDOMDocument::GetresolveExternals() {
  VARIANT_BOOL value = VARIANT_FALSE;
  winplat::com::check(get_resolveExternals(&value), this, IID_IXMLDOMDocument);
  return value;
}

inline void IXMLDOMDocument::PutresolveExternals(VARIANT_BOOL isResolving) {
  winplat::com::check(put_resolveExternals(isResolving), this, IID_IXMLDOMDocument);
}

inline VARIANT_BOOL IXMLDOMDocument::load(const _variant_t& xmlSource) {
  VARIANT_BOOL loaded = VARIANT_FALSE;
  // The _variant_t goes to raw_load as a plain VARIANT copy of its fields, and raw_load reads it
  // without taking ownership.
  winplat::com::check(raw_load(xmlSource, &loaded), this, IID_IXMLDOMDocument);
  return loaded;
}

inline VARIANT_BOOL IXMLDOMDocument::loadXML(const _bstr_t& bstrXML) {
  VARIANT_BOOL loaded = VARIANT_FALSE;
  winplat::com::check(raw_loadXML(bstrXML, &loaded), this, IID_IXMLDOMDocument);
  return loaded;
}

inline HRESULT IXMLDOMDocument::save(const _variant_t& destination) {
  // Unlike the other wrappers, this one returns the HRESULT that check gives back for the raw
  // result.
  return winplat::com::check(raw_save(destination), this, IID_IXMLDOMDocument);
}

inline IXMLDOMNodePtr IXMLDOMNodeList::Getitem(long index) {
  IXMLDOMNode* item = nullptr;
  // The index goes through unchecked; one outside the list gives an empty pointer, not an
  // exception.
  winplat::com::check(get_item(index, &item), this, IID_IXMLDOMNodeList);
  return IXMLDOMNodePtr(item, false);
}

inline long IXMLDOMNodeList::Getlength() {
  long length = 0;
  winplat::com::check(get_length(&length), this, IID_IXMLDOMNodeList);
  return length;
}

inline IXMLDOMNodePtr IXMLDOMNamedNodeMap::getNamedItem(const _bstr_t& name) {
  IXMLDOMNode* item = nullptr;
  winplat::com::check(raw_getNamedItem(name, &item), this, IID_IXMLDOMNamedNodeMap);
  return IXMLDOMNodePtr(item, false);
}
