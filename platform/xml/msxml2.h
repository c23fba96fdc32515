#pragma once
// The XML document object model of "Msxml2.DOMDocument" (CLSID_DOMDocument), served in-process by the
// platform. Interfaces keep the raw methods (HRESULT results; get_/put_ for properties, raw_ for methods) in
// a fixed order, and non-virtual wrappers that throw _com_error with the object's description on a failed
// result: Get<property>() / Put<property>() and the methods by their own names. Text arguments are taken by
// reference: a _bstr_t here copies its text, where the system's shares it, and a loaded text may be large.
//
// Loading drops white-space-only text, processes no DTD, opens nothing a document refers to and refuses
// entities other than the predefined ones and character references. It also refuses what XML refuses and a
// save could not write back: characters outside XML's set, raw or as references, and a comment holding "--"
// or ending in "-"; so whatever loads saves (a carriage return in text as a reference) and loads again the
// same. An attribute node has one text child holding its value (none for an empty value). selectNodes and
// selectSingleNode take XSL Patterns: element names as written (prefixes included), "/" and "//", a leading
// "//" or "./", a final "@name", and predicates [n] (counting from 0 among the step's matches of each
// parent), [@a = "v"], [path = "v"], [. = "v"] joined by "and". Other patterns (axes among them) fail with a
// description.

#include "com/comdef.h"

enum DOMNodeType {
  NODE_INVALID = 0,
  NODE_ELEMENT = 1,
  NODE_ATTRIBUTE = 2,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_ENTITY_REFERENCE = 5,
  NODE_ENTITY = 6,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
  NODE_DOCUMENT_TYPE = 10,
  NODE_DOCUMENT_FRAGMENT = 11,
  NODE_NOTATION = 12,
};

inline constexpr CLSID CLSID_DOMDocument =
    {0x5F146B59, 0x147B, 0x496D, {0xB7, 0x0A, 0x3B, 0xBF, 0xD2, 0xC2, 0xDF, 0x9B}};
inline constexpr IID IID_IXMLDOMNode = {0x67C5989E, 0x0FEB, 0x45AF, {0x80, 0xF1, 0xD7, 0xE4, 0xEB, 0x5C, 0x06, 0x30}};
inline constexpr IID IID_IXMLDOMElement =
    {0x48AAB563, 0xC30F, 0x44C9, {0xAB, 0xD0, 0x76, 0x5F, 0xC2, 0x18, 0x32, 0xBF}};
inline constexpr IID IID_IXMLDOMDocument =
    {0x5DA57A43, 0x8F04, 0x49E1, {0x81, 0x92, 0x0A, 0x15, 0x97, 0x1F, 0xB5, 0x6E}};
inline constexpr IID IID_IXMLDOMNodeList =
    {0x74CD7970, 0xA9E6, 0x452D, {0x8C, 0x46, 0x1D, 0xDC, 0x22, 0xD4, 0x0F, 0x63}};
inline constexpr IID IID_IXMLDOMNamedNodeMap =
    {0xE0A60F6F, 0xEACE, 0x4513, {0x8D, 0xA6, 0xBB, 0x96, 0x3F, 0xE7, 0xCE, 0xC4}};

struct IXMLDOMNode;
struct IXMLDOMElement;
struct IXMLDOMDocument;
struct IXMLDOMNodeList;
struct IXMLDOMNamedNodeMap;
_COM_SMARTPTR_TYPEDEF(IXMLDOMNode, IID_IXMLDOMNode);
_COM_SMARTPTR_TYPEDEF(IXMLDOMElement, IID_IXMLDOMElement);
_COM_SMARTPTR_TYPEDEF(IXMLDOMDocument, IID_IXMLDOMDocument);
_COM_SMARTPTR_TYPEDEF(IXMLDOMNodeList, IID_IXMLDOMNodeList);
_COM_SMARTPTR_TYPEDEF(IXMLDOMNamedNodeMap, IID_IXMLDOMNamedNodeMap);

