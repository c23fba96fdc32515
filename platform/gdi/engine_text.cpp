// Text and arithmetic helpers the engine offers drivers: Unicode to the ANSI code page, MulDiv.

#include <cstring>
#include <string>

#include "base/winplat.h"
#include "gdi/winddi.h"

void WINAPI EngUnicodeToMultiByteN(LPSTR MultiByteString, ULONG MaxBytesInMultiByteString,
                                   ULONG* BytesInMultiByteString, PWSTR UnicodeString,
                                   ULONG BytesInUnicodeString) {
  ULONG written = 0;
  if (MultiByteString && UnicodeString) {
    const std::string ansi =
        winplat::to_cp1252(std::u16string_view(UnicodeString, BytesInUnicodeString / sizeof(WCHAR)));
    written = static_cast<ULONG>(std::min<std::size_t>(ansi.size(), MaxBytesInMultiByteString));
    std::memcpy(MultiByteString, ansi.data(), written);
  }
  if (BytesInMultiByteString) *BytesInMultiByteString = written;
}

int WINAPI MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  std::int64_t product = static_cast<std::int64_t>(nNumber) * nNumerator;
  std::int64_t divisor = nDenominator;
  if (divisor < 0) {
    divisor = -divisor;
    product = -product;
  }
  // Half away from zero.
  const std::int64_t half = divisor / 2;
  const std::int64_t quotient = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
  if (quotient > INT32_MAX || quotient < INT32_MIN) return -1;
  return static_cast<int>(quotient);
}
