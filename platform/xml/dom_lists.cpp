// Node lists (children, selections) and an element's attribute map.

#include "xml/dom_objects.h"

namespace winplat::xml {
namespace {

// The list holds the NodeRefs fixed at its creation. get_item makes a new node object on each
// call, so asking twice for one index gives two objects.
class DomNodeList final : public DomObject<IXMLDOMNodeList> {
 public:
  explicit DomNodeList(std::vector<NodeRef> nodes) : nodes_(std::move(nodes)) {}

  HRESULT get_item(long index, IXMLDOMNode** item) override {
    return guarded(IID_IXMLDOMNodeList, [&] {
      // A negative or too-large index gives no node: with three items, -1 and 3 both yield S_FALSE
      // and null.
      const bool inside = index >= 0 && static_cast<std::size_t>(index) < nodes_.size();
      return node_out(item, inside ? std::optional(nodes_[static_cast<std::size_t>(index)]) : std::nullopt,
                      IID_IXMLDOMNodeList);
    });
  }
  // This method is not guarded, as nothing in it allocates or throws.
  HRESULT get_length(long* length) override {
    if (!length) return fail(E_INVALIDARG, IID_IXMLDOMNodeList, kNoPlace);
    *length = static_cast<long>(nodes_.size());
    return S_OK;
  }

 private:
  void* find_interface(REFIID iid) override {
    return IsEqualIID(iid, IID_IXMLDOMNodeList) ? static_cast<IXMLDOMNodeList*>(this) : common_interface(iid);
  }

  std::vector<NodeRef> nodes_;
};

class DomAttributeMap final : public DomObject<IXMLDOMNamedNodeMap> {
 public:
  explicit DomAttributeMap(NodeRef element) : element_(std::move(element)) {}

  // The name is looked up in the element's current attributes on each call; nothing is cached.
  HRESULT raw_getNamedItem(BSTR name, IXMLDOMNode** item) override {
    return guarded(IID_IXMLDOMNamedNodeMap, [&] {
      return node_out(item, attribute_of(element_, com::text_of(name)), IID_IXMLDOMNamedNodeMap);
    });
  }

 private:
  void* find_interface(REFIID iid) override {
    return IsEqualIID(iid, IID_IXMLDOMNamedNodeMap) ? static_cast<IXMLDOMNamedNodeMap*>(this) : common_interface(iid);
  }

  NodeRef element_;
};

}  // namespace

// Returns null when memory runs out; the callers turn that into E_OUTOFMEMORY.
IXMLDOMNodeList* new_node_list(std::vector<NodeRef> nodes) { return new (std::nothrow) DomNodeList(std::move(nodes)); }

IXMLDOMNamedNodeMap* new_attribute_map(NodeRef element) {
  return new (std::nothrow) DomAttributeMap(std::move(element));
}

}  // namespace winplat::xml
