#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/winplat.h"

namespace winplat {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Characters 0x80..0x9F of Windows-1252; 0 marks the five undefined bytes.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}



// Appends the text's leading ASCII run, narrowed, sixteen units at a time (a shorter tail is left to the
// caller's unit-by-unit path); answers its length.
std::size_t append_ascii_run(std::string& out, std::u16string_view text) {
  std::size_t run = 0;
#if defined(__SSE2__)
  const __m128i above_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
  for (; run + 16 <= text.size(); run += 16) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + run));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + run + 8));
    const __m128i beyond = _mm_and_si128(_mm_or_si128(low, high), above_ascii);
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) != 0xFFFF) break;
    char bytes[16];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes), _mm_packus_epi16(low, high));
    out.append(bytes, sizeof bytes);
  }
#endif
  return run;
}

// Decodes one UTF-16 code point at text[i]; nothing for an unpaired surrogate.
std::optional<char32_t> next_utf16(std::u16string_view text, std::size_t& i) {
  const char16_t c = text[i++];
  if (c < 0xD800 || c > 0xDFFF) return c;
  if (c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
    const char16_t low = text[i++];
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (low - 0xDC00);
  }
  return std::nullopt;
}

}  // namespace

void append_utf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t cp;
  char32_t min;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, min = 0x10000;
  } else {
    return std::nullopt;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return std::nullopt;
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (c & 0x3F);
    ++i;
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}
std::string to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) append_utf8(out, next_utf16(text, i).value_or(kReplacement));
  return out;
}

std::optional<std::string> to_utf8_strict(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Most of a document is ASCII: a run of it is narrowed as a whole.
    i += append_ascii_run(out, text.substr(i));
    if (i == text.size()) break;
    const auto cp = next_utf16(text, i);
    if (!cp) return std::nullopt;
    append_utf8(out, *cp);
  }
  return out;
}

std::u16string from_utf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    // Most texts are ASCII: those characters need no decoding.
    if (const auto byte = static_cast<unsigned char>(text[i]); byte < 0x80) {
      out += static_cast<char16_t>(byte);
      ++i;
      continue;
    }
    append_utf16(out, decode_utf8(text, i).value_or(kReplacement));
  }
  return out;
}

std::optional<std::u16string> from_utf8_strict(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto cp = decode_utf8(text, i);
    if (!cp) return std::nullopt;
    append_utf16(out, *cp);
  }
  return out;
}

std::u16string from_cp1252(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    if (b >= 0x80 && b < 0xA0) {
      // Undefined bytes map to the C1 control of the same value, as Windows does.
      out += kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : static_cast<char16_t>(b);
    } else {
      out += static_cast<char16_t>(b);
    }
  }
  return out;
}

std::string to_cp1252(std::u16string_view text, bool* lossy) {
  std::string out;
  out.reserve(text.size());
  bool lost = false;
  for (const char16_t c : text) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    char mapped = 0;
    for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
      if (kCp1252High[k] == c || (kCp1252High[k] == 0 && c == 0x80 + k)) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    if (!mapped) {
      mapped = '?';
      lost = true;
    }
    out += mapped;
  }
  if (lossy) *lossy = lost;
  return out;
}

char16_t fold_case(char16_t c) {
  if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  return c;
}

std::u16string fold_case(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = fold_case(c);
  return out;
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold_case(a[i]) != fold_case(b[i])) return false;
  }
  return true;
}

std::size_t wide_length(const char16_t* text) {
  std::size_t n = 0;
  if (text) {
    while (text[n]) ++n;
  }
  return n;
}

}  // namespace winplat
