/*
 * Backs MakeNodeList with a small IXMLDOMNodeList that owns a vector of node references and counts
 * its own references. The creator receives the single starting reference, and the object deletes
 * itself on the last Release; item lookups hand out a fresh reference to the stored node.
 */
#include "parser/node_collection.h"

#include <new>
#include <utility>

namespace {

// Used on the one thread of the parser that made it, as every DOM object of a loaded document is.
class NodeCollection final : public IXMLDOMNodeList {
 public:
  explicit NodeCollection(std::vector<IXMLDOMNodePtr> nodes) : nodes_(std::move(nodes)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IXMLDOMNodeList)) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<IXMLDOMNodeList*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT get_item(long index, IXMLDOMNode** item) override {
    if (!item) return E_INVALIDARG;
    // Detach hands over the reference taken by the temporary copy, so the vector keeps its own. A
    // position outside the list gives a null item and S_FALSE.
    const bool inside = index >= 0 && static_cast<std::size_t>(index) < nodes_.size();
    *item = inside ? IXMLDOMNodePtr(nodes_[static_cast<std::size_t>(index)]).Detach() : nullptr;
    return inside ? S_OK : S_FALSE;
  }
  HRESULT get_length(long* length) override {
    if (!length) return E_INVALIDARG;
    *length = static_cast<long>(nodes_.size());
    return S_OK;
  }

 private:
  // Private so that Release is the only way the object is destroyed.
  ~NodeCollection() = default;

  std::vector<IXMLDOMNodePtr> nodes_;
  ULONG references_ = 1;
};

}  // namespace

IXMLDOMNodeListPtr MakeNodeList(std::vector<IXMLDOMNodePtr> nodes) {
  // The count starts at 1 and false tells the smart pointer not to add another, so the caller owns
  // exactly one reference.
  return IXMLDOMNodeListPtr(new NodeCollection(std::move(nodes)), false);
}
