// Small requests to the controller: the media request of a printer or by number, the start of an internal job,
// and the opening and closing of settings sessions and transactions. Each first tests that the library is
// initialised (3).

#include <algorithm>
#include <vector>

#include "kmi_exports.h"
#include "kmi_session_calls.h"

namespace kmi {
namespace {

// Media-request kinds: keyed by the index of a printer device, or by a number of 0 or more.
constexpr std::int32_t kPrinterMediaRequest = 3100, kNumberedMediaRequest = 3101;
constexpr std::int32_t kDeviceTypeAttribute = 10823, kPrinterType = 802;

constexpr std::int32_t kFirstSessionMode = 1500, kLastSessionMode = 1501;
constexpr std::int32_t kFirstTransactionMode = 1502, kLastTransactionMode = 1505;

// 0 when the key names a printer: a device within the count whose type reads 802; else 5 (or the count's code).
LONG check_printer_key(std::uint32_t session, std::int32_t key) {
  std::int32_t devices = 0;
  const LONG counted = KmiGetDeviceCount(session, &devices);
  if (counted != kSuccess) return counted;
  if (key < 0 || key >= devices) return kUnknownObject;
  std::int32_t type = 0, status = kStatusNotProcessed;
  void* const values[] = {&type};
  const int read = KmiGetDeviceInfo(session, key, 1, &kDeviceTypeAttribute, values, &status);
  return read == kSuccess && status == kSuccess && type == kPrinterType ? kSuccess : kUnknownObject;
}

LONG check_media_key(std::uint32_t session, std::int32_t kind, std::int32_t key) {
  if (kind == kPrinterMediaRequest) return check_printer_key(session, key);
  if (kind == kNumberedMediaRequest) return key < 0 ? kNegativeKey : kSuccess;
  return kInvalidArgument;
}

bool within(std::int32_t value, std::int32_t first, std::int32_t last) { return first <= value && value <= last; }

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiGetMediaRequestInfo(std::uint32_t session, std::int32_t kind, std::int32_t key, std::int32_t count,
                                     const std::int32_t* ids, std::int32_t* const* values, std::int32_t* statuses) {
  const bool given = count > 0 && ids && values && statuses &&
                     std::none_of(values, values + count, [](const std::int32_t* value) { return value == nullptr; });
  return with_initialised_session(session, given, [&](const SessionRecord& on) {
    const LONG checked = check_media_key(session, kind, key);
    if (checked != kSuccess) return checked;
    SentArray<LONG> sent(std::vector<LONG>(ids, ids + count));
    std::vector<LONG> answered = out_array<LONG>(count), answered_statuses = out_array<LONG>(count);
    const LONG result = call_on(on, Procedure::MediaRequestInfo, LONG{kind}, LONG{key}, sent.count(), sent.data(),
                                answered.data(), answered_statuses.data());
    if (result != kSuccess) return result;
    for (std::int32_t i = 0; i < count; ++i) {
      *values[i] = answered[i];
      statuses[i] = answered_statuses[i];
    }
    return LONG{kSuccess};
  });
}

DLLEXPORT int KmiStartInternalJob(std::uint32_t session, std::int32_t job_parameter, std::int32_t flags) {
  return with_initialised_session(session, flags == 0, [&](const SessionRecord& on) {
    SentArray<char16_t> no_text({});
    return call_on(on, Procedure::StartInternalJob, LONG{job_parameter}, no_text.count(), no_text.data());
  });
}

DLLEXPORT int KmiSettingsSession(std::uint32_t session, std::int32_t mode) {
  return with_initialised_session(session, within(mode, kFirstSessionMode, kLastSessionMode),
                                  [&](const SessionRecord& on) {
                                    return call_on(on, Procedure::SettingsSession, LONG{mode});
                                  });
}

DLLEXPORT int KmiSettingsTransaction(std::uint32_t session, std::int32_t mode) {
  return with_initialised_session(session, within(mode, kFirstTransactionMode, kLastTransactionMode),
                                  [&](const SessionRecord& on) {
                                    return call_on(on, Procedure::SettingsTransaction, LONG{mode});
                                  });
}
