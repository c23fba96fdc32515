#pragma once
// Logins and logouts of the session API, shared by its exports and by the connect's own service login.

#include <cstdint>
#include <memory>
#include <string_view>

#include "kmi_library.h"

namespace kmi {

// Procedure 2 under the session API's busy rule; on success the session is registered on the connection
// and its number written to `session`. Old controllers (below 220) refuse every account but the service
// credential at once (35).
LONG log_in(const std::shared_ptr<ConnectionRecord>& connection, std::u16string_view user,
            std::u16string_view password, std::int32_t* session);

// Ends the session on the controller in the connection's logout style and always locally. Answers the
// procedure's result, or 0 when it raised.
LONG log_out(const std::shared_ptr<SessionRecord>& session);

// Takes the connection out of the registry; its binding is freed with the last user. An object-API connection
// also gives back its keep-alive and its hold on the library. False when another thread released it first.
bool release_connection(const ConnectionRecord& connection);

}  // namespace kmi