// A node of the document: results that find nothing (no parent, no first child, no next sibling, no
// attributes for a node other than an element, no match) are S_FALSE with a null node.
struct IXMLDOMNode : IUnknown {
  _bstr_t GetnodeName();
  // VT_NULL for an element or the document, else the node's text as VT_BSTR.
  _variant_t GetnodeValue();
  DOMNodeType GetnodeType();
  IXMLDOMNodePtr GetparentNode();
  IXMLDOMNodeListPtr GetchildNodes();
  IXMLDOMNodePtr GetfirstChild();
  IXMLDOMNodePtr GetnextSibling();
  IXMLDOMNamedNodeMapPtr Getattributes();
  // The name without its prefix.
  _bstr_t GetbaseName();
  IXMLDOMNodeListPtr selectNodes(const _bstr_t& queryString);
  IXMLDOMNodePtr selectSingleNode(const _bstr_t& queryString);

  virtual HRESULT get_nodeName(BSTR* name) = 0;
  virtual HRESULT get_nodeValue(VARIANT* value) = 0;
  virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
  virtual HRESULT get_parentNode(IXMLDOMNode** parent) = 0;
  virtual HRESULT get_childNodes(IXMLDOMNodeList** childList) = 0;
  virtual HRESULT get_firstChild(IXMLDOMNode** firstChild) = 0;
  virtual HRESULT get_nextSibling(IXMLDOMNode** nextSibling) = 0;
  virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributeMap) = 0;
  virtual HRESULT get_baseName(BSTR* nameString) = 0;
  virtual HRESULT raw_selectNodes(BSTR queryString, IXMLDOMNodeList** resultList) = 0;
  virtual HRESULT raw_selectSingleNode(BSTR queryString, IXMLDOMNode** resultNode) = 0;
};

struct IXMLDOMElement : IXMLDOMNode {};

// The document node. Loading is synchronous whatever `async` says; a failed load leaves the document empty.
struct IXMLDOMDocument : IXMLDOMNode {
  IXMLDOMElementPtr GetdocumentElement();
  VARIANT_BOOL Getasync();
  void Putasync(VARIANT_BOOL isAsync);
  VARIANT_BOOL GetvalidateOnParse();
  void PutvalidateOnParse(VARIANT_BOOL isValidating);
  VARIANT_BOOL GetresolveExternals();
  void PutresolveExternals(VARIANT_BOOL isResolving);
  // A file by its Windows path, in the encoding it declares (UTF-8, UTF-16 with a byte order mark,
  // ISO-8859-1, Windows-1252, US-ASCII).
  VARIANT_BOOL load(const _variant_t& xmlSource);
  // UTF-16 text, whatever encoding its declaration names.
  VARIANT_BOOL loadXML(const _bstr_t& bstrXML);
  // UTF-8 without a byte order mark, the declaration saying so, to a file by its Windows path.
  HRESULT save(const _variant_t& destination);

  virtual HRESULT get_documentElement(IXMLDOMElement** documentElement) = 0;
  virtual HRESULT get_async(VARIANT_BOOL* isAsync) = 0;
  virtual HRESULT put_async(VARIANT_BOOL isAsync) = 0;
  virtual HRESULT get_validateOnParse(VARIANT_BOOL* isValidating) = 0;
  virtual HRESULT put_validateOnParse(VARIANT_BOOL isValidating) = 0;
  virtual HRESULT get_resolveExternals(VARIANT_BOOL* isResolving) = 0;
  virtual HRESULT put_resolveExternals(VARIANT_BOOL isResolving) = 0;
  virtual HRESULT raw_load(VARIANT xmlSource, VARIANT_BOOL* isSuccessful) = 0;
  virtual HRESULT raw_loadXML(BSTR bstrXML, VARIANT_BOOL* isSuccessful) = 0;
  virtual HRESULT raw_save(VARIANT destination) = 0;
};

// An ordered list of nodes; an index outside it gives S_FALSE and a null node.
struct IXMLDOMNodeList : IUnknown {
  IXMLDOMNodePtr Getitem(long index);
  long Getlength();

  virtual HRESULT get_item(long index, IXMLDOMNode** listItem) = 0;
  virtual HRESULT get_length(long* listLength) = 0;
};

// An element's attributes by name (case-sensitive); a missing one gives S_FALSE and a null node.
struct IXMLDOMNamedNodeMap : IUnknown {
  IXMLDOMNodePtr getNamedItem(const _bstr_t& name);

  virtual HRESULT raw_getNamedItem(BSTR name, IXMLDOMNode** namedItem) = 0;
};

#include "xml/msxml2_wrappers.h"
