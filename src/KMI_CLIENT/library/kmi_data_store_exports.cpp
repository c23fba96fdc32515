// The controller's data store: locations named by paths, the files in them (opened, read, written, closed,
// deleted) and the attributes of one location. The library keeps no state between these calls and sets no limit
// on paths; none of them tests the library's initialisation (before KmiInit they find no session, 4).

#include <algorithm>
#include <new>
#include <string_view>

#include "kmi_enumerations.h"
#include "kmi_exports.h"
#include "kmi_session_calls.h"
#include "kmi_texts.h"

namespace kmi {
namespace {

// A request on a path: the path (with its NUL) and its length, then the rest.
template <typename... Arguments>
LONG path_call(const SessionRecord& session, Procedure procedure, const WCHAR* path, Arguments... arguments) {
  const SentText sent{std::u16string_view(path)};
  return call_on(session, procedure, sent.count(), sent.data(), arguments...);
}

// The bytes a read or write moved, as the controller answers them; a count outside 0 to the size asked for
// is refused (2, and nothing counted).
LONG moved_bytes(LONG result, LONG moved, std::int32_t asked, std::int32_t* size) {
  const bool within = moved >= 0 && moved <= asked;
  *size = within ? moved : 0;
  return result == kSuccess && !within ? kFailure : result;
}

// The caller's attributes of the location, behind the extra integer attribute 0 that leads the request.
LONG location_attributes(const SessionRecord& session, const WCHAR* path, std::int32_t count, const std::int32_t* ids,
                         void* const* values, std::int32_t* statuses) {
  std::vector<std::int32_t> asked{0};
  asked.insert(asked.end(), ids, ids + count);
  LONG result = kSuccess;
  const std::optional<ResultSet> set = fetch_result_set(session, static_cast<std::int32_t>(asked.size()),
                                                        asked.data(), data_location_call(path), result);
  if (!set) return result;
  // A location the controller finds no element for: the statuses stay 2.
  if (set->instances() == 0) return kNoMoreElements;
  // Failed attributes show in their statuses alone.
  for (std::int32_t i = 0; i < count; ++i) statuses[i] = hand_out(set->value(0, i + 1), ids[i], values[i]);
  return kSuccess;
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiDataCheckLocation(std::uint32_t session, const WCHAR* path) {
  return with_session(session, path != nullptr,
                      [&](const SessionRecord& on) { return path_call(on, Procedure::DataCheckLocation, path); });
}

DLLEXPORT int KmiDataCreateLocation(std::uint32_t session, const WCHAR* path, std::int32_t creation) {
  return with_session(session, path != nullptr, [&](const SessionRecord& on) {
    return path_call(on, Procedure::DataCreateLocation, path, LONG{creation});
  });
}

DLLEXPORT int KmiDataRemoveLocation(std::uint32_t session, const WCHAR* path) {
  return with_session(session, path != nullptr,
                      [&](const SessionRecord& on) { return path_call(on, Procedure::DataRemoveLocation, path); });
}

DLLEXPORT int KmiDataDelete(std::uint32_t session, const WCHAR* path) {
  return with_session(session, path != nullptr,
                      [&](const SessionRecord& on) { return path_call(on, Procedure::DataDelete, path); });
}

DLLEXPORT int KmiDataOpen(std::uint32_t session, const WCHAR* path, std::int32_t mode, std::int32_t* file) {
  return with_session(session, file && path, [&](const SessionRecord& on) {
    LONG handle = 0;
    const LONG result = path_call(on, Procedure::DataOpen, path, LONG{mode}, &handle);
    *file = handle;
    return result;
  });
}

DLLEXPORT int KmiDataClose(std::uint32_t session, std::int32_t file) {
  return with_session(session, true,
                      [&](const SessionRecord& on) { return call_on(on, Procedure::DataClose, LONG{file}); });
}

DLLEXPORT int KmiDataRead(std::uint32_t session, std::int32_t file, std::int32_t* size, void* buffer) {
  return with_session(session, size && *size > 0 && buffer, [&](const SessionRecord& on) {
    const std::int32_t capacity = *size;
    LONG read = 0;
    const LONG result = call_on(on, Procedure::DataRead, LONG{file}, LONG{capacity}, buffer, &read);
    return moved_bytes(result, read, capacity, size);
  });
}

DLLEXPORT int KmiDataWrite(std::uint32_t session, std::int32_t file, std::int32_t* size, const void* buffer) {
  return with_session(session, size && *size > 0 && buffer, [&](const SessionRecord& on) {
    const std::int32_t length = *size;
    LONG written = 0;
    const LONG result = call_on(on, Procedure::DataWrite, LONG{file}, LONG{length}, buffer, &written);
    return moved_bytes(result, written, length, size);
  });
}

DLLEXPORT int KmiDataGetLocationAttributes(std::uint32_t session, const WCHAR* path, std::int32_t count,
                                           const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  return with_session(session, count > 0 && ids && path && values && statuses, [&](const SessionRecord& on) {
    std::fill_n(statuses, count, kStatusNotProcessed);
    try {
      return location_attributes(on, path, count, ids, values, statuses);
    } catch (const std::bad_alloc&) {
      return LONG{kNoMemory};
    }
  });
}
