/*
 * GetCaldraAvailInfo answers whether accounting is available for the printer's host. With
 * useSovanta, the URL provider alone sets `available`. Otherwise a request is seeded from the
 * caller's record. Its available, required, time and date flags go back into the record, and a
 * definition it downloaded is cached.
 */
#include <algorithm>

#include "download/send_http_request.h"
#include "jivfykxml_exports.h"
#include "provider/url_provider.h"

namespace {
constexpr int kNoAnswer = 1;
}  // namespace

DLLEXPORT int WINAPI GetCaldraAvailInfo(LPCWSTR host, int useSovanta, CaldraAvailInfo* info, int languageIndex,
                                        HANDLE printer) {
  if (!info) return kNoAnswer;
  if (useSovanta) {
    // The provider alone decides; nothing else of the record changes and nothing is downloaded.
    const int result = QuerySovAccountingEnabled(printer, host, info->available);
    // Success needs both a zero provider result and a nonzero `available`; a provider that answers
    // but reports accounting unavailable still gives kNoAnswer.
    return result == 0 && info->available != 0 ? 0 : kNoAnswer;
  }
  CSendHTTPRequest request;
  request.host = host;
  request.language = languageIndex;
  request.printer = printer;
  request.SetAvailInfo(*info);
  const int result = request.CheckAvailability();
  info->available = request.available;
  info->required = request.required;
  std::copy_n(request.time, kCaldraTextUnits, info->time);
  std::copy_n(request.date, kCaldraTextUnits, info->date);
  // The CheckAvailability result is returned whether or not anything was cached.
  if (request.downloaded) request.CacheDefinition();
  return result;
}
