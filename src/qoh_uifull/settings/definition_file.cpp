#include "settings/definition_file.h"

#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/files.h"
#include "base/handles.h"
#include "base/strings.h"
#include "settings/decrypt_encrypt.h"
#include "settings/printer_driver_info.h"

namespace {

bool NamesDefinitionFile(std::u16string path) {
  CharLowerW(path.data());
  return path.find(u".def") != std::u16string::npos;
}

// One byte as UTF-16: most keep their value; the code page's table answers the 32 (0x80-0x9F) that do not.
WCHAR WidenByte(unsigned char byte) {
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char ansi = static_cast<char>(byte);
  WCHAR wide = byte;
  MultiByteToWideChar(CP_ACP, 0, &ansi, 1, &wide, 1);
  return wide;
}

// Windows-1252 bytes to UTF-16 in place: the bytes start at byte `offset` (>= count) of the text's own
// buffer, and units i..i+15 are written over bytes 2i..2i+31, which lie below byte offset + i + 16 and
// so are read already.
void WidenInPlace(std::u16string& text, std::size_t offset, std::size_t count) {
  char16_t* units = text.data();
  const auto* bytes = reinterpret_cast<const unsigned char*>(units) + offset;
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  // Bytes 0x80-0x9F are the signed values below -96.
  const __m128i highStart = _mm_set1_epi8(-96);
  for (; i + 16 <= count; i += 16) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    if (_mm_movemask_epi8(_mm_cmplt_epi8(sixteen, highStart)) != 0) {
      for (std::size_t k = i; k < i + 16; ++k) units[k] = WidenByte(bytes[k]);
      continue;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(units + i), _mm_unpacklo_epi8(sixteen, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(units + i + 8), _mm_unpackhi_epi8(sixteen, zero));
  }
#endif
  for (; i < count; ++i) units[i] = WidenByte(bytes[i]);
}

}  // namespace

DWORD ReadDefinitionFileAt(LPCWSTR path, std::u16string& text) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER size{};
  const bool fits = file != INVALID_HANDLE_VALUE && GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
                    size.QuadPart <= kMaxDefinitionFileSize;
  if (!fits) {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    text.clear();
    return 0;
  }
  const auto length = static_cast<DWORD>(size.QuadPart);
  // One read of the whole file into the upper half of the text's buffer (one unit per byte), descrambled
  // there and widened in place, so the caller's buffer is the only one. Every unit kept is written here,
  // so the buffer is not cleared first: sizing it gives value only to units beyond the caller's text.
  try {
    text.resize(length);
  } catch (const std::bad_alloc&) {
    CloseHandle(file);
    text.clear();
    return 0;
  }
  BYTE* bytes = reinterpret_cast<BYTE*>(text.data()) + length;
  DWORD read = 0;
  const BOOL ok = ReadFile(file, bytes, length, &read, nullptr);
  CloseHandle(file);
  if (!ok || read == 0) {
    text.clear();
    return 0;
  }
  CDecryptEncrypt().TransformBuffer(bytes, read);
  // The text ends at the first 0 byte.
  const auto* end = static_cast<const BYTE*>(std::memchr(bytes, 0, read));
  const std::size_t textLength = end != nullptr ? static_cast<std::size_t>(end - bytes) : read;
  WidenInPlace(text, length, textLength);
  text.resize(textLength);
  return read;
}

std::u16string DefinitionFilePath(HANDLE printer) {
  if (printer == nullptr) return {};
  std::u16string path = GetPrinterDataFilePath(printer);
  return NamesDefinitionFile(path) ? path : std::u16string();
}

DWORD ReadDefinitionFile(HANDLE printer, std::u16string& text) {
  text.clear();
  const std::u16string path = DefinitionFilePath(printer);
  if (path.empty()) return 0;
  return ReadDefinitionFileAt(path.c_str(), text);
}
