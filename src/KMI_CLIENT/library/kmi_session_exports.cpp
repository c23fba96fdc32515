// The session API's logins, logouts and session information.

#include <algorithm>
#include <array>
#include <vector>

#include "kmi_calls.h"
#include "kmi_exports.h"
#include "kmi_result_set.h"
#include "kmi_sessions.h"
#include "kmi_texts.h"

namespace kmi {
namespace {

// This id is answered locally with the session's connection number, with no procedure call.
constexpr std::int32_t kSessionConnectionId = 441;
// This id is answered locally with kClientLevel, also without a call; every other id goes to
// procedure 6.
constexpr std::int32_t kClientLevelId = 9100;
constexpr std::int32_t kClientLevel = 9110;

// A session's values, read by the prepare procedure 8 and one fetch, delivered into the caller's targets.
LONG read_session_values(const SessionRecord& session, std::int32_t count, const std::int32_t* ids,
                         void* const* values, std::int32_t* statuses) {
  // A set over the caller's ids with one element; element 0 is the one handed out at the end.
  ResultSet set(std::vector<std::int32_t>(ids, ids + count), 1);
  // The set sorts the ids into integer and text lists, and each list goes to procedure 8 as a
  // count followed by its array.
  SentArray integer_ids(set.integer_ids()), text_ids(set.text_ids());
  // Procedure 8 writes six answers here, and FromAnswers turns them into the request for the one
  // fetch.
  std::array<LONG, 6> answers{};
  const ConnectionRecord& connection = *session.connection;
  const LONG prepared =
      result_of(invoke(Procedure::SessionInfoPrepare, connection.binding, LONG{session.controller_number},
                       integer_ids.count(), integer_ids.data(), text_ids.count(), text_ids.data(), &answers[0],
                       &answers[1], &answers[2], &answers[3], &answers[4], &answers[5]));
  // On a failed prepare or fetch, every status keeps the kStatusNotProcessed that KmiSessIdInfo
  // wrote first.
  if (prepared != kSuccess) return prepared;
  const LONG fetched = set.Fetch(connection, session.controller_number, FetchRequest::FromAnswers(answers.data()));
  if (fetched != kSuccess) return fetched;
  // The caller's values and statuses are written only after both calls succeed, taken from element
  // 0.
  return hand_out_element(set, 0, values, statuses, FailureTest::AnyButNotAvailable);
}

}  // namespace
}  // namespace kmi

using namespace kmi;

// Every argument is checked before the connection is looked up. An unknown connection number
// answers kNotInitialised, whereas an unknown session elsewhere answers kUnknownSession.
DLLEXPORT int KmiLogin(std::int32_t* session, std::uint32_t connection_number, const WCHAR* user,
                       const WCHAR* password) {
  if (!library().initialised()) return kNotInitialised;
  // checked_input rejects null and any text with no NUL in its first 128 characters, so a
  // 127-character user passes and a 128-character one gives kInvalidArgument.
  if (!session || !checked_input(user) || !checked_input(password)) return kInvalidArgument;
  const auto connection = library().FindConnection(connection_number);
  if (!connection) return kNotInitialised;
  // *session is written only when log_in succeeds.
  return log_in(connection, user, password, session);
}

DLLEXPORT int KmiLogout(std::uint32_t session_number) {
  if (!library().initialised()) return kNotInitialised;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  // log_out removes the session locally whatever the controller answers, so the number is no
  // longer found after this call even when an error returns.
  return log_out(session);
}

DLLEXPORT int KmiSessIdInfoInt(std::uint32_t session_number, std::int32_t id, std::int32_t* value) {
  if (!library().initialised()) return kNotInitialised;
  if (!value) return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  // The two local ids are checked before any call, so they are answered without the controller.
  if (id == kSessionConnectionId) {
    *value = static_cast<std::int32_t>(session->connection->number);
    return kSuccess;
  }
  if (id == kClientLevelId) {
    *value = kClientLevel;
    return kSuccess;
  }
  LONG answer = 0;
  const LONG result = result_of(invoke(Procedure::SessionInfoInteger, session->connection->binding,
                                       LONG{session->controller_number}, LONG{id}, &answer));
  // *value keeps its old content on any failure.
  if (result == kSuccess) *value = answer;
  return result;
}

DLLEXPORT int KmiSessIdInfoStr(std::uint32_t session_number, std::int32_t id, WCHAR* text) {
  if (!library().initialised()) return kNotInitialised;
  if (!text) return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  // The buffer is zeroed before the call. copy_bounded keeps at most 127 characters and NUL-fills
  // all 128, so the caller's text must hold kInformationTextCapacity characters.
  std::array<WCHAR, kInformationTextCapacity> received{};
  const LONG result =
      result_of(invoke(Procedure::SessionInfoText, session->connection->binding, LONG{session->controller_number},
                       LONG{id}, static_cast<LONG>(received.size()), received.data()));
  if (result == kSuccess) copy_bounded({received.data(), received.size()}, text, received.size());
  return result;
}

DLLEXPORT int KmiSessIdInfo(std::uint32_t session_number, std::int32_t count, const std::int32_t* ids,
                            void* const* values, std::int32_t* statuses) {
  if (!library().initialised()) return kNotInitialised;
  // count must be at least 1 and every target in values non-null; a single null target rejects the
  // whole request before any lookup or call.
  if (count <= 0 || !ids || !values || !statuses) return kInvalidArgument;
  if (std::any_of(values, values + count, [](const void* target) { return target == nullptr; }))
    return kInvalidArgument;
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  // The statuses are filled before reading, so a failure partway leaves each position marked
  // kStatusNotProcessed rather than holding the caller's old value.
  std::fill(statuses, statuses + count, kStatusNotProcessed);
  return read_session_values(*session, count, ids, values, statuses);
}
