// MultiByteToWideChar / WideCharToMultiByte for the ANSI code page (Windows-1252) and UTF-8.

#include <climits>
#include <cstring>
#include <optional>
#include <string>

#include "base/strings.h"
#include "base/winplat.h"

namespace {

enum class Page { ansi, utf8 };

std::optional<Page> page_of(UINT code_page) {
  switch (code_page) {
    case CP_ACP:
    case CP_THREAD_ACP:
    case 1252:
      return Page::ansi;
    case CP_UTF8:
      return Page::utf8;
    default:
      return std::nullopt;
  }
}

int fail(DWORD error) {
  SetLastError(error);
  return 0;
}

// Hands a converted text to the caller: a zero-sized buffer asks for the size only.
template <class Char>
int deliver(const std::basic_string<Char>& text, Char* out, int out_count) {
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return fail(ERROR_INVALID_PARAMETER);
  const int size = static_cast<int>(text.size());
  if (out_count == 0) return size;
  if (size > out_count) return fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(out, text.data(), text.size() * sizeof(Char));
  return size;
}

bool overlaps(const void* a, const void* b) { return a && a == b; }

}  // namespace

WINBASEAPI int WINAPI MultiByteToWideChar(UINT code_page, DWORD flags, LPCCH multi_byte, int multi_byte_count,
                                          LPWSTR wide, int wide_count) {
  const auto page = page_of(code_page);
  if (!page || !multi_byte || multi_byte_count == 0 || multi_byte_count < -1 || wide_count < 0 ||
      (wide_count > 0 && !wide) || overlaps(multi_byte, wide)) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  const DWORD allowed = *page == Page::utf8 ? MB_ERR_INVALID_CHARS
                                            : MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
  if ((flags & ~allowed) || ((flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE))) return fail(ERROR_INVALID_FLAGS);

  // -1: the text runs to its terminator, which is converted too.
  const std::size_t length =
      multi_byte_count == -1 ? std::strlen(multi_byte) + 1 : static_cast<std::size_t>(multi_byte_count);
  const std::string_view in(multi_byte, length);
  std::u16string out;
  if (*page == Page::ansi) {
    out = winplat::from_cp1252(in);
  } else if (flags & MB_ERR_INVALID_CHARS) {
    auto strict = winplat::from_utf8_strict(in);
    if (!strict) return fail(ERROR_NO_UNICODE_TRANSLATION);
    out = std::move(*strict);
  } else {
    out = winplat::from_utf8(in);
  }
  return deliver(out, wide, wide_count);
}

WINBASEAPI int WINAPI WideCharToMultiByte(UINT code_page, DWORD flags, LPCWCH wide, int wide_count, LPSTR multi_byte,
                                          int multi_byte_count, LPCCH default_char, LPBOOL used_default_char) {
  const auto page = page_of(code_page);
  if (!page || !wide || wide_count == 0 || wide_count < -1 || multi_byte_count < 0 ||
      (multi_byte_count > 0 && !multi_byte) || overlaps(wide, multi_byte)) {
    return fail(ERROR_INVALID_PARAMETER);
  }
  if (*page == Page::utf8) {
    if (flags & ~WC_ERR_INVALID_CHARS) return fail(ERROR_INVALID_FLAGS);
    if (default_char || used_default_char) return fail(ERROR_INVALID_PARAMETER);
  } else if (flags & ~(WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_NO_BEST_FIT_CHARS)) {
    return fail(ERROR_INVALID_FLAGS);
  }

  const std::size_t length = wide_count == -1 ? winplat::wide_length(wide) + 1 : static_cast<std::size_t>(wide_count);
  const std::u16string_view in(wide, length);
  std::string out;
  if (*page == Page::utf8) {
    if (flags & WC_ERR_INVALID_CHARS) {
      auto strict = winplat::to_utf8_strict(in);
      if (!strict) return fail(ERROR_NO_UNICODE_TRANSLATION);
      out = std::move(*strict);
    } else {
      out = winplat::to_utf8(in);
    }
  } else {
    // Each character becomes one byte, an unmappable one '?': only those take the default character.
    bool used_default = false;
    out = winplat::to_cp1252(in, &used_default);
    if (used_default && default_char && *default_char != '?') {
      for (std::size_t i = 0; i < length; ++i) {
        if (out[i] == '?' && in[i] != u'?') out[i] = *default_char;
      }
    }
    if (used_default_char) *used_default_char = used_default ? TRUE : FALSE;
  }
  return deliver(out, multi_byte, multi_byte_count);
}
