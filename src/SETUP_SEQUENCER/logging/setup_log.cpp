#include "logging/setup_log.h"

#include <cstdarg>

#include "ui/afxstr.h"

bool WillLog(const CLogBinding* log, std::int32_t threshold) {
  return log && log->m_pfnLogObject && log->m_nLogLevel >= threshold;
}

void SetupLog(const CLogBinding* log, std::int32_t threshold, const char16_t* text) {
  if (!WillLog(log, threshold) || !text) return;
  int loggerError = 0;  // the writer's own trouble is not the session's
  log->m_pfnLogObject(log->m_nProductIndex, text, log->m_nLogLevel, &loggerError);
}

namespace setup_log_detail {

bool ConversionsMatch(const char16_t* format, std::u16string_view kinds) {
  std::size_t next = 0;
  for (const char16_t* c = format; *c; ++c) {
    if (*c != u'%') continue;
    if (*++c == u'%') continue;
    // Flags, width and precision come before the conversion letter. Values are passed as int or text, so a
    // length modifier would read another type: such a format does not match.
    while (*c && std::u16string_view(u"-+ #0123456789.").find(*c) != std::u16string_view::npos) ++c;
    if (!*c || next == kinds.size()) return false;
    const bool number = std::u16string_view(u"diuxX").find(*c) != std::u16string_view::npos;
    if (number ? kinds[next] != u'd' : (*c != u's' || kinds[next] != u's')) return false;
    ++next;
  }
  return next == kinds.size();
}

std::u16string FormatLine(const char16_t* format, ...) {
  va_list values;
  va_start(values, format);
  std::u16string line = winplat::format_wide(format, values);
  va_end(values);
  return line;
}

}  // namespace setup_log_detail
