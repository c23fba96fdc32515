#pragma once
// The DOM's COM objects and what they share: creation, failure reporting, and the IXMLDOMNode methods that
// node objects and the document object both implement over a NodeRef.

#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

#include "base/winplat.h"
#include "com/com_frame.h"
#include "com/com_object.h"
#include "xml/msxml2.h"
#include "xml/node_model.h"

namespace winplat::xml {

// A node object. Every one has IXMLDOMElement's methods; only an element answers QueryInterface for it.
// Null when memory runs out.
IXMLDOMElement* new_node_object(NodeRef ref);
IXMLDOMNodeList* new_node_list(std::vector<NodeRef> nodes);
IXMLDOMNamedNodeMap* new_attribute_map(NodeRef element);
// The document object's creation, as its class factory calls it.
HRESULT create_document(REFIID iid, void** object);

inline constexpr std::u16string_view kNoPlace = u"No place for the result.";
inline constexpr std::u16string_view kNoMemory = u"Not enough memory.";

// Every failure of a DOM object leaves a description, so that no stale error information is taken for it.
inline HRESULT fail(HRESULT hr, REFIID iid, std::u16string_view description) {
  return com::fail_with_description(hr, iid, description);
}

// Runs a method's body; the tree's library throws only when memory runs out (or an evaluation fails).
template <class Body>
HRESULT guarded(REFIID iid, Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return fail(E_OUTOFMEMORY, iid, kNoMemory);
  } catch (const std::exception& failure) {
    return fail(E_FAIL, iid, from_utf8(failure.what()));
  }
}

// A BSTR of the tree's UTF-8 text, made without a UTF-16 copy in between; null when memory runs out.
BSTR bstr_from_utf8(std::string_view text);

inline HRESULT text_out(BSTR* out, std::string_view text, REFIID iid) {
  if (!out) return fail(E_INVALIDARG, iid, kNoPlace);
  *out = bstr_from_utf8(text);
  return *out ? S_OK : fail(E_OUTOFMEMORY, iid, kNoMemory);
}

// S_FALSE with null when there is no node.
template <class Interface>
HRESULT node_out(Interface** out, std::optional<NodeRef> node, REFIID iid) {
  if (!out) return fail(E_INVALIDARG, iid, kNoPlace);
  *out = nullptr;
  if (!node) return S_FALSE;
  *out = new_node_object(std::move(*node));
  return *out ? S_OK : fail(E_OUTOFMEMORY, iid, kNoMemory);
}

// The IUnknown and ISupportErrorInfo of the DOM's objects: every DOM interface leaves error information.
template <class Interface>
class DomObject : public com::ComObject<Interface, ISupportErrorInfo> {
 public:
  HRESULT InterfaceSupportsErrorInfo(REFIID riid) final {
    for (const IID* iid : {&IID_IXMLDOMNode, &IID_IXMLDOMElement, &IID_IXMLDOMDocument, &IID_IXMLDOMNodeList,
                           &IID_IXMLDOMNamedNodeMap}) {
      if (IsEqualIID(riid, *iid)) return S_OK;
    }
    return S_FALSE;
  }

 protected:
  // IUnknown and ISupportErrorInfo; the object adds its own interfaces.
  void* common_interface(REFIID iid) {
    if (IsEqualIID(iid, IID_IUnknown)) return static_cast<Interface*>(this);
    if (IsEqualIID(iid, IID_ISupportErrorInfo)) return static_cast<ISupportErrorInfo*>(this);
    return nullptr;
  }
};

template <class Interface>
class DomNodeObject : public DomObject<Interface> {
 public:
  HRESULT get_nodeName(BSTR* name) final {
    return guarded(IID_IXMLDOMNode, [&] { return text_out(name, node_name(current()), IID_IXMLDOMNode); });
  }
  HRESULT get_nodeValue(VARIANT* value) final {
    return guarded(IID_IXMLDOMNode, [&] {
      if (!value) return fail(E_INVALIDARG, IID_IXMLDOMNode, kNoPlace);
      VariantInit(value);
      std::string made;
      const auto text = node_value(current(), made);
      if (!text) {
        value->vt = VT_NULL;
        return S_OK;
      }
      value->bstrVal = bstr_from_utf8(*text);
      if (!value->bstrVal) return fail(E_OUTOFMEMORY, IID_IXMLDOMNode, kNoMemory);
      value->vt = VT_BSTR;
      return S_OK;
    });
  }
  HRESULT get_nodeType(DOMNodeType* type) final {
    if (!type) return fail(E_INVALIDARG, IID_IXMLDOMNode, kNoPlace);
    *type = node_type(current());
    return S_OK;
  }
  HRESULT get_parentNode(IXMLDOMNode** parent) final {
    return guarded(IID_IXMLDOMNode, [&] { return node_out(parent, parent_of(current()), IID_IXMLDOMNode); });
  }
  HRESULT get_childNodes(IXMLDOMNodeList** children) final {
    return guarded(IID_IXMLDOMNode, [&] { return list_out(children, children_of(current())); });
  }
  HRESULT get_firstChild(IXMLDOMNode** child) final {
    return guarded(IID_IXMLDOMNode, [&] { return node_out(child, first_child_of(current()), IID_IXMLDOMNode); });
  }
  HRESULT get_nextSibling(IXMLDOMNode** sibling) final {
    return guarded(IID_IXMLDOMNode, [&] { return node_out(sibling, next_sibling_of(current()), IID_IXMLDOMNode); });
  }
  HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) final {
    return guarded(IID_IXMLDOMNode, [&] {
      if (!attributes) return fail(E_INVALIDARG, IID_IXMLDOMNode, kNoPlace);
      *attributes = nullptr;
      const NodeRef node = current();
      if (node_type(node) != NODE_ELEMENT) return S_FALSE;
      *attributes = new_attribute_map(node);
      return *attributes ? S_OK : fail(E_OUTOFMEMORY, IID_IXMLDOMNode, kNoMemory);
    });
  }
  HRESULT get_baseName(BSTR* name) final {
    return guarded(IID_IXMLDOMNode, [&] { return text_out(name, base_name(current()), IID_IXMLDOMNode); });
  }
  HRESULT raw_selectNodes(BSTR pattern, IXMLDOMNodeList** result) final {
    return guarded(IID_IXMLDOMNode, [&] {
      if (result) *result = nullptr;
      Selection selection = select(current(), com::text_of(pattern), false);
      if (!selection.error.empty()) return fail(E_FAIL, IID_IXMLDOMNode, selection.error);
      return list_out(result, std::move(selection.nodes));
    });
  }
  HRESULT raw_selectSingleNode(BSTR pattern, IXMLDOMNode** result) final {
    return guarded(IID_IXMLDOMNode, [&] {
      if (result) *result = nullptr;
      Selection selection = select(current(), com::text_of(pattern), true);
      if (!selection.error.empty()) return fail(E_FAIL, IID_IXMLDOMNode, selection.error);
      return node_out(result, selection.nodes.empty() ? std::nullopt : std::optional(selection.nodes.front()),
                      IID_IXMLDOMNode);
    });
  }

 protected:
  // The node this object stands for.
  virtual NodeRef current() const = 0;

 private:
  static HRESULT list_out(IXMLDOMNodeList** out, std::vector<NodeRef> nodes) {
    if (!out) return fail(E_INVALIDARG, IID_IXMLDOMNode, kNoPlace);
    *out = new_node_list(std::move(nodes));
    return *out ? S_OK : fail(E_OUTOFMEMORY, IID_IXMLDOMNode, kNoMemory);
  }
};

}  // namespace winplat::xml
