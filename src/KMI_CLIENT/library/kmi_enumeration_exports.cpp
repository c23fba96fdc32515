// The result sets of jobs, job segments, network settings, users and data locations: the enumeration starts,
// the taking of elements (names that share a body share it here), the ends, and the single-record queries.
// None of these tests the library's initialisation; before KmiInit they find no session (4).

#include "kmi_enumerations.h"
#include "kmi_exports.h"

namespace kmi {
namespace {

// A count of zero or less is refused like a missing array.
bool ids_given(std::int32_t count, const std::int32_t* ids) { return count > 0 && ids; }

// The start and query procedures that name one or two numbers in front of the ids: the session, the numbers,
// the two id arrays, then the answers (the element count only where `counted`).
template <typename... Keys>
ResultSetCall keyed_call(Procedure procedure, bool counted, Keys... keys) {
  // The lambda captures the procedure, the flag and the keys by value, so the call remains usable
  // after the export returns into start_enumeration or query_record. Each key is widened to LONG
  // and sent after the controller number, in the order given: job, then segment for a segment
  // query.
  return [=](const SessionRecord& session, SentArray<LONG>& integers, SentArray<LONG>& texts, ResultSetAnswers& a) {
    const ConnectionRecord& connection = *session.connection;
    // Only a counted start passes &a[0] for the element count. A one-record query leaves a[0] at
    // the 1 that fetch_result_set puts there, so exactly one element is fetched.
    if (counted)
      return invoke(procedure, connection.binding, LONG{session.controller_number}, LONG{keys}..., integers.count(),
                    integers.data(), texts.count(), texts.data(), &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
    return invoke(procedure, connection.binding, LONG{session.controller_number}, LONG{keys}..., integers.count(),
                  integers.data(), texts.count(), texts.data(), &a[1], &a[2], &a[3], &a[4], &a[5], &a[6]);
  };
}

// Names for the `counted` flag of keyed_call, so call sites read as start or single record.
constexpr bool kCounted = true, kOneRecord = false;

// The arguments are checked before any session lookup, so bad arguments give kInvalidArgument even
// for an unknown session.
LONG keyed_start(std::uint32_t session, std::int32_t* handle, Procedure procedure, std::int32_t key, std::int32_t count,
                 const std::int32_t* ids) {
  if (!handle || !ids_given(count, ids)) return kInvalidArgument;
  return start_enumeration(session, handle, count, ids, keyed_call(procedure, kCounted, key));
}

// The handle is read through the pointer only after the null checks.
int next_of(std::uint32_t session, const std::int32_t* handle, void* const* values, std::int32_t* statuses,
            FailureTest test) {
  if (!handle || !values || !statuses) return kInvalidArgument;
  return next_element(session, *handle, values, statuses, test);
}

// All four arrays must be present and the count positive before a query is sent.
bool record_arrays_given(std::int32_t count, const std::int32_t* ids, void* const* values,
                         const std::int32_t* statuses) {
  return ids_given(count, ids) && values && statuses;
}

}  // namespace
}  // namespace kmi

using namespace kmi;

// `selector` is sent as the one key in front of the id arrays.
DLLEXPORT int KmiJobEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t selector, std::int32_t count,
                              const std::int32_t* ids) {
  return keyed_start(session, handle, Procedure::JobEnumStart, selector, count, ids);
}

// The job number is the key, so segments are enumerated within one job.
DLLEXPORT int KmiJobSegmentEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t job, std::int32_t count,
                                     const std::int32_t* ids) {
  return keyed_start(session, handle, Procedure::JobSegmentEnumStart, job, count, ids);
}

DLLEXPORT int KmiNetworkEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t group, std::int32_t count,
                                  const std::int32_t* ids) {
  return keyed_start(session, handle, Procedure::NetworkEnumStart, group, count, ids);
}

// Users need no key: only the controller number precedes the id arrays.
DLLEXPORT int KmiUserEnumStart(std::uint32_t session, std::int32_t* handle, std::int32_t count,
                               const std::int32_t* ids) {
  if (!handle || !ids_given(count, ids)) return kInvalidArgument;
  return start_enumeration(session, handle, count, ids, keyed_call(Procedure::UserEnumStart, kCounted));
}

