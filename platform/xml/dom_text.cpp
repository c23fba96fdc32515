// The BSTRs that the DOM's objects hand out, made from the tree's UTF-8 text.

#include <limits>

#include "xml/dom_objects.h"

namespace winplat::xml {

BSTR bstr_from_utf8(std::string_view text) {
  if (text.size() > std::numeric_limits<UINT>::max()) return nullptr;
  // Names and most values are ASCII: each byte widens to its unit in the BSTR itself, and the first byte
  // that is not ASCII sends the text through the decoder instead.
  BSTR out = SysAllocStringLen(nullptr, static_cast<UINT>(text.size()));
  if (!out) return nullptr;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80) {
      SysFreeString(out);
      return com::make_bstr(from_utf8(text));
    }
    out[i] = byte;
  }
  return out;
}

}  // namespace winplat::xml
