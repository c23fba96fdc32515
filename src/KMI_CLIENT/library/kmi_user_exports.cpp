// The controller's users, read only: a password check, a user found by name, single user values and the list of
// a user's sessions (their record and enumeration are result sets, with the other families). None of these tests
// the library's initialisation; before KmiInit they find no session (4).

#include <new>

#include "kmi_exports.h"
#include "kmi_result_set.h"
#include "kmi_session_calls.h"
#include "kmi_texts.h"

namespace kmi {
namespace {

// The session ids are fetched as integer attributes numbered 0, one per position of the caller's list.
constexpr std::int32_t kSessionIdAttribute = 0;

LONG session_list(const SessionRecord& session, std::int32_t user, std::int32_t count, std::int32_t* sessions) {
  // The count is checked against the result-set limits for one element before procedure 15 is
  // called.
  if (!within_result_bounds(static_cast<std::size_t>(count), 1)) return kInvalidArgument;
  LONG first = 0, second = 0;
  // The two answers are not read here; they are only handed on to the fetch.
  const LONG listed = call_on(session, Procedure::UserGetSessionList, LONG{user}, LONG{count}, &first, &second);
  if (listed != kSuccess) return listed;
  // The set has one entry per position of the caller's list, all asking for attribute 0.
  ResultSet set(std::vector<std::int32_t>(static_cast<std::size_t>(count), kSessionIdAttribute), 1);
  FetchRequest request;
  // The two answers go in the first and third places of the request, and the other places are
  // zero.
  request.passed_on = {first, 0, second, 0, 0};
  const LONG fetched = set.Fetch(*session.connection, session.controller_number, request);
  if (fetched != kSuccess) return fetched;
  for (std::int32_t i = 0; i < count; ++i) {
    const ResultSet::Value& value = set.value(0, static_cast<std::size_t>(i));
    // A position whose value didn't come back with kSuccess keeps what the caller left there, and
    // the call still answers kSuccess.
    if (value.status == kSuccess) sessions[i] = value.integer;
  }
  return kSuccess;
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiUserCheckPassword(std::uint32_t session, const WCHAR* name, const WCHAR* password) {
  return with_session(session, checked_input(name) && checked_input(password), [&](const SessionRecord& on) {
    // The name and password are sent as SentText copies, which wipe themselves when the lambda
    // returns.
    const SentText sent_name{std::u16string_view(name)}, sent_password{std::u16string_view(password)};
    return call_on(on, Procedure::UserCheckPassword, sent_name.count(), sent_name.data(), sent_password.count(),
                   sent_password.data());
  });
}

DLLEXPORT int KmiUserByName(std::uint32_t session, const WCHAR* name, std::int32_t* user) {
  // This is checked before with_session, so a null user answers kInvalidArgument whatever the
  // session number.
  if (!user) return kInvalidArgument;
  return with_session(session, checked_input(name) != nullptr, [&](const SessionRecord& on) {
    const SentText sent_name{std::u16string_view(name)};
    LONG number = 0;
    const LONG result = call_on(on, Procedure::UserByName, sent_name.count(), sent_name.data(), &number);
    // *user keeps its old content on failure.
    if (result == kSuccess) *user = number;
    return result;
  });
}

DLLEXPORT int KmiUserGetInfoInt(std::uint32_t session, std::int32_t user, std::int32_t id, std::int32_t* value) {
  return with_session(session, value != nullptr, [&](const SessionRecord& on) {
    LONG answer = 0;
    const LONG result = call_on(on, Procedure::UserGetInfoInteger, LONG{user}, LONG{id}, &answer);
    if (result == kSuccess) *value = answer;
    return result;
  });
}

DLLEXPORT int KmiUserGetInfoStr(std::uint32_t session, std::int32_t user, std::int32_t id, WCHAR* value) {
  return with_session(session, value != nullptr, [&](const SessionRecord& on) {
    // The buffer holds 128 zeroed characters. copy_bounded then writes all 128 into value, so the
    // caller's buffer must hold kInformationTextCapacity characters.
    std::vector<WCHAR> received(kInformationTextCapacity);
    const LONG result = call_on(on, Procedure::UserGetInfoText, LONG{user}, LONG{id},
                                static_cast<LONG>(received.size()), received.data());
    if (result == kSuccess) copy_bounded({received.data(), received.size()}, value, received.size());
    return result;
  });
}

DLLEXPORT int KmiUserGetSessIdList(std::uint32_t session, std::int32_t user, std::int32_t count,
                                   std::int32_t* sessions) {
  return with_session(session, count > 0 && sessions, [&](const SessionRecord& on) {
    // Allocation in session_list's id vector and result set may throw; that failure is answered
    // with kNoMemory instead of leaving the export.
    try {
      return session_list(on, user, count, sessions);
    } catch (const std::bad_alloc&) {
      return LONG{kNoMemory};
    }
  });
}
