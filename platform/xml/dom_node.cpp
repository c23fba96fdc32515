// Node objects: one per node handed out, holding its tree.

#include "xml/dom_objects.h"

namespace winplat::xml {
namespace {

// One class serves every node kind, and each node method it inherits works from ref_.
class DomNode final : public DomNodeObject<IXMLDOMElement> {
 public:
  explicit DomNode(NodeRef ref) : ref_(std::move(ref)) {}

 private:
  NodeRef current() const override { return ref_; }

  void* find_interface(REFIID iid) override {
    if (IsEqualIID(iid, IID_IXMLDOMNode)) return static_cast<IXMLDOMNode*>(this);
    // Only an element answers for IXMLDOMElement, even though every object has its methods; every
    // other node kind gets null.
    if (IsEqualIID(iid, IID_IXMLDOMElement))
      return node_type(ref_) == NODE_ELEMENT ? static_cast<IXMLDOMElement*>(this) : nullptr;
    return common_interface(iid);
  }

  NodeRef ref_;
};

}  // namespace

IXMLDOMElement* new_node_object(NodeRef ref) { return new (std::nothrow) DomNode(std::move(ref)); }

}  // namespace winplat::xml
