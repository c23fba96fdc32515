/*
 * Runs the result sets shared by the enumeration and query exports. fetch_result_set makes the
 * start or query call with the ids split into integer and text arrays, checks the element count,
 * then fetches every element in one step. start_enumeration keeps the fetched set under a new
 * handle with its own cursor; next_element and end_enumeration look it up by handle. query_record
 * instead hands out element 0 at once and keeps nothing.
 */
#include "kmi_enumerations.h"

#include <new>
#include <optional>

#include "kmi_texts.h"

namespace kmi {

ResultSetCall data_location_call(std::u16string_view path) {
  // The path is copied into SentText and held by the lambda, so the call owns its text rather than
  // the caller's buffer.
  return [location = SentText(path)](const SessionRecord& s, SentArray<LONG>& integers, SentArray<LONG>& texts,
                                     ResultSetAnswers& a) {
    return invoke(Procedure::DataEnumStart, s.connection->binding, LONG{s.controller_number}, location.count(),
                  location.data(), integers.count(), integers.data(), texts.count(), texts.data(), &a[0], &a[1], &a[2],
                  &a[3], &a[4], &a[5], &a[6]);
  };
}

std::optional<ResultSet> fetch_result_set(const SessionRecord& session, std::int32_t count, const std::int32_t* ids,
                                          const ResultSetCall& call, LONG& result) {
  const std::vector<std::int32_t> wanted(ids, ids + count);
  SentArray<LONG> integers(integer_ids(wanted)), texts(text_ids(wanted));
  // Only a[0] is set to 1; the rest start at 0. A call that does not write the count therefore
  // yields one element.
  ResultSetAnswers answers{1};
  result = result_of(call(session, integers, texts, answers));
  if (result != kSuccess) return std::nullopt;
  const LONG elements = answers[0];
  // A count outside the bounds for this many attributes ends the call with kFailure before
  // anything is allocated for the set.
  if (!within_result_bounds(wanted.size(), elements)) {
    result = kFailure;
    return std::nullopt;
  }
  ResultSet set(wanted, elements);
  // With zero elements there is nothing to fetch, and the set is still returned. The enumeration
  // then exists, and its first next answers kNoMoreElements.
  if (elements != 0) {
    // The text total and R1 to R5 follow the element count in the answers, so the fetch request is
    // built from answers[1] onward.
    result = set.Fetch(*session.connection, session.controller_number, FetchRequest::FromAnswers(&answers[1]));
    if (result != kSuccess) return std::nullopt;
  }
  return set;
}

LONG start_enumeration(std::uint32_t session_number, std::int32_t* handle, std::int32_t count, const std::int32_t* ids,
                       const ResultSetCall& start) {
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  try {
    const std::int32_t number = library().TakeQueryNumber();
    LONG result = kSuccess;
    std::optional<ResultSet> set = fetch_result_set(*session, count, ids, start, result);
    if (!set) return result;
    // If registration fails the fetched set is dropped, and the handle number already taken stays
    // used.
    if (!library().enumerations.Add(std::make_shared<Enumeration>(session->number, number, std::move(*set))))
      return kNoMemory;
    *handle = number;
    return kSuccess;
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

LONG next_element(std::uint32_t session, std::int32_t handle, void* const* values, std::int32_t* statuses,
                  FailureTest test) {
  const auto open =
      library().enumerations.Find([handle](const Enumeration& enumeration) { return enumeration.handle == handle; });
  if (!open) return kUnknownEnumeration;
  // Exhaustion is checked before ownership, so a finished enumeration answers kNoMoreElements to
  // any session.
  if (open->cursor.Exhausted(open->values.instances())) return kNoMoreElements;
  if (static_cast<std::uint32_t>(open->session) != session) return kUnknownSession;
  const LONG element = open->cursor.Take(open->values.instances());
  // Another thread may take the last element between the check above and Take, which then answers
  // -1.
  if (element < 0) return kNoMoreElements;
  return hand_out_element(open->values, element, values, statuses, test);
}

LONG end_enumeration(std::uint32_t session, std::int32_t handle) {
  if (!library().FindSession(session)) return kUnknownSession;
  // The removal is by handle, so a handle registered more than once is ended entirely, and
  // kSuccess is returned if anything was removed.
  const auto ended = library().enumerations.RemoveAll(
      [handle](const Enumeration& enumeration) { return enumeration.handle == handle; });
  return ended.empty() ? kUnknownEnumeration : kSuccess;
}

LONG query_record(std::uint32_t session_number, std::int32_t count, const std::int32_t* ids, void* const* values,
                  std::int32_t* statuses, const ResultSetCall& query, FailureTest test) {
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  try {
    LONG result = kSuccess;
    const std::optional<ResultSet> set = fetch_result_set(*session, count, ids, query, result);
    if (!set) return result;
    // A query's set is a local copy, so it is freed when the call returns.
    return hand_out_element(*set, 0, values, statuses, test);
  } catch (const std::bad_alloc&) {
    return kNoMemory;
  }
}

}  // namespace kmi
