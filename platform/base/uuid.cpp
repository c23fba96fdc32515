// Random (version 4) UUIDs and their text forms.

#include "base/uuid.h"

#include <sys/random.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/memory_blocks.h"

namespace {

std::u16string format(const GUID& g, bool upper) {
  char text[40];
  std::snprintf(
      text, sizeof text,
      upper ? "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X" : "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
      g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
      g.Data4[7]);
  return std::u16string(text, text + std::strlen(text));
}

std::optional<unsigned> hex_value(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return std::nullopt;
}

// Reads `digits` hex digits at text[pos].
std::optional<std::uint32_t> hex_field(std::u16string_view text, std::size_t pos, std::size_t digits) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const auto digit = hex_value(text[pos + i]);
    if (!digit) return std::nullopt;
    value = value << 4 | *digit;
  }
  return value;
}

std::optional<GUID> parse(std::u16string_view text) {
  if (text.size() != 36 || text[8] != u'-' || text[13] != u'-' || text[18] != u'-' || text[23] != u'-')
    return std::nullopt;
  GUID g{};
  const auto d1 = hex_field(text, 0, 8);
  const auto d2 = hex_field(text, 9, 4);
  const auto d3 = hex_field(text, 14, 4);
  if (!d1 || !d2 || !d3) return std::nullopt;
  g.Data1 = *d1;
  g.Data2 = static_cast<std::uint16_t>(*d2);
  g.Data3 = static_cast<std::uint16_t>(*d3);
  constexpr std::size_t kData4At[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (std::size_t i = 0; i < 8; ++i) {
    const auto byte = hex_field(text, kData4At[i], 2);
    if (!byte) return std::nullopt;
    g.Data4[i] = static_cast<std::uint8_t>(*byte);
  }
  return g;
}

bool random_bytes(void* out, std::size_t size) {
  auto* p = static_cast<unsigned char*>(out);
  while (size) {
    const ssize_t got = getrandom(p, size, 0);
    if (got <= 0) return false;
    p += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

WINBASEAPI RPC_STATUS WINAPI UuidCreate(UUID* uuid) {
  if (!uuid) return ERROR_INVALID_PARAMETER;
  if (!random_bytes(uuid, sizeof *uuid)) return RPC_S_UUID_LOCAL_ONLY;
  uuid->Data3 = static_cast<std::uint16_t>((uuid->Data3 & 0x0FFF) | 0x4000);   // version 4
  uuid->Data4[0] = static_cast<std::uint8_t>((uuid->Data4[0] & 0x3F) | 0x80);  // RFC 4122 variant
  return RPC_S_OK;
}

WINBASEAPI RPC_STATUS WINAPI UuidCreateNil(UUID* uuid) {
  if (!uuid) return ERROR_INVALID_PARAMETER;
  *uuid = UUID{};
  return RPC_S_OK;
}

WINBASEAPI int WINAPI UuidEqual(UUID* a, UUID* b, RPC_STATUS* status) {
  if (status) *status = RPC_S_OK;
  const UUID nil{};
  return std::memcmp(a ? a : &nil, b ? b : &nil, sizeof(UUID)) == 0;
}

WINBASEAPI RPC_STATUS WINAPI UuidToStringW(const UUID* uuid, RPC_WSTR* text) {
  if (!uuid || !text) return ERROR_INVALID_PARAMETER;
  const std::u16string formatted = format(*uuid, false);
  auto* out = static_cast<WCHAR*>(winplat::memory::allocate((formatted.size() + 1) * sizeof(WCHAR), false, false));
  if (!out) return RPC_S_OUT_OF_MEMORY;
  std::copy(formatted.c_str(), formatted.c_str() + formatted.size() + 1, out);
  *text = reinterpret_cast<RPC_WSTR>(out);
  return RPC_S_OK;
}

WINBASEAPI RPC_STATUS WINAPI UuidFromStringW(RPC_WSTR text, UUID* uuid) {
  if (!uuid) return ERROR_INVALID_PARAMETER;
  if (!text) return UuidCreateNil(uuid);
  const auto* wide = reinterpret_cast<const WCHAR*>(text);
  std::size_t length = 0;
  while (length <= 36 && wide[length]) ++length;
  const auto parsed = parse(std::u16string_view(wide, length));
  if (!parsed) return RPC_S_INVALID_STRING_UUID;
  *uuid = *parsed;
  return RPC_S_OK;
}

WINBASEAPI RPC_STATUS WINAPI RpcStringFreeW(RPC_WSTR* text) {
  if (!text) return ERROR_INVALID_PARAMETER;
  if (*text) winplat::memory::release(*text);
  *text = nullptr;
  return RPC_S_OK;
}

WINBASEAPI HRESULT WINAPI CoCreateGuid(GUID* guid) {
  if (!guid) return E_INVALIDARG;
  return UuidCreate(guid) == RPC_S_OK ? S_OK : E_FAIL;
}

WINBASEAPI int WINAPI StringFromGUID2(REFGUID guid, LPOLESTR text, int size) {
  const std::u16string formatted = u"{" + format(guid, true) + u"}";
  const int needed = static_cast<int>(formatted.size() + 1);
  if (!text || size < needed) return 0;
  std::copy(formatted.c_str(), formatted.c_str() + needed, text);
  return needed;
}
