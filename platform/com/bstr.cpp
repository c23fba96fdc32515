// BSTR allocation: a 32-bit byte length, the characters and a terminator in one block, the BSTR pointing at
// the characters.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "com/com_frame.h"
#include "com/oleauto.h"

namespace {

using Length = std::uint32_t;

// The length header sits just before the characters, where SysFreeString and SysStringLen both
// find it.
std::byte* block_of(BSTR text) { return reinterpret_cast<std::byte*>(text) - sizeof(Length); }

}  // namespace

WINBASEAPI BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui) {
  // Keeps header, bytes and terminator within 32 bits: (4294967295 - 4 - 2) / 2 = 2147483644
  // characters, whose 4294967288 bytes plus 6 still fit.
  constexpr UINT kLongest = (std::numeric_limits<Length>::max() - sizeof(Length) - sizeof(OLECHAR)) / 2;
  if (ui > kLongest) return nullptr;
  const Length bytes = ui * sizeof(OLECHAR);
  auto* block = static_cast<std::byte*>(std::malloc(sizeof(Length) + bytes + sizeof(OLECHAR)));
  if (!block) return nullptr;
  std::memcpy(block, &bytes, sizeof bytes);
  auto* text = reinterpret_cast<BSTR>(block + sizeof(Length));
  // Without a source only the terminator is written, and the stored length still counts ui
  // characters.
  if (strIn) std::memcpy(text, strIn, bytes);
  text[ui] = 0;
  return text;
}

WINBASEAPI BSTR WINAPI SysAllocString(const OLECHAR* psz) {
  if (!psz) return nullptr;
  UINT length = 0;
  while (psz[length]) ++length;
  return SysAllocStringLen(psz, length);
}

WINBASEAPI void WINAPI SysFreeString(BSTR bstrString) {
  if (bstrString) std::free(block_of(bstrString));
}

WINBASEAPI UINT WINAPI SysStringLen(BSTR pbstr) {
  if (!pbstr) return 0;
  Length bytes;
  std::memcpy(&bytes, block_of(pbstr), sizeof bytes);
  // The header holds a count of bytes, so 10 bytes are 5 characters.
  return bytes / sizeof(OLECHAR);
}

namespace winplat::com {

BSTR make_bstr(std::u16string_view text) {
  if (text.size() > std::numeric_limits<UINT>::max()) return nullptr;
  return SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
}

}  // namespace winplat::com
