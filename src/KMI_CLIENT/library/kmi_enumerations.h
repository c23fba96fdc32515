#pragma once
// The result sets of the data families: a start names the attributes wanted, the controller answers how many
// elements match, and one fetch brings all their values, which stay under an enumeration handle until the
// caller ends it (or logs out) and are handed out one element at a time. A single-record query is the same
// two calls for one element, handed out at once.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "kmi_calls.h"
#include "kmi_element_cursor.h"
#include "kmi_result_set.h"


namespace kmi {

struct Enumeration {
  Enumeration(std::int32_t owner, std::int32_t number, ResultSet fetched)
      : session(owner), handle(number), values(std::move(fetched)) {}

  std::int32_t session;
  std::int32_t handle;
  ResultSet values;
  ElementCursor cursor;
};

// The answers of a start or query procedure in their order: the element count E (a query leaves it at 1), the
// text total T and R1 to R5.
using ResultSetAnswers = std::array<LONG, 7>;
// Calls a family's start or query procedure with the split id arrays.
using ResultSetCall = std::function<CallOutcome(const SessionRecord& session, SentArray<LONG>& integer_ids,
                                                SentArray<LONG>& text_ids, ResultSetAnswers& answers)>;

// The start of a data location's result set (procedure 39): the path, then the two id arrays.
ResultSetCall data_location_call(std::u16string_view path);

// The start (or query) and, for any element, the fetch of a result set for the session; nothing when a step
// fails, whose code goes to `result` (2 for more elements than the bounds allow).
std::optional<ResultSet> fetch_result_set(const SessionRecord& session, std::int32_t count, const std::int32_t* ids,
                                          const ResultSetCall& call, LONG& result);

// Runs the start and, for any element, the fetch, and registers the enumeration. The handle is taken before
// the first call, so a failed start uses it up; it is written only on success. 4 for an unknown session.
LONG start_enumeration(std::uint32_t session, std::int32_t* handle, std::int32_t count, const std::int32_t* ids,
                       const ResultSetCall& start);

// The element at the cursor: 16 for an unknown handle, 1 after the last element, 4 when the enumeration
// belongs to another session; else its values, and 0 or 26 by the family's test.
LONG next_element(std::uint32_t session, std::int32_t handle, void* const* values, std::int32_t* statuses,
                  FailureTest test);

// 4 for an unknown session, 16 for an unknown handle, else the enumeration ends; 0.
LONG end_enumeration(std::uint32_t session, std::int32_t handle);

// One element, fetched and handed out at once: 0 or 26 by the family's test, or the failing step's code. 4 for
// an unknown session.
LONG query_record(std::uint32_t session, std::int32_t count, const std::int32_t* ids, void* const* values,
                  std::int32_t* statuses, const ResultSetCall& query, FailureTest test);

}  // namespace kmi