DLLEXPORT int KmiDataEnumStart(std::uint32_t session, std::int32_t* handle, const WCHAR* path, std::int32_t count,
                               const std::int32_t* ids) {
  // The path is checked here because data_location_call would otherwise read from a null path.
  if (!handle || !ids_given(count, ids) || !path) return kInvalidArgument;
  return start_enumeration(session, handle, count, ids, data_location_call(path));
}

DLLEXPORT int KmiJobEnumNextElement(std::uint32_t session, const std::int32_t* handle, void* const* values,
                                    std::int32_t* statuses) {
  // Jobs and job segments hand out elements under AnyButNotAvailable, users and networks under
  // AnyNonZero; the test decides between 0 and 26.
  return next_of(session, handle, values, statuses, FailureTest::AnyButNotAvailable);
}

// Shares the job body and so its failure test.
DLLEXPORT int KmiJobSegmentEnumNext(std::uint32_t session, const std::int32_t* handle, void* const* values,
                                    std::int32_t* statuses) {
  return KmiJobEnumNextElement(session, handle, values, statuses);
}

DLLEXPORT int KmiUserEnumNextElement(std::uint32_t session, const std::int32_t* handle, void* const* values,
                                     std::int32_t* statuses) {
  return next_of(session, handle, values, statuses, FailureTest::AnyNonZero);
}

DLLEXPORT int KmiNetworkEnumNextElement(std::uint32_t session, const std::int32_t* handle, void* const* values,
                                        std::int32_t* statuses) {
  // Shares the user body and so its failure test.
  return KmiUserEnumNextElement(session, handle, values, statuses);
}

// This export takes the handle by value rather than by pointer. A zero handle is refused, and the
// local copy's address stands in for the pointer next_of expects.
DLLEXPORT int KmiDataEnumNext(std::uint32_t session, std::int32_t handle, void* const* values, std::int32_t* statuses) {
  if (handle == 0) return kInvalidArgument;
  // Data locations use the same test as jobs.
  return next_of(session, &handle, values, statuses, FailureTest::AnyButNotAvailable);
}

// end_enumeration matches the handle alone, so every family's end below shares this one body.
DLLEXPORT int KmiJobEnumEnd(std::uint32_t session, std::int32_t handle) { return end_enumeration(session, handle); }
DLLEXPORT int KmiJobSegmentEnumEnd(std::uint32_t session, std::int32_t handle) {
  return KmiJobEnumEnd(session, handle);
}
DLLEXPORT int KmiUserEnumEnd(std::uint32_t session, std::int32_t handle) { return KmiJobEnumEnd(session, handle); }
DLLEXPORT int KmiNetworkEnumEnd(std::uint32_t session, std::int32_t handle) { return KmiJobEnumEnd(session, handle); }
DLLEXPORT int KmiDataEnumEnd(std::uint32_t session, std::int32_t handle) { return KmiJobEnumEnd(session, handle); }

DLLEXPORT int KmiJobGetInfo(std::uint32_t session, std::int32_t job, std::int32_t count, const std::int32_t* ids,
                            void* const* values, std::int32_t* statuses) {
  if (!record_arrays_given(count, ids, values, statuses)) return kInvalidArgument;
  // `job` is the key, and kOneRecord leaves the element count out of the call, so the answer is
  // always one element handed out at once.
  return query_record(session, count, ids, values, statuses, keyed_call(Procedure::JobGetInfo, kOneRecord, job),
                      FailureTest::AnyButNotAvailable);
}

DLLEXPORT int KmiJobSegmentGetInfo(std::uint32_t session, std::int32_t job, std::int32_t segment, std::int32_t count,
                                   const std::int32_t* ids, void* const* values, std::int32_t* statuses) {
  if (!record_arrays_given(count, ids, values, statuses)) return kInvalidArgument;
  // Job and segment are sent as two keys, in that order.
  return query_record(session, count, ids, values, statuses,
                      keyed_call(Procedure::JobSegmentGetInfo, kOneRecord, job, segment),
                      FailureTest::AnyButNotAvailable);
}

DLLEXPORT int KmiUserGetInfo(std::uint32_t session, std::int32_t user, std::int32_t count, const std::int32_t* ids,
                             void* const* values, std::int32_t* statuses) {
  if (!record_arrays_given(count, ids, values, statuses)) return kInvalidArgument;
  // The user query uses the same failure test as jobs, unlike the user enumeration, which uses
  // AnyNonZero.
  return query_record(session, count, ids, values, statuses, keyed_call(Procedure::UserGetInfo, kOneRecord, user),
                      FailureTest::AnyButNotAvailable);
}
