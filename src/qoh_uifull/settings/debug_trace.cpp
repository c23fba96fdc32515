#include "settings/debug_trace.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/strings.h"
#include "base/trace.h"

namespace {
// Both limits count the terminating zero.
constexpr std::size_t kFormatLimit = 256;
constexpr std::size_t kLineLimit = 768;
}  // namespace

void DebugTrace(const char* format, ...) {
  // Most lines are traced with tracing off; making them would be most of the caller's work.
  if (format == nullptr || !winplat::trace::enabled()) return;
  const std::string cutFormat = std::string(format).substr(0, kFormatLimit - 1);
  std::array<char, kLineLimit> line{};
  va_list arguments;
  va_start(arguments, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  std::vsnprintf(line.data(), line.size(), cutFormat.c_str(), arguments);
#pragma GCC diagnostic pop
  va_end(arguments);
  std::array<WCHAR, kLineLimit + 2> wide{};
  const int length = MultiByteToWideChar(CP_ACP, 0, line.data(), -1, wide.data(), static_cast<int>(kLineLimit));
  const std::size_t end = length > 0 ? static_cast<std::size_t>(length - 1) : 0;
  wide[end] = u'\r';
  wide[end + 1] = u'\n';
  wide[end + 2] = u'\0';
  OutputDebugStringW(wide.data());
}
