// The document object ("Msxml2.DOMDocument"): its settings, loading, saving, and its registration as a class
// the platform serves (InprocServer32 C:\windows\system32\msxml3.dll, recognised by the COM frame).

#include "xml/document_files.h"
#include "xml/document_text.h"
#include "xml/dom_objects.h"

namespace winplat::xml {
namespace {

// VARIANT_TRUE is -1, with all bits set, not 1.
VARIANT_BOOL as_variant_bool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

// The system's wording for the failures a save meets most.
std::u16string save_failure(std::u16string_view path, DWORD error) {
  std::u16string reason;
  // Three common errors get the system's own sentence; any other error is given by its number, so
  // 112 gives "Windows error 112."
  switch (error) {
    case ERROR_ACCESS_DENIED: reason = u"Access is denied."; break;
    case ERROR_PATH_NOT_FOUND: reason = u"The system cannot find the path specified."; break;
    case ERROR_SHARING_VIOLATION:
      reason = u"The process cannot access the file because it is being used by another process.";
      break;
    default: reason = u"Windows error " + from_utf8(std::to_string(error)) + u".";
  }
  // For the path a.xml and ERROR_ACCESS_DENIED this gives: The document cannot be saved to
  // "a.xml": Access is denied.
  return u"The document cannot be saved to \"" + std::u16string(path) + u"\": " + reason;
}

// A load replaces tree_ as a whole; node objects made earlier keep the NodeRef they were made
// with, and that NodeRef names the earlier tree.
class DomDocument final : public DomNodeObject<IXMLDOMDocument> {
 public:
  HRESULT get_documentElement(IXMLDOMElement** element) override {
    return guarded(IID_IXMLDOMDocument, [&] {
      if (!element) return fail(E_INVALIDARG, IID_IXMLDOMDocument, kNoPlace);
      *element = nullptr;
      const pugi::xml_node root = tree_->document.document_element();
      // An empty tree has no root, so the result is S_FALSE with a null element. The tree is empty
      // before any load and after a failed one.
      if (!root) return S_FALSE;
      *element = new_node_object(NodeRef{tree_, NodeRef::Kind::node, root, {}});
      return *element ? S_OK : fail(E_OUTOFMEMORY, IID_IXMLDOMDocument, kNoMemory);
    });
  }

  // The settings are kept for callers to read back: loading never validates, fetches nor waits.
  HRESULT get_async(VARIANT_BOOL* value) override { return setting_out(async_, value); }
  HRESULT put_async(VARIANT_BOOL value) override { return setting_in(async_, value); }
  HRESULT get_validateOnParse(VARIANT_BOOL* value) override { return setting_out(validate_on_parse_, value); }
  HRESULT put_validateOnParse(VARIANT_BOOL value) override { return setting_in(validate_on_parse_, value); }
  HRESULT get_resolveExternals(VARIANT_BOOL* value) override { return setting_out(resolve_externals_, value); }
  HRESULT put_resolveExternals(VARIANT_BOOL value) override { return setting_in(resolve_externals_, value); }

  HRESULT raw_load(VARIANT source, VARIANT_BOOL* loaded) override {
    return guarded(IID_IXMLDOMDocument, [&] {
      // Any other VARIANT type, a by-reference string included, is refused here and leaves the
      // tree as it was.
      if (source.vt != VT_BSTR) return fail(E_INVALIDARG, IID_IXMLDOMDocument, u"The source is no file path.");
      // Each stage passes a failure on as an empty optional. An unreadable file or undecodable
      // bytes therefore reach take() as nullptr, just as a failed parse does.
      const auto bytes = read_document_file(com::text_of(source.bstrVal));
      auto text = bytes ? file_text_as_utf8(*bytes) : std::nullopt;
      return take(text ? parse_document(std::move(*text)) : nullptr, loaded);
    });
  }

  HRESULT raw_loadXML(BSTR text, VARIANT_BOOL* loaded) override {
    return guarded(IID_IXMLDOMDocument, [&] {
      // A text that cannot become UTF-8 counts as a failed load, not as an error.
      auto utf8 = utf16_document_as_utf8(com::text_of(text));
      return take(utf8 ? parse_document(std::move(*utf8)) : nullptr, loaded);
    });
  }

  HRESULT raw_save(VARIANT destination) override {
    return guarded(IID_IXMLDOMDocument, [&] {
      if (destination.vt != VT_BSTR)
        return fail(E_INVALIDARG, IID_IXMLDOMDocument, u"The destination is no file path.");
      const std::u16string_view path = com::text_of(destination.bstrVal);
      // A nonzero Win32 code becomes its HRESULT, so ERROR_ACCESS_DENIED gives 0x80070005.
      const DWORD error = write_document_file(path, document_as_utf8(*tree_));
      return error ? fail(HRESULT_FROM_WIN32(error), IID_IXMLDOMDocument, save_failure(path, error)) : S_OK;
    });
  }

 private:
  // This is the tree's document node, so the shared node methods report NODE_DOCUMENT and the name
  // "#document".
  NodeRef current() const override { return NodeRef{tree_, NodeRef::Kind::node, tree_->document, {}}; }

  void* find_interface(REFIID iid) override {
    if (IsEqualIID(iid, IID_IXMLDOMNode)) return static_cast<IXMLDOMNode*>(this);
    if (IsEqualIID(iid, IID_IXMLDOMDocument)) return static_cast<IXMLDOMDocument*>(this);
    return common_interface(iid);
  }

  // A failed load leaves the document empty.
  HRESULT take(TreePtr parsed, VARIANT_BOOL* loaded) {
    const bool success = parsed != nullptr;
    tree_ = success ? std::move(parsed) : empty_tree();
    if (loaded) *loaded = as_variant_bool(success);
    // S_FALSE is a success code, so a failed load shows in the loaded flag and not as an error.
    return success ? S_OK : S_FALSE;
  }

  static HRESULT setting_out(bool setting, VARIANT_BOOL* value) {
    if (!value) return fail(E_INVALIDARG, IID_IXMLDOMDocument, kNoPlace);
    *value = as_variant_bool(setting);
    return S_OK;
  }
  static HRESULT setting_in(bool& setting, VARIANT_BOOL value) {
    // Any value but VARIANT_FALSE counts as true, so 1 reads back as VARIANT_TRUE.
    setting = value != VARIANT_FALSE;
    return S_OK;
  }

  // The tree starts empty so that the node methods work before any load.
  TreePtr tree_ = empty_tree();
  bool async_ = true;
  bool validate_on_parse_ = true;
  bool resolve_externals_ = true;
};

// Registration runs while this namespace-scope constant is initialized; the value itself is never
// read.
[[maybe_unused]] const bool kRegistered = com::register_system_class(
    {u"Msxml2.DOMDocument", CLSID_DOMDocument, u"msxml3.dll", u"XML DOM Document", create_document});

}  // namespace

HRESULT create_document(REFIID iid, void** object) {
  auto* document = new (std::nothrow) DomDocument;
  if (!document) return E_OUTOFMEMORY;
  // QueryInterface adds the caller's reference and Release drops the one from creation, so on an
  // unknown iid the object is freed.
  const HRESULT hr = document->QueryInterface(iid, object);
  document->Release();
  return hr;
}

}  // namespace winplat::xml
