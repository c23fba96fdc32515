// printf-style formatting for UTF-16 texts: flags, width, precision and length modifiers as the C library
// takes them; %s/%c wide and %S/%C narrow (with h and l forcing narrow and wide).

#include <cstdio>
#include <string>

#include "base/winplat.h"
#include "ui/afxstr.h"

namespace winplat {
namespace {

void pad(std::u16string& out, std::u16string_view text, int width, bool left) {
  const int fill = width - static_cast<int>(text.size());
  if (!left && fill > 0) out.append(static_cast<std::size_t>(fill), u' ');
  out += text;
  if (left && fill > 0) out.append(static_cast<std::size_t>(fill), u' ');
}

}  // namespace

std::u16string format_wide(const char16_t* format, va_list arguments) {
  std::u16string out;
  if (!format) return out;
  va_list args;
  va_copy(args, arguments);
  for (const char16_t* c = format; *c; ++c) {
    if (*c != u'%') {
      out += *c;
      continue;
    }
    ++c;
    if (*c == u'%') {
      out += u'%';
      continue;
    }
    std::string spec = "%";
    bool left = false;
    while (*c == u'-' || *c == u'+' || *c == u' ' || *c == u'#' || *c == u'0') {
      left = left || *c == u'-';
      spec += static_cast<char>(*c++);
    }
    int width = 0;
    if (*c == u'*') {
      width = va_arg(args, int);
      if (width < 0) {
        left = true;
        width = -width;
        spec += '-';
      }
      spec += std::to_string(width);
      ++c;
    } else {
      while (*c >= u'0' && *c <= u'9') {
        width = width * 10 + (*c - u'0');
        spec += static_cast<char>(*c++);
      }
    }
    int precision = -1;
    if (*c == u'.') {
      spec += '.';
      ++c;
      precision = 0;
      if (*c == u'*') {
        precision = va_arg(args, int);
        spec += std::to_string(precision);
        ++c;
      } else {
        while (*c >= u'0' && *c <= u'9') {
          precision = precision * 10 + (*c - u'0');
          spec += static_cast<char>(*c++);
        }
      }
    }
    enum class Size { normal, narrow, wide, wide64, size } size = Size::normal;
    if (*c == u'h') {
      size = Size::narrow;
      ++c;
    } else if (*c == u'l' && c[1] == u'l') {
      size = Size::wide64;
      c += 2;
    } else if (*c == u'l' || *c == u'w') {
      size = Size::wide;
      ++c;
    } else if (*c == u'I' && c[1] == u'6' && c[2] == u'4') {
      size = Size::wide64;
      c += 3;
    } else if (*c == u'z' || *c == u'I') {
      size = Size::size;
      ++c;
    }
    if (!*c) break;
    char buffer[512];
    const char16_t conversion = *c;
    switch (conversion) {
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        spec += "ll";
        spec += static_cast<char>(conversion);
        long long value = 0;
        const bool is_signed = conversion == u'd' || conversion == u'i';
        if (size == Size::wide64 || size == Size::size) {
          value = va_arg(args, long long);
        } else if (is_signed) {
          value = va_arg(args, int);
          if (size == Size::narrow) value = static_cast<short>(value);
        } else {
          value = va_arg(args, unsigned int);
          if (size == Size::narrow) value = static_cast<unsigned short>(value);
        }
        std::snprintf(buffer, sizeof buffer, spec.c_str(), value);
        out += from_utf8(buffer);
        break;
      }
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G': {
        spec += static_cast<char>(conversion);
        std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, double));
        out += from_utf8(buffer);
        break;
      }
      case u'p': {
        std::snprintf(buffer, sizeof buffer, "%016llX",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(va_arg(args, void*))));
        out += from_utf8(buffer);
        break;
      }
      case u'c':
      case u'C': {
        const int value = va_arg(args, int);
        const bool narrow = size == Size::narrow || (conversion == u'C' && size != Size::wide);
        const char16_t character = narrow ? from_cp1252(std::string(1, static_cast<char>(value)))[0]
                                          : static_cast<char16_t>(value);
        pad(out, std::u16string_view(&character, 1), width, left);
        break;
      }
      case u's':
      case u'S': {
        const bool narrow = size == Size::narrow || (conversion == u'S' && size != Size::wide);
        std::u16string text;
        if (narrow) {
          const char* value = va_arg(args, const char*);
          text = value ? from_cp1252(value) : u"(null)";
        } else {
          const char16_t* value = va_arg(args, const char16_t*);
          text = value ? value : u"(null)";
        }
        if (precision >= 0 && static_cast<std::size_t>(precision) < text.size()) text.resize(static_cast<std::size_t>(precision));
        pad(out, text, width, left);
        break;
      }
      default:
        out += u'%';
        out += conversion;
        break;
    }
  }
  va_end(args);
  return out;
}

}  // namespace winplat
