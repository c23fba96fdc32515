// The job operations: single values of a job read and written, several values written at once, deletion and
// moving. None of these tests the library's initialisation; before KmiInit they find no session (4).

#include <algorithm>

#include "kmi_calls.h"
#include "kmi_exports.h"
#include "kmi_result_set.h"
#include "kmi_texts.h"

namespace kmi {
namespace {

// A job value's text slot: 127 characters and the NUL.
constexpr std::size_t kJobTextSlot = 128;
// Marks a value as sent; the controller answers each with its own status.
constexpr LONG kStatusSent = 27;

// What procedure 23 carries for a write of several job values, in request order within each kind.
struct JobValues {
  // Integer requests go into three arrays indexed alike: the id, the value sent (0 for a null
  // value) and a status slot preset before sending.
  std::vector<LONG> integer_ids, integers, integer_statuses;
  // Text requests likewise; slot_lengths holds 128 for a text that passed checked_input and 0 for
  // one that did not, and only a passed text gets a slot in pool.
  std::vector<LONG> text_ids, slot_lengths, text_statuses;
  // The accepted texts' 128-character slots, back to back and NUL-padded, in the same order as
  // their entries in text_ids.
  std::vector<char16_t> pool;
};

// Splits the requests by is_text_id while keeping request order within each kind, which is what
// lets KmiJobSetInfo put the statuses back by walking ids again; for ids (text, integer, text) the
// texts take text indices 0 and 1 and the integer takes integer index 0.
JobValues job_values(std::int32_t count, const std::int32_t* ids, void* const* values) {
  JobValues job;
  for (std::int32_t i = 0; i < count; ++i) {
    const void* value = values[i];
    if (!is_text_id(ids[i])) {
      job.integer_ids.push_back(ids[i]);
      // A null integer value is still listed, sent as 0, with kInvalidArgument in its status slot
      // instead of kStatusSent.
      job.integers.push_back(value ? *static_cast<const std::int32_t*>(value) : 0);
      job.integer_statuses.push_back(value ? kStatusSent : kInvalidArgument);
      continue;
    }
    job.text_ids.push_back(ids[i]);
    // A null value, or one checked_input rejects for the 128-character slot, yields null here; it
    // is listed with status kInvalidArgument and slot length 0, and gets no slot in pool.
    const char16_t* text = checked_input(static_cast<const char16_t*>(value), kJobTextSlot);
    job.text_statuses.push_back(text ? kStatusSent : kInvalidArgument);
    job.slot_lengths.push_back(text ? static_cast<LONG>(kJobTextSlot) : 0);
    if (!text) continue;
    // The slot starts at the pool's current end: for the third accepted text the pool holds 256
    // characters, so the text goes to 256..383.
    const std::size_t slot = job.pool.size();
    // Growing with NULs first gives the slot its terminator and padding; the copy below writes
    // only the text's characters, so the rest of the 128 stay NUL.
    job.pool.resize(slot + kJobTextSlot, u'\0');
    std::copy(text, text + std::u16string_view(text).size(), job.pool.begin() + static_cast<std::ptrdiff_t>(slot));
  }
  return job;
}

// Sends the session's controller number and the key with an empty text array; both deletions go
// through here.
LONG without_text(Procedure procedure, const SessionRecord& session, std::int32_t key) {
  SentArray<char16_t> no_text({});
  return result_of(invoke(procedure, session.connection->binding, LONG{session.controller_number}, LONG{key},
                          no_text.count(), no_text.data()));
}

}  // namespace
}  // namespace kmi

using namespace kmi;

// *value is written only when the call succeeds; on any other result the caller's integer is left
// as it was.
DLLEXPORT int KmiJobGetInfoInt(std::uint32_t session_number, std::int32_t job, std::int32_t id, std::int32_t* value) {
  if (!value) return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  LONG answer = 0;
  const LONG result = result_of(invoke(Procedure::JobGetInfoInteger, session->connection->binding,
                                       LONG{session->controller_number}, LONG{job}, LONG{id}, &answer));
  if (result == kSuccess) *value = answer;
  return result;
}

// The text is received into a local 128-character buffer and copied to value only on success, with
// 128 as the bound passed to copy_bounded.
DLLEXPORT int KmiJobGetInfoStr(std::uint32_t session_number, std::int32_t job, std::int32_t id, WCHAR* value) {
  if (!value) return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  std::vector<WCHAR> received(kJobTextSlot);
  const LONG result =
      result_of(invoke(Procedure::JobGetInfoText, session->connection->binding, LONG{session->controller_number},
                       LONG{job}, LONG{id}, static_cast<LONG>(received.size()), received.data()));
  if (result == kSuccess) copy_bounded({received.data(), received.size()}, value, received.size());
  return result;
}

