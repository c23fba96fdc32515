#pragma once
// SOAP over the loopback HTTP server: an envelope served as the answer of a path, and what a SOAP request
// carried (its action; the body is the request's own).

#include <optional>
#include <string>

#include "testing/loopback_http_server.h"

namespace winplat::testing {

// The reply that answers with `envelope` as a SOAP service does (Content-Type text/xml in UTF-8).
HttpReply soap_reply(std::string envelope, int status = 200);

// The request's SOAPAction without its quotes; nothing when it carried none.
std::optional<std::string> soap_action(const HttpRequest& request);

}  // namespace winplat::testing
