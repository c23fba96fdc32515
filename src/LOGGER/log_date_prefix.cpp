// The local date and time that begins every line, as the C runtime's "%x- %X" gives them in the "C" locale,
// followed by " - ": "12/13/26- 19:21:31 - ".

#include <string_view>

#include "base/time.h"
#include "logger.h"

namespace {

WCHAR* put_two_digits(WCHAR* out, unsigned value) {
  *out++ = static_cast<WCHAR>(u'0' + value / 10 % 10);
  *out++ = static_cast<WCHAR>(u'0' + value % 10);
  return out;
}

WCHAR* put_text(WCHAR* out, std::u16string_view text) {
  for (const char16_t c : text) *out++ = c;
  return out;
}

}  // namespace

void CLogCreator::GetSystemDateStr() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR* out = date_prefix_;
  out = put_text(put_two_digits(out, now.wMonth), u"/");
  out = put_text(put_two_digits(out, now.wDay), u"/");
  out = put_text(put_two_digits(out, now.wYear % 100u), u"- ");
  out = put_text(put_two_digits(out, now.wHour), u":");
  out = put_text(put_two_digits(out, now.wMinute), u":");
  out = put_text(put_two_digits(out, now.wSecond), u" - ");
  *out = u'\0';
}