// No argument is checked here; the integer goes to the controller as given.
DLLEXPORT int KmiJobSetInfoInt(std::uint32_t session_number, std::int32_t job, std::int32_t id, std::int32_t value) {
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  return result_of(invoke(Procedure::JobSetInfoInteger, session->connection->binding, LONG{session->controller_number},
                          LONG{job}, LONG{id}, LONG{value}));
}

DLLEXPORT int KmiJobSetInfoStr(std::uint32_t session_number, std::int32_t job, std::int32_t id, const WCHAR* value) {
  // The text is checked before the session is looked up, so a bad text gives kInvalidArgument even
  // for an unknown session.
  if (!checked_input(value)) return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  const SentText text{std::u16string_view(value)};
  return result_of(invoke(Procedure::JobSetInfoText, session->connection->binding, LONG{session->controller_number},
                          LONG{job}, LONG{id}, text.count(), text.data()));
}

DLLEXPORT int KmiJobSetInfo(std::uint32_t session_number, std::int32_t job, std::int32_t count, const std::int32_t* ids,
                            void* const* values, std::int32_t* statuses) {
  // Counts of 0 or less are rejected before the session lookup, so an empty request never reaches
  // the controller.
  if (count <= 0 || !ids || !values || !statuses) return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  JobValues sent = job_values(count, ids, values);
  // The pool's length is read here because sent.pool is moved from on the next lines.
  const auto pool_length = static_cast<LONG>(sent.pool.size());
  SentArray<LONG> integer_ids(sent.integer_ids), integers(sent.integers), integer_statuses(sent.integer_statuses);
  SentArray<LONG> text_ids(sent.text_ids), slot_lengths(sent.slot_lengths), text_statuses(sent.text_statuses);
  SentArray<char16_t> pool(std::move(sent.pool));
  const LONG result = result_of(
      invoke(Procedure::JobSetInfo, session->connection->binding, LONG{session->controller_number}, LONG{job},
             integer_ids.count(), integer_ids.data(), integers.data(), integer_statuses.data(), text_ids.count(),
             pool_length, slot_lengths.data(), text_ids.data(), pool.data(), text_statuses.data()));
  // When the call itself fails, statuses is left untouched and the call's result is returned.
  if (result != kSuccess) return result;
  bool partial = false;
  std::size_t integer = 0, text = 0;
  // Walks ids in request order, taking the next status from the array of the id's kind: for ids
  // (integer A, text B, integer C), statuses gets integer[0], text[0], integer[1].
  for (std::int32_t i = 0; i < count; ++i) {
    statuses[i] = is_text_id(ids[i]) ? text_statuses.data()[text++] : integer_statuses.data()[integer++];
    // Any status other than kSuccess, including a kInvalidArgument preset for a rejected value,
    // makes the whole call return kPartial.
    partial = partial || statuses[i] != kSuccess;
  }
  return partial ? kPartial : kSuccess;
}

DLLEXPORT int KmiJobDelete(std::uint32_t session_number, std::int32_t job, std::int32_t flags) {
  // Only flags 0 is accepted, and it is checked before the session lookup.
  if (flags != 0) return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  return without_text(Procedure::JobDelete, *session, job);
}

DLLEXPORT int KmiJobDeleteAll(std::uint32_t session_number, std::int32_t selector, std::int32_t flags) {
  if (flags != 0) return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  // The selector is sent where the single deletion sends its job number.
  return without_text(Procedure::JobDeleteAll, *session, selector);
}

DLLEXPORT int KmiJobMoveTo(std::uint32_t session_number, std::int32_t mode, std::int32_t count,
                           const std::int32_t* jobs) {
  if (count <= 0 || !jobs) return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  // The mode is checked after the session lookup, so an unknown session wins over an unsupported
  // mode; the procedure is then always sent mode 0.
  if (mode != 0) return kNotSupported;
  // The job numbers are copied into LONGs for sending.
  SentArray<LONG> moved(std::vector<LONG>(jobs, jobs + count));
  return result_of(invoke(Procedure::JobMoveTo, session->connection->binding, LONG{session->controller_number}, LONG{0},
                          moved.count(), moved.data()));
}
