// The object API's transactions: start, end, cancel and check, each one procedure on the session's connection
// under the object API's busy rule. The controller keeps their state; the library keeps none.

#include "kmi_exports.h"
#include "kmi_session_calls.h"

namespace kmi {
namespace {

int transaction(Procedure procedure, std::uint32_t connection, std::uint32_t session) {
  return with_object_session(session, true, [&](const SessionRecord& on) {
    // The controller knows the session only under its own connection.
    if (on.connection->number != connection) return LONG{kObjectNotInitialised};
    return with_object_busy_rule([&] {
      return invoke(procedure, on.connection->binding, static_cast<LONG>(on.connection->controller_number.load()),
                    LONG{on.controller_number});
    });
  });
}

}  // namespace
}  // namespace kmi

using namespace kmi;

DLLEXPORT int KmiStartTransaction(std::uint32_t connection, std::uint32_t session) {
  return transaction(Procedure::StartTransaction, connection, session);
}

DLLEXPORT int KmiEndTransaction(std::uint32_t connection, std::uint32_t session) {
  return transaction(Procedure::EndTransaction, connection, session);
}

DLLEXPORT int KmiCancelTransaction(std::uint32_t connection, std::uint32_t session) {
  return transaction(Procedure::CancelTransaction, connection, session);
}

DLLEXPORT int KmiCheckTransaction(std::uint32_t connection, std::uint32_t session) {
  return transaction(Procedure::CheckTransaction, connection, session);
}
