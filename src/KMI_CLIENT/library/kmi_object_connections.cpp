// The object API's connections and sessions: KmiStartConnection with its keep-alive, KmiConnection,
// KmiDisconnection (also named KmiEndConnection), KmiStartSession and KmiEndSession. Their procedures follow
// the object API's busy rule.

#include <limits>

#include "kmi_calls.h"
#include "kmi_exports.h"
#include "kmi_object_context.h"
#include "kmi_protocol_table.h"
#include "kmi_sessions.h"
#include "kmi_texts.h"

namespace kmi {
namespace {

// The capacity of the connection data, sent and returned.
constexpr LONG kConnectionDataCapacity = 1024;

// 0 arms none; a period must be positive and its milliseconds fit the timer's 32 bits.
bool valid_keep_alive(std::int32_t seconds) {
  // The bound is 2147483647 / 1000 = 2147483 seconds, whose 2147483000 milliseconds still fit in
  // 32 bits.
  return seconds >= 0 && seconds <= std::numeric_limits<std::int32_t>::max() / 1000;
}

LONG start_connection(const WCHAR* host, const WCHAR* client_type, WCHAR* connection_data,
                      std::int32_t* connection_number, std::int32_t keep_alive_seconds) {
  if (!connection_data || !connection_number || !checked_input(host) || !checked_input(client_type) ||
      !valid_keep_alive(keep_alive_seconds))
    return kInvalidArgument;
  const HostTarget target = host_target(host);
  const BindingChoice choice = select_binding(target.fixed_row, target.address);
  *connection_number = choice.connection ? static_cast<std::int32_t>(choice.connection->number) : 0;
  // A failure that came with no endpoint is reported as kFailure; one with an endpoint keeps
  // select_binding's result.
  if (choice.result != kSuccess) return choice.endpoint ? choice.result : kFailure;

  ConnectionRecord& record = *choice.connection;
  const ProtocolRow row = protocol_row(record.protocol_row);
  const SentText sequence(row.sequence), endpoint(*choice.endpoint), host_text(host), client(client_type);
  // The library's number goes out as the proposal, and the controller's answer replaces it through
  // the pointer.
  LONG number = static_cast<LONG>(record.number);
  const LONG result = object_context().Run(record, [&] {
    return with_object_busy_rule([&] {
      const CallOutcome outcome = invoke(
          Procedure::StartConnection, record.binding, connection_kind(record.protocol_row), sequence.count(),
          sequence.data(), endpoint.count(), endpoint.data(), host_text.count(), host_text.data(), client.count(),
          client.data(), kConnectionDataCapacity, connection_data, &number, LONG{keep_alive_seconds});
      // Only a busy controller is worth telling apart here.
      return outcome.raised && !outcome.busy() ? CallOutcome{false, RPC_S_OK, kFailure} : outcome;
    });
  });
  // kObjectConnectionKept counts as an open connection: the record is kept, marked and given its
  // keep-alive like a success.
  if (result != kSuccess && result != kObjectConnectionKept) {
    release_connection(record);
    return result;
  }
  // Only from here on are procedures sent the controller's number instead of the library's.
  record.controller_number = static_cast<std::uint32_t>(number);
  record.object_api = true;
  *connection_number = static_cast<std::int32_t>(record.number);
  if (keep_alive_seconds != 0) object_context().ArmKeepAlive(record.number, keep_alive_seconds);
  return result;
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiStartConnection(const WCHAR* host, const WCHAR* client_type, WCHAR* connection_data,
                                 std::int32_t* connection, std::int32_t keep_alive_seconds) {
  ObjectContext& context = object_context();
  // Without a hold nothing is checked and kFailure is returned.
  if (!context.Hold()) return kFailure;
  const LONG result = start_connection(host, client_type, connection_data, connection, keep_alive_seconds);
  // An open connection keeps the hold of its start.
  if (result != kSuccess && result != kObjectConnectionKept) context.Release();
  return result;
}

DLLEXPORT int KmiConnection(const WCHAR* client_type, WCHAR* connection_data, std::int32_t* connection,
                            std::int32_t keep_alive_seconds) {
  // KmiConnection is KmiStartConnection with the host fixed to localhost.
  return KmiStartConnection(u"localhost", client_type, connection_data, connection, keep_alive_seconds);
}

DLLEXPORT int KmiDisconnection(std::uint32_t connection_number) {
  // An uninitialised library and an unknown connection both give kObjectNotInitialised.
  if (!library().initialised()) return kObjectNotInitialised;
  const auto connection = library().FindConnection(connection_number);
  if (!connection) return kObjectNotInitialised;
  // Its sessions end here without a procedure of their own.
  library().RemoveSessionsOf(*connection);
  // No keep-alive crosses the end.
  if (connection->object_api) object_context().WithdrawKeepAlive(connection->number);
  // The result of EndConnection is returned, but the connection is released whatever it is.
  const LONG result = object_context().Run(*connection, [&] {
    return with_object_busy_rule([&] {
      return invoke(Procedure::EndConnection, connection->binding,
                    static_cast<LONG>(connection->controller_number.load()));
    });
  });
  // The hold goes with the connection, once, however many threads end it.
  release_connection(*connection);
  return result;
}

DLLEXPORT int KmiEndConnection(std::uint32_t connection) { return KmiDisconnection(connection); }

DLLEXPORT int KmiStartSession(std::uint32_t connection_number, const WCHAR* user, const WCHAR* password,
                              std::int32_t option, std::int32_t* session) {
  if (!library().initialised()) return kObjectNotInitialised;
  if (!checked_input(user) || !checked_input(password) || !session) return kInvalidArgument;
  const auto connection = library().FindConnection(connection_number);
  if (!connection) return kObjectNotInitialised;
  // The number is taken before the call; a failed start uses it up, since the counter never goes
  // back.
  const std::int32_t proposed = library().TakeSessionNumber();
  *session = proposed;
  LONG number = proposed;
  const SentText sent_user(user), sent_password(password);
  const LONG result = object_context().Run(*connection, [&] {
    return with_object_busy_rule([&] {
      return invoke(Procedure::StartSession, connection->binding,
                    static_cast<LONG>(connection->controller_number.load()), sent_user.count(), sent_user.data(),
                    sent_password.count(), sent_password.data(), LONG{option}, &number);
    });
  });
  if (result != kSuccess) return result;
  auto record = std::make_shared<SessionRecord>();
  record->number = proposed;
  record->controller_number = number;
  record->user = user;
  record->connection = connection;
  // When the registry refuses the record, kNoMemory is returned and the record is dropped.
  if (!library().AddSession(record)) return kNoMemory;
  return kSuccess;
}

DLLEXPORT int KmiEndSession(std::uint32_t connection_number, std::uint32_t session_number) {
  if (!library().initialised()) return kObjectNotInitialised;
  // The session is looked up before its connection is compared, so an unknown session gives
  // kUnknownSession whatever connection is named.
  const auto session = library().FindSession(session_number);
  if (!session) return kUnknownSession;
  // The controller knows the session only under its own connection.
  const ConnectionRecord& connection = *session->connection;
  if (connection.number != connection_number) return kObjectNotInitialised;
  const LONG result = object_context().Run(connection, [&] {
    return with_object_busy_rule([&] {
      return invoke(Procedure::EndSession, connection.binding, static_cast<LONG>(connection.controller_number.load()),
                    LONG{session->controller_number});
    });
  });
  // The session stays registered when the controller does not confirm its end.
  if (result == kSuccess) library().RemoveSession(*session);
  return result;
}
