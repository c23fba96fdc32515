/*
 * Starts, ends and releases the library's links with the controller, keeping the library()'s
 * registries in step with each call. log_in may first demand the service credential. It then sends
 * procedure Login with a session number taken from the library, keeps the number the controller
 * answers, and registers the record only after the call succeeds. log_out sends one of two logout
 * procedures, then always destroys the client context and removes the record. release_connection
 * lets only the caller whose removal succeeds run the object-API cleanup.
 */
#include "kmi_sessions.h"

#include "kmi_calls.h"
#include "kmi_object_context.h"
#include "kmi_service_credential.h"
#include "kmi_texts.h"

namespace kmi {

LONG log_in(const std::shared_ptr<ConnectionRecord>& connection, std::u16string_view user,
            std::u16string_view password, std::int32_t* session) {
  // Without user logins on this connection, only the stored service credential gets through: a
  // missing credential, another user or another password answers kLoginRefused before any call.
  if (!connection->allows_user_logins()) {
    const auto credential = read_service_credential();
    if (!credential || credential->user != user || credential->password.text() != password) return kLoginRefused;
  }
  // The record is built before the call because procedure Login writes the RPC context straight
  // into record->context.
  auto record = std::make_shared<SessionRecord>();
  record->user = user;
  record->connection = connection;
  const SentText sent_user(user), sent_password(password);
  // The library's number goes out through the in/out argument and comes back as the controller's.
  // If it is sent as 5 and answered as 17, the caller sees 5 while later procedure calls carry 17.
  record->number = library().TakeSessionNumber();
  LONG number = record->number;
  const LONG result = with_session_busy_rule([&] {
    return invoke(Procedure::Login, connection->binding, static_cast<LONG>(connection->controller_number.load()),
                  &record->context, &number, sent_user.count(), sent_user.data(), sent_password.count(),
                  sent_password.data());
  });
  // On failure the record is dropped unregistered and *session is left untouched; the SentText
  // destructors wipe the password copy either way.
  if (result != kSuccess) return result;
  record->controller_number = number;
  // The session is registered only after the controller accepted it; when the registry can't take
  // it the caller gets kNoMemory and *session is not written.
  if (!library().AddSession(record)) return kNoMemory;
  *session = record->number;
  return kSuccess;
}

LONG log_out(const std::shared_ptr<SessionRecord>& session) {
  const ConnectionRecord& connection = *session->connection;
  CallOutcome outcome;
  // Connections that close contexts get procedure Logout, which takes the context in and out;
  // others get the older procedure with the session number alone.
  if (connection.closes_contexts()) {
    outcome = invoke(Procedure::Logout, connection.binding, LONG{session->controller_number}, &session->context);
  } else {
    outcome = invoke(Procedure::LogoutOlderStyle, connection.binding, LONG{session->controller_number});
  }
  // The older style leaves the controller's side of the context open; ours goes either way.
  if (session->context) RpcSsDestroyClientContext(&session->context);
  // The session is removed even when the procedure failed or raised.
  library().RemoveSession(*session);
  // A raised failure counts as success because the session is already gone locally; a procedure's
  // own error code still reaches the caller.
  return outcome.raised ? kSuccess : outcome.answer;
}

bool release_connection(const ConnectionRecord& connection) {
  // Only the caller whose removal succeeds goes on, so the keep-alive is withdrawn and the object
  // context released once per connection.
  if (!library().connections.Remove(&connection)) return false;
  // An object-API connection's keep-alive and its hold on the library go with it, whichever export ends it.
  if (connection.object_api) {
    ObjectContext& context = object_context();
    context.WithdrawKeepAlive(connection.number);
    context.Release();
  }
  return true;
}

}  // namespace kmi
